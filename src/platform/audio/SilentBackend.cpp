/*
 * Plays clips as bookkeeping only: Bind copies a clip's length into a voice, Start sets it running
 * from zero, and Advance alone moves a playing voice forward, so positions stand still between its
 * calls.
 */
#include "platform/audio/SilentBackend.h"

#include <cmath>

#include "platform/audio/AudioClip.h"

namespace grondel {

SilentBackend::SilentBackend(int voices, const char* reason) : voices_(static_cast<size_t>(voices)), name_(reason) {}

void SilentBackend::Forget(const AudioClip& clip) {
  for (Voice& v : voices_) {
    if (v.clip == &clip) v = Voice{};
  }
}

bool SilentBackend::Bind(int voice, const AudioClip& clip, bool loop) {
  Voice& v = voices_[voice];
  // Rebuilding the voice would put its pitch back to 1, so a pitch set before Bind is carried
  // over.
  const float pitch = v.pitch;
  v = Voice{&clip, VoiceState::Stopped, loop, pitch, 0.0, clip.Length()};
  return true;
}

void SilentBackend::Start(std::span<const int> voices) {
  for (int i : voices) {
    Voice& v = voices_[i];
    if (!v.clip) continue;
    v.position = 0.0;
    // A clip of zero length never gets to Playing, so fmod in Advance never divides by zero.
    v.state = v.length > 0.0 ? VoiceState::Playing : VoiceState::Stopped;
  }
}

void SilentBackend::Stop(int voice) {
  const float pitch = voices_[voice].pitch;
  voices_[voice] = Voice{};
  voices_[voice].pitch = pitch;
}

void SilentBackend::Pause(int voice) {
  if (voices_[voice].state == VoiceState::Playing) voices_[voice].state = VoiceState::Paused;
}

void SilentBackend::Resume(int voice) {
  if (voices_[voice].state == VoiceState::Paused) voices_[voice].state = VoiceState::Playing;
}

void SilentBackend::Advance(double seconds) {
  if (seconds <= 0.0) return;
  for (Voice& v : voices_) {
    if (v.state != VoiceState::Playing) continue;
    v.position += seconds * v.pitch;
    if (v.position < v.length) continue;
    if (v.loop) {
      // One step may span several loops: at length 2, position 1.5 plus 3 seconds at pitch 1 gives
      // 4.5, which wraps to 0.5.
      v.position = std::fmod(v.position, v.length);
    } else {
      v.position = 0.0;
      v.state = VoiceState::Stopped;
    }
  }
}

}  // namespace grondel
