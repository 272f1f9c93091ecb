#include "progress/ProgressFixture.h"

#include "platform/data/FieldCodec.h"

#include <sys/stat.h>

namespace grondel::testing {
namespace {

using SaveFile = ProgressTest;

SaveData KnownRecord() {
  SaveData d;
  d.sfxEnabled = false;
  d.coins = 1234;
  d.killedEnemies = 56;
  d.destroyedObstacles = 7;
  d.tilesTraveled = 890;
  d.recordRunTilesTraveled = 321;
  d.maxMultiplier = 6;
  d.totalCoins = 4321;
  d.speedLevel = 2;
  d.livesLevel = 1;
  d.furyLevel = 3;
  d.attack1Level = 4;
  d.jumpLevel = 2;
  d.rollAttackLevel = 1;
  d.attackTutorialCompleted = true;
  d.pantsCustomization = "Woad";
  d.hairCustomization = "Flame \"the Red\"";
  d.jewelryCustomization = "Sølv";
  d.fullscreen = true;
  d.musicVolume = 40;
  d.sfxVolume = 0;
  d.reducedMotion = true;
  d.jumpKey = "Space";
  return d;
}

const char* KNOWN_TEXT =
    R"({"sfxEnabled":false,"musicEnabled":true,"coins":1234,"killedEnemies":56,"destroyedObstacles":7,)"
    R"("tilesTraveled":890,"recordRunTilesTraveled":321,"maxMultiplier":6,"totalCoins":4321,"speedLevel":2,)"
    R"("livesLevel":1,"furyLevel":3,"bonusLevel":0,"attack1Level":4,"attack2Level":0,"attack3Level":0,)"
    R"("attack4Level":0,"jumpLevel":2,"jumpAttackLevel":0,"doubleJumpAttackLevel":0,"rollAttackLevel":1,)"
    R"("jumpTutorialCompleted":false,"attackTutorialCompleted":true,"skinCustomization":"",)"
    R"("pantsCustomization":"Woad","weaponCustomization":"","hairCustomization":"Flame \"the Red\"",)"
    R"("jewelryCustomization":"Sølv","fullscreen":true,"musicVolume":40,"sfxVolume":0,"reducedMotion":true,"jumpKey":"Space","attackKey":"V","furyKey":"B"})";

TEST_F(SaveFile, IsOneCompactLineWithEveryFieldInDeclarationOrder) {
  GameState* state = CloneGameState();
  state->saveData = KnownRecord();
  ASSERT_TRUE(state->Save());
  EXPECT_EQ(ReadText(MainFile()), KNOWN_TEXT);
  EXPECT_FALSE(std::filesystem::exists(BackupFile())) << "nothing to rotate on the first save";
  EXPECT_FALSE(std::filesystem::exists(GameState::GetSaveFileTemporaryPath()));

  // A name that is not UTF-8 (only code can make one) is written with replacement characters rather
  // than failing the save.
  state->saveData.weaponCustomization = "Iron\xff";
  ASSERT_TRUE(state->Save());
  // The byte FF cannot occur in UTF-8; EF BF BD is the encoding of U+FFFD, which takes its place.
  EXPECT_NE(ReadText(MainFile()).find("\"weaponCustomization\":\"Iron\xEF\xBF\xBD\""), std::string::npos);
}

TEST_F(SaveFile, PathsAreTheDataDirectoryWithTheTwoNames) {
  EXPECT_EQ(GameState::GetSaveFilePath(), dir.Path() + "/grondel.dat");
  EXPECT_EQ(GameState::GetSaveFileBackupPath(), dir.Path() + "/grondel.bak");
}

TEST_F(SaveFile, ARecordSurvivesSaveAndLoad) {
  GameState* state = CloneGameState();
  state->saveData = KnownRecord();
  ASSERT_TRUE(state->Save());
  SaveData fresh;
  // The record in memory goes back to defaults first, so a field that Load skipped would differ
  // from the known text.
  state->saveData = fresh;
  ASSERT_TRUE(state->Load(MainFile()));
  EXPECT_EQ(GameState::ToSaveText(state->saveData), KNOWN_TEXT);
}

TEST_F(SaveFile, EverySkillLevelKeepsItsOwnKeyThroughSaveAndLoad) {
  // Each skill at a level no other has: a level written under another skill's key, or two skills
  // sharing one field, shows as a wrong number here.
  struct Level {
    SkillType type;
    const char* key;
    int SaveData::*field;
  };
  const Level levels[] = {
      {SkillType::Speed, "speedLevel", &SaveData::speedLevel},
      {SkillType::Lives, "livesLevel", &SaveData::livesLevel},
      {SkillType::Fury, "furyLevel", &SaveData::furyLevel},
      {SkillType::Bonus, "bonusLevel", &SaveData::bonusLevel},
      {SkillType::Attack1, "attack1Level", &SaveData::attack1Level},
      {SkillType::Attack2, "attack2Level", &SaveData::attack2Level},
      {SkillType::Attack3, "attack3Level", &SaveData::attack3Level},
      {SkillType::Attack4, "attack4Level", &SaveData::attack4Level},
      {SkillType::Jump, "jumpLevel", &SaveData::jumpLevel},
      {SkillType::JumpAttack, "jumpAttackLevel", &SaveData::jumpAttackLevel},
      {SkillType::DoubleJumpAttack, "doubleJumpAttackLevel", &SaveData::doubleJumpAttackLevel},
      {SkillType::Roll, "rollAttackLevel", &SaveData::rollAttackLevel},
  };
  GameState* state = CloneGameState();
  int level = 101;
  for (const Level& l : levels) *state->saveData.GetSkillLevel(l.type) = level++;
  ASSERT_TRUE(state->Save());

  const std::string text = ReadText(MainFile());
  level = 101;
  size_t previous = 0;
  for (const Level& l : levels) {
    const std::string entry = "\"" + std::string(l.key) + "\":" + std::to_string(level++);
    const size_t at = text.find(entry);
    ASSERT_NE(at, std::string::npos) << entry << " in " << text;
    EXPECT_GT(at, previous) << l.key << ": the levels keep the file's order";
    previous = at;
  }

  state->saveData = SaveData{};
  ASSERT_TRUE(state->Load(MainFile()));
  level = 101;
  for (const Level& l : levels) {
    EXPECT_EQ(state->saveData.*l.field, level) << l.key;
    EXPECT_EQ(*state->saveData.GetSkillLevel(l.type), level) << l.key;
    ++level;
  }
}

TEST_F(SaveFile, LoadingOverwritesOnlyTheFieldsTheFileNames) {
  struct Case {
    const char* file;
    int coins, speedLevel, jumpLevel;
    bool sfx;
    const char* skin;
  };
  // The template gives speed level 1 and coins 0; a file only changes what it holds, and keys that name
  // no field are ignored.
  const Case cases[] = {
      {R"({"coins":77})", 77, 1, 0, true, ""},
      {R"({"jumpLevel":2,"sfxEnabled":false})", 0, 1, 2, false, ""},
      {R"({"skinCustomization":"Bronze","futureField":[1,2,3],"coins":5})", 5, 1, 0, true, "Bronze"},
      // The ends of what a game can reach: counters held at the end of int, levels beyond the catalogue's
      // (clamped where a run reads them).
      {R"({"coins":2147483647,"totalCoins":2147483647,"killedEnemies":2147483647,"jumpLevel":2147483647})",
       2147483647, 1, 2147483647, true, ""},
      {R"({"speedLevel":0})", 0, 0, 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteText(MainFile(), c.file);
    Entity* e = Clone(TemplateLibrary::Get("GameState"));
    const SaveData& d = e->GetComponent<GameState>()->saveData;
    EXPECT_EQ(d.coins, c.coins);
    EXPECT_EQ(d.speedLevel, c.speedLevel);
    EXPECT_EQ(d.jumpLevel, c.jumpLevel);
    EXPECT_EQ(d.sfxEnabled, c.sfx);
    EXPECT_EQ(d.skinCustomization, c.skin);
    EXPECT_EQ(d.attack1Level, 1) << "the template's value stays";
    Destroy(e);
    engine.Frame(0.02f);
  }
}

TEST_F(SaveFile, AFileWrittenBeforeTheSettingsKeepsItsProgressAndGetsTheirDefaults) {
  // A whole record as the game wrote it before the settings were part of it.
  const char* old =
      R"({"sfxEnabled":false,"musicEnabled":true,"coins":1234,"killedEnemies":56,"destroyedObstacles":7,)"
      R"("tilesTraveled":890,"recordRunTilesTraveled":321,"maxMultiplier":6,"totalCoins":4321,"speedLevel":2,)"
      R"("livesLevel":1,"furyLevel":3,"bonusLevel":0,"attack1Level":4,"attack2Level":0,"attack3Level":0,)"
      R"("attack4Level":0,"jumpLevel":2,"jumpAttackLevel":0,"doubleJumpAttackLevel":0,"rollAttackLevel":1,)"
      R"("jumpTutorialCompleted":false,"attackTutorialCompleted":true,"skinCustomization":"",)"
      R"("pantsCustomization":"Woad","weaponCustomization":"","hairCustomization":"Flame \"the Red\"",)"
      R"("jewelryCustomization":"Sølv"})";
  WriteText(MainFile(), old);
  GameState* state = CloneGameState();
  SaveData expected = KnownRecord();
  expected.fullscreen = false;
  expected.musicVolume = 100;
  expected.sfxVolume = 100;
  expected.reducedMotion = false;
  expected.jumpKey = "C";
  EXPECT_EQ(GameState::ToSaveText(state->saveData), GameState::ToSaveText(expected));
  EXPECT_TRUE(std::filesystem::exists(MainFile())) << "an old file is not damaged";
  EXPECT_EQ(Log::Captured().find("warning"), std::string::npos) << Log::Captured();

  // Written again, it holds the settings too, and they come back.
  state->saveData.musicVolume = 35;
  state->saveData.fullscreen = true;
  ASSERT_TRUE(state->Save());
  state->saveData = SaveData{};
  state->Load();
  EXPECT_EQ(state->saveData.musicVolume, 35);
  EXPECT_TRUE(state->saveData.fullscreen);
  EXPECT_EQ(state->saveData.coins, 1234);
}

TEST_F(SaveFile, DamagedMainFileIsDeletedAndTheBackupUsedUntouched) {
  // Damage of every kind: not JSON, cut short, not an object, a value of the wrong type, out of range.
  const char* damaged[] = {
      "not json at all",
      R"({"sfxEnabled":true,"coins":12)",
      R"([1,2,3])",
      R"({"coins":"many"})",
      R"({"coins":99999999999})",
      R"({"bonusLevel":3,"sfxEnabled":"yes"})",
      // Numbers beyond every type: the parser itself refuses them.
      R"({"coins":1e400})",
      R"({"jumpLevel":1,"coins":-1e400})",
      R"({"coins":18446744073709551616})",
      R"({"coins":1.5})",
      "",
      "\xff\xfe{}",
      // Counts no game can reach.
      R"({"coins":-1})",
      R"({"coins":-2147483648,"jumpLevel":1})",
      R"({"killedEnemies":-5,"coins":3})",
      R"({"maxMultiplier":-1})",
      R"({"speedLevel":-1})",
      R"({"bonusLevel":3,"rollAttackLevel":-2147483648})",
      // Not a save of this game: none of the record's fields.
      "{}",
      R"({"futureField":[1,2,3],"version":7})",
  };
  const std::string backupText = R"({"coins":40,"jumpLevel":1})";
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    WriteText(MainFile(), text);
    WriteText(BackupFile(), backupText);
    Entity* e = Clone(TemplateLibrary::Get("GameState"));
    GameState* state = e->GetComponent<GameState>();
    EXPECT_EQ(state->saveData.coins, 40);
    EXPECT_EQ(state->saveData.jumpLevel, 1);
    EXPECT_EQ(state->saveData.bonusLevel, 0) << "nothing of the damaged file is applied";
    EXPECT_EQ(state->saveData.speedLevel, 1);
    EXPECT_FALSE(std::filesystem::exists(MainFile()));
    EXPECT_NE(Log::Captured().find("damaged"), std::string::npos);

    // With no main file there is nothing to rotate: the backup stays as it was.
    state->saveData.coins = 41;
    ASSERT_TRUE(state->Save());
    EXPECT_EQ(ReadText(BackupFile()), backupText);
    EXPECT_NE(ReadText(MainFile()).find("\"coins\":41"), std::string::npos);
    Destroy(e);
    engine.Frame(0.02f);
    std::filesystem::remove(MainFile());
  }
}

