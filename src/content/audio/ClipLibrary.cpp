#include "content/audio/ClipLibrary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "content/audio/MusicTrack.h"
#include "content/audio/Synthesizer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"
#include "platform/data/Asset.h"
#include "platform/data/DataError.h"
#include "platform/data/DataRoot.h"
#include "platform/data/JsonFile.h"

namespace grondel {
namespace {

std::vector<std::string> JsonFilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return files;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

ClipLibrary::Maker::Maker(const std::string& folder) : started_(std::chrono::steady_clock::now()) {
  root_ = folder.empty() ? DataPath("audio") : folder;
  soundFiles_ = JsonFilesIn(std::filesystem::path(root_) / "sounds");
  musicFiles_ = JsonFilesIn(std::filesystem::path(root_) / "music");
}

bool ClipLibrary::Maker::ReadNext() {
  // Everything is read and checked first: nothing is rendered from a broken file.
  if (filesRead_ < soundFiles_.size()) {
    const std::string& file = soundFiles_[filesRead_++];
    SoundBank bank;
    ReadInto(ReadJsonFile(file), bank, file, false);
    for (size_t i = 0; i < bank.sounds.size(); ++i) {
      const std::string at = "/sounds/" + std::to_string(i);
      const SoundRecipe& r = bank.sounds[i];
      if (r.name.empty()) throw DataError(file, at + "/name", "a sound needs a name");
      if (r.layers.empty()) throw DataError(file, at + "/layers", "a sound needs at least one layer");
      if (r.loop && r.length <= 0.0f) throw DataError(file, at + "/length", "a looping sound needs its length");
      for (size_t l = 0; l < r.layers.size(); ++l) {
        if (Synthesizer::LayerEnd(r.layers[l]) > Synthesizer::MAX_SECONDS) {
          throw DataError(file, at + "/layers/" + std::to_string(l),
                          "the layer ends after " + std::to_string(Synthesizer::MAX_SECONDS) +
                              " s (start + (repeat - 1) x interval + duration)");
        }
      }
      sounds_.push_back(r);
    }
    return true;
  }
  if (filesRead_ < soundFiles_.size() + musicFiles_.size()) {
    const std::string& file = musicFiles_[filesRead_++ - soundFiles_.size()];
    MusicTrack track;
    ReadInto(ReadJsonFile(file), track, file, false);
    if (track.name.empty()) throw DataError(file, "/name", "a track needs a name");
    MusicSequencer::Check(track, file);
    tracks_.push_back(std::move(track));
    return true;
  }
  if (read_) return false;
  std::vector<std::string> names;
  for (const SoundRecipe& r : sounds_) names.push_back(r.name);
  for (const MusicTrack& t : tracks_) names.push_back(t.name);
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (names[i] == names[j]) throw DataError(root_, "", "two sounds are named \"" + names[i] + "\"");
    }
  }
  entries_.resize(names.size());
  // A track's instruments are mixed into it one by one, each freed once it is in: only one instrument per
  // track is ever held beside the mix.
  mixes_.resize(tracks_.size());
  for (size_t t = 0; t < tracks_.size(); ++t) {
    trackFirstPiece_.push_back(sounds_.size() + instrumentCount_);
    instrumentCount_ += tracks_[t].instruments.size();
  }
  read_ = true;
  return false;
}

size_t ClipLibrary::Maker::PieceCount() const { return sounds_.size() + instrumentCount_; }

void ClipLibrary::Maker::MakePiece(size_t index) {
  if (index < sounds_.size()) {
    const SoundRecipe& r = sounds_[index];
    entries_[index] = {r.name, Synthesizer::MakeClip(r), false, r.loop};
    return;
  }
  size_t t = tracks_.size() - 1;
  while (trackFirstPiece_[t] > index) --t;
  const size_t instrument = index - trackFirstPiece_[t];
  std::vector<float>& mix = mixes_[t];
  if (mix.empty()) mix.assign(MusicSequencer::LoopSamples(tracks_[t], Synthesizer::SAMPLE_RATE), 0.0f);
  MusicSequencer::AddBus(mix, MusicSequencer::RenderInstrument(tracks_[t], instrument, Synthesizer::SAMPLE_RATE));
  if (instrument + 1 == tracks_[t].instruments.size()) FinishTrack(t);
}

