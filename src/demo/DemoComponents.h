#pragma once

// Small components that show the engine at work before the game's own scenes exist.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace grondel {

class Template;

/// Turns its entity at a constant speed.
class DemoSpinner : public Component {
  GRONDEL_COMPONENT(DemoSpinner)
 public:
  float degreesPerSecond = 90.0f;

  void FrameStep() override;
};

/// Switches another entity on and off through a delayed call of its own.
class DemoBlinker : public Component {
  GRONDEL_COMPONENT(DemoBlinker)
 public:
  Ref<Entity> target;
  float interval = 0.5f;

  void OnSetup() override;
  void Toggle();
  int Toggles() const { return toggles_; }

 private:
  int toggles_ = 0;
};

/// Clones a template a few times, one every `interval` seconds, along a row.
class DemoSpawner : public Component {
  GRONDEL_COMPONENT(DemoSpawner)
 public:
  const Template* source = nullptr;
  int count = 3;
  float interval = 0.5f;
  Vec3 firstPosition;
  Vec3 step{10.0f, 0.0f, 0.0f};

  void OnSetup() override;
  void Spawn();

 private:
  int spawned_ = 0;
};

/// Loads another scene after some seconds (or only when Switch is called, when `seconds` is 0).
class DemoSceneSwitcher : public Component {
  GRONDEL_COMPONENT(DemoSceneSwitcher)
 public:
  std::string nextScene;
  float seconds = 2.0f;

  void OnSetup() override;
  void Switch();
};

/// Survives scene loads and counts the frames and scenes it has seen.
class DemoFrameCounter : public Component {
  GRONDEL_COMPONENT(DemoFrameCounter)
 public:
  void OnCreate() override;
  void FrameStep() override;
  void OnDestroy() override;

 private:
  static inline DemoFrameCounter* instance_ = nullptr;
  long frames_ = 0;
  int scenes_ = 0;
  std::string lastScene_;
};

}  // namespace grondel
