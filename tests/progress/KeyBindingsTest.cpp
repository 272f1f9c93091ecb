#include <gtest/gtest.h>

#include "progress/KeyBindings.h"
#include "progress/SaveData.h"

namespace grondel::testing {
namespace {

using Action = KeyBindings::Action;

TEST(KeyBindings, ANewRecordHasTheKeysOfOldAndBadNamesReadAsThem) {
  SaveData save;
  EXPECT_EQ(KeyBindings::Get(save, Action::Jump), Key::C);
  EXPECT_EQ(KeyBindings::Get(save, Action::Attack), Key::V);
  EXPECT_EQ(KeyBindings::Get(save, Action::Fury), Key::B);
  // An edited or damaged file: a name that is no key, or a key with its own job, is not a binding.
  save.jumpKey = "NoSuchKey";
  save.attackKey = "Escape";
  save.furyKey = "PadA";
  EXPECT_EQ(KeyBindings::Get(save, Action::Jump), Key::C);
  EXPECT_EQ(KeyBindings::Get(save, Action::Attack), Key::V);
  EXPECT_EQ(KeyBindings::Get(save, Action::Fury), Key::B);
}

TEST(KeyBindings, BindingAKeyAnotherActionHasSwapsThemAndKeysWithJobsAreRefused) {
  SaveData save;
  EXPECT_TRUE(KeyBindings::Bind(save, Action::Jump, Key::Space));
  EXPECT_EQ(save.jumpKey, "Space");
  EXPECT_TRUE(KeyBindings::Bind(save, Action::Attack, Key::Space));
  EXPECT_EQ(save.attackKey, "Space");
  EXPECT_EQ(save.jumpKey, "V") << "the jump takes the key the attack left";
  for (const Key refused : {Key::Escape, Key::P, Key::F11, Key::PadX, Key::None}) {
    EXPECT_FALSE(KeyBindings::Bind(save, Action::Fury, refused)) << KeyName(refused);
  }
  EXPECT_EQ(save.furyKey, "B");
}

}  // namespace
}  // namespace grondel::testing
