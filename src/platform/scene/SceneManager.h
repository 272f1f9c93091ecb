#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/Math.h"
#include "platform/scene/EntityDesc.h"

namespace grondel {

class Engine;
class Entity;

/// A scene being loaded in the background. Its file is read and checked on a worker thread; the entities
/// are made on the main thread at the end of the frame once activation is allowed.
class AsyncSceneLoad {
 public:
  /// 0..0.9 while reading; stays at 0.9 until activation is allowed; 1 once the scene is live.
  float Progress() const { return progress_.load(); }
  bool IsDone() const { return done_.load(); }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  std::string name_;
  std::atomic<float> progress_{0.0f};
  std::atomic<bool> done_{false};
  std::atomic<bool> prepared_{false};
  std::mutex mutex_;
  std::optional<EntityTree> tree_;
  std::exception_ptr error_;
};

/// Scenes by name from data/scenes/NAME.json. Loading a scene destroys every entity that is not kept across
/// scene loads, then makes the new scene's entities.
class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  /// Loads at the end of this frame. Broken scene data is raised (DataError) from that frame.
  static void LoadScene(std::string_view name);
  /// Starts a background load; keep the handle to hold activation or read the progress.
  static std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
  static const std::string& ActiveSceneName();
  /// Reads and checks the scene being loaded in the background now, if that is not done yet: for runs
  /// that must reach each scene in the same frame on every machine.
  static void FinishReading();

  /// Loads a scene now (the program's first scene, tests).
  void LoadNow(std::string_view name);
  /// Makes the entities of a checked scene now, after destroying the current scene.
  void Activate(const std::string& name, const EntityTree& tree);

  /// Called by the engine at the end of each frame.
  void EndOfFrame();

  static std::string ScenePath(std::string_view name);

 private:
  Engine& engine_;
  std::string activeName_;
  std::optional<std::string> pendingLoad_;
  std::shared_ptr<AsyncSceneLoad> async_;
  std::thread worker_;
  std::function<void()> pendingRead_;  // the reading, where there is no worker thread (the web page)
};

/// Clones a template; the root keeps the template's local transform under `parent`.
Entity* Clone(const Template& t, Entity* parent = nullptr);
/// Clones a template with its root at a world position.
Entity* Clone(const Template& t, Vec3 worldPosition, Entity* parent = nullptr);

}  // namespace grondel
