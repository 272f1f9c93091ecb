#pragma once

namespace grondel {

/// The services of the program rather than of a scene, each made once from its template in
/// data/templates and kept across every scene load: the player's record (GameState, which loads the save
/// file as it is made, and the full-screen setting beside it), the designer's catalogue (GameData) and the
/// game's sound (AudioController). Scenes find them through their `instance`; no scene clones them, so a
/// scene's entities may come in any order.
///
/// The program makes them through a module of its own (ProgramServices.cpp): the record at start-up,
/// before the first scene, and the catalogue and the sound once the art and sounds they name are made
/// (before the first scene named on the command line; behind the loading screen, before "Main" loads,
/// otherwise). Tests that load scenes on their own call MakeAll after registering the game's assets.
/// Each call makes only what does not exist yet.
class ProgramServices {
 public:
  static constexpr const char* GAME_STATE_TEMPLATE = "GameState";
  static constexpr const char* GAME_DATA_TEMPLATE = "GameData";
  static constexpr const char* AUDIO_CONTROLLER_TEMPLATE = "AudioController";

  /// GameState from its template: it loads the save file (or its backup) at once. Its template names no
  /// art or sound, so this may come before the content is made.
  static void MakeGameState();
  /// GameData and AudioController from their templates, which name sprites, clips and templates: only
  /// once those are registered. A broken catalogue raises DataError naming the file and the place.
  static void MakeContentServices();
  /// All three, in that order.
  static void MakeAll();
};

}  // namespace grondel
