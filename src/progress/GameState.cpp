#include "progress/GameState.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/files/FileSystem.h"

namespace grondel {

void GameState::Describe(TypeBuilder<GameState>& t) {
  t.Field("saveData", &GameState::saveData)
      .Field("mainFadeType", &GameState::mainFadeType)
      .Field("showJumpTutorial", &GameState::showJumpTutorial);
}
GRONDEL_REGISTER_COMPONENT(GameState);

void GameState::OnCreate() {
  if (instance) {
    Destroy(&GetEntity());
    return;
  }
  instance = this;
  GetEntity().KeepAcrossSceneLoads();
  Load();
}

void GameState::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameState::Load() {
  if (!Load(GetSaveFilePath())) Load(GetSaveFileBackupPath());
}

bool GameState::Load(const std::string& fileName) {
  FileSystem& files = Files::Get();
  std::string text;
  switch (files.ReadAllText(fileName, text)) {
    case FileSystem::ReadResult::NotFound:
      return false;
    case FileSystem::ReadResult::IoError:
      // The content may be fine; a later start may read it. Only damaged content is thrown away.
      Log::Error("cannot read the saved progress ", fileName, " (input/output error); the file is kept");
      return false;
    case FileSystem::ReadResult::Ok:
      break;
  }

  // Read into a copy so that a file that fails half-way changes nothing.
  SaveData loaded = saveData;
  std::string problem;
  try {
    const Json json = Json::parse(text);
    ReadInto(json, loaded, fileName, true);
  } catch (const Json::parse_error& e) {
    problem = fileName + ": not valid JSON (" + e.what() + ")";
  } catch (const DataError& e) {
    problem = e.what();
  }
  if (!problem.empty()) {
    Log::Warning("the saved progress is damaged and is deleted: ", problem);
    if (!files.Delete(fileName)) Log::Error("could not delete the damaged save file ", fileName);
    return false;
  }
  saveData = loaded;
  return true;
}

bool GameState::Save() {
  FileSystem& files = Files::Get();
  const std::string mainPath = GetSaveFilePath();
  const std::string backupPath = GetSaveFileBackupPath();
  const std::string temporaryPath = GetSaveFileTemporaryPath();
  const std::string text = ToSaveText(saveData);

  if (!files.WriteAllText(temporaryPath, text, true)) {
    files.Delete(temporaryPath);
    Log::Error("could not save the progress: writing ", temporaryPath, " failed; ", mainPath, " and ",
               backupPath, " are unchanged");
    return false;
  }
  // The rename replaces the old backup in one step, so a backup exists throughout.
  if (files.Exists(mainPath) && !files.Rename(mainPath, backupPath)) {
    files.Delete(temporaryPath);
    Log::Error("could not save the progress: ", mainPath, " could not become the backup; ", mainPath, " and ",
               backupPath, " are unchanged");
    return false;
  }
  if (!files.Rename(temporaryPath, mainPath)) {
    files.Delete(temporaryPath);
    Log::Error("could not save the progress: ", temporaryPath, " could not become ", mainPath,
               "; the previous progress is in ", backupPath);
    return false;
  }
  files.SyncDirectoryOf(mainPath);
  return true;
}

std::string GameState::GetSaveFilePath() { return Files::PersistentDataPath() + "/grondel.dat"; }

std::string GameState::GetSaveFileBackupPath() { return Files::PersistentDataPath() + "/grondel.bak"; }

std::string GameState::GetSaveFileTemporaryPath() { return Files::PersistentDataPath() + "/grondel.dat.tmp"; }

std::string GameState::ToSaveText(const SaveData& data) {
  // Invalid UTF-8 in a name (it can only come from code) is replaced rather than failing the save.
  return ToJson(data).dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string GameState::FormatCoinsText(int coins) { return std::to_string(coins); }

}  // namespace grondel
