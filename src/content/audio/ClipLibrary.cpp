#include "content/audio/ClipLibrary.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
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

// A missing folder gives an empty list, not an error. Directory order is unspecified, so sorting
// is what keeps the order of the entries the same on each machine.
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

/// What the later stage hands from the thread that makes it to the one that plays sounds.
struct ClipLibrary::Maker::Later {
  std::vector<std::shared_ptr<AudioClip>> clips;  // one per later track, still coming until delivered
  std::mutex mutex;                                // guards `made`
  std::vector<std::optional<std::vector<int16_t>>> made;
  size_t next = 0;  // the later track being made
  bool converting = false;
  std::vector<float> pcm;  // its loop, turned into 16 bits in pieces
  std::vector<int16_t> pcm16;
  size_t converted = 0;
  size_t delivered = 0;
};

ClipLibrary::Maker::Maker(const std::string& folder, bool later)
    : started_(std::chrono::steady_clock::now()), later_(later) {
  root_ = folder.empty() ? DataPath("audio") : folder;
  soundFiles_ = JsonFilesIn(std::filesystem::path(root_) / "sounds");
  musicFiles_ = JsonFilesIn(std::filesystem::path(root_) / "music");
}

ClipLibrary::Maker::~Maker() = default;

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
  for (size_t t = 0; t < tracks_.size(); ++t) (later_ && tracks_[t].startUpStage > 0 ? laterTracks_ : firstTracks_).push_back(t);
  std::stable_sort(laterTracks_.begin(), laterTracks_.end(),
                   [this](size_t a, size_t b) { return tracks_[a].startUpStage < tracks_[b].startUpStage; });
  read_ = true;
  return false;
}

void ClipLibrary::Maker::MakeSound(size_t index) {
  const SoundRecipe& r = sounds_[index];
  entries_[index] = {r.name, Synthesizer::MakeClip(r), false, r.loop};
}

void ClipLibrary::Maker::MakeTrack(size_t t, std::vector<float> pcm) {
  entries_[sounds_.size() + t] = {tracks_[t].name, AudioClip::FromFloat(Synthesizer::SAMPLE_RATE, 1, pcm), true, true};
}

bool ClipLibrary::Maker::MakeStep(size_t budget) {
  if (soundsMade_ < sounds_.size()) {
    MakeSound(soundsMade_++);
    return soundsMade_ == sounds_.size() && firstTracks_.empty();
  }
  if (firstTracksMade_ < firstTracks_.size()) {
    const size_t t = firstTracks_[firstTracksMade_];
    if (!render_) render_.emplace(tracks_[t], Synthesizer::SAMPLE_RATE);
    if (!render_->Step(budget)) return false;
    MakeTrack(t, render_->TakePcm());
    render_.reset();
    ++firstTracksMade_;
  }
  return firstTracksMade_ == firstTracks_.size();
}

void ClipLibrary::Maker::MakeFirstStage(int threads) {
  // One job per sound, and one that makes the tracks one after another: tracks made side by side would
  // hold their mixes at once (most of the program's peak memory).
  std::vector<std::function<void()>> jobs;
  if (!firstTracks_.empty()) {
    jobs.push_back([this] {
      for (const size_t t : firstTracks_) MakeTrack(t, MusicSequencer::Render(tracks_[t], Synthesizer::SAMPLE_RATE));
    });
  }
  for (size_t i = 0; i < sounds_.size(); ++i) jobs.push_back([this, i] { MakeSound(i); });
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
  soundsMade_ = sounds_.size();
  firstTracksMade_ = firstTracks_.size();
}

float ClipLibrary::Maker::Progress() const {
  // A sound counts one, a track one for each of its instruments.
  size_t total = sounds_.size(), done = soundsMade_;
  for (size_t i = 0; i < firstTracks_.size(); ++i) {
    const size_t instruments = std::max<size_t>(tracks_[firstTracks_[i]].instruments.size(), 1);
    total += instruments;
    if (i < firstTracksMade_) done += instruments;
    if (i == firstTracksMade_ && render_) done += render_->InstrumentsDone();
  }
  return total == 0 ? 1.0f : static_cast<float>(done) / static_cast<float>(total);
}

ClipLibrary ClipLibrary::Maker::Finish() {
  laterStage_ = std::make_unique<Later>();
  for (const size_t t : laterTracks_) {
    auto clip = AudioClip::Coming(Synthesizer::SAMPLE_RATE, 1);
    entries_[sounds_.size() + t] = {tracks_[t].name, clip, true, true};
    laterStage_->clips.push_back(std::move(clip));
  }
  laterStage_->made.resize(laterTracks_.size());
  ClipLibrary library;
  library.entries_ = std::move(entries_);
  for (Entry& e : library.entries_) e.clip->SetName(e.name);
  library.renderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  return library;
}

bool ClipLibrary::Maker::MakeLaterStep(size_t budget) {
  if (!laterStage_) return true;
  Later& l = *laterStage_;
  while (l.next < laterTracks_.size()) {
    if (!l.converting) {
      if (!render_) render_.emplace(tracks_[laterTracks_[l.next]], Synthesizer::SAMPLE_RATE);
      if (!render_->Step(budget)) return false;
      l.pcm = render_->TakePcm();
      render_.reset();
      l.pcm16.assign(l.pcm.size(), 0);
      l.converted = 0;
      l.converting = true;
    }
    const size_t n = std::min(budget, l.pcm.size() - l.converted);
    AudioClip::ToPcm16(std::span<const float>(l.pcm).subspan(l.converted, n), std::span<int16_t>(l.pcm16).subspan(l.converted, n));
    l.converted += n;
    budget -= n;
    if (l.converted < l.pcm.size()) return false;
    {
      const std::lock_guard lock(l.mutex);
      l.made[l.next] = std::move(l.pcm16);
    }
    l.pcm16 = {};
    std::vector<float>().swap(l.pcm);
    l.converting = false;
    ++l.next;
    if (budget == 0) return l.next == laterTracks_.size();
  }
  return true;
}

std::vector<std::string> ClipLibrary::Maker::Deliver() {
  std::vector<std::string> names;
  if (!laterStage_) return names;
  Later& l = *laterStage_;
  const std::lock_guard lock(l.mutex);
  for (size_t i = 0; i < l.made.size(); ++i) {
    if (!l.made[i]) continue;
    l.clips[i]->Arrive(std::move(*l.made[i]));
    l.made[i].reset();
    ++l.delivered;
    names.push_back(l.clips[i]->Name());
  }
  return names;
}

bool ClipLibrary::Maker::Delivered() const { return !laterStage_ || laterStage_->delivered == laterTracks_.size(); }

ClipLibrary ClipLibrary::Load(const std::string& folder, int threads) {
  Maker maker(folder, false);
  while (maker.ReadNext()) {
  }
  maker.MakeFirstStage(threads);
  return maker.Finish();
}

const ClipLibrary& ClipLibrary::LoadAndRegister() {
  // The static is built on the first call only. If Load throws, it stays unbuilt and the next call
  // tries again.
  static const ClipLibrary library = Load();
  library.RegisterAssets();  // again each time: a test may have cleared the assets since
  return library;
}

void ClipLibrary::RegisterAssets() const {
  for (const Entry& e : entries_) Assets::Add<AudioClip>(e.name, e.clip);
}

// Returns nullptr for an unknown name. The pointer is borrowed: the entry keeps its own hold on
// the clip.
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

// Stops at the first failure with the reason in `error`; files written before it stay in the
// folder. A folder that already exists is fine.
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