TEST_F(SaveFile, DamagedMainAndBackupLeaveTheTemplateRecord) {
  WriteText(MainFile(), "{");
  WriteText(BackupFile(), R"({"coins":true})");
  GameState* state = CloneGameState();
  EXPECT_EQ(GameState::ToSaveText(state->saveData), GameState::ToSaveText(state->NewPlayerRecord()));
  EXPECT_FALSE(std::filesystem::exists(MainFile()));
  EXPECT_FALSE(std::filesystem::exists(BackupFile()));
}

TEST_F(SaveFile, NoFilesAtAllLeaveTheTemplateRecordAndReportNothing) {
  GameState* state = CloneGameState();
  EXPECT_EQ(state->saveData.speedLevel, 1);
  EXPECT_EQ(state->saveData.attack4Level, 1);
  EXPECT_TRUE(state->saveData.musicEnabled);
  EXPECT_EQ(Log::Captured().find("error"), std::string::npos);
  EXPECT_EQ(Log::Captured().find("warning"), std::string::npos);
}

TEST_F(SaveFile, TwoSavesInARowLeaveTheFirstInTheBackup) {
  GameState* state = CloneGameState();
  state->saveData.coins = 10;
  ASSERT_TRUE(state->Save());
  const std::string first = ReadText(MainFile());
  state->saveData.coins = 20;
  ASSERT_TRUE(state->Save());
  EXPECT_EQ(ReadText(BackupFile()), first);
  EXPECT_EQ(ReadText(MainFile()), GameState::ToSaveText(state->saveData));
  EXPECT_NE(first, ReadText(MainFile()));
}

