#pragma once

#include "platform/core/Component.h"

namespace grondel {

class AudioClip;
class AudioSystem;

/// Plays clips for its entity. One main sound at a time (Play: from the start, looping when `loop`) and any
/// number of overlapping one-shots (PlayOneShot). Volume and pitch act on everything it plays, at once when
/// set through the setters, by the end of the frame when the fields are written directly. A source that
/// is deactivated or destroyed falls silent; one whose entity is kept across scene loads plays on.
class AudioSource : public Component {
  GRONDEL_COMPONENT(AudioSource)
 public:
  /// What Play plays.
  AudioClip* clip = nullptr;
  /// Linear gain, 0 = silent, 1 = the clip as rendered.
  float volume = 1.0f;
  /// Playback rate: 2 plays twice as fast and an octave higher.
  float pitch = 1.0f;
  /// The main sound starts again at its end.
  bool loop = false;
  /// Starts the main sound as soon as the source is active.
  bool playOnAwake = false;
  /// Plays music: scaled by the system's music volume; other sources by its effects volume.
  bool music = false;

  ~AudioSource() override;

  /// Starts `clip` from its start, cutting the main sound that played before (one-shots go on).
  void Play();
  /// Plays a clip once over whatever else plays here, at volume × volumeScale and the source's pitch.
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
  /// Stops the main sound and every one-shot.
  void Stop();
  /// Holds everything playing here where it is; Resume goes on from there.
  void Pause();
  void Resume();
  /// Something plays here and is not paused.
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }

  /// Changes the main clip; a different clip stops the main sound.
  void SetClip(AudioClip* newClip);
  void SetVolume(float newVolume);
  void SetPitch(float newPitch);
  void SetLoop(bool newLoop);
  /// Seconds into the main clip (0 when none plays).
  double Time() const;

  void OnActivate() override;
  void OnDeactivate() override;

 private:
  AudioSystem& System();

  AudioSystem* system_ = nullptr;
  bool paused_ = false;
};

}  // namespace grondel
