#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

struct SDL_Texture;

namespace grondel {

/// A label: text with rich-text marks (see ParseRichText), laid out in lines inside its rectangle, wrapped
/// at spaces when a line is wider than the rectangle (unless `wrap` is off), aligned horizontally and
/// vertically. Font sizes are in canvas units. The glyphs are rendered once per change of text, size or
/// screen scale and kept on the device.
class Text : public Graphic {
  GRONDEL_COMPONENT(Text)
 public:
  enum class Alignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
  friend constexpr auto EnumNames(Alignment*) {
    return std::array{EnumName<Alignment>{"UpperLeft", Alignment::UpperLeft},
                      EnumName<Alignment>{"UpperCenter", Alignment::UpperCenter},
                      EnumName<Alignment>{"UpperRight", Alignment::UpperRight},
                      EnumName<Alignment>{"MiddleLeft", Alignment::MiddleLeft},
                      EnumName<Alignment>{"MiddleCenter", Alignment::MiddleCenter},
                      EnumName<Alignment>{"MiddleRight", Alignment::MiddleRight},
                      EnumName<Alignment>{"LowerLeft", Alignment::LowerLeft},
                      EnumName<Alignment>{"LowerCenter", Alignment::LowerCenter},
                      EnumName<Alignment>{"LowerRight", Alignment::LowerRight}};
  }

  std::string text;
  int fontSize = 24;
  bool bold = false;
  Alignment alignment = Alignment::UpperLeft;
  bool richText = true;
  bool wrap = true;
  /// Line height as a multiple of the line's largest font size.
  float lineSpacing = 1.0f;
  /// The colour of the outline and the drop shadow drawn under the glyphs (alpha 0: neither); it fades
  /// with the text's own alpha.
  Color outlineColor{0.0f, 0.0f, 0.0f, 0.0f};
  /// Outline thickness in canvas units (at least a pixel when above 0); 0: no outline.
  float outlineWidth = 0.0f;
  /// The drop shadow's offset in canvas units (y up); (0, 0): no shadow.
  Vec2 shadowOffset{0.0f, 0.0f};

  Text();
  ~Text() override;
  void SetText(std::string_view value);
  const std::string& GetText() const { return text; }

  void Draw(RenderContext& context, float scale) override;
  void OnDestroy() override;

  /// The laid-out pieces (for tests): one per run and line, in screen pixels from the rectangle's
  /// top-left corner (y down), before drawing.
  struct Piece {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    int line = 0;
    float x = 0.0f;
    float y = 0.0f;
    int width = 0;
    int height = 0;
    SDL_Texture* texture = nullptr;
  };
  /// Lays the text out for a rectangle of that size at that scale (what drawing does on a change).
  const std::vector<Piece>& Layout(float width, float height, float scale);

 private:
  void ReleaseTextures();

  std::vector<TextRun> runs_;
  // The lines of the last layout, kept so that laying out again allocates nothing.
  struct Line {
    float width = 0.0f;
    int ascent = 0;
    int height = 0;
    size_t firstPiece = 0;
  };
  std::vector<Line> lines_;
  std::vector<Piece> pieces_;
  std::string laidText_;
  int laidSize_ = -1;
  bool laidBold_ = false;
  Alignment laidAlignment_ = Alignment::UpperLeft;
  bool laidRich_ = true;
  bool laidWrap_ = true;
  float laidSpacing_ = 0.0f;
  float laidWidth_ = -1.0f;
  float laidHeight_ = -1.0f;
  float laidScale_ = -1.0f;
  bool texturesReady_ = false;
  const void* textureDevice_ = nullptr;
};

}  // namespace grondel