TEST_F(SaveFile, FailuresDuringASaveLeaveALoadableRecordAndAreReportedOnce) {
  GameState* state = CloneGameState();
  state->saveData.coins = 10;
  ASSERT_TRUE(state->Save());
  state->saveData.coins = 20;
  ASSERT_TRUE(state->Save());
  // At this point the main file holds 20 coins and the backup 10; each case starts from this pair.
  const std::string mainBefore = ReadText(MainFile());
  const std::string backupBefore = ReadText(BackupFile());

  struct Case {
    const char* what;
    void (*arm)(FaultyFiles&);
    bool filesUnchanged;  // else: the main file has become the backup and the new text is lost
    int coinsAfterReload;
  };
  // The faults follow the order of a save. If the temporary write or the rename to the backup
  // fails, both files stand and 20 is still in the main file. If the last rename fails, the main
  // file has already become the backup, so the reload finds no main file and takes 20 from there.
  // In each case the new 30 is lost.
  const Case cases[] = {
      {"the write stops half-way", [](FaultyFiles& f) { f.failWriteOf = GameState::GetSaveFileTemporaryPath(); },
       true, 20},
      {"the main file cannot become the backup",
       [](FaultyFiles& f) { f.failRenameTo = GameState::GetSaveFileBackupPath(); }, true, 20},
      {"the new file cannot take the main name",
       [](FaultyFiles& f) { f.failRenameTo = GameState::GetSaveFilePath(); }, false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(MainFile(), mainBefore);
    WriteText(BackupFile(), backupBefore);
    Log::Capture(true);
    FaultyFiles faulty;
    c.arm(faulty);
    {
      // The guard stores the address of faulty, so faulty must outlive it. The inner scope ends
      // the faults before the reload, which uses the real file system.
      FilesOverride guard(faulty);
      state->saveData.coins = 30;
      EXPECT_FALSE(state->Save());
    }
    size_t reports = 0;
    for (size_t at = Log::Captured().find("could not save"); at != std::string::npos;
         at = Log::Captured().find("could not save", at + 1)) {
      ++reports;
    }
    EXPECT_EQ(reports, 1u) << Log::Captured();
    EXPECT_FALSE(std::filesystem::exists(GameState::GetSaveFileTemporaryPath())) << "no half-written file stays";
    if (c.filesUnchanged) {
      EXPECT_EQ(ReadText(MainFile()), mainBefore);
      EXPECT_EQ(ReadText(BackupFile()), backupBefore);
    } else {
      EXPECT_FALSE(std::filesystem::exists(MainFile()));
      EXPECT_EQ(ReadText(BackupFile()), mainBefore);
    }
    // What the next start would see.
    state->saveData = SaveData();
    state->Load();
    EXPECT_EQ(state->saveData.coins, c.coinsAfterReload);
  }
}

TEST_F(SaveFile, ALeftoverFromAnInterruptedSaveIsIgnoredAndReplaced) {
  // A crash after the temporary file was written but before it was renamed leaves it behind.
  WriteText(MainFile(), R"({"coins":15})");
  // The leftover is cut off inside a key and holds 999 coins: reading it would either fail or show
  // that number.
  WriteText(GameState::GetSaveFileTemporaryPath(), R"({"coins":999,"jum)");
  GameState* state = CloneGameState();
  EXPECT_EQ(state->saveData.coins, 15);
  state->saveData.coins = 16;
  ASSERT_TRUE(state->Save());
  EXPECT_EQ(ReadText(MainFile()), GameState::ToSaveText(state->saveData));
  EXPECT_EQ(ReadText(BackupFile()), R"({"coins":15})");
  EXPECT_FALSE(std::filesystem::exists(GameState::GetSaveFileTemporaryPath()));
}

TEST_F(SaveFile, ASaveIntoAMissingDirectoryFailsCleanly) {
  GameState* state = CloneGameState();
  std::filesystem::remove_all(dir.Path());
  EXPECT_FALSE(state->Save());
  EXPECT_NE(Log::Captured().find("could not save"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.Path()));
}

// Whatever stands under a save name and cannot be read whole as a regular file: its content may be fine
// (a disk that comes back, a permission), so it is set aside once, under a name no save writes, and the
// other file is used. Reading never blocks and never reads without end.
TEST_F(SaveFile, AnUnreadableFileIsSetAsideAndOutlivesLaterSaves) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path, FaultyFiles& faulty);
  };
  // A FIFO without a writer would block a plain open, and /dev/zero would be read without end, so
  // the reader has to decide by the kind of a file before it takes in content.
  const Case cases[] = {
      {"an input/output error",
       [](const std::string& path, FaultyFiles& f) {
         WriteText(path, R"({"coins":70})");
         f.ioErrorOn = path;
       }},
      {"a directory", [](const std::string& path, FaultyFiles&) { std::filesystem::create_directory(path); }},
      {"a FIFO", [](const std::string& path, FaultyFiles&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
      {"a symlink to an endless device",
       [](const std::string& path, FaultyFiles&) { std::filesystem::create_symlink("/dev/zero", path); }},
      {"a file over 1 MiB",
       [](const std::string& path, FaultyFiles&) {
         // Valid JSON, but the padding alone fills the read limit, so the text around it takes the
         // file past it.
         WriteText(path, R"({"coins":70,"pad":")" + std::string(FileSystem::MAX_READ_BYTES, 'x') + "\"}");
       }},
  };
  for (const bool mainIsUnreadable : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (mainIsUnreadable ? " as the main file" : " as the backup"));
      const std::string bad = mainIsUnreadable ? MainFile() : BackupFile();
      const std::string good = mainIsUnreadable ? BackupFile() : MainFile();
      FaultyFiles faulty;
      c.make(bad, faulty);
      WriteText(good, R"({"coins":60})");
      // symlink_status looks at the link itself, not at its target. The same kind under the new
      // name shows that the thing itself was kept.
      const auto kindBefore = std::filesystem::symlink_status(bad).type();
      Log::Capture(true);
      {
        FilesOverride guard(faulty);
        Entity* e = Clone(TemplateLibrary::Get("GameState"));
        GameState* state = e->GetComponent<GameState>();
        // With a readable main file the backup is never read; make it the one that fails.
        if (!mainIsUnreadable) {
          EXPECT_EQ(state->saveData.coins, 60);
          state->Load(bad);
        }
        EXPECT_EQ(state->saveData.coins, 60);
        EXPECT_EQ(std::filesystem::symlink_status(bad + ".unreadable").type(), kindBefore);
        EXPECT_NE(Log::Captured().find("it is kept as " + bad + ".unreadable"), std::string::npos)
            << Log::Captured();
        // Both variants end alike. With a set-aside main file, the first save has nothing to
        // rotate and writes 61, the second moves 61 to the backup and writes 62. With a set-aside
        // backup, the first save moves 60 there, and the second replaces it with 61.
        for (int coins : {61, 62}) {
          state->saveData.coins = coins;
          EXPECT_TRUE(state->Save());
        }
        EXPECT_EQ(std::filesystem::symlink_status(bad + ".unreadable").type(), kindBefore) << "two saves later";
        Destroy(e);
        engine.Frame(0.02f);
      }
      EXPECT_NE(ReadText(MainFile()).find("\"coins\":62"), std::string::npos);
      EXPECT_NE(ReadText(BackupFile()).find("\"coins\":61"), std::string::npos);
      // The next case needs an empty directory. remove_all takes away directories, FIFOs and links
      // alike, a link without its target.
      for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) std::filesystem::remove_all(entry);
    }
  }
}

