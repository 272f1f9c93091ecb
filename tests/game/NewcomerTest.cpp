#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioController.h"
#include "game/EndOfRunPanel.h"
#include "game/FullScreenText.h"
#include "game/GameController.h"
#include "hero/GrondelController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Entity.h"
#include "platform/input/Input.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Ui.h"
#include "progress/GameData.h"
#include "progress/GameState.h"
#include "transition/FadeController.h"
#include "support/MainRun.h"

namespace grondel::testing {
namespace {

using State = GameController::State;

/// WCAG's relative luminance of an sRGB pixel.
float Luminance(const Color32& p) {
  auto linear = [](uint8_t v) {
    const float c = static_cast<float>(v) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(p.r) + 0.7152f * linear(p.g) + 0.0722f * linear(p.b);
}

float Median(std::vector<float>& v) {
  if (v.empty()) return 0.0f;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

/// How a text reads in a picture: its glyphs' own pixels against the pixels right around them (within
/// two pixels), as the player sees them: its outline, or whatever lies behind a text without one. The
/// glyphs are the pixels of the text's colour among those the text draws (its footprint: so a white cloud
/// behind a white text is not taken for its letters).
struct Reading {
  int glyphPixels = 0;
  float contrast = 0.0f;
};

Reading Read(const std::vector<Color32>& with, const std::vector<uint8_t>& footprint, int width, int height,
             const Color& color) {
  const float tr = color.r * 255.0f, tg = color.g * 255.0f, tb = color.b * 255.0f;
  std::vector<uint8_t> glyph(with.size(), 0), near(with.size(), 0);
  std::vector<float> inner, around;
  for (size_t i = 0; i < with.size(); ++i) {
    const Color32& p = with[i];
    if (!footprint[i]) continue;
    if (std::abs(p.r - tr) + std::abs(p.g - tg) + std::abs(p.b - tb) > 45.0f) continue;
    glyph[i] = 1;
    inner.push_back(Luminance(p));
  }
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      if (!glyph[static_cast<size_t>(row) * width + x]) continue;
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          const int nx = x + dx, ny = row + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const size_t i = static_cast<size_t>(ny) * width + nx;
          if (glyph[i] || near[i]) continue;
          near[i] = 1;
          around.push_back(Luminance(with[i]));
        }
      }
    }
  }
  Reading r;
  r.glyphPixels = static_cast<int>(inner.size());
  const float a = Median(inner), b = Median(around);
  r.contrast = (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
  return r;
}

/// A new player's first run in the real "Main", headless on a new save: he taps Play, taps to jump
/// without the jump skill, unleashes a fury by key B, falls into the forest's first pit, and retries.
/// Pictures are drawn only in the frames a check reads.
class NewcomerTest : public MainRunTest {
 protected:
  void SetUp() override {
    // GRONDEL_NEWCOMER_SHOTS=DIR keeps every picture the test reads.
    OpenMain({.save = "{}", .seed = 1, .draw = true, .shotsVariable = "GRONDEL_NEWCOMER_SHOTS", .shotPrefix = "newcomer",
              .shotEvery = 1 << 30});
    ASSERT_TRUE(device);
  }
  void Drawing(bool on) { engine->System<RenderSystem>().SetDrawing(on); }
  /// Draws one frame and reads it back.
  void DrawnFrame() {
    MainRunTest::DrawnFrame();
    ASSERT_TRUE(device->ReadPixels(pixels));
    if (!shotsDir.empty()) device->SaveScreenshot(shotsDir + "/newcomer_" + std::to_string(frame) + ".png");
  }
  /// The pixels of the picture last drawn that a component draws: the same moment drawn again with it
  /// and without it (both without what the frame's steps submitted for that frame only, the particles).
  std::vector<uint8_t> Footprint(Component& drawn) {
    std::vector<Color32> with, without;
    Drawing(true);
    engine->System<RenderSystem>().Draw();
    EXPECT_TRUE(device->ReadPixels(with));
    drawn.SetEnabled(false);
    engine->System<RenderSystem>().Draw();
    drawn.SetEnabled(true);
    Drawing(false);
    EXPECT_TRUE(device->ReadPixels(without));
    std::vector<uint8_t> mask(with.size(), 0);
    for (size_t i = 0; i < with.size(); ++i) {
      mask[i] = with[i].r != without[i].r || with[i].g != without[i].g || with[i].b != without[i].b;
    }
    return mask;
  }
  /// Reads a text of the picture last drawn.
  Reading ReadText(Text* text) {
    EXPECT_TRUE(text);
    if (!text) return {};
    return Read(pixels, Footprint(*text), device->Width(), device->Height(), text->DrawColor());
  }
  /// Every text a player must read here reads at 4.5:1 at least.
  /// How a figure of the picture last drawn looks: its pixels, the contrast of its lit parts (the
  /// brightest tenth: skin, blade) with the world right outside it, and the share of its pixels that are
  /// not pure red (green at least a sixth of red), which a red silhouette has none of.
  struct FigureLook {
    int pixels = 0;
    float litContrast = 0.0f;
    float ownColours = 0.0f;
  };
  FigureLook LookOf(SpriteRenderer& figure) {
    const int w = device->Width(), h = device->Height();
    const std::vector<uint8_t> mine = Footprint(figure);
    std::vector<float> lum, outside;
    FigureLook look;
    int coloured = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
      const Color32& p = pixels[i];
      if (!mine[i]) continue;
      lum.push_back(Luminance(p));
      if (p.r > 40 && p.g * 6 >= p.r) ++coloured;
    }
    for (int row = 1; row + 1 < h; ++row) {
      for (int x = 1; x + 1 < w; ++x) {
        const size_t i = static_cast<size_t>(row) * w + x;
        if (mine[i]) continue;
        if (mine[i - 1] || mine[i + 1] || mine[i - static_cast<size_t>(w)] || mine[i + static_cast<size_t>(w)]) {
          outside.push_back(Luminance(pixels[i]));
        }
      }
    }
    look.pixels = static_cast<int>(lum.size());
    if (lum.empty()) return look;
    std::sort(lum.begin(), lum.end());
    const float lit = lum[lum.size() * 9 / 10];
    const float world = Median(outside);
    look.litContrast = (std::max(lit, world) + 0.05f) / (std::min(lit, world) + 0.05f);
    look.ownColours = static_cast<float>(coloured) / static_cast<float>(lum.size());
    return look;
  }
  void ExpectReadable(std::initializer_list<Text*> texts, const char* where) {
    for (Text* text : texts) {
      const Reading r = ReadText(text);
      SCOPED_TRACE(std::string(where) + ": \"" + (text ? text->GetText() : "") + "\"");
      EXPECT_GT(r.glyphPixels, 20) << "the text shows";
      EXPECT_GE(r.contrast, 4.5f);
    }
  }
  void Tap(Vec2 screen, int id = 1) {
    engine->System<InputSystem>().Queue(InputEvent::TouchDown(id, screen));
    Frame();
    engine->System<InputSystem>().Queue(InputEvent::TouchUp(id, screen));
    Frame();
  }
  static Vec2 Centre(const Selectable& control) {
    const Rect r = control.ScreenRect();
    return control.ScreenFrame().ToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  }
  GameController& Game() const { return *GameController::instance; }
  GrondelController& Hero() const { return *GrondelController::instance; }
  bool FadingIn() const {
    const Entity* fades = Game().fadeImageParent.Get();
    if (!fades) return false;
    for (const Entity* e : fades->Children()) {
      const FadeController* f = e->GetComponent<FadeController>();
      if (f && f->fadeIn && !e->IsDestroyRequested()) return true;
    }
    return false;
  }
  /// Frames until a main menu other than `before`'s is up and its opening fade (made by its first frame)
  /// has cleared, at most 3 s; returns them.
  int UntilTheMenuIsClear(const GameController* before) {
    int n = 0, opened = 0;
    while (n < 180) {
      const GameController* game = GameController::instance;
      if (game && game != before && game->GetState() == State::Menu && opened > 0 && !FadingIn()) break;
      if (game && game != before) ++opened;
      Frame();
      ++n;
    }
    return n;
  }
  /// Frames until the state of play is `state` (at most `limit`); returns them.
  int Until(State state, int limit) {
    int n = 0;
    while (n < limit && !(GameController::instance && Game().GetState() == state)) {
      Frame();
      ++n;
    }
    return n;
  }

