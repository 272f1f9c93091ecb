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

ClipLibrary ClipLibrary::Load(const std::string& folder, int threads) {
  const auto started = std::chrono::steady_clock::now();
  const std::filesystem::path root = folder.empty() ? DataPath("audio") : folder;

  // Read and check everything first: nothing is rendered from a broken file.
  std::vector<SoundRecipe> sounds;
  std::vector<std::string> soundFiles;
  for (const std::string& file : JsonFilesIn(root / "sounds")) {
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
      sounds.push_back(r);
      soundFiles.push_back(file + " at " + at);
    }
  }
  std::vector<MusicTrack> tracks;
  for (const std::string& file : JsonFilesIn(root / "music")) {
    MusicTrack track;
    ReadInto(ReadJsonFile(file), track, file, false);
    if (track.name.empty()) throw DataError(file, "/name", "a track needs a name");
    MusicSequencer::Check(track, file);
    tracks.push_back(std::move(track));
  }
  std::vector<std::string> names;
  for (const SoundRecipe& r : sounds) names.push_back(r.name);
  for (const MusicTrack& t : tracks) names.push_back(t.name);
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (names[i] == names[j]) throw DataError(root.string(), "", "two sounds are named \"" + names[i] + "\"");
    }
  }

  ClipLibrary library;
  library.entries_.resize(names.size());
  // The tracks are rendered one after another on one worker while the others make the sounds: a track
  // holds its whole mix, the instrument being rendered and that instrument's reverb, about three times
  // its loop in floats (17 MB for the run's), so tracks made side by side were most of the program's
  // peak memory. Each track renders its instruments one after the other and mixes each in as soon as it
  // is made, so the sum is the same whatever the threads do.
  // A finished mix becomes its clip (16-bit) at once, so that only one track's floats are held at a time.
  auto renderTracks = [&] {
    for (size_t t = 0; t < tracks.size(); ++t) {
      std::vector<float> mix(MusicSequencer::LoopSamples(tracks[t], Synthesizer::SAMPLE_RATE), 0.0f);
      for (size_t i = 0; i < tracks[t].instruments.size(); ++i) {
        MusicSequencer::AddBus(mix, MusicSequencer::RenderInstrument(tracks[t], i, Synthesizer::SAMPLE_RATE));
      }
      MusicSequencer::Master(tracks[t], mix, Synthesizer::SAMPLE_RATE);
      library.entries_[sounds.size() + t] = {tracks[t].name, AudioClip::FromFloat(Synthesizer::SAMPLE_RATE, 1, mix),
                                             true, true};
    }
  };
  std::vector<std::function<void()>> jobs;
  if (!tracks.empty()) jobs.push_back(renderTracks);
  for (size_t i = 0; i < sounds.size(); ++i) {
    jobs.push_back([&, i] { library.entries_[i] = {sounds[i].name, Synthesizer::MakeClip(sounds[i]), false, sounds[i].loop}; });
  }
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
  for (Entry& e : library.entries_) e.clip->SetName(e.name);
  library.renderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return library;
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
