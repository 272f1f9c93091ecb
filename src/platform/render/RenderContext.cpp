/*
 * Turns sprites, meshes and quads into SDL draw calls in pixels. SetView has to run before
 * world-space drawing, which uses the camera position, picture size and scale it stores. A draw
 * combines its colour with the material's tint, finds the SDL texture (recoloured through a
 * palette for palette sprites) and sends the shape. Where a colour exceeds 1, the same shape is
 * drawn again additively with the excess. SDL textures are shared between draws, so an additive
 * pass sets the blend mode back when it ends.
 */
#include "platform/render/RenderContext.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"

namespace grondel {
namespace {

/// A colour as the device takes it, with the part above 1 kept for a second, additive pass.
struct SplitColor {
  SDL_Color base;
  SDL_Color extra;
  bool bright;
};

SDL_Color ToSdl(Color32 c) { return {c.r, c.g, c.b, c.a}; }

SplitColor Split(Color c) {
  SplitColor s;
  s.base = ToSdl(Color32::From(c));
  // A red of 1.5 leaves 0.5 for the second pass. Channels below 1 go negative here and count on
  // the conversion to clamp them to 0. Alpha stays whole because additive blending still scales by
  // it.
  s.extra = ToSdl(Color32::From({c.r - 1.0f, c.g - 1.0f, c.b - 1.0f, c.a}));
  // Tested after the conversion to bytes, so an excess too small to show costs no second pass.
  s.bright = s.extra.r > 0 || s.extra.g > 0 || s.extra.b > 0;
  return s;
}

bool IsWhole(float v) { return v == std::floor(v); }

}  // namespace

// One index image recoloured through one palette, cached as an SDL texture. The weak pointers tell
// when either source is gone; the raw pointers are only compared. The versions tell when the
// pixels have to be recoloured.
struct RenderContext::PaletteEntry {
  std::weak_ptr<const Texture> indices;
  std::weak_ptr<const Texture> palette;
  const Texture* indicesRaw = nullptr;
  const Texture* paletteRaw = nullptr;
  uint32_t indicesVersion = 0;
  uint32_t paletteVersion = 0;
  std::vector<Color32> pixels;
  SDL_Texture* texture = nullptr;
};

RenderContext::RenderContext(RenderDevice& device) : device_(device) {
  vertices_.reserve(4096);
  extraVertices_.reserve(4096);
  indices_.reserve(8192);
}

// Only the palette textures are destroyed here; uploaded ones come from the device. The SDL
// renderer must still exist at this point, because destroying it frees its textures too.
RenderContext::~RenderContext() {
  for (auto& p : palettes_) {
    if (p->texture) SDL_DestroyTexture(p->texture);
  }
}

void RenderContext::SetView(Vec2 cameraPosition, float orthographicSize) {
  view_ = cameraPosition;
  width_ = static_cast<float>(device_.Width());
  height_ = static_cast<float>(device_.Height());
  // Must stay the same formula as Camera::PixelsPerUnit, or points converted by the camera would
  // not match the picture.
  pixelsPerUnit_ = orthographicSize > 0.0f ? height_ / (2.0f * orthographicSize) : 1.0f;
}

Color RenderContext::MaterialTint(const Material* material, const Shader& fallback) {
  if (!material) return fallback.GlobalTint();
  return material->GetMainColor() * material->GetShader().GlobalTint();
}

SDL_Texture* RenderContext::ResolveTexture(const Texture& texture, const Material* material) {
  if (material && material->GetShader().kind == ShaderKind::PaletteSprite) {
    const Texture* palette = material->GetTexture(ShaderProperty::PaletteTex());
    if (palette) return PaletteTexture(texture, *palette);
    Log::ErrorOnce("render.palette." + material->Name(), "render: material \"", material->Name(),
                   "\" draws a palette sprite without a \"_PaletteTex\"");
  }
  // A palette sprite without its palette also ends here and shows its index image as it is.
  return device_.Upload(texture);
}

SDL_Texture* RenderContext::PaletteTexture(const Texture& indices, const Texture& palette) {
  PaletteEntry* entry = nullptr;
  // The walk goes through the whole list even after a match, to free entries whose textures are
  // gone. After an erase, i stays put because the next entry has moved into its place. Entries are
  // held by pointer, so a match found earlier survives the shift.
  for (size_t i = 0; i < palettes_.size();) {
    PaletteEntry& e = *palettes_[i];
    // Expiry is tested before the addresses, since a new texture may sit at the address of a freed
    // one.
    if (e.indices.expired() || e.palette.expired()) {
      if (e.texture) SDL_DestroyTexture(e.texture);
      palettes_.erase(palettes_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (e.indicesRaw == &indices && e.paletteRaw == &palette) entry = &e;
    ++i;
  }
  if (!entry) {
    auto e = std::make_unique<PaletteEntry>();
    e->indices = indices.weak_from_this();
    e->palette = palette.weak_from_this();
    e->indicesRaw = &indices;
    e->paletteRaw = &palette;
    e->pixels.resize(static_cast<size_t>(indices.Width()) * indices.Height());
    e->texture = SDL_CreateTexture(device_.Sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, indices.Width(),
                                   indices.Height());
    // The entry is not stored on failure, so the next draw tries again.
    if (!e->texture) return nullptr;
    // Additive passes return a texture to this mode, so it has to start in it.
    SDL_SetTextureBlendMode(e->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e->texture, SDL_ScaleModeNearest);
    entry = e.get();
    palettes_.push_back(std::move(e));
  }
  if (entry->indicesVersion == indices.Version() && entry->paletteVersion == palette.Version()) return entry->texture;

  // Recolour the applied index image through the applied palette. Entry i of a palette is its i-th texel
  // counting from the top-left, row by row (the top row holds entries 0 to 7 of an 8 × 8 palette).
  const auto& src = indices.AppliedPixels();
  const auto& colours = palette.AppliedPixels();
  for (size_t i = 0; i < src.size(); ++i) {
    const Color32 t = src[i];
    // Red is the palette index. The size test keeps an index of 70 from reading past a palette of
    // 64 entries.
    if (t.a == 0 || t.r >= colours.size()) {
      entry->pixels[i] = {};
      continue;
    }
    Color32 c = colours[t.r];
    // The two alphas multiply, rounded to the nearest byte: 128 and 128 give (16384 + 127) / 255 =
    // 64.
    c.a = static_cast<uint8_t>((c.a * t.a + 127) / 255);
    entry->pixels[i] = c;
  }
  SDL_UpdateTexture(entry->texture, nullptr, entry->pixels.data(), indices.Width() * 4);
  entry->indicesVersion = indices.Version();
  entry->paletteVersion = palette.Version();
  return entry->texture;
}

void RenderContext::Geometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                             int indexCount, bool additive) {
  // SDL takes the blend mode from the texture when there is one and from the renderer otherwise,
  // so each case sets and restores its own.
  if (additive && texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
  if (additive && !texture) SDL_SetRenderDrawBlendMode(device_.Sdl(), SDL_BLENDMODE_ADD);
  SDL_RenderGeometry(device_.Sdl(), texture, vertices, vertexCount, indices, indexCount);
  ++drawCalls_;
  if (additive && texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  if (additive && !texture) SDL_SetRenderDrawBlendMode(device_.Sdl(), SDL_BLENDMODE_BLEND);
}

void RenderContext::DrawSprite(const Sprite& sprite, const Transform2D& t, Color color, const Material* material) {
  const Shader& shader = material ? material->GetShader() : Shader::DefaultSprite();
  const Color tint = color * MaterialTint(material, Shader::DefaultSprite());
  if (tint.a <= 0.0f) return;
  const Texture& texture = sprite.GetTexture();
  const Rect r = sprite.TextureRect();
  const Vec2 size = sprite.Size();
  const Vec2 pivot = sprite.Pivot();
  // The pivot is a fraction of the size: (0.5, 0) on a 2 × 1 sprite puts the corners at (-1, 0)
  // and (1, 1).
  const Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
  const Vec2 hi{lo.x + size.x, lo.y + size.y};

  // Skip what lies wholly outside the view (a circle around the pivot that holds any rotation).
  const Vec2 centre = WorldToPixel(t.position.XY());
  // The farthest x and y distances added together are never less than the diagonal, so no rotation
  // reaches further.
  const float reach = (std::max(std::fabs(lo.x), std::fabs(hi.x)) * std::fabs(t.scale.x) +
                       std::max(std::fabs(lo.y), std::fabs(hi.y)) * std::fabs(t.scale.y)) *
                      pixelsPerUnit_;
  if (centre.x + reach < 0 || centre.y + reach < 0 || centre.x - reach > width_ || centre.y - reach > height_) return;

  // Comes after the view test, so a sprite out of view causes no upload or recolouring.
  SDL_Texture* handle = ResolveTexture(texture, material);
  if (!handle) return;

  // SDL's copy call takes a source in whole pixels and one colour for the image, so fractional
  // rectangles and gradients go the general way.
  if (shader.kind != ShaderKind::VerticalGradient && IsWhole(r.x) && IsWhole(r.y) && IsWhole(r.width) &&
      IsWhole(r.height)) {
    const float sx = t.scale.x, sy = t.scale.y;
    // A negative scale swaps the edges: -1 and 3 scaled by -1 become 1 and -3, and the left one is
    // -3. The mirroring itself is left to the flip flags.
    const float left = t.position.x + std::min(lo.x * sx, hi.x * sx);
    const float bottom = t.position.y + std::min(lo.y * sy, hi.y * sy);
    const float w = size.x * std::fabs(sx), h = size.y * std::fabs(sy);
    const Vec2 topLeft = WorldToPixel({left, bottom + h});
    const SDL_FRect dst{topLeft.x, topLeft.y, w * pixelsPerUnit_, h * pixelsPerUnit_};
    // SDL measures the pivot from the top-left of dst and turns clockwise, hence the subtraction
    // here and the negated rotation below.
    const SDL_FPoint pivotPixel{centre.x - dst.x, centre.y - dst.y};
    // The sprite's rectangle counts rows from the bottom and SDL from the top: y 16 and height 16
    // in a texture 64 high start at row 32.
    const SDL_Rect src{static_cast<int>(r.x), texture.Height() - static_cast<int>(r.y) - static_cast<int>(r.height),
                       static_cast<int>(r.width), static_cast<int>(r.height)};
    const int flip = (sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0 ? SDL_FLIP_VERTICAL : 0);
    const SplitColor c = Split(tint);
    // The texture keeps these values after the draw, so they are set each time, even for plain
    // white.
    SDL_SetTextureColorMod(handle, c.base.r, c.base.g, c.base.b);
    SDL_SetTextureAlphaMod(handle, c.base.a);
    SDL_RenderCopyExF(device_.Sdl(), handle, &src, &dst, -t.rotation, &pivotPixel, static_cast<SDL_RendererFlip>(flip));
    ++drawCalls_;
    if (c.bright) {
      SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_ADD);
      SDL_SetTextureColorMod(handle, c.extra.r, c.extra.g, c.extra.b);
      SDL_RenderCopyExF(device_.Sdl(), handle, &src, &dst, -t.rotation, &pivotPixel,
                        static_cast<SDL_RendererFlip>(flip));
      ++drawCalls_;
      SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    }
    return;
  }

  // General path: four vertices with texture coordinates of the exact (possibly fractional) rectangle.
  const float tw = static_cast<float>(texture.Width()), th = static_cast<float>(texture.Height());
  // The corners run bottom-left, bottom-right, top-right, top-left. The uv and colour arrays and
  // QUAD follow this order, and the gradient relies on 0 and 1 being the bottom.
  const Vec2 local[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  const Vec2 uv[4] = {{r.x / tw, 1.0f - r.y / th},
                      {(r.x + r.width) / tw, 1.0f - r.y / th},
                      {(r.x + r.width) / tw, 1.0f - (r.y + r.height) / th},
                      {r.x / tw, 1.0f - (r.y + r.height) / th}};
  Color colours[4] = {tint, tint, tint, tint};
  if (shader.kind == ShaderKind::VerticalGradient && material) {
    const Color bottomColour = tint * material->GetColor(ShaderProperty::BottomColor());
    const Color topColour = tint * material->GetColor(ShaderProperty::TopColor());
    colours[0] = colours[1] = bottomColour;
    colours[2] = colours[3] = topColour;
  }
  SDL_Vertex v[4];
  SDL_Vertex extra[4];
  bool bright = false;
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = WorldToPixel(t.Apply(local[i]));
    const SplitColor c = Split(colours[i]);
    v[i] = {{p.x, p.y}, c.base, {uv[i].x, uv[i].y}};
    extra[i] = {{p.x, p.y}, c.extra, {uv[i].x, uv[i].y}};
    // One bright corner is enough to draw the whole quad again; corners without excess add
    // nothing.
    bright = bright || c.bright;
  }
  static const int QUAD[6] = {0, 1, 2, 0, 2, 3};
  Geometry(handle, v, 4, QUAD, 6, false);
  if (bright) Geometry(handle, extra, 4, QUAD, 6, true);
}

void RenderContext::DrawMesh(const Mesh& mesh, const Transform2D& t, const Material* material, Color color,
                             const Shader* fallback) {
  const auto& positions = mesh.Vertices();
  const auto& indices = mesh.Triangles();
  if (positions.empty() || indices.empty()) return;
  const Shader& defaultShader = fallback ? *fallback : Shader::DefaultMesh();
  const Shader& shader = material ? material->GetShader() : defaultShader;
  const Color tint = color * MaterialTint(material, defaultShader);
  const Texture* mainTexture = material ? material->MainTexture() : nullptr;
  // With no main texture the handle stays null and the triangles show plain vertex colours.
  SDL_Texture* handle = mainTexture ? ResolveTexture(*mainTexture, material) : nullptr;

  const auto& uvs = mesh.UVs();
  const auto& colours = mesh.Colors();
  const bool gradient = shader.kind == ShaderKind::VerticalGradient;
  float gradientBottom = 0.0f, gradientHeight = 1.0f;
  Color topColour, bottomColour;
  if (gradient) {
    const Bounds b = mesh.LocalBounds();
    gradientBottom = b.Min().y;
    // The lower limit keeps a flat mesh from dividing by zero.
    gradientHeight = std::max(1e-6f, b.Size().y);
    topColour = material ? material->GetColor(ShaderProperty::TopColor()) : Color::White();
    bottomColour = material ? material->GetColor(ShaderProperty::BottomColor()) : Color::White();
  }

  auto vertexColour = [&](size_t i) {
    // Vertices beyond the end of the colour array take the tint alone.
    Color c = i < colours.size() ? colours[i] * tint : tint;
    // In a mesh from y 0 to 4, a vertex at y 1 gets a quarter of the way from bottom to top
    // colour.
    if (gradient) c = c * Color::Lerp(bottomColour, topColour, (positions[i].y - gradientBottom) / gradientHeight);
    return c;
  };

  vertices_.clear();
  extraVertices_.clear();
  bool bright = false;
  // Texture coordinates beyond 0..1 repeat the texture: the device clamps them, so each triangle is moved
  // back into the first period on its own (strips of columns never straddle a period).
  const bool repeat = handle && mesh.HasRepeatingUVs();
  // Fills both buffers in step, so that the same indices or order serve the additive pass. uvShift
  // is a number of whole periods.
  auto push = [&](size_t i, Vec2 uvShift) {
    const Vec3 world = positions[i];
    const Vec2 p = WorldToPixel(t.Apply(world.XY()));
    const Vec2 uv = i < uvs.size() ? uvs[i] - uvShift : Vec2{};
    const SplitColor c = Split(vertexColour(i));
    vertices_.push_back({{p.x, p.y}, c.base, {uv.x, 1.0f - uv.y}});
    extraVertices_.push_back({{p.x, p.y}, c.extra, {uv.x, 1.0f - uv.y}});
    bright = bright || c.bright;
  };
  if (!repeat) {
    for (size_t i = 0; i < positions.size(); ++i) push(i, {});
    const int count = static_cast<int>(vertices_.size());
    // Every index is checked before anything is drawn, so one bad index drops the whole mesh and
    // not a part of it.
    for (int index : indices) {
      if (index < 0 || index >= count) {
        Log::ErrorOnce("render.mesh.index", "render: a mesh has an index outside its vertices; it is not drawn");
        return;
      }
    }
    Geometry(handle, vertices_.data(), count, indices.data(), static_cast<int>(indices.size()), false);
    if (bright) Geometry(handle, extraVertices_.data(), count, indices.data(), static_cast<int>(indices.size()), true);
    return;
  }
  // Triangles sharing a vertex may need different shifts, so each gets three vertices of its own.
  // One or two indices left over at the end are ignored.
  for (size_t k = 0; k + 2 < indices.size(); k += 3) {
    const int a = indices[k], b = indices[k + 1], c = indices[k + 2];
    const int n = static_cast<int>(positions.size());
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      Log::ErrorOnce("render.mesh.index", "render: a mesh has an index outside its vertices; it is not drawn");
      return;
    }
    auto uvOf = [&](int i) { return static_cast<size_t>(i) < uvs.size() ? uvs[static_cast<size_t>(i)] : Vec2{}; };
    const Vec2 ua = uvOf(a), ub = uvOf(b), uc = uvOf(c);
    // The smallest corner sets the shift: u of 2, 2.5 and 3 become 0, 0.5 and 1. The small
    // addition makes 1.99999 count as 2, where rounding error would otherwise pick the period
    // before.
    const Vec2 shift{std::floor(std::min({ua.x, ub.x, uc.x}) + 1e-4f), std::floor(std::min({ua.y, ub.y, uc.y}) + 1e-4f)};
    push(static_cast<size_t>(a), shift);
    push(static_cast<size_t>(b), shift);
    push(static_cast<size_t>(c), shift);
  }
  const int count = static_cast<int>(vertices_.size());
  // Without indices SDL takes the vertices three at a time, in the order they were pushed.
  Geometry(handle, vertices_.data(), count, nullptr, 0, false);
  if (bright) Geometry(handle, extraVertices_.data(), count, nullptr, 0, true);
}

// The corners are already in pixels, so the view plays no part. They must come in the order
// bottom-left, bottom-right, top-right, top-left to match the texture coordinates.
void RenderContext::DrawScreenQuad(const Texture* texture, Rect uv, const Vec2 corners[4], Color color,
                                   const Material* material) {
  const Color tint = color * MaterialTint(material, Shader::DefaultSprite());
  if (tint.a <= 0.0f) return;
  SDL_Texture* handle = texture ? ResolveTexture(*texture, material) : nullptr;
  // Without a texture, a size of 1 keeps the divisions below valid.
  const float tw = texture ? static_cast<float>(texture->Width()) : 1.0f;
  const float th = texture ? static_cast<float>(texture->Height()) : 1.0f;
  const Vec2 uvs[4] = {{uv.x / tw, 1.0f - uv.y / th},
                       {(uv.x + uv.width) / tw, 1.0f - uv.y / th},
                       {(uv.x + uv.width) / tw, 1.0f - (uv.y + uv.height) / th},
                       {uv.x / tw, 1.0f - (uv.y + uv.height) / th}};
  const SplitColor c = Split(tint);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, c.base, {uvs[i].x, uvs[i].y}};
  static const int QUAD[6] = {0, 1, 2, 0, 2, 3};
  Geometry(handle, v, 4, QUAD, 6, false);
  if (c.bright) {
    // Positions and texture coordinates stay; only the colour changes for the second pass.
    for (auto& vertex : v) vertex.color = c.extra;
    Geometry(handle, v, 4, QUAD, 6, true);
  }
}

// Draws an SDL texture the caller already has, with no material or palette. The rectangle counts
// from the top, so no flip is needed: y 0 and height 16 in a texture 64 high give v from 0 to
// 0.25.
void RenderContext::DrawDeviceQuad(SDL_Texture* texture, int textureWidth, int textureHeight, Rect uvTopDown,
                                   const Vec2 corners[4], Color color) {
  if (color.a <= 0.0f || !texture) return;
  const float tw = static_cast<float>(textureWidth), th = static_cast<float>(textureHeight);
  const float u0 = uvTopDown.x / tw, u1 = (uvTopDown.x + uvTopDown.width) / tw;
  const float v0 = uvTopDown.y / th, v1 = (uvTopDown.y + uvTopDown.height) / th;
  // The bottom corners come first and take v1, as v grows downwards here.
  const Vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
  const SplitColor c = Split(color);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, c.base, {uvs[i].x, uvs[i].y}};
  static const int QUAD[6] = {0, 1, 2, 0, 2, 3};
  Geometry(texture, v, 4, QUAD, 6, false);
  if (c.bright) {
    for (auto& vertex : v) vertex.color = c.extra;
    Geometry(texture, v, 4, QUAD, 6, true);
  }
}

// Multiplies what has been drawn so far, so it has to come after everything it should affect. Only
// the base part is used: channels above 1 count as 1, and alpha is ignored.
void RenderContext::MultiplyScreen(Color color) {
  const SplitColor c = Split(color);
  SDL_Renderer* r = device_.Sdl();
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_MOD);
  SDL_SetRenderDrawColor(r, c.base.r, c.base.g, c.base.b, 255);
  SDL_RenderFillRect(r, nullptr);
  // Shapes without a texture use the renderer's blend mode and would multiply too if this were
  // left out.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  ++drawCalls_;
}

}  // namespace grondel
