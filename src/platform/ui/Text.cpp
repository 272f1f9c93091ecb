#include "platform/ui/Text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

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

int TextWidth(TTF_Font* font, const std::string& s) {
  int w = 0, h = 0;
  if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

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
  pieces_.clear();

  ParseRichText(text, fontSize, bold, richText, runs_);

  std::vector<Line>& lines = lines_;
  lines.clear();
  lines.push_back({});
  auto newLine = [&] { lines.push_back({0.0f, 0, 0, pieces_.size()}); };
  auto emit = [&](const std::string& s, TTF_Font* font, int px, bool b) {
    Line& line = lines.back();
    line.ascent = std::max(line.ascent, TTF_FontAscent(font));
    line.height = std::max(line.height, static_cast<int>(std::lround(TTF_FontLineSkip(font) * lineSpacing)));
    if (s.empty()) return;
    const int w = TextWidth(font, s);
    pieces_.push_back({s, px, b, static_cast<int>(lines.size()) - 1, line.width, static_cast<float>(TTF_FontAscent(font)),
                       w, TTF_FontHeight(font), nullptr});
    line.width += static_cast<float>(w);
  };

  for (const TextRun& run : runs_) {
    if (run.newLine) newLine();
    const int px = std::max(1, static_cast<int>(std::lround(run.size * scale)));
    TTF_Font* font = Fonts::Get(run.bold, px);
    if (!font) continue;
    if (!wrap || width <= 0.0f) {
      emit(run.text, font, px, run.bold);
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
      if (lineWidth + TextWidth(font, candidate) > width && (lineWidth > 0.0f || !piece.empty())) {
        emit(piece, font, px, run.bold);
        newLine();
        word.erase(0, word.find_first_not_of(' ') == std::string::npos ? word.size() : word.find_first_not_of(' '));
        piece = word;
      } else {
        piece = candidate;
      }
      i = end;
    }
    emit(piece, font, px, run.bold);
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
      TTF_Font* font = Fonts::Get(p.bold, p.pixelSize);
      if (!font) continue;
      SDL_Surface* s = TTF_RenderUTF8_Blended(font, p.text.c_str(), SDL_Color{255, 255, 255, 255});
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
  auto drawPieces = [&](float dx, float dy, Color color) {
    for (const Piece& p : pieces_) {
      if (!p.texture) continue;
      // Unturned glyphs sit on whole pixels, so that they stay sharp.
      const float x = (turned ? left + p.x : std::round(left + p.x)) + dx;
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
