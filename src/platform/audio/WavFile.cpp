/*
 * Builds the whole WAV in memory, a 44-byte header and then the samples, so that WriteWav can hand
 * the file system one finished string.
 */
#include "platform/audio/WavFile.h"

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/files/FileSystem.h"

namespace grondel {
namespace {

void Put32(std::string& out, uint32_t v) {
  // Low byte first, whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

std::string EncodeWav(const AudioClip& clip) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.ByteSize());
  const uint16_t channels = static_cast<uint16_t>(clip.Channels());
  const uint32_t rate = static_cast<uint32_t>(clip.SampleRate());
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // This size leaves out the RIFF tag and itself: 44 - 8 = 36, plus the data.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, channels);
  Put32(out, rate);
  // Bytes per second at 2 bytes a sample: 44100 Hz stereo gives 176400.
  Put32(out, rate * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (const int16_t s : clip.Samples()) Put16(out, static_cast<uint16_t>(s));
  return out;
}

bool WriteWav(const AudioClip& clip, const std::string& path, std::string& error) {
  FileSystem disk;
  if (!disk.WriteDurably(path, EncodeWav(clip))) {
    error = "could not write " + path;
    return false;
  }
  return true;
}

}  // namespace grondel
