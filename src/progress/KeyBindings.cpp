#include "progress/KeyBindings.h"

#include "platform/input/Input.h"
#include "progress/GameState.h"

namespace grondel {

Key KeyBindings::Default(Action action) {
  switch (action) {
    case Action::Jump: return DEFAULT_JUMP;
    case Action::Attack: return DEFAULT_ATTACK;
    case Action::Fury: return DEFAULT_FURY;
  }
  return Key::None;
}

std::string& KeyBindings::Field(SaveData& save, Action action) {
  switch (action) {
    case Action::Attack: return save.attackKey;
    case Action::Fury: return save.furyKey;
    case Action::Jump: break;
  }
  return save.jumpKey;
}

const std::string& KeyBindings::Field(const SaveData& save, Action action) {
  return Field(const_cast<SaveData&>(save), action);
}

bool KeyBindings::CanBind(Key key) {
  if (key == Key::None || key == Key::Escape || key == Key::P || key == Key::F11) return false;
  return static_cast<int>(key) < static_cast<int>(Key::PadA);
}

Key KeyBindings::Get(const SaveData& save, Action action) {
  const Key key = KeyFromName(Field(save, action));
  return CanBind(key) ? key : Default(action);
}

Key KeyBindings::Get(Action action) {
  return GameState::instance ? Get(GameState::instance->saveData, action) : Default(action);
}

bool KeyBindings::Bind(SaveData& save, Action action, Key key) {
  if (!CanBind(key)) return false;
  const Key before = Get(save, action);
  for (const Action other : {Action::Jump, Action::Attack, Action::Fury}) {
    if (other != action && Get(save, other) == key) Field(save, other) = std::string(KeyName(before));
  }
  Field(save, action) = std::string(KeyName(key));
  return true;
}

bool KeyBindings::IsDown(Action action) { return Input::GetKeyDown(Get(action)); }

}  // namespace grondel
