#include "platform/scene/SceneLoader.h"

#include <filesystem>
#include <map>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/data/DataRoot.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/JsonFile.h"

namespace grondel {
namespace {

// --- parsing -----------------------------------------------------------------------------------------

struct ParseState {
  // Handed on to each FieldSource, whose value points into it; the JSON being parsed must
  // therefore belong to this document.
  std::shared_ptr<const Json> document;
  std::string file;
  int scopeCount = 1;
};

const Template& TemplateForInstance(std::string_view name, ReadContext& ctx);

// Moves a copied template's scopes behind those already used by the including file. With one scope
// used and a template of two, its scopes 0 and 1 become 1 and 2, and the caller raises the count
// to 3.
void Renumber(EntityDesc& d, int offset) {
  for (auto& [scope, id] : d.ids) scope += offset;
  for (auto& c : d.components) {
    for (auto& s : c.sources) s.scope += offset;
  }
  for (auto& child : d.children) Renumber(child, offset);
}

const std::string& RequireString(const Json& j, ReadContext& ctx, const char* what) {
  if (!j.is_string()) ctx.Fail(std::string("expected ") + what + ", got " + JsonKind(j));
  return j.get_ref<const std::string&>();
}

// Parses one entity and, recursively, its children. Children share the caller's scope, while
// st.scopeCount runs on through the whole file, so that each template instance gets scopes of its
// own. An unknown key is an error, so a misspelt one does not pass unnoticed.
EntityDesc ParseEntity(const Json& j, ParseState& st, int scope, ReadContext& ctx) {
  if (!j.is_object()) ctx.Fail(std::string("expected an entity object, got ") + JsonKind(j));
  EntityDesc d;
  // Handled before the key loop, wherever the key stands in the object, because copying the
  // template's root replaces all of d; the other keys then override the copy.
  if (auto it = j.find("template"); it != j.end()) {
    ReadContext::Step step(ctx, "template");
    const Template& t = TemplateForInstance(RequireString(*it, ctx, "a template name"), ctx);
    d = t.Root();
    // Only the root's components are marked, so an instance can override these but not the
    // components of the template's children.
    for (auto& c : d.components) c.fromTemplate = true;
    Renumber(d, st.scopeCount);
    st.scopeCount += t.Tree().scopeCount;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const Json& v = *it;
    ReadContext::Step step(ctx, key);
    if (key == "template") {
      continue;
    } else if (key == "name") {
      d.name = RequireString(v, ctx, "a name");
    } else if (key == "id") {
      // An instance keeps the ids of its template, renumbered, and gets this one in the including
      // file's scope as well.
      d.ids.push_back({scope, RequireString(v, ctx, "an id")});
    } else if (key == "tag") {
      d.tag = RequireString(v, ctx, "a tag");
    } else if (key == "layer") {
      if (v.is_number_integer()) {
        // Read wide: 4294967301 must not pass as layer 5.
        const bool inRange = v.is_number_unsigned() ? v.get<uint64_t>() < static_cast<uint64_t>(Layers::COUNT)
                                                    : v.get<int64_t>() >= 0 && v.get<int64_t>() < Layers::COUNT;
        if (!inRange) ctx.Fail("layer out of range (0 to " + std::to_string(Layers::COUNT - 1) + ")");
        d.layer = v.get<int>();
      } else {
        const std::string& name = RequireString(v, ctx, "a layer name");
        d.layer = Layers::IndexOf(name);
        if (d.layer < 0) ctx.Fail("unknown layer \"" + name + "\"");
      }
    } else if (key == "active") {
      FieldCodec<bool>::Read(v, d.active, ctx);
    } else if (key == "keepAcrossSceneLoads") {
      FieldCodec<bool>::Read(v, d.keepAcrossSceneLoads, ctx);
    } else if (key == "position") {
      FieldCodec<Vec3>::Read(v, d.position, ctx);
    } else if (key == "rotation") {
      FieldCodec<float>::Read(v, d.rotation, ctx);
    } else if (key == "scale") {
      // A single number scales x and y alone: 2 gives (2, 2, 1). An array of two also ends with z
      // = 1, whatever the codec put there.
      if (v.is_number()) {
        const float s = v.get<float>();
        d.scale = {s, s, 1.0f};
      } else {
        Vec3 s{1, 1, 1};
        FieldCodec<Vec3>::Read(v, s, ctx);
        if (v.is_array() && v.size() == 2) s.z = 1.0f;
        d.scale = s;
      }
    } else if (key == "components") {
      if (!v.is_array()) ctx.Fail(std::string("expected an array of components, got ") + JsonKind(v));
      for (size_t i = 0; i < v.size(); ++i) {
        ReadContext::Step item(ctx, i);
        const Json& c = v[i];
        if (!c.is_object() || c.size() != 1) ctx.Fail("expected {\"ComponentType\": {fields}}");
        const std::string& typeName = c.begin().key();
        ReadContext::Step typeStep(ctx, typeName);
        const TypeInfo* type = ComponentRegistry::Find(typeName);
        if (!type) ctx.Fail("unknown component \"" + typeName + "\"");
        if (!type->create) ctx.Fail("component \"" + typeName + "\" cannot be created (it is abstract)");
        const Json& fields = c.begin().value();
        if (!fields.is_object()) ctx.Fail(std::string("expected an object of fields, got ") + JsonKind(fields));
        FieldSource source{st.document, &fields, st.file, ctx.Pointer(), scope, false};
        ComponentDesc* target = nullptr;
        // An entry whose type the template's root already has adds a source to the first such
        // component; sources are read in order, so the instance's values win. Any other entry
        // becomes a new component with fromTemplate false, so two entries of that type in one file
        // stay separate components.
        for (auto& existing : d.components) {
          if (existing.fromTemplate && existing.type == type) {
            target = &existing;
            break;
          }
        }
        if (!target) {
          d.components.push_back({type, {}});
          target = &d.components.back();
        }
        target->sources.push_back(std::move(source));
      }
    } else if (key == "children") {
      if (!v.is_array()) ctx.Fail(std::string("expected an array of entities, got ") + JsonKind(v));
      for (size_t i = 0; i < v.size(); ++i) {
        ReadContext::Step item(ctx, i);
        d.children.push_back(ParseEntity(v[i], st, scope, ctx));
      }
    } else {
      ctx.Fail("unknown entity key \"" + key + "\"");
    }
  }
  if (d.name.empty()) {
    if (!d.ids.empty()) d.name = d.ids.back().second;
    else d.name = "Entity";
  }
  return d;
}

// --- checking ----------------------------------------------------------------------------------------

class DescResolver : public EntityResolver {
 public:
  // Fills one id table per scope with pointers into the tree, which must outlive the resolver and
  // keep its entities in place.
  DescResolver(const EntityTree& tree, ReadContext& ctx) : scopes_(tree.scopeCount) {
    for (const auto& root : tree.roots) Register(root, ctx);
  }