  std::vector<Color32> pixels;
};

TEST_F(NewcomerTest, TheFirstRunAnswersTheJumpReadsInEveryMomentEndsOnTheBoardAndRetriesQuickly) {
  UntilTheMenuIsClear(nullptr);
  ASSERT_EQ(Game().GetState(), State::Menu);
  DrawnFrame();
  ExpectReadable({Game().recordRunDistanceLabel.Get()}, "the main menu");
  Tap(Centre(*Game().playButton));
  ASSERT_EQ(Game().GetState(), State::Starting);
  Until(State::Run, 600);
  ASSERT_EQ(Game().GetState(), State::Run);

  // A tap on the left half: no jump skill, so the hero's bubble points to the tent and he grunts.
  ASSERT_FALSE(Hero().GetStats().canJump);
  Frames(30);
  Tap({320, 300}, 2);
  EXPECT_EQ(Hero().dialog.CurrentDialogType(), GrondelDialog::DialogType::NoJump);
  EXPECT_EQ(AudioController::instance->grondelVoiceChannel->clip, Hero().noJumpSfx);
  ASSERT_TRUE(Hero().noJumpSfx);

  // The run's counters over the sky and the clouds, a few moments apart.
  Frames(60);
  ASSERT_TRUE(Game().infoPanel->IsActiveSelf());
  for (int moment = 0; moment < 3; ++moment) {
    DrawnFrame();
    ExpectReadable({Game().coinsLabel.Get(), Game().distanceLabel.Get()}, "the run");
    Frames(50);
  }
  EXPECT_NE(Game().distanceLabel->GetText(), "0 m") << "the distance counts the run";

  // The fury (key B, without the skill), its colours in after a second: the counters and a combo's
  // splash read on red, and the hero keeps his outline against the red world and something of his own
  // colours (not a red silhouette).
  engine->System<InputSystem>().Queue(InputEvent::KeyDown(Key::B));
  Frame();
  engine->System<InputSystem>().Queue(InputEvent::KeyUp(Key::B));
  Frames(75);
  for (int i = 0; i < 2; ++i) Game().Combo().PayForDestruction(Hero().GetEntity(), 0, true);
  ASSERT_TRUE(Game().multiplierSplashText->GetEntity().IsActiveSelf());
  DrawnFrame();
  ExpectReadable({Game().coinsLabel.Get(), Game().distanceLabel.Get(), Game().multiplierSplashText.Get()}, "the fury");
  const FigureLook hero = LookOf(*Hero().GetComponent<SpriteRenderer>());
  EXPECT_GT(hero.pixels, 300);
  EXPECT_GE(hero.litContrast, 3.0f) << "his lit parts against the world around him";
  EXPECT_GT(hero.ownColours, 0.4f) << "his colours under the red";

  // On to the first pit he cannot jump: the board behind the game-over text.
  Until(State::GameOver, 4000);
  ASSERT_EQ(Game().GetState(), State::GameOver);
  const SaveData& save = GameState::instance->saveData;
  Frames(static_cast<int>(Game().gameOverInputCooldown * 60.0f) - 1);
  DrawnFrame();
  EndOfRunPanel& board = *Game().endOfRunPanel;
  ASSERT_TRUE(board.GetEntity().IsActiveInHierarchy());
  EXPECT_TRUE(board.newBest->IsActiveSelf()) << "a first run beats the empty record";
  EXPECT_EQ(board.coinsText->GetText(), "+" + std::to_string(save.totalCoins) + " coins");
  const Skill& jump = GameData::instance->jump;
  if (save.coins >= jump.GetNextLevelCost()) {
    ASSERT_TRUE(board.skillText->GetEntity().IsActiveSelf());
    EXPECT_EQ(board.skillText->GetText(), jump.name + " in the tent: " + std::to_string(jump.GetNextLevelCost()));
  } else {
    EXPECT_FALSE(board.skillText->GetEntity().IsActiveSelf()) << save.coins << " coins buy nothing";
  }
  ExpectReadable({Game().fsTextPanel->GetText(), board.coinsText.Get()}, "the end of the run");

  // The retry: a tap as soon as the game takes it, Play as soon as the menu is clear; the next run is his
  // within 3.5 s of the last one's end.
  int frames = static_cast<int>(Game().gameOverInputCooldown * 60.0f);
  Tap({640, 360});
  frames += 2;
  ASSERT_EQ(Game().GetState(), State::Restarting);
  frames += UntilTheMenuIsClear(&Game());
  Tap(Centre(*Game().playButton));
  frames += 2;
  frames += Until(State::Run, 600);
  ASSERT_EQ(Game().GetState(), State::Run);
  EXPECT_LE(frames, 210) << frames / 60.0f << " s from the end of the run to the next";
}

}  // namespace
}  // namespace grondel::testing