void ClipLibrary::Maker::FinishTrack(size_t t) {
  // A finished mix becomes its clip (16-bit) at once and its floats are freed: a track's floats are about
  // three times its loop (17 MB for the run's), so only one track's are ever held.
  std::vector<float>& pcm = mixes_[t];
  if (pcm.empty()) pcm.assign(MusicSequencer::LoopSamples(tracks_[t], Synthesizer::SAMPLE_RATE), 0.0f);
  MusicSequencer::Master(tracks_[t], pcm, Synthesizer::SAMPLE_RATE);
  entries_[sounds_.size() + t] = {tracks_[t].name, AudioClip::FromFloat(Synthesizer::SAMPLE_RATE, 1, pcm), true, true};
  std::vector<float>().swap(pcm);
}

ClipLibrary ClipLibrary::Maker::Finish() {
  // A track without instruments is silence of its loop's length.
  for (size_t t = 0; t < tracks_.size(); ++t) {
    if (!entries_[sounds_.size() + t].clip) FinishTrack(t);
  }
  ClipLibrary library;
  library.entries_ = std::move(entries_);
  for (Entry& e : library.entries_) e.clip->SetName(e.name);
  library.renderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  return library;
}

ClipLibrary ClipLibrary::Load(const std::string& folder, int threads) {
  Maker maker(folder);
  while (maker.ReadNext()) {
  }
  // One job per sound, and one that makes the tracks one after another, each track's instruments in their
  // order: the sums are the same whatever the threads do, and tracks made side by side would hold their
  // floats at once (most of the program's peak memory).
  std::vector<std::function<void()>> jobs;
  if (!maker.tracks_.empty()) {
    jobs.push_back([&maker] {
      for (size_t t = 0; t < maker.tracks_.size(); ++t) {
        const size_t first = maker.trackFirstPiece_[t];
        for (size_t i = 0; i < maker.tracks_[t].instruments.size(); ++i) maker.MakePiece(first + i);
      }
    });
  }
  for (size_t i = 0; i < maker.sounds_.size(); ++i) jobs.push_back([&maker, i] { maker.MakePiece(i); });
  std::atomic<size_t> next{0};
  const int workers = std::clamp(threads, 1, static_cast<int>(std::max<size_t>(jobs.size(), 1)));
  std::vector<std::thread> pool;
  for (int w = 1; w < workers; ++w) {
    pool.emplace_back([&] {
      for (size_t j; (j = next.fetch_add(1)) < jobs.size();) jobs[j]();
    });
  }
  for (size_t j; (j = next.fetch_add(1)) < jobs.size();) jobs[j]();
  for (std::thread& t : pool) t.join();
  return maker.Finish();
}

const ClipLibrary& ClipLibrary::LoadAndRegister() {
  static const ClipLibrary library = Load();
  library.RegisterAssets();  // again each time: a test may have cleared the assets since
  return library;
}

void ClipLibrary::RegisterAssets() const {
  for (const Entry& e : entries_) Assets::Add<AudioClip>(e.name, e.clip);
}

AudioClip* ClipLibrary::Find(const std::string& name) const {
  for (const Entry& e : entries_) {
    if (e.name == name) return e.clip.get();
  }
  return nullptr;
}

size_t ClipLibrary::ByteSize() const {
  size_t bytes = 0;
  for (const Entry& e : entries_) bytes += e.clip->ByteSize();
  return bytes;
}

bool ClipLibrary::WriteWavs(const std::string& dir, std::string& error) const {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = "could not make the folder " + dir + ": " + ec.message();
    return false;
  }
  for (const Entry& e : entries_) {
    if (!WriteWav(*e.clip, (std::filesystem::path(dir) / (e.name + ".wav")).string(), error)) return false;
  }
  return true;
}

}  // namespace grondel
