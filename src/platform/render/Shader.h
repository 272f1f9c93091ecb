#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace grondel {

/// How a shader draws. The device has no programmable shaders: each kind is a drawing strategy.
enum class ShaderKind {
  /// Texture × material "_Color" × renderer colour.
  Sprite,
  /// A sprite, further multiplied by the shader's global colours.
  TintedSprite,
  /// The sprite's texture holds palette indices (red byte, 0..63); the colour is looked up in the
  /// material's "_PaletteTex" (8 × 8 entries, entry i at column i mod 8, row 7 − i div 8 from the bottom),
  /// then tinted like TintedSprite.
  PaletteSprite,
  /// A vertical blend from "_BottomColor" at the bottom of the shape to "_TopColor" at its top, times the
  /// texture (when any), the renderer colour and the global colours.
  VerticalGradient,
  /// Mesh vertex colours × texture × "_Color" × global colours.
  TintedMesh,
  /// A full-screen pass that multiplies the finished picture by "_Color".
  ColorPass,
};

/// A named drawing strategy with the global colour properties it multiplies in. Built-in shaders:
///   "Sprite"                plain sprite
///   "Sprite/Tinted"         sprite × "_GLOBAL_COLOR"
///   "Sprite/Palette"        palette sprite × "_GLOBAL_COLOR"
///   "Gradient/Vertical"     vertical gradient × "_GLOBAL_SKY_COLOR"
///   "Mesh/Tinted"           mesh × "_GLOBAL_COLOR"
///   "Postprocess/Color"     full-screen multiply by "_Color"
/// More are registered by name from code (Register) or from data/shaders.json.
class Shader {
 public:
  std::string name;
  ShaderKind kind = ShaderKind::Sprite;
  /// Property ids of the global colours multiplied into everything drawn with this shader.
  std::vector<int> globalColors;
  /// How much of each global colour this shader takes, 0 (none: white) to 1 (all of it); missing entries
  /// are 1. A figure can take a share of a grade that colours the world in full, and keep its shading.
  std::vector<float> globalColorShares;

  /// The shader of that name, or null.
  static const Shader* Find(std::string_view name);
  /// Adds or replaces a shader.
  static const Shader* Register(std::string_view name, ShaderKind kind, const std::vector<std::string>& globalColors);
  /// Reads {"shaders": [{"name": "...", "kind": "TintedSprite", "globalColors": ["_GLOBAL_COLOR"],
  /// "globalColorShares": [0.5]}]} (the shares optional); throws DataError.
  static void LoadDefinitions(const std::string& path);
  /// The default shader of sprite renderers without a material.
  static const Shader& DefaultSprite();
  static const Shader& DefaultMesh();

  // Property names are turned into small integer ids once; materials and globals are keyed by them.
  static int PropertyToId(std::string_view name);

  // Global colour properties, read by every shader that lists them. Unset globals read white.
  static void SetGlobalColor(int id, Color color);
  static void SetGlobalColor(std::string_view name, Color color) { SetGlobalColor(PropertyToId(name), color); }
  static Color GetGlobalColor(int id);
  static Color GetGlobalColor(std::string_view name) { return GetGlobalColor(PropertyToId(name)); }
  /// The product of this shader's global colours, each taken at its share.
  Color GlobalTint() const;
  /// Forgets every global colour (tests, new runs).
  static void ResetGlobals();
};

/// Well-known property ids.
struct ShaderProperty {
  static int Color();
  static int MainTex();
  static int PaletteTex();
  static int TopColor();
  static int BottomColor();
};

}  // namespace grondel

// A shader field in designer data is the shader's name.
#include "platform/data/FieldCodec.h"

namespace grondel {

template <>
struct FieldCodec<const Shader*> {
  static void Read(const Json& j, const Shader*& out, ReadContext& ctx) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail(std::string("expected the name of a shader, got ") + JsonKind(j));
    const Shader* shader = Shader::Find(j.get<std::string>());
    if (!shader) ctx.Fail("no shader named \"" + j.get<std::string>() + "\"");
    out = shader;
  }
  static void Write(const Shader* const& v, OrderedJson& out) {
    out = v ? OrderedJson(v->name) : OrderedJson(nullptr);
  }
};

}  // namespace grondel
