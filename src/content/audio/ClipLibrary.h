#pragma once

#include <chrono>
#include <memory>
#include <optional>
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

  /// The making of a library in stages, and in pieces for a program that has no threads to spare (the web
  /// page). The recipes are read and checked one file at a time (DataError for broken ones, naming the
  /// file and the place). Then the first stage makes every sound and the tracks needed at start-up, one
  /// sound or a bounded piece of a track at a time; Finish hands over the library, in which each track
  /// made after start-up is a clip still coming. The later stage makes those, and Deliver fills their
  /// clips. A maker built with `later` false makes every track in the first stage.
  class Maker {
   public:
    /// Finds the recipe files under `folder` (default: the data root's "audio").
    explicit Maker(const std::string& folder = {}, bool later = true);
    ~Maker();
    /// Reads and checks the next file; false once every file is read and the whole is checked.
    bool ReadNext();
    /// Once everything is read: a piece of the first stage, of about `budget` samples of work (at least one
    /// step); true once the first stage is made.
    bool MakeStep(size_t budget);
    /// The whole first stage at once, on up to `threads` threads.
    void MakeFirstStage(int threads);
    /// 0 to 1: the share of the first stage made.
    float Progress() const;
    /// Once the first stage is made: every clip made, and the clips still coming.
    ClipLibrary Finish();
    /// After Finish: a piece of the later stage (any thread, one at a time); true once it is all made.
    bool MakeLaterStep(size_t budget);
    /// On the thread that plays sounds: fills the clips whose tracks are made since the last call, and
    /// gives their names.
    std::vector<std::string> Deliver();
    /// Every clip has arrived.
    bool Delivered() const;

   private:
    friend class ClipLibrary;
    struct Later;
    void MakeSound(size_t index);
    void MakeTrack(size_t t, std::vector<float> pcm);
    std::chrono::steady_clock::time_point started_;
    std::string root_;
    bool later_;
    std::vector<std::string> soundFiles_, musicFiles_;
    size_t filesRead_ = 0;
    bool read_ = false;
    std::vector<SoundRecipe> sounds_;
    std::vector<MusicTrack> tracks_;
    std::vector<size_t> firstTracks_, laterTracks_;
    size_t soundsMade_ = 0, firstTracksMade_ = 0;
    std::optional<TrackRender> render_;  // the track being made, in pieces
    std::vector<Entry> entries_;
    std::unique_ptr<Later> laterStage_;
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
