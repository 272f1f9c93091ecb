#include "progress/GameState.h"

#include <algorithm>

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
  newPlayer_ = saveData;
  Load();
}

void GameState::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameState::Load() {
  if (!Load(GetSaveFilePath())) Load(GetSaveFileBackupPath());
}

namespace {

bool HoldsAnyField(const Json& json) {
  const TypeInfo& type = TypeOf<SaveData>();
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (type.FindField(it.key())) return true;
  }
  return false;
}

const char* UnreadableReason(FileSystem::ReadResult result) {
  switch (result) {
    case FileSystem::ReadResult::NotRegular: return "not a regular file";
    case FileSystem::ReadResult::TooLarge: return "larger than a save file can be";
    default: return "input/output error";
  }
}

}  // namespace

bool GameState::Load(const std::string& fileName) {
  FileSystem& files = Files::Get();
  std::string text;
  const FileSystem::ReadResult result = files.ReadAllText(fileName, text);
  if (result == FileSystem::ReadResult::NotFound) return false;
  if (result != FileSystem::ReadResult::Ok) {
    SetAsideUnreadable(fileName, UnreadableReason(result));
    return false;
  }

  // Read into a copy so that a file that fails half-way changes nothing.
  SaveData loaded = saveData;
  std::string problem;
  try {
    const Json json = Json::parse(text);
    ReadInto(json, loaded, fileName, true);
    // `{}`, or only keys of some other program or version: not a save of this game. Played as it
    // stands it would give the new player's record, and the next save would rotate it over the backup.
    if (!HoldsAnyField(json)) problem = fileName + ": holds none of the fields of a save record";
  } catch (const Json::parse_error& e) {
    problem = fileName + ": not valid JSON (" + e.what() + ")";
  } catch (const DataError& e) {
    problem = e.what();
  } catch (const std::exception& e) {
    // A number beyond any type (1e400), or anything else the parser or a conversion refuses.
    problem = fileName + ": " + e.what();
  }
  if (!problem.empty()) {
    Log::Warning("the saved progress is damaged and is deleted: ", problem);
    if (!files.Delete(fileName)) Log::Error("could not delete the damaged save file ", fileName);
    return false;
  }
  saveData = loaded;
  return true;
}

void GameState::SetAsideUnreadable(const std::string& fileName, const char* reason) {
  // Its content may be fine (a permission, a disk that comes back), so it must outlive every later save,
  // which would rotate it away: it moves to a name that no save writes, and is never touched again.
  FileSystem& files = Files::Get();
  for (int n = 1; n <= MAX_SET_ASIDE_NAMES; ++n) {
    const std::string aside = fileName + ".unreadable" + (n == 1 ? std::string() : "." + std::to_string(n));
    if (files.RenameNoReplace(fileName, aside)) {
      Log::Error("cannot read the saved progress ", fileName, " (", reason, "); it is kept as ", aside);
      return;
    }
    if (files.KindOf(fileName) == FileSystem::Kind::Missing) return;  // gone meanwhile: nothing to keep
  }
  pinnedFiles_.push_back(fileName);
  Log::Error("cannot read the saved progress ", fileName, " (", reason,
             ") and cannot move it aside; it is kept, and the progress is not saved while it is there");
}

bool GameState::Save() {
  FileSystem& files = Files::Get();
  const std::string mainPath = GetSaveFilePath();
  const std::string backupPath = GetSaveFileBackupPath();
  const std::string temporaryPath = GetSaveFileTemporaryPath();

  // The last rename replaces the main name, and a rotation (when there is a main file) the backup name:
  // neither may destroy a file that could not be read. A directory or a device that took the name is set
  // aside as an unreadable file would be, which frees the name; if that fails the save is refused.
  const auto mayReplace = [&](const std::string& path) {
    const FileSystem::Kind kind = files.KindOf(path);
    if (kind == FileSystem::Kind::Missing) return true;
    if (kind == FileSystem::Kind::RegularFile) {
      return std::find(pinnedFiles_.begin(), pinnedFiles_.end(), path) == pinnedFiles_.end();
    }
    SetAsideUnreadable(path, "not a regular file");
    return files.KindOf(path) == FileSystem::Kind::Missing;
  };
  const bool rotates = files.KindOf(mainPath) == FileSystem::Kind::RegularFile;
  for (const std::string& path : {mainPath, backupPath}) {
    if (path == backupPath && !rotates) continue;
    if (!mayReplace(path)) {
      Log::Error("could not save the progress: ", path, " is not a save file this game may replace; ",
                 mainPath, " and ", backupPath, " are unchanged");
      return false;
    }
  }

  const std::string text = ToSaveText(saveData);
  if (!files.WriteAllText(temporaryPath, text, true)) {
    files.Delete(temporaryPath);
    Log::Error("could not save the progress: writing ", temporaryPath, " failed; ", mainPath, " and ",
               backupPath, " are unchanged");
    return false;
  }
  // The rename replaces the old backup in one step, so a backup exists throughout.
  if (rotates && !files.Rename(mainPath, backupPath)) {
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
