#include "platform/scene/SceneManager.h"

#include <filesystem>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/data/DataError.h"
#include "platform/core/Log.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/scene/SceneLoader.h"

namespace grondel {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager::~SceneManager() {
  if (worker_.joinable()) worker_.join();
}

std::string SceneManager::ScenePath(std::string_view name) {
  return DataPath("scenes/" + std::string(name) + ".json");
}

void SceneManager::LoadScene(std::string_view name) { Engine::Get().Scenes().pendingLoad_ = std::string(name); }

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
  SceneManager& self = Engine::Get().Scenes();
  if (self.worker_.joinable()) self.worker_.join();
  auto load = std::make_shared<AsyncSceneLoad>();
  load->name_ = std::string(name);
  self.async_ = load;
  auto read = [load] {
    try {
      const std::string path = ScenePath(load->name_);
      load->progress_ = 0.1f;
      Json document = ReadJsonFile(path);
      load->progress_ = 0.4f;
      EntityTree tree = SceneLoader::LoadScene(document, path);
      std::lock_guard lock(load->mutex_);
      load->tree_ = std::move(tree);
    } catch (...) {
      std::lock_guard lock(load->mutex_);
      load->error_ = std::current_exception();
    }
    load->progress_ = 0.9f;
    load->prepared_ = true;
  };
#ifdef __EMSCRIPTEN__
  // No threads in the web page: the reading is one piece of work at the end of this frame.
  self.pendingRead_ = read;
#else
  self.worker_ = std::thread(read);
#endif
  return load;
}

void SceneManager::FinishReading() {
  SceneManager& self = Engine::Get().Scenes();
  if (self.pendingRead_) std::exchange(self.pendingRead_, nullptr)();
  if (self.worker_.joinable()) self.worker_.join();
}

const std::string& SceneManager::ActiveSceneName() { return Engine::Get().Scenes().activeName_; }

void SceneManager::LoadNow(std::string_view name) {
  const std::string path = ScenePath(name);
  // The non-throwing form: a name too long for the file system is just not there.
  std::error_code ec;
  if (name.empty() || !std::filesystem::is_regular_file(path, ec)) {
    throw DataError(path, "", "no scene named \"" + std::string(name) + "\"");
  }
  // Read and checked before Activate destroys anything, so a broken file leaves the current scene
  // running.
  EntityTree tree = SceneLoader::LoadSceneFile(path);
  Activate(std::string(name), tree);
}

void SceneManager::Activate(const std::string& name, const EntityTree& tree) {
  engine_.DestroySceneEntities();
  activeName_ = name;
  Log::Info("scene \"", name, "\"");
  Instantiator::Instantiate(engine_, tree, nullptr);
}

void SceneManager::EndOfFrame() {
  if (pendingRead_) {
    std::exchange(pendingRead_, nullptr)();
    return;  // activated at the end of a later frame
  }
  if (async_ && async_->prepared_.load()) {
    std::shared_ptr<AsyncSceneLoad> load = async_;
    std::exception_ptr error;
    {
      std::lock_guard lock(load->mutex_);
      error = load->error_;
    }
    if (error) {
      async_.reset();
      if (worker_.joinable()) worker_.join();
      std::rethrow_exception(error);
    }
    if (load->allowSceneActivation) {
      async_.reset();
      if (worker_.joinable()) worker_.join();
      pendingLoad_.reset();
      Activate(load->name_, *load->tree_);
      load->progress_ = 1.0f;
      load->done_ = true;
      return;
    }
  }
  if (pendingLoad_) {
    const std::string name = *pendingLoad_;
    pendingLoad_.reset();
    LoadNow(name);
  }
}

Entity* Clone(const Template& t, Entity* parent) { return Instantiator::Clone(Engine::Get(), t, parent, nullptr); }

Entity* Clone(const Template& t, Vec3 worldPosition, Entity* parent) {
  return Instantiator::Clone(Engine::Get(), t, parent, &worldPosition);
}

}  // namespace grondel
