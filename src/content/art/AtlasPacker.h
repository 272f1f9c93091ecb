#pragma once

#include <vector>

namespace grondel::art {

/// Packs rectangles into square pages with rows of shelves: tallest first, each row as high as its
/// first rectangle. Simple and deterministic; sprites of a figure are similar in size, so little is wasted.
class AtlasPacker {
 public:
  struct Placement {
    int page = 0;
    /// Top-left corner, in texels from the page's top-left corner.
    int x = 0;
    int y = 0;
  };

  /// `padding` transparent texels are kept around each rectangle, so nearest sampling never bleeds.
  explicit AtlasPacker(int pageSize = 1024, int padding = 1) : pageSize_(pageSize), padding_(padding) {}

  /// Places every rectangle (width, height pairs); the result is in the order of the input. A rectangle
  /// larger than a page gets a page of its own size.
  std::vector<Placement> Pack(const std::vector<std::pair<int, int>>& sizes);
  /// Size of each page after Pack: the page width and the height actually used.
  const std::vector<std::pair<int, int>>& PageSizes() const { return pages_; }

 private:
  int pageSize_;
  int padding_;
  std::vector<std::pair<int, int>> pages_;
};

}  // namespace grondel::art
