#include "game/MainSceneFixture.h"
#include "game/QuitQuestion.h"
#include "platform/core/Entity.h"
#include "platform/ui/Ui.h"

namespace grondel::testing {
namespace {

using State = GameController::State;

class QuitQuestionInMain : public MainSceneTest {
 protected:
  QuitQuestion& Question() const {
    Entity* e = engine.Find("Quit Question");
    EXPECT_TRUE(e);
    return *e->GetComponent<QuitQuestion>();
  }
  void PressEscape() {
    Queue(InputEvent::KeyDown(Key::Escape));
    Frames(1);
    Queue(InputEvent::KeyUp(Key::Escape));
    Frames(1);
  }
  /// A tap on the middle of a button, where a player sees it.
  void TapOn(const Ref<Button>& button) {
    const Rect r = button->GetEntity().GetComponent<UiRect>()->ScreenRect();
    Tap({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  }
};

TEST_F(QuitQuestionInMain, EscapeAsksAndStayOrEscapeAgainClosesTheQuestion) {
  Seconds(1.5f);  // the first fade in has cleared the screen
  EXPECT_FALSE(Question().IsOpen());
  PressEscape();
  ASSERT_TRUE(Question().IsOpen());
  TapOn(Game().playButton);
  EXPECT_EQ(Game().GetState(), State::Menu) << "the dim covers the menu: only the answers can be pressed";
  TapOn(Question().noButton);
  EXPECT_FALSE(Question().IsOpen());
  EXPECT_FALSE(Application::IsQuitRequested());

  PressEscape();
  EXPECT_TRUE(Question().IsOpen());
  PressEscape();
  EXPECT_FALSE(Question().IsOpen()) << "Escape again closes it";
  EXPECT_FALSE(Application::IsQuitRequested());
}

TEST_F(QuitQuestionInMain, LeaveEndsTheProgramAndSavesNothingFromTheMenu) {
  Seconds(1.5f);
  const std::string before = SaveText();
  PressEscape();
  TapOn(Question().yesButton);
  EXPECT_TRUE(Application::IsQuitRequested());
  engine.SendApplicationQuit();
  EXPECT_EQ(SaveText(), before) << "nothing was pending in the menu";
}

TEST_F(QuitQuestionInMain, IsNotAskedOutsideTheMenuNorOnTheWayToTheTent) {
  Seconds(1.5f);
  Game().skillsButton->Click();  // the menu locks and fades out
  PressEscape();
  EXPECT_FALSE(Question().IsOpen());

  engine.Scenes().LoadNow("Main");
  Frames(1);
  Game().playButton->Click();
  Game().StartRun();
  PressEscape();
  EXPECT_FALSE(Question().IsOpen()) << "in a run Escape pauses";
  EXPECT_EQ(Game().GetState(), State::Paused);
}

}  // namespace
}  // namespace grondel::testing