TEST_F(SaveFile, AnUnreadableFileThatCannotBeSetAsideBlocksTheSave) {
  WriteText(MainFile(), R"({"coins":70})");
  WriteText(BackupFile(), R"({"coins":60})");
  WriteText(MainFile() + ".unreadable", "an older one, kept as well");
  FaultyFiles faulty;
  faulty.ioErrorOn = MainFile();
  faulty.failSetAside = true;
  FilesOverride guard(faulty);
  GameState* state = CloneGameState();
  EXPECT_EQ(state->saveData.coins, 60);
  state->saveData.coins = 61;
  EXPECT_FALSE(state->Save()) << "a rotation would move the unreadable file over the backup";
  // ReadText opens files directly, past the file layer, so the armed read error does not affect
  // these checks.
  EXPECT_EQ(ReadText(MainFile()), R"({"coins":70})");
  EXPECT_EQ(ReadText(BackupFile()), R"({"coins":60})");
  EXPECT_EQ(ReadText(MainFile() + ".unreadable"), "an older one, kept as well");
  EXPECT_NE(Log::Captured().find("cannot move it aside"), std::string::npos) << Log::Captured();
}

TEST_F(SaveFile, ADirectoryThatTakesASaveNameLaterIsSetAsideAndTheSaveWritten) {
  // The directory takes the name after the start, when nothing reads that name any more.
  for (const bool backupName : {true, false}) {
    SCOPED_TRACE(backupName ? "grondel.bak" : "grondel.dat");
    GameState* state = CloneGameState();
    state->saveData.coins = 10;
    ASSERT_TRUE(state->Save());
    const std::string taken = backupName ? BackupFile() : MainFile();
    if (!backupName) std::filesystem::rename(MainFile(), BackupFile());
    std::filesystem::create_directory(taken);
    WriteText(taken + "/inside", "x");
    state->saveData.coins = 11;
    EXPECT_TRUE(state->Save()) << Log::Captured();
    EXPECT_EQ(ReadText(taken + ".unreadable/inside"), "x") << "set aside with what it holds";
    EXPECT_EQ(ReadText(MainFile()), GameState::ToSaveText(state->saveData));
    EXPECT_NE(ReadText(BackupFile()).find("\"coins\":10"), std::string::npos) << "the previous record is the backup";
    Destroy(&state->GetEntity());
    engine.Frame(0.02f);
    std::filesystem::remove_all(dir.Path());
    std::filesystem::create_directory(dir.Path());
  }
}

