#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace grondel {

/// Writes an RGBA picture (rows top first, 4 bytes a pixel) as a PNG file, replacing it whole or not at
/// all. False with a logged error when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, std::span<const uint8_t> rgba);

}  // namespace grondel
