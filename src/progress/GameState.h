#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "progress/SaveData.h"

namespace grondel {

/// The player's progress for the whole life of the program: the save record and its file. The program
/// makes it from its template before the first scene (ProgramServices); it stays across scene loads and
/// loads the save file at once. A later copy destroys itself.
///
/// The file is one line of compact JSON with every field of SaveData in declaration order, in the
/// persistent data directory ("grondel.dat"), with the previous version kept as "grondel.bak".
class GameState : public Component {
  GRONDEL_COMPONENT(GameState)
 public:
  /// Which fade the main scene opens with.
  enum class MainFadeType { First = 0, Skills = 1, GameOver = 2 };
  friend constexpr auto EnumNames(MainFadeType*) {
    using E = EnumName<MainFadeType>;
    return std::array{E{"First", MainFadeType::First}, E{"Skills", MainFadeType::Skills},
                      E{"GameOver", MainFadeType::GameOver}};
  }

  /// The living copy, or null before the first one is made.
  static inline GameState* instance = nullptr;

  /// The record of a new player as the template sets it; the save file overwrites it at creation.
  SaveData saveData;
  /// Not saved: lives as long as the program.
  MainFadeType mainFadeType = MainFadeType::First;
  /// Not saved: the jump tutorial may be shown (set when the first jump level is bought).
  bool showJumpTutorial = false;

  void OnCreate() override;
  void OnDestroy() override;

  /// The record a new player starts with: the template's, before the save file overwrote it.
  const SaveData& NewPlayerRecord() const { return newPlayer_; }
  /// A confirmed reset: back to the new player's coins, statistics and skill levels (SaveData::
  /// ResetProgress with NewPlayerRecord). Does not save.
  void ResetProgress() { saveData.ResetProgress(newPlayer_); }

  /// Loads the main file, or the backup when the main file is missing or unreadable.
  void Load();
  /// Applies the file to the record as an overwrite: keys it holds set their fields, missing keys keep
  /// their values, unknown keys are ignored. False when the file is missing or cannot be used; a file with
  /// damaged content (not JSON, not an object, a value of the wrong type or out of range) is deleted.
  /// One that cannot be read (an input/output error, no permission, not a regular file, over 1 MiB) is
  /// set aside as "<fileName>.unreadable" (".unreadable.2", ... when taken), which no save touches; if
  /// even that fails it stays where it is and Save() refuses to replace it. Either way the record is
  /// unchanged then.
  bool Load(const std::string& fileName);
  /// Writes the record: the new text goes to a temporary file beside the main one and is flushed to the
  /// disk; then the main file becomes the backup and the temporary file the main file. At every moment the
  /// main or the backup file holds a complete record. A failure is logged once and leaves both files as
  /// they were (or, if only the last rename fails, the previous record in the backup). True on success.
  /// Refuses (false) while either name holds something other than a regular file, or an unreadable file
  /// that could not be set aside.
  bool Save();

  static std::string GetSaveFilePath();
  static std::string GetSaveFileBackupPath();
  /// The file the new text is written to before it replaces the main file.
  static std::string GetSaveFileTemporaryPath();

  /// The record as the file holds it: compact JSON on one line.
  static std::string ToSaveText(const SaveData& data);

  /// Decimal digits with a minus sign when negative, no grouping.
  static std::string FormatCoinsText(int coins);
  std::string GetCoinsText() const { return FormatCoinsText(saveData.coins); }
  std::string GetTotalCoinsText() const { return FormatCoinsText(saveData.totalCoins); }

 private:
  /// How many ".unreadable" names are tried before an unreadable file is left where it is.
  static constexpr int MAX_SET_ASIDE_NAMES = 100;

  void SetAsideUnreadable(const std::string& fileName, const char* reason);

  /// Unreadable files that could not be set aside: saves must not replace them.
  std::vector<std::string> pinnedFiles_;
  SaveData newPlayer_;
};

}  // namespace grondel
