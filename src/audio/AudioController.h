#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace grondel {

struct SaveData;

class AudioClip;
class AudioSource;

/// The one owner of the game's sound output, kept across scene loads: three music tracks cross-faded by
/// volume (menu, run, fury), the hero's voice with a priority rule, his effects, one-shots and two loops,
/// and one-shot channels for the world and the interface. It holds the sound and music switches, mirrors
/// them into the save record and saves the file when they change.
///
/// Music fades, the start of the other tracks' fade out and the voice reservation run on unscaled time,
/// so they go on during the pause and the intro's fast-forward. Stop, pitch and volume act whether or not
/// sound effects are on; with them off every play does nothing.
class AudioController : public Component {
  GRONDEL_COMPONENT(AudioController)
 public:
  static constexpr int MENU_MUSIC_INDEX = 0;
  static constexpr int RUN_MUSIC_INDEX = 1;
  static constexpr int FURY_MUSIC_INDEX = 2;

  enum class MusicChannelState { Off = 0, FadingIn = 1, Playing = 2, FadingOut = 3 };
  friend constexpr auto EnumNames(MusicChannelState*) {
    using E = EnumName<MusicChannelState>;
    return std::array{E{"Off", MusicChannelState::Off}, E{"FadingIn", MusicChannelState::FadingIn},
                      E{"Playing", MusicChannelState::Playing}, E{"FadingOut", MusicChannelState::FadingOut}};
  }

  /// One music track: a source looping its track from creation at volume 0, faded in and out by volume.
  struct MusicChannel {
    GRONDEL_RECORD(MusicChannel)
    Ref<AudioSource> audioSource;
    /// Seconds to fade in when this track becomes current.
    float fadeInDuration = 1.0f;
    /// Seconds the other tracks take to fade out when this one becomes current, and every track when the
    /// music stops while this one is current.
    float otherFadeOutDuration = 1.0f;
    MusicChannelState state = MusicChannelState::Off;
    /// Progress of the running fade, 0 to 1, gained at `speed` per second.
    float progress = 0.0f;
    float speed = 1.0f;

    void FadeIn(float duration);
    void FadeOut(float duration);
    /// A track still fading in stays at its current volume.
    void Freeze();
    /// Each step the volume moves the share `progress` of its remaining way to the target.
    void FrameStep(float unscaledDt);
  };

  /// The first controller made; null when none lives.
  static inline AudioController* instance = nullptr;

  std::vector<MusicChannel> musicChannels;
  Ref<AudioSource> grondelVoiceChannel;
  Ref<AudioSource> grondelFxChannel;
  Ref<AudioSource> grondelMiscChannel;
  Ref<AudioSource> grondelLoop1Channel;
  Ref<AudioSource> grondelLoop2Channel;
  Ref<AudioSource> miscChannel;
  Ref<AudioSource> uiChannel;

  void OnCreate() override;
  void OnSetup() override;
  void FrameStep() override;
  void OnDestroy() override;

  /// Cross-fades to the track: it fades in at once, the others fade out after 0.7 of its fade-in time.
  /// Nothing at all while music is off.
  void PlayMusic(int index);
  void MenuMusic() { PlayMusic(MENU_MUSIC_INDEX); }
  void RunMusic() { PlayMusic(RUN_MUSIC_INDEX); }
  void FuryMusic() { PlayMusic(FURY_MUSIC_INDEX); }
  /// The second phase of a cross-fade: every track but the current one fades out.
  void PlayMusicPhase2();
  void StopMusic();
  /// Pause and resume the hero's loops that were started.
  void OnPause();
  void OnUnpause();
  /// The switches: stored in the save record, which is saved.
  /// The record's music and effects volumes (percent, a value outside 0..100 read as the nearest end) to
  /// the sound system, whose music sources and other sources they scale.
  static void ApplyVolumes(const SaveData& save);
  void SetSfxEnabled(bool enabled);
  void SetMusicEnabled(bool enabled);
  bool IsSfxEnabled() const { return sfxEnabled_; }
  bool IsMusicEnabled() const;

  void PlayGrondelVoiceSfx(AudioClip* clip, bool highPriority);
  void PlayGrondelRandomVoiceSfx(std::span<AudioClip* const> clips, bool highPriority);
  void SetGrondelVoiceSfxPitchAndVolume(float pitch, float volume);
  void PlayGrondelFxSfx(AudioClip* clip);
  void PlayGrondelMiscSfx(const AudioClip* clip);
  void PlayGrondelLoop1Sfx(AudioClip* clip, float pitch);
  void StopGrondelLoop1Sfx();
  /// Starts at volume 1.
  void PlayGrondelLoop2Sfx(AudioClip* clip, float pitch);
  void SetGrondelLoop2SfxVolume(float volume);
  void StopGrondelLoop2Sfx();
  void PlayMiscSfx(const AudioClip* clip);
  void SetMiscSfxPitchAndVolume(float pitch, float volume);
  void PlayUiSfx(const AudioClip* clip);

  int GetCurrentMusicIndex() const { return currentMusicIndex_; }
  /// Seconds the voice stays reserved for a high-priority clip; 0 or less: free.
  float GetVoiceReservation() const { return remainingTimeForHighPriorityGrondelVoiceSfx_; }

 private:
  bool TryToTakeGrondelVoiceSfxChannel(const AudioClip* clip, bool isHighPriority);
  void UpdateGrondelVoiceSfxChannel(float unscaledDt);
  void CancelPlayMusicPhase2() { phase2Delay_ = -1.0f; }

  float remainingTimeForHighPriorityGrondelVoiceSfx_ = -1.0f;
  bool isGrondelLoop1ChannelPlaying_ = false;
  bool isGrondelLoop2ChannelPlaying_ = false;
  bool sfxEnabled_ = true;
  bool musicEnabled_ = true;
  int currentMusicIndex_ = 0;
  bool updateMusicChannels_ = false;
  /// Unscaled seconds until PlayMusicPhase2; negative when none is pending.
  float phase2Delay_ = -1.0f;
};

}  // namespace grondel
