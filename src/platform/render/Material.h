#pragma once

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/data/Asset.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace grondel {

/// A shader with its own values of named colour and texture properties. Renderers share a material;
/// a component that wants its own values makes a copy at run time (Copy) and gives it to its renderer.
class Material : public Asset {
 public:
  static constexpr const char* ASSET_KIND = "material";

  /// A material of the shader, or of the plain sprite shader when it is null. "_Color" starts white.
  explicit Material(const Shader* shader = nullptr);
  static std::shared_ptr<Material> Create(const Shader* shader);
  /// A material of the shader of that name; null with a logged error when there is none.
  static std::shared_ptr<Material> Create(std::string_view shaderName);
  /// An independent copy: same shader, same property values, same textures.
  static std::shared_ptr<Material> Copy(const Material& source);

  const Shader& GetShader() const { return *shader_; }

  void SetColor(int id, Color color);
  void SetColor(std::string_view name, Color color) { SetColor(Shader::PropertyToId(name), color); }
  /// White when the property was never set.
  Color GetColor(int id) const;
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToId(name)); }
  /// The main colour "_Color".
  Color GetMainColor() const { return mainColor_; }
  void SetMainColor(Color color) { mainColor_ = color; }

  /// The material keeps the texture alive; null clears the property.
  void SetTexture(int id, Texture* texture);
  void SetTexture(std::string_view name, Texture* texture) { SetTexture(Shader::PropertyToId(name), texture); }
  Texture* GetTexture(int id) const;
  Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToId(name)); }
  /// The main texture "_MainTex": meshes sample it; sprites use their own.
  Texture* MainTexture() const { return GetTexture(ShaderProperty::MainTex()); }
  void SetMainTexture(Texture* texture) { SetTexture(ShaderProperty::MainTex(), texture); }

 private:
  const Shader* shader_;
  Color mainColor_ = Color::White();
  std::vector<std::pair<int, Color>> colors_;
  std::vector<std::pair<int, std::shared_ptr<Texture>>> textures_;
};

}  // namespace grondel
