#include "game/ProgramServices.h"

#include "audio/AudioController.h"
#include "platform/app/App.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameData.h"
#include "progress/GameState.h"

namespace grondel {

void ProgramServices::MakeGameState() {
  if (!GameState::instance) Clone(TemplateLibrary::Get(GAME_STATE_TEMPLATE));
}

void ProgramServices::MakeContentServices() {
  if (!GameData::instance) Clone(TemplateLibrary::Get(GAME_DATA_TEMPLATE));
  if (!AudioController::instance) Clone(TemplateLibrary::Get(AUDIO_CONTROLLER_TEMPLATE));
}

void ProgramServices::MakeAll() {
  MakeGameState();
  MakeContentServices();
}

namespace {

/// The program's one place where the services are made, on every path (desktop, headless, web page).
class ProgramServicesModule : public AppModule {
 public:
  // After every system is installed and after the content modules publish (the animation controllers
  // last), so that the catalogue's templates find their sprites, clips and controllers.
  int Order() const override { return 400; }

  void Install(Engine& /*engine*/, const AppOptions& /*options*/) override { ProgramServices::MakeGameState(); }
  void Publish(Engine& /*engine*/, const AppOptions& /*options*/) override {
    ProgramServices::MakeContentServices();
  }
};

ProgramServicesModule module;
const bool registered = [] {
  AppModule::Register(&module);
  return true;
}();

}  // namespace
}  // namespace grondel
