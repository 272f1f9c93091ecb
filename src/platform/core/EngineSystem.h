#pragma once

namespace grondel {

/// A part of the engine layer that takes part in the frame (input, physics, drawing, audio). Systems run in
/// the order they were added; one added during a frame (the clone pool, at the first clone taken) joins
/// the hooks still to come in that frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// First in the frame: read input.
  virtual void BeginFrame() {}
  /// After the components' physics steps: advance the world by the fixed step and deliver contacts.
  virtual void StepPhysics(float /*dt*/) {}
  /// After the late frame steps: draw the frame.
  virtual void Draw() {}
  /// Last in the frame, after destruction and scene changes.
  virtual void EndFrame() {}
};

}  // namespace grondel
