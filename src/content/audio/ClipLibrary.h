#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/audio/MusicTrack.h"
#include "content/audio/SoundRecipe.h"

namespace grondel {

class AudioClip;

/// Every sound of the game, made from the recipes in data/audio/sounds/*.json and the tracks in
/// data/audio/music/*.json, by name. Designer data refers to the clips by these names once they are
/// registered as assets.
class ClipLibrary {
 public:
  struct Entry {
    std::string name;
    std::shared_ptr<AudioClip> clip;
    bool music = false;
    /// Made to loop: its end runs into its start (music, footsteps and the like).
    bool loops = false;
  };

  /// The making of a library in pieces, for a program that has no threads to spare (the web page): the
  /// recipes are read and checked one file at a time (DataError for broken ones, naming the file and the
  /// place), then each piece renders one sound or one instrument of a track, and Finish masters the
  /// tracks.
  class Maker {
   public:
    /// Finds the recipe files under `folder` (default: the data root's "audio").
    explicit Maker(const std::string& folder = {});
    /// Reads and checks the next file; false once every file is read and the whole is checked.
    bool ReadNext();
    /// Once everything is read.
    size_t PieceCount() const;
    /// Pieces in any order, except that a track's instruments go in their own order, one at a time.
    void MakePiece(size_t index);
    /// Once every piece is made.
    ClipLibrary Finish();

   private:
    friend class ClipLibrary;
    /// Masters track `t`'s mix into its clip and frees the mix.
    void FinishTrack(size_t t);
    std::chrono::steady_clock::time_point started_;
    std::string root_;
    std::vector<std::string> soundFiles_, musicFiles_;
    size_t filesRead_ = 0;
    bool read_ = false;
    std::vector<SoundRecipe> sounds_;
    std::vector<MusicTrack> tracks_;
    std::vector<size_t> trackFirstPiece_;
    size_t instrumentCount_ = 0;
    std::vector<std::vector<float>> mixes_;
    std::vector<Entry> entries_;
  };

  /// Reads and renders everything under `folder` (default: the data root's "audio"), using up to
  /// `threads` threads. Throws DataError for broken recipes, naming the file and the place.
  static ClipLibrary Load(const std::string& folder = {}, int threads = 4);
  /// Loads the game's clips once and registers them as assets; later calls return the same library.
  static const ClipLibrary& LoadAndRegister();

  void RegisterAssets() const;
  /// The clip of that name, or null.
  AudioClip* Find(const std::string& name) const;
  const std::vector<Entry>& Entries() const { return entries_; }
  /// Bytes of PCM held by all clips.
  size_t ByteSize() const;
  /// Wall-clock seconds the rendering took.
  double RenderSeconds() const { return renderSeconds_; }

  /// Writes every clip as DIR/NAME.wav (the folder is made if missing). False, with `error`, when a file
  /// cannot be written; files already written stay whole.
  bool WriteWavs(const std::string& dir, std::string& error) const;

 private:
  std::vector<Entry> entries_;
  double renderSeconds_ = 0.0;
};

}  // namespace grondel