  // Returns an empty string when the reference is good, else the reason it is not. Without a
  // component type any entity will do; with one, the entity needs a component for which IsA holds.
  std::string Check(std::string_view path, int scope, const TypeInfo* component) const override {
    const EntityDesc* d = Walk(path, scope);
    if (!d) return "no entity \"" + std::string(path) + "\" in this file";
    if (component) {
      for (const auto& c : d->components) {
        if (c.type->IsA(*component)) return {};
      }
      return "entity \"" + std::string(path) + "\" has no " + component->name;
    }
    return {};
  }

  Entity* Find(std::string_view, int) const override { return nullptr; }

 private:
  void Register(const EntityDesc& d, ReadContext& ctx) {
    for (const auto& [scope, id] : d.ids) {
      // Ids must be unique only within a scope; the same id in another scope names a different
      // entity.
      if (!scopes_[scope].emplace(id, &d).second) ctx.Fail("the id \"" + id + "\" is used twice");
    }
    for (const auto& child : d.children) Register(child, ctx);
  }

  // The first part of a path is an id and the rest are child names: "boss/arm/hand" looks up the
  // id boss in the scope, then its child arm, then that one's child hand. Among children of the
  // same name the first wins, and a missing step gives null.
  const EntityDesc* Walk(std::string_view path, int scope) const {
    if (scope < 0 || scope >= static_cast<int>(scopes_.size())) return nullptr;
    const size_t slash = path.find('/');
    auto it = scopes_[scope].find(std::string(path.substr(0, slash)));
    if (it == scopes_[scope].end()) return nullptr;
    const EntityDesc* d = it->second;
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    while (!rest.empty() && d) {
      const size_t s = rest.find('/');
      const std::string_view name = rest.substr(0, s);
      const EntityDesc* next = nullptr;
      for (const auto& child : d->children) {
        if (child.name == name) {
          next = &child;
          break;
        }
      }
      d = next;
      rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
    }
    return d;
  }

