/*
 * Animation data is given as JSON text, loaded through AnimationLibrary and then looked up by name
 * in Assets, where clips, controllers and sprites end up. The tests follow that path from the
 * expansion of frames and events, through references between files and the errors for faulty data,
 * to an Animator in a loaded scene. Sprites must be registered before the clips that name them,
 * and controllers before the scene that uses them. Because Assets is shared by the whole program,
 * it is emptied around each test and again before each faulty load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "animation/AnimationTestSupport.h"
#include "platform/animation/AnimationClip.h"
#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

namespace grondel::testing {
namespace {

// The AnimatorFixture base does the set-up in its constructor: it empties Assets and registers the
// sprites f0 to f9 that the JSON below refers to. Its destructor empties Assets again.
class AnimationLibraryTest : public ::testing::Test, public AnimatorFixture {};

TEST_F(AnimationLibraryTest, AnimationLibrary_ReadsClipsWithHeldFramesAndSortedEvents) {
  LoadAnimations(R"({"clips": [
    {"name": "Swing", "frameRate": 8, "frames": ["f0", {"sprite": "f1", "hold": 3}, null],
     "events": [{"time": 0.5, "operation": "C"}, {"frame": 2, "operation": "B"}, {"time": 0, "operation": "A"}]},
    {"name": "Beat", "length": 1.5, "loop": true, "events": [{"time": 1.5, "operation": "A"}]}
  ]})");
  // Found by type and name together, so a clip and a controller may have the same name, as Blink
  // does further down.
  const AnimationClip* swing = Assets::Find<AnimationClip>("Swing");
  ASSERT_NE(swing, nullptr);
  Sprite* f1 = Assets::Find<Sprite>("f1");
  // A hold of 3 is stored as the same sprite three times, and null stays in the list as a frame
  // without a sprite. Three written entries thus become five frames.
  EXPECT_EQ(swing->frames, (std::vector<Sprite*>{Assets::Find<Sprite>("f0"), f1, f1, f1, nullptr}));
  // The held frames count towards the length: 1 + 3 + 1 frames at 8 a second last 0.625 s.
  EXPECT_DOUBLE_EQ(swing->Length(), 5.0 / 8.0);
  // The data lists the events as C, B, A, at 0.5 s, frame 2 and 0 s. Frame 2 at 8 a second is 0.25
  // s, so sorted by time they come out as A, B, C.
  ASSERT_EQ(swing->events.size(), 3u);
  EXPECT_EQ(swing->events[0].operation, "A");
  EXPECT_EQ(swing->events[1].operation, "B");
  EXPECT_DOUBLE_EQ(swing->events[1].time, 2.0 / 8.0);
  EXPECT_EQ(swing->events[2].operation, "C");

  const AnimationClip* beat = Assets::Find<AnimationClip>("Beat");
  ASSERT_NE(beat, nullptr);
  EXPECT_TRUE(beat->frames.empty());
  // Without frames there is nothing to derive a length from, so the given one counts. The event at
  // 1.5 s lies exactly on the end and is still accepted.
  EXPECT_DOUBLE_EQ(beat->Length(), 1.5);
}

TEST_F(AnimationLibraryTest, AnimationLibrary_ControllerMayUseTheClipsOfAnotherFile) {
  const Json clips = ParseJson(R"({"clips": [{"name": "Walk", "frames": ["f0", "f1"], "loop": true}]})", "a.json");
  const Json controllers = ParseJson(R"({"controllers": [{"name": "Walker", "defaultState": "Walk",
    "states": [{"name": "Walk", "clip": "Walk"}]}]})", "b.json");
  // The controller's file comes first; the clips of every file are read before any controller.
  AnimationLibrary::Load({{controllers, "b.json"}, {clips, "a.json"}});
  const auto* walker = Assets::Find<AnimatorController>("Walker");
  ASSERT_NE(walker, nullptr);
  // The state holds the very clip object registered in Assets, not merely one of equal content.
  EXPECT_EQ(walker->states[0].clip, Assets::Find<AnimationClip>("Walk"));
}

TEST_F(AnimationLibraryTest, AnimationLibrary_BrokenDataNamesFileAndPointerAndKeepsNothing) {
  struct Case {
    const char* pointer;
    // Only a part of the message, searched for within the reason, so the rest of the wording may
    // change without breaking the test.
    const char* reason;
  };
  // Every case carries a good clip "Ok" first, which must not be registered when the rest fails.
  const std::string ok = R"({"name": "Ok", "frames": ["f0"]})";
  const std::string state = R"({"name": "S", "clip": "Ok"})";
  // Wraps a body in a controller whose default state is S, next to the good clip. A body must
  // therefore define a state S, unless its absence is the fault being tested.
  const auto controller = [&](const std::string& body) {
    return R"({"clips": [)" + ok + R"(], "controllers": [{"name": "C", "defaultState": "S", )" + body + "}]}";
  };
  // The good clip is /clips/0, so a faulty one is found at /clips/1. The pointer names the
  // offending value where there is one, and the enclosing object where something is missing: a
  // frame rate of 0 gives /clips/1/frameRate, but a clip with neither frames nor length gives
  // /clips/1.
  const std::vector<std::pair<std::string, Case>> cases = {
      {R"({"clips": [)" + ok + R"(, {"name": "X", "frames": ["nope"]}]})",
       {"/clips/1/frames/0", "no sprite named \"nope\""}},
      {R"({"clips": [)" + ok + R"(, {"name": "X", "frames": ["f0"], "frameRate": 0}]})",
       {"/clips/1/frameRate", "frame rate above 0"}},
      {R"({"clips": [)" + ok + R"(, {"name": "X"}]})", {"/clips/1", "needs frames or a length"}},
      {R"({"clips": [)" + ok + R"(, {"name": "X", "frames": ["f0"], "events": [{"time": 0.5, "operation": "A"}]}]})",
       {"/clips/1/events/0/time", "outside the clip"}},
      {R"({"clips": [)" + ok + R"(, {"name": "X", "frames": ["f0"], "events": [{"operation": "A"}]}]})",
       {"/clips/1/events/0", "either \"time\""}},
      {R"({"clips": [)" + ok + R"(, {"name": "X", "frames": ["f0"], "events": [{"time": 0, "operation": "OnNothing"}]}]})",
       {"/clips/1/events/0/operation", "no component has an operation named \"OnNothing\""}},
      {R"({"clips": [)" + ok + R"(, {"name": "X", "frames": [{"sprite": "f0", "hold": 0}]}]})",
       {"/clips/1/frames/0/hold", "whole number of frames"}},
      {R"({"clips": [)" + ok + R"(, {"name": "Ok", "frames": ["f1"]}]})", {"/clips/1/name", "already exists"}},
      {R"({"clips": [)" + ok + R"(, {"name": "X", "frames": ["f0"], "fps": 3}]})",
       {"/clips/1/fps", "unknown key \"fps\""}},
      {controller(R"("states": [{"name": "S", "clip": "Gone"}])"), {"/controllers/0/states/0/clip", "no animation clip named \"Gone\""}},
      {controller(R"("states": [)" + state + ", " + state + "]"), {"/controllers/0/states/1/name", "already exists"}},
      {controller(R"("states": [{"name": "T", "clip": "Ok"}])"), {"/controllers/0/defaultState", "no state named \"S\""}},
      {controller(R"("states": [{"name": "S", "clip": "Ok", "transitions": [{"to": "Z", "exitTime": 1}]}])"),
       {"/controllers/0/states/0/transitions/0/to", "no state named \"Z\""}},
      {controller(R"("states": [{"name": "S", "clip": "Ok", "transitions": [{"to": "S"}]}])"),
       {"/controllers/0/states/0/transitions/0", "needs conditions or an exit time"}},
      {controller(R"("states": [)" + state + R"(], "anyStateTransitions": [{"to": "S", "conditions": [{"parameter": "p", "mode": "If"}]}])"),
       {"/controllers/0/anyStateTransitions/0/conditions/0/parameter", "no parameter named \"p\""}},
      {controller(R"("parameters": [{"name": "f", "type": "Float"}], "states": [)" + state +
                  R"(], "anyStateTransitions": [{"to": "S", "conditions": [{"parameter": "f", "mode": "If"}]}])"),
       {"/controllers/0/anyStateTransitions/0/conditions/0/mode", "use Greater or Less"}},
      {controller(R"("parameters": [{"name": "f", "type": "Float"}], "states": [)" + state +
                  R"(], "anyStateTransitions": [{"to": "S", "conditions": [{"parameter": "f", "mode": "Less"}]}])"),
       {"/controllers/0/anyStateTransitions/0/conditions/0", "needs a \"threshold\""}},
      {controller(R"("parameters": [{"name": "b", "type": "Bool", "default": 1}], "states": [)" + state + "]"),
       {"/controllers/0/parameters/0/default", "expected a boolean"}},
      {controller(R"("parameters": [{"name": "b", "type": "Boolean"}], "states": [)" + state + "]"),
       {"/controllers/0/parameters/0/type", "unknown parameter type"}},
      {controller(R"("parameters": [{"name": "b", "type": "Bool"}], "states": [{"name": "S", "clip": "Ok", "speedParameter": "b"}])"),
       {"/controllers/0/states/0/speedParameter", "must be a Float"}},
      {controller(R"("states": [{"name": "S", "clip": "Ok", "transitions": [{"to": "S", "exitTime": 1, "canTransitionToSelf": true}]}])"),
       {"/controllers/0/states/0/transitions/0/canTransitionToSelf", "unknown key"}},
      {controller(R"("states": [])"), {"/controllers/0", "at least one state"}},
  };
  for (const auto& [json, c] : cases) {
    // Emptying Assets removes the sprites too, so they are added again at once. Without f0 and f1
    // the cases would fail on a missing sprite before reaching the fault they are about.
    Assets::Clear();
    AddFrameSprites(2);
    try {
      LoadAnimations(json);
      // Reached only if the load did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "no error for " << json;
    } catch (const DataError& e) {
      // The name that LoadAnimations passes for its text, which shows that the error carries the
      // caller's file name.
      EXPECT_EQ(e.File(), "test.json");
      EXPECT_EQ(e.Pointer(), c.pointer) << json;
      EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what();
    }
    // The good clip stands before the fault and has been read by then, so its absence shows that
    // nothing is registered until the whole load has succeeded.
    EXPECT_EQ(Assets::Find<AnimationClip>("Ok"), nullptr) << "a faulty load keeps nothing: " << json;
  }
}

TEST_F(AnimationLibraryTest, AnimationLibrary_FolderIsReadAndSceneAnimatorsFindTheirController) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "grondel_anim_folder_test";
  std::filesystem::create_directories(folder);
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before the folder is read. The controller and its clip are in different files, and the text
  // file would be a parse error if it were taken for data.
  std::ofstream(folder / "b.json") << R"({"controllers": [{"name": "Blink", "defaultState": "On",
    "states": [{"name": "On", "clip": "Blink"}]}]})";
  std::ofstream(folder / "a.json") << R"({"clips": [{"name": "Blink", "frames": ["f0", "f1"], "loop": true}]})";
  std::ofstream(folder / "notes.txt") << "not animation data";
  AnimationLibrary::LoadFolder(folder.string());
  // The folder can go at once, as the loaded assets no longer need its files.
  std::filesystem::remove_all(folder);

  const Json scene = ParseJson(R"({"entities": [{"name": "Lamp", "components": [
    {"SpriteRenderer": {}}, {"Animator": {"controller": "Blink", "speed": 2}}]}]})", "scene.json");
  engine.Scenes().Activate("AnimScene", SceneLoader::LoadScene(scene, "scene.json"));
  Entity* lamp = engine.Find("Lamp");
  ASSERT_NE(lamp, nullptr);
  Animator* a = lamp->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->controller, Assets::Find<AnimatorController>("Blink"));
  // No frame has run yet, so activating the scene is enough to put the animator into its default
  // state.
  EXPECT_EQ(a->CurrentStateName(), "On");
  Frames(3);  // 0.05 s at twice the speed: 0.1 s of the clip, in its second frame (1/12 s each)
  EXPECT_EQ(a->CurrentSprite(), Assets::Find<Sprite>("f1"));
}

}  // namespace
}  // namespace grondel::testing
