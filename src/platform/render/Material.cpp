#include "platform/render/Material.h"

#include "platform/core/Log.h"

namespace grondel {

Material::Material(const Shader* shader) : shader_(shader ? shader : &Shader::DefaultSprite()) {}

std::shared_ptr<Material> Material::Create(const Shader* shader) { return std::make_shared<Material>(shader); }

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
  const Shader* shader = Shader::Find(shaderName);
  if (!shader) {
    Log::Error("material: no shader named \"", shaderName, "\"");
    return nullptr;
  }
  return Create(shader);
}

std::shared_ptr<Material> Material::Copy(const Material& source) {
  auto m = std::make_shared<Material>(source.shader_);
  m->mainColor_ = source.mainColor_;
  m->colors_ = source.colors_;
  // Copies the shared pointers, so both materials use the same texture objects.
  m->textures_ = source.textures_;
  m->SetName(source.Name());
  return m;
}

void Material::SetColor(int id, Color color) {
  if (id == ShaderProperty::Color()) {
    mainColor_ = color;
    return;
  }
  for (auto& [key, value] : colors_) {
    if (key == id) {
      value = color;
      return;
    }
  }
  colors_.emplace_back(id, color);
}

Color Material::GetColor(int id) const {
  if (id == ShaderProperty::Color()) return mainColor_;
  for (const auto& [key, value] : colors_) {
    if (key == id) return value;
  }
  // HasColor tells an unset property from one set to white.
  return Color::White();
}

void Material::SetTexture(int id, Texture* texture) {
  // The texture must already be owned by a shared_ptr, or shared_from_this throws.
  std::shared_ptr<Texture> held = texture ? texture->shared_from_this() : nullptr;
  for (auto it = textures_.begin(); it != textures_.end(); ++it) {
    if (it->first != id) continue;
    if (held) {
      it->second = std::move(held);
    } else {
      // Erasing invalidates the iterator, so the method has to return before the loop advances it.
      textures_.erase(it);
    }
    return;
  }
  if (held) textures_.emplace_back(id, std::move(held));
}

Texture* Material::GetTexture(int id) const {
  for (const auto& [key, value] : textures_) {
    if (key == id) return value.get();
  }
  return nullptr;
}

}  // namespace grondel