  std::vector<std::unordered_map<std::string, const EntityDesc*>> scopes_;
};

// Reads each source into a fresh component that is then thrown away, to find bad fields before any
// entity is built. Sources copied from a template were checked against its own tree when it was
// loaded, so they are skipped here.
void CheckSources(EntityDesc& d, const DescResolver& resolver) {
  for (auto& c : d.components) {
    for (auto& s : c.sources) {
      if (s.checked) continue;
      std::unique_ptr<Component> scratch = c.type->create();
      ReadContext ctx(s.file, true);
      ctx.SetPointer(s.pointer);
      ctx.SetResolver(&resolver, s.scope);
      ReadFields(*c.type, c.type->objectOf(scratch.get()), *s.value, ctx);
      s.checked = true;
    }
  }
  for (auto& child : d.children) CheckSources(child, resolver);
}

void ListComponents(const EntityDesc& d, size_t root, std::vector<std::pair<const TypeInfo*, size_t>>& found) {
  for (const auto& c : d.components) found.emplace_back(c.type, root);
  for (const auto& child : d.children) ListComponents(child, root, found);
}

/// The scene's singletons: none twice, and what each needs beside it. Reported at the root entity (of
/// the scene's own file) that holds the fault.
void CheckSceneComponents(const EntityTree& tree, ReadContext& ctx) {
  std::vector<std::pair<const TypeInfo*, size_t>> found;
  for (size_t i = 0; i < tree.roots.size(); ++i) ListComponents(tree.roots[i], i, found);
  const auto failAt = [&ctx](size_t root, const std::string& reason) {
    ctx.SetPointer("/entities/" + std::to_string(root));
    ctx.Fail(reason);
  };
  for (size_t i = 0; i < found.size(); ++i) {
    const auto& [type, root] = found[i];
    if (type->onePerScene) {
      for (size_t k = 0; k < i; ++k) {
        if (found[k].first == type) {
          failAt(root, "a second " + type->name + " (the first is under /entities/" + std::to_string(found[k].second) +
                           "): a scene holds one at most");
        }
      }
    }
    for (const char* name : type->needsInScene) {
      const TypeInfo* needed = ComponentRegistry::Find(name);
      bool present = false;
      for (const auto& other : found) present = present || (needed && other.first->IsA(*needed));
      if (!present) failAt(root, type->name + " needs a " + name + " in its scene, and there is none");
    }
  }
}

void CheckTree(EntityTree& tree) {
  ReadContext ctx(tree.file, true);
  DescResolver resolver(tree, ctx);
  for (auto& root : tree.roots) CheckSources(root, resolver);
}

// --- templates ---------------------------------------------------------------------------------------

struct Library {
  // Recursive, because loading a template takes the lock again when it meets another template.
  std::recursive_mutex mutex;
  // Holds pointers, so a Template keeps its address while the map changes; std::less<> allows
  // lookup by string_view.
  std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
};

Library& TheLibrary() {
  static Library library;
  return library;
}

void BuildTemplate(Template& t, const std::string& name, std::shared_ptr<const Json> document, const std::string& file);

}  // namespace

// Opens the private fields of Template to the loader. It stands outside the unnamed namespace
// because the friend declaration in Template means grondel::TemplateAccess.
class TemplateAccess {
 public:
  static std::string& Name(Template& t) { return t.name_; }
  static EntityTree& Tree(Template& t) { return t.tree_; }
  static bool& Ready(Template& t) { return t.ready_; }
};

namespace {

// The tree is built and checked in a local and moved into t last, so t has no roots while
// CheckTree runs. A field that refers back to t during that time may take its address but must not
// call Root().
void BuildTemplate(Template& t, const std::string& name, std::shared_ptr<const Json> document,
                   const std::string& file) {
  TemplateAccess::Name(t) = name;
  ParseState st{document, file, 1};
  ReadContext ctx(file, true);
  EntityTree tree;
  tree.file = file;
  tree.roots.push_back(ParseEntity(*document, st, 0, ctx));
  tree.scopeCount = st.scopeCount;
  CheckTree(tree);
  TemplateAccess::Tree(t) = std::move(tree);
  TemplateAccess::Ready(t) = true;
}

/// Loads a template; when `allowInProgress`, a template still being loaded (a reference cycle through
/// fields) is returned as it is.
Template& LoadTemplate(std::string_view name, ReadContext* referrer, bool allowInProgress) {
  Library& lib = TheLibrary();
  std::lock_guard lock(lib.mutex);
  const auto fail = [referrer](const std::string& reason) {
    if (referrer) referrer->Fail(reason);
    throw DataError("", "", reason);
  };
  if (auto it = lib.templates.find(name); it != lib.templates.end()) {
    Template& t = *it->second;
    // An entry that is not ready is being loaded further up this call chain, since other threads
    // wait at the lock. Copying it into itself would never end, whereas a field needs only its
    // address.
    if (!TemplateAccess::Ready(t) && !allowInProgress) fail("template \"" + std::string(name) + "\" contains itself");
    return t;
  }
  const std::string file = DataPath("templates/" + std::string(name) + ".json");
  // The non-throwing form: a name too long for the file system is just not there.
  std::error_code ec;
  if (name.empty() || !std::filesystem::is_regular_file(file, ec)) {
    fail("no template \"" + std::string(name) + "\" (" + file + ")");
  }
  // Each template that instances another loads it from inside its own load.
  static thread_local int loading = 0;
  if (loading >= TemplateLibrary::MAX_TEMPLATE_DEPTH) {
    fail("templates instance each other more than " + std::to_string(TemplateLibrary::MAX_TEMPLATE_DEPTH) + " levels deep");
  }
  auto owned = std::make_unique<Template>();
  Template& t = *owned;
  // Entered before it is built, so that a cycle finds the entry instead of loading the file again.
  lib.templates.emplace(std::string(name), std::move(owned));
  ++loading;
  try {
    auto document = std::make_shared<const Json>(ReadJsonFile(file));
    BuildTemplate(t, std::string(name), std::move(document), file);
  } catch (...) {
    --loading;
    // A template that failed leaves no entry, so a later call reads the file again.
    lib.templates.erase(lib.templates.find(name));
    throw;
  }
  --loading;
  return t;
}

const Template& TemplateForInstance(std::string_view name, ReadContext& ctx) {
  return LoadTemplate(name, &ctx, false);
}

}  // namespace

const Template* ResolveTemplateReference(std::string_view name, ReadContext& ctx) {
  if (!ctx.CheckOnly()) {
    if (const Template* t = TemplateLibrary::FindLoaded(name)) return t;
  }
  const Template& t = LoadTemplate(name, &ctx, true);
  // A template still being loaded (one that names itself through a field) has no tree to look at yet.
  if (const char* carries = ctx.Refs().carries; carries && TemplateAccess::Ready(const_cast<Template&>(t))) {
    const TypeInfo& required = RequiredComponent(carries, ctx);
    bool found = false;
    for (const ComponentDesc& c : t.Root().components) found = found || c.type->IsA(required);
    if (!found) ctx.Fail("the template \"" + std::string(name) + "\" has no " + required.name + " (this reference needs one)");
  }
  return &t;
}

const TypeInfo& RequiredComponent(const char* name, ReadContext& ctx) {
  const TypeInfo* type = ComponentRegistry::Find(name);
  if (!type) ctx.Fail(std::string("no component named \"") + name + "\" for this reference to carry");
  return *type;
}

void FieldCodec<const Template*>::Write(const Template* const& v, OrderedJson& out) {
  out = v ? OrderedJson(v->Name()) : OrderedJson(nullptr);
}

const Template& TemplateLibrary::Get(std::string_view name) { return LoadTemplate(name, nullptr, false); }

const Template* TemplateLibrary::FindLoaded(std::string_view name) {
  Library& lib = TheLibrary();
  std::lock_guard lock(lib.mutex);
  auto it = lib.templates.find(name);
  return it == lib.templates.end() ? nullptr : it->second.get();
}

// Replaces a template of the same name; pointers and references to the old one end here. If the
// new document fails, the name is left without an entry. The document is copied because the field
// sources point into it.
const Template& TemplateLibrary::Add(std::string name, const Json& document, const std::string& file) {
  Library& lib = TheLibrary();
  std::lock_guard lock(lib.mutex);
  auto owned = std::make_unique<Template>();
  Template& t = *owned;
  auto previous = lib.templates.find(name);
  if (previous != lib.templates.end()) lib.templates.erase(previous);
  lib.templates.emplace(name, std::move(owned));
  try {
    BuildTemplate(t, name, std::make_shared<const Json>(document), file);
  } catch (...) {
    lib.templates.erase(lib.templates.find(name));
    throw;
  }
  return t;
}

// Destroys the templates, so references obtained from Get or Add must not be used afterwards.
void TemplateLibrary::Clear() {
  Library& lib = TheLibrary();
  std::lock_guard lock(lib.mutex);
  lib.templates.clear();
}

// --- scenes ------------------------------------------------------------------------------------------

EntityTree SceneLoader::LoadScene(const Json& document, const std::string& file) {
  auto doc = std::make_shared<const Json>(document);
  ReadContext ctx(file, true);
  if (!doc->is_object()) ctx.Fail(std::string("expected a scene object {\"entities\": [...]}, got ") + JsonKind(*doc));
  EntityTree tree;
  tree.file = file;
  ParseState st{doc, file, 1};
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    ReadContext::Step step(ctx, it.key());
    if (it.key() != "entities") ctx.Fail("unknown scene key \"" + it.key() + "\"");
    if (!it->is_array()) ctx.Fail(std::string("expected an array of entities, got ") + JsonKind(*it));
    for (size_t i = 0; i < it->size(); ++i) {
      ReadContext::Step item(ctx, i);
      tree.roots.push_back(ParseEntity((*it)[i], st, 0, ctx));
    }
  }
  tree.scopeCount = st.scopeCount;
  CheckTree(tree);
  CheckSceneComponents(tree, ctx);
  return tree;
}

