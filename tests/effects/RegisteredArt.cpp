// The eyes play their animator controller of the designer data, on the sprites of the art pipeline; the
// program makes both at start-up, this test program before its first test.

#include <gtest/gtest.h>

#include "platform/data/Asset.h"
#include "support/GameAssets.h"

namespace grondel::testing {
namespace {

class RegisteredArt : public ::testing::Environment {
 public:
  void SetUp() override { RegisterGameAssets(); }
  // Textures let go of their device copies, which must happen while the drawing layer still exists.
  void TearDown() override { Assets::Clear(); }
};

const auto* const registered [[maybe_unused]] = ::testing::AddGlobalTestEnvironment(new RegisteredArt);

}  // namespace
}  // namespace grondel::testing
