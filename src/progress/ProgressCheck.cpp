#include "progress/ProgressCheck.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/FieldCodec.h"
#include "progress/GameData.h"
#include "progress/GameState.h"

namespace grondel {

void ProgressCheck::Describe(TypeBuilder<ProgressCheck>& t) {
  t.Field("saveAtSetup", &ProgressCheck::saveAtSetup).Field("quitAfterReport", &ProgressCheck::quitAfterReport);
}
GRONDEL_REGISTER_COMPONENT(ProgressCheck);

void ProgressCheck::OnSetup() {
  GameData* data = GameData::instance;
  GameState* state = GameState::instance;
  if (!data || !state) {
    Log::Error("progress check: there is no GameData or no GameState (the program makes them before the first scene)");
    if (quitAfterReport) Application::Quit();
    return;
  }
  int totalLength = 0;
  for (const EnvironmentType& e : data->environments) totalLength += e.length;
  Log::Info("progress check: ", data->environments.size(), " environments, ",
            data->GetTraveledDistanceTextWithUnit(totalLength), " in all");
  data->UpdateSkillLevels();
  for (const Skill* skill : data->GetSkills()) {
    Log::Info("progress check: ", skill->name, " level ", skill->level, " of ", skill->GetMaxLevel(),
              ", next level ", skill->HasNextLevel() ? GameState::FormatCoinsText(skill->GetNextLevelCost()) : "none",
              skill->requiredOtherSkillRef ? ", needs " + skill->requiredOtherSkillRef->name + " level " +
                                                 std::to_string(skill->requiredOtherSkillLevel)
                                           : std::string());
  }
  Log::Info("progress check: colour choices: ", data->skinColors.size(), " skins, ", data->hairColors.size(),
            " hair, ", data->pantsColors.size(), " pants, ", data->weaponColors.size(), " weapons, ",
            data->jewelryColors.size(), " jewels");
  Log::Info("progress check: coins ", state->GetCoinsText(), ", record ",
            data->GetTraveledDistanceTextWithUnit(state->saveData.recordRunTilesTraveled));
  if (saveAtSetup) {
    if (state->Save()) {
      Log::Info("progress check: saved ", GameState::GetSaveFilePath(), ": ", GameState::ToSaveText(state->saveData));
    }
  }
  if (quitAfterReport) Application::Quit();
}

}  // namespace grondel
