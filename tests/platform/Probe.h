/*
 * Hooks and the two callable methods append "label:event" to one process-wide journal, so the
 * order of events across several probes can be read back; nothing here empties it, so a test
 * clears it before starting.
 */
#pragma once

// A component that writes down every hook it receives, for lifecycle tests.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"

namespace grondel::testing {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Probe : public Component {
  GRONDEL_COMPONENT(Probe)
 public:
  std::string label = "probe";
  Ref<Entity> other;
  int invokeCount = 0;

  void OnCreate() override { Note("create"); }
  void OnActivate() override { Note("activate"); }
  void OnSetup() override { Note("setup"); }
  void PhysicsStep() override { Note("physics"); }
  void FrameStep() override { Note("frame"); }
  void LateFrameStep() override { Note("late"); }
  void OnDeactivate() override { Note("deactivate"); }
  void OnDestroy() override { Note("destroy"); }
  void Ping() {
    ++invokeCount;
    Note("ping");
  }
  void ActivateSelf() {
    GetEntity().SetActive(true);
    Note("activated-self");
  }

 private:
  // The label is read at the moment of the call: with label "p" a ping is stored as "p:ping",
  // while hooks that ran before it was set carry "probe".
  void Note(const char* what) { Journal().push_back(label + ":" + what); }
};

}  // namespace grondel::testing