EntityTree SceneLoader::LoadSceneFile(const std::string& path) { return LoadScene(ReadJsonFile(path), path); }

// --- instantiation -----------------------------------------------------------------------------------

namespace {

class LiveResolver : public EntityResolver {
 public:
  explicit LiveResolver(int scopes) : scopes_(scopes) {}

  std::string Check(std::string_view, int, const TypeInfo*) const override { return {}; }

  // Follows the same path rule as the check, on live entities: the id within its scope, then
  // FindChild for the rest.
  Entity* Find(std::string_view path, int scope) const override {
    if (scope < 0 || scope >= static_cast<int>(scopes_.size())) return nullptr;
    const size_t slash = path.find('/');
    auto it = scopes_[scope].find(std::string(path.substr(0, slash)));
    if (it == scopes_[scope].end()) return nullptr;
    if (slash == std::string_view::npos) return it->second;
    return it->second->FindChild(path.substr(slash + 1));
  }

  void Add(int scope, const std::string& id, Entity* e) { scopes_[scope][id] = e; }

 private:
  std::vector<std::unordered_map<std::string, Entity*>> scopes_;
};

// Makes the entity and its children without reading component fields. Components and children are
// attached in the order of the description, because Apply pairs them by index.
Entity* Build(Engine& engine, const EntityDesc& d, Entity* parent, LiveResolver& resolver) {
  Entity* e = engine.NewEntity(d.name, parent, false);
  e->SetTag(d.tag);
  e->SetLayer(d.layer);
  e->SetLocalPosition(d.position);
  e->SetLocalRotation(d.rotation);
  e->SetLocalScale(d.scale);
  e->SetActive(d.active);
  if (d.keepAcrossSceneLoads) e->KeepAcrossSceneLoads();
  for (const auto& [scope, id] : d.ids) resolver.Add(scope, id, e);
  for (const auto& c : d.components) e->AttachComponent(c.type->create(), false);
  for (const auto& child : d.children) Build(engine, child, e, resolver);
  return e;
}

void Apply(const EntityDesc& d, Entity& e, const LiveResolver& resolver) {
  for (size_t i = 0; i < d.components.size(); ++i) {
    const ComponentDesc& c = d.components[i];
    Component* component = e.Components()[i].get();
    for (const auto& s : c.sources) {
      ReadContext ctx(s.file, false);
      ctx.SetPointer(s.pointer);
      ctx.SetResolver(&resolver, s.scope);
      ReadFields(*c.type, c.type->objectOf(component), *s.value, ctx);
    }
    // The whole component, once its template's fields and the overrides are in: a fault is reported in
    // the file and at the place that declared it.
    if (c.type->check && !c.sources.empty()) {
      ReadContext ctx(c.sources.front().file, false);
      ctx.SetPointer(c.sources.front().pointer);
      c.type->check(c.type->objectOf(component), ctx);
    }
  }
  for (size_t i = 0; i < d.children.size(); ++i) Apply(d.children[i], *e.Children()[i], resolver);
}

Entity* InstantiateTree(Engine& engine, const EntityTree& tree, Entity* parent, const Vec3* worldPosition) {
  // Creation hooks run inside this call and may clone again; a template whose component clones the
  // template itself would do so without end.
  static thread_local int nested = 0;
  if (nested >= Instantiator::MAX_NESTED_CLONES) {
    throw DataError(tree.file, "", "clones made while creating clones nest more than " +
                                       std::to_string(Instantiator::MAX_NESTED_CLONES) + " levels deep (a template that clones itself?)");
  }
  // Counts down even when an exception leaves the function; it is created after the check, so a
  // refused call does not change the count.
  struct Nesting {
    Nesting() { ++nested; }
    ~Nesting() { --nested; }
  } nesting;
  LiveResolver resolver(tree.scopeCount);
  std::vector<Entity*> roots;
  roots.reserve(tree.roots.size());
  try {
    for (const auto& root : tree.roots) roots.push_back(Build(engine, root, parent, resolver));
    for (size_t i = 0; i < roots.size(); ++i) Apply(tree.roots[i], *roots[i], resolver);
  } catch (...) {
    for (Entity* e : roots) engine.Destroy(e);
    throw;
  }
  // Moved before going live, so creation hooks see the final position. Only the first root is
  // moved.
  if (worldPosition && !roots.empty()) roots.front()->SetPosition(*worldPosition);
  // Starts after the roots have all had their fields read, so a hook that follows a reference into
  // another root finds it filled in.
  for (Entity* e : roots) engine.MakeLive(*e);
  return roots.empty() ? nullptr : roots.front();
}

}  // namespace

// Without a world position the roots keep the positions given in the file.
Entity* Instantiator::Instantiate(Engine& engine, const EntityTree& tree, Entity* parent) {
  return InstantiateTree(engine, tree, parent, nullptr);
}

Entity* Instantiator::Clone(Engine& engine, const Template& t, Entity* parent, const Vec3* worldPosition) {
  return InstantiateTree(engine, t.Tree(), parent, worldPosition);
}

}  // namespace grondel
