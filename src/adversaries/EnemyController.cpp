#include "adversaries/EnemyController.h"

#include "audio/AudioController.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/data/FieldCodec.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/scene/ClonePool.h"
#include "platform/scene/EntityDesc.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameState.h"
#include "world/SpawnController.h"

namespace grondel {

void EnemyController::Describe(TypeBuilder<EnemyController>& t) {
  t.RunState(&EnemyController::run_);
  t.Field("destructor", &EnemyController::destructor)
      .Field("hitFxPrefab", &EnemyController::hitFxPrefab, OPTIONAL_REF)
      .Field("preserveHifFxYX", &EnemyController::preserveHifFxYX)
      .Field("coins", &EnemyController::coins);
}
GRONDEL_REGISTER_COMPONENT(EnemyController);

namespace {

/// The hero seen last; looked up again only once it is gone.
Ref<Entity>& CachedHero() {
  static Ref<Entity> hero;
  return hero;
}

/// The spawner's parent entity for the debris of enemies, or null when there is no spawner.
Entity* EnemiesParts() {
  SpawnController* spawner = SpawnController::instance;
  return spawner ? spawner->enemiesParts.Get() : nullptr;
}

}  // namespace

Entity* EnemyController::FindHero() {
  if (!Engine::Exists()) return nullptr;
  Ref<Entity>& hero = CachedHero();
  Entity* e = hero.Get();
  // The cached entity is used only while it is alive, not about to be destroyed and still tagged.
  // A failed search stores null, so the next call searches again.
  if (!e || e->IsDestroyRequested() || !e->CompareTag("Player")) {
    e = Engine::Get().FindWithTag("Player");
    hero = Ref<Entity>(e);
  }
  return e;
}

void EnemyController::PlayMiscSfx(const AudioClip* clip) {
  if (clip && AudioController::instance) AudioController::instance->PlayMiscSfx(clip);
}

void EnemyController::OnCreate() {
  rb = GetComponent<Rigidbody>();
  animator = GetComponent<Animator>();
  // May be null when no spawner exists yet; TakeHit looks it up again before the pieces are made.
  destructor.parent = Ref<Entity>(EnemiesParts());
}

void EnemyController::OnReuse() {
  // The parts entity belongs to the scene, and a kept clone outlives it.
  destructor.parent = Ref<Entity>(EnemiesParts());
}

void EnemyController::ListPooledTemplates(std::vector<PooledTemplate>& out) const {
  // A hit effect lives a moment; a few kills close together each leave one.
  if (hitFxPrefab) out.push_back({hitFxPrefab, 3});
}

void EnemyController::OnWeaponTrigger() {
  if (rb) rb->SetVelocity({0.0f, 0.0f});
}

void EnemyController::OnCollisionEnter(const Collision& /*collision*/) {
  if (rb) rb->SetVelocity({0.0f, 0.0f});
}

bool EnemyController::IsDestroyed() const { return run_.hit || IsDestroyRequested() || GetEntity().IsDestroyRequested(); }

void EnemyController::TakeDynamicHit(Vec2 initiatorPosition, float destructionForce) {
  TakeHit(initiatorPosition, destructionForce, false);
}

void EnemyController::TakeStaticHit(Vec2 initiatorPosition, float destructionForce) {
  TakeHit(initiatorPosition, destructionForce, true);
}

void EnemyController::TakeHit(Vec2 initiatorPosition, float destructionForce, bool staticDestruction) {
  if (IsDestroyed()) return;
  run_.hit = true;
  DisableColliders();
  if (GameState::instance) SaveData::Count(GameState::instance->saveData.killedEnemies);
  SpawnFx();
  // The parts entity is looked up now: the spawner may not have existed when the enemy was made (the
  // main menu's nemesis), or may have been the one of the scene before.
  if (Entity* parts = EnemiesParts()) destructor.parent = Ref<Entity>(parts);
  destructor.Destruct(GetEntity(), initiatorPosition, staticDestruction, destructionForce);
  ReleaseClone(GetEntity());
}

void EnemyController::SpawnFx() {
  if (!hitFxPrefab) return;
  Vec3 position = GetEntity().Position();
  if (preserveHifFxYX) {
    // Takes only x from the enemy, with y and z from the prefab's root: a collider centred at x 50
    // and a root at (0, 3, -1) place the effect at (50, 3, -1).
    const Vec3 own = hitFxPrefab->Root().position;
    const Collider* collider = GetComponent<Collider>();
    const float x = collider ? collider->GetBounds().Center().x : position.x;
    position = {x, own.y, own.z};
  }
  TakeClone(*hitFxPrefab, position);
}

void EnemyController::DisableColliders() { DisableCollidersInHierarchy(GetEntity()); }

void EnemyController::Flip() {
  Vec3 s = GetEntity().LocalScale();
  // Negates the current sign instead of setting one, so a second call turns the enemy back.
  s.x = -s.x;
  GetEntity().SetLocalScale(s);
}

bool EnemyController::IsGrondelWithin(float squaredDistance) const {
  const Entity* hero = FindHero();
  if (!hero) return false;
  const Vec3 d = GetEntity().Position() - hero->Position();
  return d.x * d.x + d.y * d.y + d.z * d.z < squaredDistance;
}

void EnemyController::SetHorizontalVelocity(float x) {
  // Keeps the vertical speed, so a falling enemy goes on falling while its horizontal speed
  // changes.
  if (rb) rb->SetVelocity({x, rb->Velocity().y});
}

void EnemyController::SetTrigger(const char* name) {
  if (animator) animator->SetTrigger(name);
}

}  // namespace grondel
