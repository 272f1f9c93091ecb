#pragma once

#include <string>
#include <vector>

#include "content/art/ArtSet.h"
#include "platform/core/Component.h"

namespace grondel::art {

/// A character of the pictures and the master palette entry it stands for.
struct LegendRecipe {
  GRONDEL_RECORD(LegendRecipe)
  std::string key;
  std::string entry;
};

/// A small picture drawn as rows of characters; `legend` maps each character to a master palette entry
/// (a space is transparent).
struct PictureRecipe {
  GRONDEL_RECORD(PictureRecipe)
  std::string name;
  std::vector<std::string> rows;
};

/// One kind of speech bubble and the pictures it may show.
struct BubbleRecipe {
  GRONDEL_RECORD(BubbleRecipe)
  std::string name;
  std::vector<std::string> pictures;
};

/// The bubbles file: the balloon's size and colours, the picture legend, the pictures and the bubbles.
struct BubblesFile {
  GRONDEL_RECORD(BubblesFile)
  /// Inside of the balloon, in pixels (the outline and the tail come on top).
  int width = 16;
  int height = 12;
  std::string fill = "paper";
  std::string shade = "paper_shadow";
  std::string outline = "outline";
  std::vector<LegendRecipe> legend;
  std::vector<PictureRecipe> pictures;
  std::vector<BubbleRecipe> bubbles;
};

/// The hero's speech bubbles: a balloon with a tail towards his head around a picture message, one
/// sprite "Bubble/<bubble>/<n>" per picture, pivot at the tail's tip.
class BubbleArt {
 public:
  static constexpr const char* FILE = "art/bubbles.json";
  static void Generate(ArtSet& set);
  static void Generate(ArtSet& set, const BubblesFile& recipe, const std::string& file);
};

}  // namespace grondel::art
