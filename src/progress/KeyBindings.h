#pragma once

#include <string>

#include "platform/input/Key.h"

namespace grondel {

struct SaveData;

/// The run's three keys as the save record binds them (jump, attack, fury), and the rules of binding:
/// Escape, P and F11 keep their own jobs, and a gamepad's buttons are not keys to bind.
class KeyBindings {
 public:
  enum class Action { Jump, Attack, Fury };

  static constexpr Key DEFAULT_JUMP = Key::C;
  static constexpr Key DEFAULT_ATTACK = Key::V;
  static constexpr Key DEFAULT_FURY = Key::B;

  /// The key of the action in the record (its default when the saved name is no key or cannot be
  /// bound); the defaults without a record.
  static Key Get(Action action);
  static Key Get(const SaveData& save, Action action);
  /// Binds the key in the record; an action that had it already takes the key this one leaves, so no
  /// two actions share a key. False, with nothing changed, for a key that cannot be bound.
  static bool Bind(SaveData& save, Action action, Key key);
  static bool CanBind(Key key);
  /// The action's key was pressed in this frame.
  static bool IsDown(Action action);

 private:
  static std::string& Field(SaveData& save, Action action);
  static const std::string& Field(const SaveData& save, Action action);
  static Key Default(Action action);
};

}  // namespace grondel
