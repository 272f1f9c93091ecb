#include "platform/ui/Text.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderDevice.h"
#include "platform/ui/Font.h"

namespace grondel {

void Text::Describe(TypeBuilder<Text>& t) {
  t.Base<Graphic>();
  t.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize, 1, 1000)
      .Field("bold", &Text::bold)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText)
      .Field("wrap", &Text::wrap)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("outlineColor", &Text::outlineColor)
      .Field("outlineWidth", &Text::outlineWidth, 0.0f, 16.0f)
      .Field("shadowOffset", &Text::shadowOffset);
}
GRONDEL_REGISTER_COMPONENT(Text);

Text::Text() {
  runs_.reserve(8);
  pieces_.reserve(8);
}

Text::~Text() { ReleaseTextures(); }

void Text::OnDestroy() { ReleaseTextures(); }

void Text::SetText(std::string_view value) {
  if (text != value) text.assign(value);
}

void Text::ReleaseTextures() {
  // The textures belong to the device they were made on; when it is gone, so are they.
  const bool deviceAlive = textureDevice_ && RenderDevice::Current() == textureDevice_;
  for (Piece& p : pieces_) {
    if (p.texture && deviceAlive) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
  }
  texturesReady_ = false;
  textureDevice_ = nullptr;
}

namespace {

// A pixel face has one weight: bold is its glyphs drawn again this many pixels (one dot) to the right.
int BoldDots(int grid, int pixelSize) { return grid > 0 ? std::max(1, pixelSize / grid) : 0; }



}  // namespace

const std::vector<Text::Piece>& Text::Layout(float width, float height, float scale) {
  if (text == laidText_ && fontSize == laidSize_ && bold == laidBold_ && alignment == laidAlignment_ &&
      richText == laidRich_ && wrap == laidWrap_ && lineSpacing == laidSpacing_ && width == laidWidth_ &&
      height == laidHeight_ && scale == laidScale_) {
    return pieces_;
  }
  ReleaseTextures();
  laidText_ = text;
  laidSize_ = fontSize;
  laidBold_ = bold;
  laidAlignment_ = alignment;
  laidRich_ = richText;
  laidWrap_ = wrap;
  laidSpacing_ = lineSpacing;
  laidWidth_ = width;
  laidHeight_ = height;
  laidScale_ = scale;
  ParseRichText(text, fontSize, bold, richText, runs_);
  // A pixel face is drawn at whole multiples of its grid; where rounding up would push the text out of
  // its rectangle, the runs that were rounded up are laid out again a multiple lower.
  auto layOut = [&](int lower) -> bool {
    pieces_.clear();
    const int grid = Fonts::PixelGrid();
    bool roundedUp = false;

    std::vector<Line>& lines = lines_;
    lines.clear();
    lines.push_back({});
    auto newLine = [&] { lines.push_back({0.0f, 0, 0, pieces_.size()}); };
    auto emit = [&](const std::string& s, const Fonts::LineMetrics& m, int px, bool b) {
      Line& line = lines.back();
      line.ascent = std::max(line.ascent, m.ascent);
      line.height = std::max(line.height, static_cast<int>(std::lround(m.lineSkip * lineSpacing)));
      if (s.empty()) return;
      const int w = Fonts::Width(s, b, px) + (b ? BoldDots(grid, px) : 0);
      pieces_.push_back({s, px, b, static_cast<int>(lines.size()) - 1, line.width, static_cast<float>(m.ascent), w,
                         m.height, nullptr});
      line.width += static_cast<float>(w);
    };

    for (const TextRun& run : runs_) {
      if (run.newLine) newLine();
      const int asked = std::max(1, static_cast<int>(std::lround(run.size * scale)));
      // Only the runs that rounding made larger go lower.
      const int nearest = Fonts::CrispSize(asked);
      const int px = nearest > asked ? Fonts::CrispSize(asked, lower) : nearest;
      roundedUp = roundedUp || nearest > asked;
      const Fonts::LineMetrics metrics = Fonts::Metrics(run.bold, px);
      if (metrics.lineSkip <= 0) continue;
      if (!wrap || width <= 0.0f) {
        emit(run.text, metrics, px, run.bold);
        continue;
      }
      // Greedy wrapping at spaces: words are added while the line still fits.
      std::string piece;
      size_t i = 0;
      while (i < run.text.size()) {
        size_t end = i;
        while (end < run.text.size() && run.text[end] == ' ') ++end;
        while (end < run.text.size() && run.text[end] != ' ') ++end;
        std::string word = run.text.substr(i, end - i);
        const std::string candidate = piece + word;
        const float lineWidth = lines.back().width;
        if (lineWidth + Fonts::Width(candidate, run.bold, px) > width && (lineWidth > 0.0f || !piece.empty())) {
          emit(piece, metrics, px, run.bold);
          newLine();
          word.erase(0, word.find_first_not_of(' ') == std::string::npos ? word.size() : word.find_first_not_of(' '));
          piece = word;
        } else {
          piece = candidate;
        }
        i = end;
      }
      emit(piece, metrics, px, run.bold);
    }

    // Lines stack downwards; each piece sits on its line's baseline.
    float total = 0.0f;
    for (const Line& l : lines) total += static_cast<float>(l.height);
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;
    float y = row == 0 ? 0.0f : row == 1 ? (height - total) * 0.5f : height - total;
    y = std::round(y);
    for (size_t li = 0; li < lines.size(); ++li) {
      const Line& l = lines[li];
      const float x0 = std::round(column == 0 ? 0.0f : column == 1 ? (width - l.width) * 0.5f : width - l.width);
      const size_t last = li + 1 < lines.size() ? lines[li + 1].firstPiece : pieces_.size();
      for (size_t p = l.firstPiece; p < last; ++p) {
        Piece& piece = pieces_[p];
        piece.x += x0;
        piece.y = y + static_cast<float>(l.ascent) - piece.y;  // piece.y held the font's ascent
      }
      y += static_cast<float>(l.height);
    }
    if (grid <= 0 || !roundedUp || width <= 0.0f) return true;
    // Out of the rectangle: a line wider than it, or lines taller than it (one line by its glyphs' em,
    // as a label's rectangle is often just its size; several by their line heights).
    float widest = 0.0f;
    int tallest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    for (const Piece& p : pieces_) tallest = std::max(tallest, p.pixelSize);
    const float tall = lines.size() > 1 ? total : static_cast<float>(tallest);
    return widest <= width + 0.5f && tall <= height + 0.5f;
  };
  for (int lower = 0; lower < 2; ++lower) {
    if (layOut(lower)) break;
  }
  return pieces_;
}

