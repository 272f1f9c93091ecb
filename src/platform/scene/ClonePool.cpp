#include "platform/scene/ClonePool.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/scene/EntityDesc.h"
#include "platform/scene/SceneManager.h"

namespace grondel {

ClonePool& ClonePool::Get() { return Engine::Get().System<ClonePool>(); }

ClonePool::Record* ClonePool::Find(const Entity& root) {
  auto it = records_.find(&root);
  if (it == records_.end()) return nullptr;
  // An entity deleted since may have left its address to this one.
  if (it->second.entities.empty() || it->second.entities.front().life.expired()) {
    records_.erase(it);
    return nullptr;
  }
  return &it->second;
}

const ClonePool::Record* ClonePool::Find(const Entity& root) const {
  auto it = records_.find(&root);
  if (it == records_.end() || it->second.entities.empty() || it->second.entities.front().life.expired()) return nullptr;
  return &it->second;
}

void ClonePool::KeptTemplates(std::vector<const Template*>& out) const {
  for (const auto& [t, list] : kept_) out.push_back(t);
}

int ClonePool::Kept(const Template& t) const {
  auto it = kept_.find(&t);
  if (it == kept_.end()) return 0;
  int n = 0;
  for (const Entity* e : it->second) {
    const Record* r = Find(*e);
    if (r && r->kept) ++n;
  }
  return n;
}

void ClonePool::Snapshot(Record& r, Entity& root) {
  std::vector<Entity*> stack{&root};
  while (!stack.empty()) {
    Entity* e = stack.back();
    stack.pop_back();
    EntityState s;
    s.entity = e;
    s.life = e->LifeToken();
    s.children = e->Children().size();
    s.active = e->IsActiveSelf();
    s.layer = e->Layer();
    s.position = e->LocalPosition();
    s.rotation = e->LocalRotation();
    s.scale = e->LocalScale();
    s.tag = e->Tag();
    r.entities.push_back(std::move(s));
    for (const auto& c : e->Components()) {
      const TypeInfo& type = c->GetType();
      std::unique_ptr<Component> made = type.create ? type.create() : nullptr;
      if (made) type.CopyInto(type.objectOf(made.get()), type.objectOf(c.get()));
      r.components.push_back({c.get(), c->LifeToken(), c->IsEnabled(), std::move(made)});
    }
    for (auto it = e->Children().rbegin(); it != e->Children().rend(); ++it) stack.push_back(*it);
  }
}

// With two children recorded, three pass only when extraChildren is set, and one never does. The
// number of components must match exactly, so one added at run time also makes the clone unfit.
// Each life token is tested before its pointer is used, since the pointer may dangle.
bool ClonePool::WholeBut(const Record& r, bool extraChildren) {
  size_t components = 0;
  for (const EntityState& s : r.entities) {
    if (s.life.expired() || s.entity->IsDestroyRequested()) return false;
    if (extraChildren ? s.entity->Children().size() < s.children : s.entity->Children().size() != s.children) {
      return false;
    }
    components += s.entity->Components().size();
  }
  if (components != r.components.size()) return false;
  for (const ComponentState& s : r.components) {
    if (s.life.expired() || s.component->IsDestroyRequested()) return false;
  }
  return true;
}

void ClonePool::Restore(Record& r, Entity* parent, Vec3 worldPosition) {
  Entity& root = *r.entities.front().entity;
  Engine& engine = root.GetEngine();
  // The root is inactive until the end: nothing below hears of the changes before it is whole again.
  root.SetParent(parent, false);
  for (size_t i = 0; i < r.entities.size(); ++i) {
    const EntityState& s = r.entities[i];
    Entity& e = *s.entity;
    if (i > 0) {
      e.SetActive(s.active);
      e.SetLocalPosition(s.position);
    }
    e.SetLocalRotation(s.rotation);
    e.SetLocalScale(s.scale);
    e.SetLayer(s.layer);
    if (e.Tag() != s.tag) e.SetTag(s.tag);
  }
  root.SetPosition(worldPosition);
  for (const ComponentState& s : r.components) s.component->SetEnabled(s.enabled);
  // Every field and state first, then the hooks: an OnReuse may read a neighbour's fields.
  for (const ComponentState& s : r.components) {
    if (!s.made) continue;
    const TypeInfo& type = s.component->GetType();
    type.CopyInto(type.objectOf(s.component), type.objectOf(s.made.get()));
  }
  for (const ComponentState& s : r.components) {
    s.component->OnReuse();
    engine.RequeueSetup(*s.component);
  }
  root.SetActive(r.entities.front().active);
}

// Tries the clone given back last. Entries whose record is gone or not marked as kept are dropped;
// a clone that lost or gained parts while kept is destroyed and the next one tried. When the list
// runs out, a new clone is made.
Entity* ClonePool::Take(const Template& t, Vec3 worldPosition, Entity* parent) {
  auto kept = kept_.find(&t);
  if (kept != kept_.end()) {
    std::vector<Entity*>& list = kept->second;
    while (!list.empty()) {
      Entity* root = list.back();
      list.pop_back();
      Record* r = Find(*root);
      if (!r || !r->kept) continue;
      r->kept = false;
      if (!WholeBut(*r, false)) {
        records_.erase(root);
        root->GetEngine().Destroy(root);
        continue;
      }
      // Hooks run in here may take further clones; r stays valid then, because an unordered_map
      // does not move its elements when it grows.
      Restore(*r, parent, worldPosition);
      ++reused_;
      return root;
    }
  }
  return MakeNew(t, worldPosition, parent);
}

Entity* ClonePool::MakeNew(const Template& t, Vec3 worldPosition, Entity* parent) {
  Entity* root = Clone(t, worldPosition, parent);
  // A clone that destroyed itself while it was made is nobody's to keep.
  if (!root || root->IsDestroyRequested()) return root;
  if (records_.size() >= sweepAt_) Sweep();
  Record& r = records_[root];
  // An earlier entity at this address may have left a record here, and Snapshot only appends, so
  // the record must start empty.
  r = Record{};
  r.source = &t;
  Snapshot(r, *root);
  ++made_;
  return root;
}

Entity& ClonePool::Holder() {
  if (!holder_ || holderLife_.expired() || holder_->IsDestroyRequested()) {
    holder_ = Engine::Get().CreateEntity("Clone Pool");
    holder_->SetActive(false);
    // The kept clones outlive the scene: a scene loaded again (a restart) finds them made.
    holder_->KeepAcrossSceneLoads();
    holderLife_ = holder_->LifeToken();
  }
  return *holder_;
}

int ClonePool::Prepare(const Template& t, int count) { return Prepare(t, count, 0); }

int ClonePool::Prepare(const Template& t, int count, int depth) {
  int made = 0;
  Entity* sample = nullptr;
  for (int have = Kept(t); have < count; ++have) {
    Entity* root = MakeNew(t, t.Root().position, &Holder());
    if (!root || !Give(*root)) break;
    sample = root;
    ++made;
  }
  // What the clones clone in their turn (an enemy's hit effect, a thrower's stone), a few levels deep.
  constexpr int MAX_DEPTH = 4;
  const Record* r = sample ? Find(*sample) : nullptr;
  if (!r || depth >= MAX_DEPTH) return made;
  std::vector<Component::PooledTemplate> pooled;
  for (const ComponentState& s : r->components) s.component->ListPooledTemplates(pooled);
  for (const Component::PooledTemplate& p : pooled) {
    if (p.source && p.source != &t) made += Prepare(*p.source, p.count, depth + 1);
  }
  return made;
}

bool ClonePool::Give(Entity& root) {
  Record* r = Find(root);
  if (!r) return false;
  // Giving back a clone that is already kept changes nothing and still counts as taken, so it is
  // not listed twice.
  if (r->kept) return true;
  Engine& engine = root.GetEngine();
  if (root.IsDestroyRequested()) {
    records_.erase(&root);
    return true;
  }
  // What was put under the clone while it was out (a spell in a sorcerer's hand) goes as it would have
  // gone with the clone: back to the pool when it is a clone of the pool, else destroyed.
  for (const EntityState& s : r->entities) {
    if (s.life.expired() || s.entity->Children().size() == s.children) continue;
    constexpr size_t MOST = 8;
    std::array<Entity*, MOST> extra{};
    size_t n = 0;
    for (Entity* child : s.entity->Children()) {
      bool own = false;
      for (const EntityState& o : r->entities) own = own || o.entity == child;
      if (own) continue;
      // Giving a child back moves it under the holder and so changes the list being walked; the
      // children are therefore gathered first. Those beyond the first eight are destroyed without
      // being offered to the pool.
      if (n < MOST) {
        extra[n++] = child;
      } else {
        engine.Destroy(child);
      }
    }
    for (size_t i = 0; i < n; ++i) {
      if (extra[i] != &root && !Give(*extra[i])) engine.Destroy(extra[i]);
    }
  }
  // Extra children are allowed here because those just handed to Destroy may still be attached;
  // Take insists on the exact count later.
  if (!WholeBut(*r, true)) {
    records_.erase(&root);
    engine.Destroy(&root);
    return true;
  }
  for (const ComponentState& s : r->components) engine.CancelAll(*s.component);
  root.SetActive(false);
  root.SetParent(&Holder(), true);
  // Whoever still holds the root (a projectile its thrower, the hero his target) sees it gone.
  root.Reincarnate();
  r->kept = true;
  kept_[r->source].push_back(&root);
  return true;
}

void ClonePool::Sweep() {
  for (auto it = records_.begin(); it != records_.end();) {
    if (it->second.entities.empty() || it->second.entities.front().life.expired()) {
      it = records_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [t, list] : kept_) {
    std::erase_if(list, [this](Entity* e) {
      const Record* r = Find(*e);
      return !r || !r->kept;
    });
  }
  // With 100 records left the next sweep comes at 256, with 300 at 600, so its cost is spread over
  // many new clones.
  sweepAt_ = std::max<size_t>(256, records_.size() * 2);
}

}  // namespace grondel

namespace grondel {

// Give also returns true for a clone it had to destroy, so only entities without a record are
// destroyed here.
void ReleaseClone(Entity& entity) {
  if (!entity.GetEngine().System<ClonePool>().Give(entity)) entity.GetEngine().Destroy(&entity);
}

Entity* TakeClone(const Template& t, Vec3 worldPosition, Entity* parent) {
  return ClonePool::Get().Take(t, worldPosition, parent);
}

}  // namespace grondel
