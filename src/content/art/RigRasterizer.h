#pragma once

#include <string>
#include <vector>

#include "content/art/IndexedImage.h"
#include "content/art/Palette.h"
#include "content/art/Pose.h"
#include "content/art/Ramp.h"
#include "content/art/Rig.h"

namespace grondel::art {

/// Draws a rig in a pose into a frame picture of palette entries: the parts back to front, each pixel
/// lit by its surface normal, a crease where a part covers another, and a one-pixel outline around the
/// whole silhouette.
class RigRasterizer {
 public:
  /// Resolves the parts' ramps and entries and takes the rig's light; DataError (naming `file`) for a name the palette lacks.
  RigRasterizer(const Rig& rig, const Palette& palette, const std::string& file);

  IndexedImage Draw(const Pose& pose) const;
  /// A bone-frame point of a pose in picture coordinates (x right, y down, continuous).
  Vec2 ToPicture(Vec2 framePoint) const { return {origin_.x + framePoint.x, origin_.y - framePoint.y}; }

 private:
  struct Style {
    Ramp ramp;
    uint8_t entry = 0;
    bool flat = false;
  };
  void DrawPart(int part, const std::vector<BoneFrame>& bones, IndexedImage& image, std::vector<int>& owner) const;

  const Rig& rig_;
  Light light_;
  Vec2 origin_;
  uint8_t outline_ = 1;
  std::vector<Style> styles_;
};

}  // namespace grondel::art
