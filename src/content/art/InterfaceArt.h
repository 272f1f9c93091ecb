#pragma once

#include <string>
#include <vector>

#include "content/art/ArtSet.h"
#include "content/art/BubbleArt.h"
#include "platform/core/Component.h"

namespace grondel::art {

/// A bevelled plaque of one ramp: a button of the menus, drawn at the size it is shown (one texel per
/// world unit on the world-space menu).
struct PlaqueRecipe {
  GRONDEL_RECORD(PlaqueRecipe)
  std::string name;
  int width = 40;
  int height = 12;
  /// At least three shades: highlight, face, shadow (a fourth darkens the bottom rim).
  std::string ramp = "stone";
};

/// A round switch with an icon, drawn twice: on, and off with the icon struck through.
struct SwitchRecipe {
  GRONDEL_RECORD(SwitchRecipe)
  std::string name;
  std::string icon;
  int size = 11;
  std::string ramp = "paper";
  std::string strike = "blood_3";
};

/// A hill line of the splash: height above the bottom as a sum of two waves.
struct SplashHillRecipe {
  GRONDEL_RECORD(SplashHillRecipe)
  std::string entry;
  float base = 10.0f;
  float amplitude = 3.0f;
  float wavelength = 40.0f;
  float phase = 0.0f;
};

/// The loading screen's picture: a dithered evening sky in bands, a moon, hills, and a sword planted in
/// the nearest hill.
struct SplashRecipe {
  GRONDEL_RECORD(SplashRecipe)
  int width = 120;
  int height = 60;
  /// Sky entries from the top down, one band each; neighbouring bands are dithered into each other.
  std::vector<std::string> sky;
  Vec2 moon{90.0f, 14.0f};
  float moonRadius = 7.0f;
  std::vector<SplashHillRecipe> hills;
  /// Column of the planted sword.
  int swordX = 60;
};

/// A meter of the run's interface: a dark trough in its outline, the fill that lies in the trough, and the
/// tick marks that divide it, drawn over the fill.
struct MeterRecipe {
  GRONDEL_RECORD(MeterRecipe)
  std::string name;
  int width = 64;
  int height = 9;
  /// At least four shades: highlight, face, lower face, shadow.
  std::string ramp = "blood";
  /// Equal parts the tick marks divide the trough into (1: no marks).
  int segments = 4;
};

/// The interface file: the legend and icons (rows of characters, as the bubbles use), plaques, switches,
/// the splash and the loading bar.
struct InterfaceFile {
  GRONDEL_RECORD(InterfaceFile)
  std::vector<LegendRecipe> legend;
  std::vector<PictureRecipe> icons;
  std::vector<PlaqueRecipe> plaques;
  std::vector<SwitchRecipe> switches;
  std::vector<MeterRecipe> meters;
  SplashRecipe splash;
  int barWidth = 80;
  int barHeight = 6;
  std::string barRamp = "gold";
};

/// The interface pieces, all plain sprites with the pivot in their middle:
///   "UI/Icon/<icon>"             each icon as drawn (coin, badge, fast forward, tapping hand, ...)
///   "UI/Button/<plaque>"         each plaque
///   "UI/Switch/<switch>/On|Off"  each switch in both states
///   "UI/Meter/<meter>/Frame|Fill|Ticks" each meter: its trough, the fill (sliced: its end columns stay,
///                                the face stretches) and the tick marks laid over the fill
///   "UI/Splash"                  the loading screen's picture
///   "UI/Bar/Frame", "UI/Bar/Fill" the loading bar: its dark frame and the fill that sits inside it
class InterfaceArt {
 public:
  static constexpr const char* FILE = "art/interface.json";
  static void Generate(ArtSet& set);
  static void Generate(ArtSet& set, const InterfaceFile& recipe, const std::string& file);
};

}  // namespace grondel::art
