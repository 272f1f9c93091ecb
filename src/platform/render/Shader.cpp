#include "platform/render/Shader.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"

namespace grondel {
namespace {

struct ShaderTable {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
};

struct PropertyTable {
  std::mutex mutex;
  std::map<std::string, int, std::less<>> ids;  // ids count up from 0 in order of first use
};

PropertyTable& Properties() {
  static PropertyTable table;
  return table;
}

// Indexed by property id and no longer than the highest id set since the last reset. No lock
// covers it, so setting and reading global colours must not overlap across threads.
std::vector<Color>& Globals() {
  static std::vector<Color> globals;
  return globals;
}

// The spellings accepted for "kind" in shader definitions. A new ShaderKind needs a row here, and
// a larger array size, before data can name it.
constexpr std::array<EnumName<ShaderKind>, 6> SHADER_KINDS{{
    {"Sprite", ShaderKind::Sprite},
    {"TintedSprite", ShaderKind::TintedSprite},
    {"PaletteSprite", ShaderKind::PaletteSprite},
    {"VerticalGradient", ShaderKind::VerticalGradient},
    {"TintedMesh", ShaderKind::TintedMesh},
    {"ColorPass", ShaderKind::ColorPass},
}};

// Expects the caller to hold the table's mutex, except while the table is first being built. It
// takes the property mutex inside through PropertyToId, so code holding that one must not ask for
// the shader mutex.
Shader* Put(ShaderTable& t, std::string_view name, ShaderKind kind, const std::vector<std::string>& globals) {
  auto shader = std::make_unique<Shader>();
  shader->name = std::string(name);
  shader->kind = kind;
  for (const auto& g : globals) shader->globalColors.push_back(Shader::PropertyToId(g));
  auto it = t.shaders.find(name);
  if (it != t.shaders.end()) {
    // Keep the object: renderers and materials hold pointers to it.
    *it->second = std::move(*shader);
    return it->second.get();
  }
  Shader* raw = shader.get();
  t.shaders.emplace(std::string(name), std::move(shader));
  return raw;
}

// Built once, on first use, and never freed, so shader pointers stay valid even while other
// statics are destroyed at exit. The initializer calls Put directly because Register would call
// Shaders again in the middle of its own initialization.
ShaderTable& Shaders() {
  static ShaderTable* table = [] {
    auto* t = new ShaderTable();
    Put(*t, "Sprite", ShaderKind::Sprite, {});
    Put(*t, "Sprite/Tinted", ShaderKind::TintedSprite, {"_GLOBAL_COLOR"});
    Put(*t, "Sprite/Palette", ShaderKind::PaletteSprite, {"_GLOBAL_COLOR"});
    Put(*t, "Gradient/Vertical", ShaderKind::VerticalGradient, {"_GLOBAL_SKY_COLOR"});
    Put(*t, "Mesh/Tinted", ShaderKind::TintedMesh, {"_GLOBAL_COLOR"});
    Put(*t, "Postprocess/Color", ShaderKind::ColorPass, {});
    return t;
  }();
  return *table;
}

}  // namespace

const Shader* Shader::Find(std::string_view name) {
  ShaderTable& t = Shaders();
  std::lock_guard lock(t.mutex);
  auto it = t.shaders.find(name);
  return it == t.shaders.end() ? nullptr : it->second.get();
}

const Shader* Shader::Register(std::string_view name, ShaderKind kind, const std::vector<std::string>& globalColors) {
  ShaderTable& t = Shaders();
  std::lock_guard lock(t.mutex);
  return Put(t, name, kind, globalColors);
}

void Shader::LoadDefinitions(const std::string& path) {
  const Json j = ReadJsonFile(path);
  auto list = j.find("shaders");
  if (!j.is_object() || list == j.end() || !list->is_array()) {
    throw DataError(path, "/shaders", "expected an array of shader definitions");
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& s = (*list)[i];
    const std::string at = "/shaders/" + std::to_string(i);
    if (!s.is_object()) throw DataError(path, at, "expected an object");
    for (auto it = s.begin(); it != s.end(); ++it) {
      if (it.key() != "name" && it.key() != "kind" && it.key() != "globalColors" && it.key() != "globalColorShares") {
        throw DataError(path, at + "/" + it.key(), "unknown key \"" + it.key() + "\"");
      }
    }
    auto name = s.find("name");
    if (name == s.end() || !name->is_string() || name->get<std::string>().empty()) {
      throw DataError(path, at + "/name", "expected the shader's name");
    }
    auto kindJson = s.find("kind");
    if (kindJson == s.end() || !kindJson->is_string()) throw DataError(path, at + "/kind", "expected a shader kind");
    const ShaderKind* kind = nullptr;
    std::string choices;
    for (const auto& k : SHADER_KINDS) {
      choices += std::string(" ") + k.name;
      if (*kindJson == k.name) kind = &k.value;
    }
    if (!kind) {
      throw DataError(path, at + "/kind", "unknown shader kind \"" + kindJson->get<std::string>() + "\" (one of" +
                                              choices + ")");
    }
    std::vector<std::string> globals;
    if (auto g = s.find("globalColors"); g != s.end()) {
      if (!g->is_array()) throw DataError(path, at + "/globalColors", "expected an array of property names");
      for (size_t k = 0; k < g->size(); ++k) {
        if (!(*g)[k].is_string()) {
          throw DataError(path, at + "/globalColors/" + std::to_string(k), "expected a property name");
        }
        globals.push_back((*g)[k].get<std::string>());
      }
    }
    std::vector<float> shares;
    if (auto g = s.find("globalColorShares"); g != s.end()) {
      if (!g->is_array() || g->size() > globals.size()) {
        throw DataError(path, at + "/globalColorShares", "expected an array of at most one share per global colour");
      }
      for (size_t k = 0; k < g->size(); ++k) {
        const Json& share = (*g)[k];
        if (!share.is_number() || share.get<double>() < 0.0 || share.get<double>() > 1.0) {
          throw DataError(path, at + "/globalColorShares/" + std::to_string(k), "expected a share from 0 to 1");
        }
        shares.push_back(share.get<float>());
      }
    }
    ShaderTable& table = Shaders();
    std::lock_guard lock(table.mutex);
    Put(table, name->get<std::string>(), *kind, globals)->globalColorShares = std::move(shares);
  }
}

// The pointer can be cached because "Sprite" is built in, and registering that name again changes
// the same object in place.
const Shader& Shader::DefaultSprite() {
  static const Shader* s = Find("Sprite");
  return *s;
}

const Shader& Shader::DefaultMesh() {
  static const Shader* s = Find("Mesh/Tinted");
  return *s;
}

int Shader::PropertyToId(std::string_view name) {
  PropertyTable& t = Properties();
  std::lock_guard lock(t.mutex);
  auto it = t.ids.find(name);
  if (it != t.ids.end()) return it->second;
  const int id = static_cast<int>(t.ids.size());
  t.ids.emplace(std::string(name), id);
  return id;
}

void Shader::SetGlobalColor(int id, Color color) {
  if (id < 0) return;
  auto& g = Globals();
  // Slots skipped by the growth read as unset: setting id 5 first creates ids 0 to 4 in white.
  if (static_cast<size_t>(id) >= g.size()) g.resize(static_cast<size_t>(id) + 1, Color::White());
  g[static_cast<size_t>(id)] = color;
}

Color Shader::GetGlobalColor(int id) {
  const auto& g = Globals();
  return id >= 0 && static_cast<size_t>(id) < g.size() ? g[static_cast<size_t>(id)] : Color::White();
}

Color Shader::GlobalTint() const {
  Color c = Color::White();
  for (size_t i = 0; i < globalColors.size(); ++i) {
    const Color g = GetGlobalColor(globalColors[i]);
    const float share = i < globalColorShares.size() ? globalColorShares[i] : 1.0f;
    c = c * (share >= 1.0f ? g : Color::Lerp(Color::White(), g, share));
  }
  return c;
}

// Clears only the values; property ids survive, which matters because shaders and the statics
// below keep them.
void Shader::ResetGlobals() { Globals().clear(); }

// Each of these accessors looks its name up once, on the first call, and then returns the stored
// id without taking the lock.
int ShaderProperty::Color() {
  static const int id = Shader::PropertyToId("_Color");
  return id;
}
int ShaderProperty::MainTex() {
  static const int id = Shader::PropertyToId("_MainTex");
  return id;
}
int ShaderProperty::PaletteTex() {
  static const int id = Shader::PropertyToId("_PaletteTex");
  return id;
}
int ShaderProperty::TopColor() {
  static const int id = Shader::PropertyToId("_TopColor");
  return id;
}
int ShaderProperty::BottomColor() {
  static const int id = Shader::PropertyToId("_BottomColor");
  return id;
}

}  // namespace grondel
