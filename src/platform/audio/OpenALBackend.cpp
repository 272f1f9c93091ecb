#include "platform/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>  // the loopback device; the browser's Web Audio has none
#endif

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace grondel {
namespace {

#ifndef __EMSCRIPTEN__
// Loopback entry points, looked up once per device (they are extension functions).
struct LoopbackApi {
  LPALCLOOPBACKOPENDEVICESOFT openDevice = nullptr;
  LPALCISRENDERFORMATSUPPORTEDSOFT isFormatSupported = nullptr;
  LPALCRENDERSAMPLESSOFT render = nullptr;
};

LoopbackApi LoadLoopbackApi() {
  LoopbackApi api;
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return api;
  api.openDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  api.isFormatSupported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  api.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  return api;
}

#endif

}  // namespace

std::unique_ptr<OpenALBackend> OpenALBackend::OpenDevice(int voices, std::string& error) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no audio device could be opened";
    return nullptr;
  }
  std::unique_ptr<OpenALBackend> backend(new OpenALBackend());
  const ALCint attributes[] = {ALC_MONO_SOURCES, std::max(voices, 1), 0};
  if (!backend->Init(device, attributes, voices, error)) return nullptr;
  const ALCchar* deviceName = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
  if (!deviceName) deviceName = alcGetString(device, ALC_DEVICE_SPECIFIER);
  backend->name_ = std::string("OpenAL: ") + (deviceName ? deviceName : "default device");
  return backend;
}

#ifdef __EMSCRIPTEN__
std::unique_ptr<OpenALBackend> OpenALBackend::OpenLoopback(int /*voices*/, int /*sampleRate*/, std::string& error) {
  error = "the browser's audio has no loopback device";
  return nullptr;
}
#else
std::unique_ptr<OpenALBackend> OpenALBackend::OpenLoopback(int voices, int sampleRate, std::string& error) {
  const LoopbackApi api = LoadLoopbackApi();
  if (!api.openDevice || !api.isFormatSupported || !api.render) {
    error = "OpenAL has no loopback extension";
    return nullptr;
  }
  ALCdevice* device = api.openDevice(nullptr);
  if (!device) {
    error = "the loopback device could not be opened";
    return nullptr;
  }
  if (!api.isFormatSupported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    error = "the loopback device cannot render stereo float at " + std::to_string(sampleRate) + " Hz";
    return nullptr;
  }
  std::unique_ptr<OpenALBackend> backend(new OpenALBackend());
  // No limiter and no HRTF: measurements should see the plain mix.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, ALC_HRTF_SOFT, ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, ALC_MONO_SOURCES, std::max(voices, 1), 0};
  if (!backend->Init(device, attributes, voices, error)) return nullptr;
  backend->loopback_ = true;
  backend->renderRate_ = sampleRate;
  backend->name_ = "OpenAL loopback";
  return backend;
}
#endif

bool OpenALBackend::Init(ALCdevice* device, const int* attributes, int voices, std::string& error) {
  device_ = device;
  context_ = alcCreateContext(device, attributes);
  if (!context_) {
    alcCloseDevice(device_);
    device_ = nullptr;
    error = "the audio device refused a context";
    return false;
  }
  Use();
  // Drops an error left from earlier calls, which the check in the loop would take for a refused
  // source.
  alGetError();
  voices_.reserve(static_cast<size_t>(voices));
  for (int i = 0; i < voices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    // Asked for 32 with the 21st refused, voices_ ends up with 20.
    if (alGetError() != AL_NO_ERROR) break;  // the device has fewer voices than asked for: keep what it gave
    // Sounds are not placed in space: every voice sits on the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    voices_.push_back({source, nullptr});
  }
  if (voices_.empty()) {
    error = "the audio device gave no voices";
    return false;  // the destructor releases the context and device
  }
  startScratch_.reserve(voices_.size());
  return true;
}