TEST_F(SaveFile, AFileOfNoFieldsNeverRotatesOverAGoodBackup) {
  WriteText(MainFile(), "{}");
  WriteText(BackupFile(), R"({"coins":500,"jumpLevel":2})");
  GameState* state = CloneGameState();
  EXPECT_EQ(state->saveData.coins, 500) << "the backup is played, not a new player's record";
  state->saveData.coins = 510;
  ASSERT_TRUE(state->Save());
  EXPECT_EQ(ReadText(BackupFile()), R"({"coins":500,"jumpLevel":2})");
  EXPECT_NE(ReadText(MainFile()).find("\"coins\":510"), std::string::npos);
}

TEST_F(SaveFile, ResetKeepsSwitchesFlagsAndColoursThroughASave) {
  GameState* state = CloneGameState();
  SaveData& d = state->saveData;
  d = KnownRecord();
  d.musicEnabled = false;
  d.jumpTutorialCompleted = true;
  d.skinCustomization = "Umber";
  d.bonusLevel = 3;
  d.doubleJumpAttackLevel = 2;
  state->ResetProgress();
  ASSERT_TRUE(state->Save());
  const std::string expected =
      R"({"sfxEnabled":false,"musicEnabled":false,"coins":0,"killedEnemies":0,"destroyedObstacles":0,)"
      R"("tilesTraveled":0,"recordRunTilesTraveled":0,"maxMultiplier":1,"totalCoins":0,"speedLevel":1,)"
      R"("livesLevel":1,"furyLevel":0,"bonusLevel":0,"attack1Level":1,"attack2Level":1,"attack3Level":1,)"
      R"("attack4Level":1,"jumpLevel":0,"jumpAttackLevel":0,"doubleJumpAttackLevel":0,"rollAttackLevel":0,)"
      R"("jumpTutorialCompleted":true,"attackTutorialCompleted":true,"skinCustomization":"Umber",)"
      R"("pantsCustomization":"Woad","weaponCustomization":"","hairCustomization":"Flame \"the Red\"",)"
      R"("jewelryCustomization":"Sølv","fullscreen":true,"musicVolume":40,"sfxVolume":0,"reducedMotion":true,"jumpKey":"Space","attackKey":"V","furyKey":"B"})";
  EXPECT_EQ(ReadText(MainFile()), expected) << "the settings stay too";
}

