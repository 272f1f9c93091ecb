#pragma once

#include <cstdio>
#include <string>

namespace grondel {

/// Appends a whole number in decimal to a label's text, without a temporary string: the labels that
/// change every frame keep one buffer whose capacity is reached once.
inline void AppendNumber(std::string& out, int value) {
  char digits[16];
  const int n = std::snprintf(digits, sizeof digits, "%d", value);
  if (n > 0) out.append(digits, static_cast<size_t>(n));
}

}  // namespace grondel