OpenALBackend::~OpenALBackend() {
  if (context_) {
    Use();
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to one.
    for (Voice& v : voices_) {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      alDeleteSources(1, &v.source);
    }
    for (auto& [serial, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    // A context must not be current when it is destroyed, and the device closes only after its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

void OpenALBackend::Use() const {
  // The current context is shared by the whole process, so another backend may have changed it
  // since the last call.
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

bool OpenALBackend::Prepare(const AudioClip& clip) {
  if (buffers_.count(clip.Serial())) return true;
  if (clip.FrameCount() == 0) return false;
  Use();
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    Log::ErrorOnce("openal-buffers", "audio: the device refused a new buffer; the sound \"", clip.Name(), "\" is not played");
    return false;
  }
  const ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // OpenAL copies the samples, so the buffer does not depend on the clip's memory.
  alBufferData(buffer, format, clip.Samples().data(), static_cast<ALsizei>(clip.ByteSize()), clip.SampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::ErrorOnce("openal-data", "audio: the device refused the sound \"", clip.Name(), "\"");
    return false;
  }
  buffers_.emplace(clip.Serial(), buffer);
  return true;
}

void OpenALBackend::Forget(const AudioClip& clip) {
  auto it = buffers_.find(clip.Serial());
  Use();
  for (int i = 0; i < VoiceCount(); ++i) {
    // Covers ended voices too; they hold the buffer until Stop detaches it, and the deletion below
    // would fail.
    if (voices_[i].clip == &clip) Stop(i);
  }
  if (it == buffers_.end()) return;
  alDeleteBuffers(1, &it->second);
  buffers_.erase(it);
}

bool OpenALBackend::Bind(int voice, const AudioClip& clip, bool loop) {
  Voice& v = voices_[voice];
  Use();
  // OpenAL rejects a buffer change on a playing or paused source, so it is stopped first.
  alSourceStop(v.source);
  if (!Prepare(clip)) {
    alSourcei(v.source, AL_BUFFER, 0);
    v.clip = nullptr;
    return false;
  }
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffers_.at(clip.Serial())));
  alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // Leaves the source in its initial state, which State reports as Stopped until Start is called.
  alSourceRewind(v.source);
  v.clip = &clip;
  return true;
}

void OpenALBackend::Start(std::span<const int> voices) {
  Use();
  startScratch_.clear();
  for (int i : voices) {
    if (voices_[i].clip) startScratch_.push_back(voices_[i].source);
  }
  // One call starts them on the same sample.
#ifdef __EMSCRIPTEN__
  // Except in the browser, whose alSourcePlayv passes each source's name where it wants the source:
  // one call a voice there (Web Audio starts them at the same time anyway, on its own clock).
  for (const ALuint source : startScratch_) alSourcePlay(source);
#else
  if (!startScratch_.empty()) alSourcePlayv(static_cast<ALsizei>(startScratch_.size()), startScratch_.data());
#endif
}

void OpenALBackend::Stop(int voice) {
  Voice& v = voices_[voice];
  Use();
  alSourceStop(v.source);
  alSourcei(v.source, AL_BUFFER, 0);
  v.clip = nullptr;
}

void OpenALBackend::Pause(int voice) {
  Use();
  if (State(voice) == VoiceState::Playing) alSourcePause(voices_[voice].source);
}

void OpenALBackend::Resume(int voice) {
  Use();
  // The check matters: alSourcePlay on a stopped source would play it again from the start.
  if (State(voice) == VoiceState::Paused) alSourcePlay(voices_[voice].source);
}

void OpenALBackend::SetGain(int voice, float gain) {
  Use();
  alSourcef(voices_[voice].source, AL_GAIN, std::max(0.0f, gain));
}

void OpenALBackend::SetPitch(int voice, float pitch) {
  Use();
  alSourcef(voices_[voice].source, AL_PITCH, pitch);
}

void OpenALBackend::SetLooping(int voice, bool loop) {
  Use();
  alSourcei(voices_[voice].source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

VoiceState OpenALBackend::State(int voice) const {
  Use();
  ALint state = AL_STOPPED;
  alGetSourcei(voices_[voice].source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  return VoiceState::Stopped;
}

double OpenALBackend::Offset(int voice) const {
  Use();
  ALfloat seconds = 0.0f;
  alGetSourcef(voices_[voice].source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenALBackend::SetMasterGain(float gain) {
  Use();
  alListenerf(AL_GAIN, std::max(0.0f, gain));
}

#ifdef __EMSCRIPTEN__
bool OpenALBackend::Render(float* /*out*/, int /*frames*/) { return false; }
#else
bool OpenALBackend::Render(float* out, int frames) {
  if (!loopback_ || frames <= 0) return false;
  static const LoopbackApi api = LoadLoopbackApi();
  Use();
  api.render(device_, out, frames);
  return true;
}
#endif

}  // namespace grondel
