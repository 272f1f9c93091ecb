// Puts the physics world into the program and reads its designer settings: the collision matrix from
// data/layers.json and gravity and solver iterations from data/physics.json.

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace grondel {
namespace {

class PhysicsModule : public AppModule {
 public:
  PhysicsModule() { Register(this); }
  /// After input, before drawing: the world's Draw places interpolated bodies before anything is drawn.
  int Order() const override { return 10; }
  void Install(Engine& engine, const AppOptions&) override { engine.System<PhysicsWorld>().LoadSettings(); }
};

PhysicsModule module;

}  // namespace
}  // namespace grondel
