#pragma once

#include <string>

namespace grondel {

class AudioClip;

/// The clip as a RIFF/WAVE file of 16-bit PCM, as bytes.
std::string EncodeWav(const AudioClip& clip);
/// Writes the clip as a WAV file, whole or not at all (a temporary file renamed into place). False, with
/// `error` saying why, when it cannot.
bool WriteWav(const AudioClip& clip, const std::string& path, std::string& error);

}  // namespace grondel