TEST_F(SaveFile, ASecondCopyDestroysItselfWithoutLoading) {
  GameState* first = CloneGameState();
  first->saveData.coins = 5;
  first->mainFadeType = GameState::MainFadeType::GameOver;
  // Written after the first clone, which therefore did not see it: 900 coins could only arrive
  // through a later load.
  WriteText(MainFile(), R"({"coins":900})");
  Ref<Entity> second(Clone(TemplateLibrary::Get("GameState")));
  EXPECT_EQ(GameState::instance, first);
  EXPECT_EQ(first->saveData.coins, 5) << "the later copy loads nothing";
  engine.Frame(0.02f);
  EXPECT_FALSE(second);
  EXPECT_TRUE(first->GetEntity().IsKeptAcrossSceneLoads());
  EXPECT_EQ(first->mainFadeType, GameState::MainFadeType::GameOver);
}

TEST(SaveDataRecord, CoinsAndCustomizations) {
  SaveData d;
  d.AddCoins(15);
  d.coins -= 10;  // a purchase
  d.AddCoins(3);
  EXPECT_EQ(d.coins, 8);
  EXPECT_EQ(d.totalCoins, 18);

  // At the end of int a reward and a count stop there instead of wrapping to a negative number.
  d.coins = SaveData::MAX_COUNT - 5;
  d.totalCoins = SaveData::MAX_COUNT;
  d.AddCoins(82);
  EXPECT_EQ(d.coins, SaveData::MAX_COUNT);
  EXPECT_EQ(d.totalCoins, SaveData::MAX_COUNT);
  d.coins -= 100;  // a purchase still costs
  EXPECT_EQ(d.coins, SaveData::MAX_COUNT - 100);
  d.killedEnemies = SaveData::MAX_COUNT;
  SaveData::Count(d.killedEnemies);
  EXPECT_EQ(d.killedEnemies, SaveData::MAX_COUNT);

  const std::pair<CustomizationType, std::string SaveData::*> fields[] = {
      {CustomizationType::Skin, &SaveData::skinCustomization},
      {CustomizationType::Hair, &SaveData::hairCustomization},
      {CustomizationType::Pants, &SaveData::pantsCustomization},
      {CustomizationType::Weapon, &SaveData::weaponCustomization},
      {CustomizationType::Jewelry, &SaveData::jewelryCustomization}};
  for (const auto& [type, field] : fields) {
    d.SetCustomization(type, std::string("pick ") + std::string(NameOfEnum(type)));
    EXPECT_EQ(d.*field, "pick " + std::string(NameOfEnum(type)));
    EXPECT_EQ(d.GetCustomization(type), d.*field);
  }
  const auto invalid = static_cast<CustomizationType>(7);
  const std::string before = GameState::ToSaveText(d);
  d.SetCustomization(invalid, "ignored");
  EXPECT_EQ(GameState::ToSaveText(d), before);
  EXPECT_EQ(d.GetCustomization(invalid), "");
}

TEST(SaveDataRecord, CoinsTexts) {
  const std::pair<int, const char*> cases[] = {{0, "0"}, {7, "7"}, {1234567, "1234567"}, {-45, "-45"}};
  for (const auto& [coins, text] : cases) EXPECT_EQ(GameState::FormatCoinsText(coins), text);
}

}  // namespace
}  // namespace grondel::testing
