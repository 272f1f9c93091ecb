// The world's sprites, materials and templates come from the art pipeline, and its tiles use the named
// layers of the data: the program sets up both at start-up before any scene, and this test program
// before its first test.

#include <gtest/gtest.h>

#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "platform/data/Asset.h"
#include "platform/core/Layers.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"
#include "platform/physics/CollisionMatrix.h"

namespace grondel::testing {
namespace {

class RegisteredArt : public ::testing::Environment {
 public:
  void SetUp() override {
    // The named layers of the data, as the program reads them (the tile templates use "Ground").
    const Json layers = ReadJsonFile(DataPath("layers.json"));
    std::vector<std::string> names;
    for (const auto& n : layers["layers"]) names.push_back(n.get<std::string>());
    Layers::SetNames(names);
    CollisionMatrix::Load(layers["collisions"], DataPath("layers.json"));
    art::ArtAssets::Register(art::ArtLibrary::Generate());
  }
  // Textures let go of their device copies, which must happen while the drawing layer still exists.
  void TearDown() override { Assets::Clear(); }
};

const auto* const registered [[maybe_unused]] = ::testing::AddGlobalTestEnvironment(new RegisteredArt);

}  // namespace
}  // namespace grondel::testing
