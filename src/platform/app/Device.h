#pragma once

namespace grondel {

/// What kind of machine the game runs on, for the few choices that differ between a phone and a
/// computer.
struct Device {
  /// A computer with a keyboard and windows (not a phone or tablet app, which is left by the system's own
  /// means). The web page counts as a computer.
  static bool IsDesktop();
};

}  // namespace grondel
