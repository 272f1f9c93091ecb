/*
 * Keeps one shared table of layer names, built on first use, and looks it up by name or by index.
 */
#include "platform/core/Layers.h"

namespace grondel {

std::array<std::string, Layers::COUNT>& Layers::Names() {
  static std::array<std::string, COUNT> names = [] {
    std::array<std::string, COUNT> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}

int Layers::IndexOf(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < COUNT; ++i) {
    if (names[i] == name) return i;
  }
  return -1;
}

const std::string& Layers::NameOf(int index) {
  static const std::string none;
  return index >= 0 && index < COUNT ? Names()[index] : none;
}

void Layers::SetNames(const std::vector<std::string>& names) {
  auto& n = Names();
  // A short list blanks the remaining layers; entries past COUNT are ignored.
  for (int i = 0; i < COUNT; ++i) n[i] = i < static_cast<int>(names.size()) ? names[i] : std::string();
  if (n[0].empty()) n[0] = "Default";
}

}  // namespace grondel
