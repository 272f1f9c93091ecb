// The world's sprites, materials and templates come from the art pipeline, and its tiles use the named
// layers of the data: the program sets up both at start-up before any scene, and this test program
// before its first test.

#include <gtest/gtest.h>

#include "platform/data/Asset.h"
#include "support/GameAssets.h"

namespace grondel::testing {
namespace {

class RegisteredArt : public ::testing::Environment {
 public:
  void SetUp() override {
    // The named layers and rules of the data, the art, the sounds and the controllers, as the program
    // makes them (the catalogue's templates name the props' controllers and sounds).
    RegisterGameAssets();
  }
  // Textures let go of their device copies, which must happen while the drawing layer still exists.
  void TearDown() override { Assets::Clear(); }
};

const auto* const registered [[maybe_unused]] = ::testing::AddGlobalTestEnvironment(new RegisteredArt);

}  // namespace
}  // namespace grondel::testing