void Text::Draw(RenderContext& context, float scale) {
  Layout(rect_.width, rect_.height, scale);
  if (pieces_.empty()) return;
  RenderDevice& device = context.Device();
  if (!texturesReady_ || textureDevice_ != &device) {
    if (textureDevice_ != &device) {
      for (Piece& p : pieces_) p.texture = nullptr;
    }
    textureDevice_ = &device;
    texturesReady_ = true;
    for (Piece& p : pieces_) {
      if (p.texture) continue;
      SDL_Surface* s = Fonts::Render(p.text, p.bold, p.pixelSize);
      if (!s) continue;
      p.texture = SDL_CreateTextureFromSurface(device.Sdl(), s);
      p.width = s->w;
      p.height = s->h;
      SDL_FreeSurface(s);
      if (p.texture) SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    }
  }
  const Color c = DrawColor() * RenderContext::MaterialTint(material, Shader::DefaultSprite());
  const float screenH = static_cast<float>(device.Height());
  const float left = rect_.x, top = screenH - (rect_.y + rect_.height);
  const bool turned = !frame_.IsIdentity();
  const int grid = Fonts::PixelGrid();
  auto drawPieces = [&](float dx, float dy, Color color) {
    for (const Piece& p : pieces_) {
      if (!p.texture) continue;
      const int boldDots = p.bold ? BoldDots(grid, p.pixelSize) : 0;
      // Unturned glyphs sit on whole pixels, so that they stay sharp.
      for (int copy = 0; copy < (boldDots > 0 ? 2 : 1); ++copy) {
        const float x = (turned ? left + p.x : std::round(left + p.x)) + dx + static_cast<float>(copy * boldDots);
        const float y = (turned ? top + p.y : std::round(top + p.y)) + dy;
        const float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
        Vec2 corners[4] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
        if (turned) {
          for (Vec2& corner : corners) {
            const Vec2 s = frame_.ToScreen({corner.x, screenH - corner.y});
            corner = {s.x, screenH - s.y};
          }
        }
        context.DrawDeviceQuad(p.texture, p.width, p.height, Rect(0, 0, w, h), corners, color);
      }
    }
  };
  // The shadow and the outline are the glyphs again in their colour, under the text: the shadow moved by
  // its offset, the outline in the eight directions around it, whole pixels at this scale.
  Color under = outlineColor;
  under.a *= c.a;
  if (under.a > 0.0f) {
    const float shadowX = std::round(shadowOffset.x * scale), shadowY = std::round(-shadowOffset.y * scale);
    if (shadowX != 0.0f || shadowY != 0.0f) drawPieces(shadowX, shadowY, under);
    if (outlineWidth > 0.0f) {
      const float r = std::max(1.0f, std::round(outlineWidth * scale));
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx != 0 || dy != 0) drawPieces(static_cast<float>(dx) * r, static_cast<float>(dy) * r, under);
        }
      }
    }
  }
  drawPieces(0.0f, 0.0f, c);
}

}  // namespace grondel
