#include "hero/GrondelLinks.h"

#include "adversaries/EnemyController.h"
#include "adversaries/ObstacleController.h"
#include "audio/AudioController.h"
#include "platform/core/Entity.h"
#include "progress/EnvironmentType.h"
#include "progress/GameState.h"
#include "world/CameraController.h"
#include "world/WorldSpeed.h"

namespace grondel {

namespace {

GrondelLinks::Game* TheGame() { return GrondelLinks::GetGame(); }
AudioController* Audio() { return AudioController::instance; }
}  // namespace

EnemyController* GrondelLinks::EnemyOf(Entity& e) { return e.GetComponentInParent<EnemyController>(); }

bool GrondelLinks::HasGame() { return TheGame() != nullptr; }

float GrondelLinks::WorldSpeed() { return grondel::WorldSpeed::Get(); }

float GrondelLinks::RunSpeedMultiplier() { return TheGame() ? TheGame()->RunSpeedMultiplier() : 1.0f; }

float GrondelLinks::EffectiveSpeedMultiplier() {
  return TheGame() ? TheGame()->RunSpeedMultiplier() * grondel::WorldSpeed::SpeedMod() : 1.0f;
}

bool GrondelLinks::IsGamePaused() { return TheGame() && TheGame()->IsPaused(); }

bool GrondelLinks::IsOnRunControl(Vec2 screen) { return TheGame() && TheGame()->IsOnRunControl(screen); }

void GrondelLinks::StartRun() {
  if (Game* game = TheGame()) game->StartRun();
}

void GrondelLinks::OnJump() {
  if (Game* game = TheGame()) game->OnJump();
}

void GrondelLinks::OnAttack() {
  if (Game* game = TheGame()) game->OnAttack();
}

void GrondelLinks::OnEnemyDestroyed(Entity& enemy) {
  EnemyController* e = EnemyOf(enemy);
  Game* game = TheGame();
  if (e && game) game->OnEnemyDestroyed(*e);
}

void GrondelLinks::OnObstacleDestroyed(const ObstacleController& obstacle) {
  if (Game* game = TheGame()) game->OnObstacleDestroyed(obstacle);
}

void GrondelLinks::OnCoinsCollected(int coins) {
  if (Game* game = TheGame()) game->OnCoinsCollected(coins);
}

void GrondelLinks::OnSurvivedDeadlyCollision() {
  if (Game* game = TheGame()) game->OnSurvivedDeadlyCollision();
}

void GrondelLinks::OnGameOver(bool finalEnemyKilled) {
  if (Game* game = TheGame()) game->OnGameOver(finalEnemyKilled);
}

void GrondelLinks::OnFury(bool enabled) {
  if (Game* game = TheGame()) game->OnFury(enabled);
}

void GrondelLinks::SetSpeedMod(float speedMod) { grondel::WorldSpeed::SetSpeedMod(speedMod); }

AudioClip* GrondelLinks::CurrentTrapSfx() {
  const Game* game = TheGame();
  const EnvironmentType* environment = game ? game->CurrentEnvironment() : nullptr;
  return environment ? environment->trapSfx : nullptr;
}

// The clip is passed on as given, here and in the other sound calls; only the audio controller's
// presence is tested.
void GrondelLinks::PlayVoiceSfx(AudioClip* clip, bool highPriority) {
  if (AudioController* audio = Audio()) audio->PlayGrondelVoiceSfx(clip, highPriority);
}

void GrondelLinks::PlayRandomVoiceSfx(const std::vector<AudioClip*>& clips, bool highPriority) {
  if (AudioController* audio = Audio()) audio->PlayGrondelRandomVoiceSfx(clips, highPriority);
}

void GrondelLinks::PlayFxSfx(AudioClip* clip) {
  if (AudioController* audio = Audio()) audio->PlayGrondelFxSfx(clip);
}

void GrondelLinks::PlayMiscSfx(AudioClip* clip) {
  if (AudioController* audio = Audio()) audio->PlayGrondelMiscSfx(clip);
}

void GrondelLinks::PlayLoop2Sfx(AudioClip* clip, float pitch) {
  if (AudioController* audio = Audio()) audio->PlayGrondelLoop2Sfx(clip, pitch);
}

void GrondelLinks::SetLoop2SfxVolume(float volume) {
  if (AudioController* audio = Audio()) audio->SetGrondelLoop2SfxVolume(volume);
}

void GrondelLinks::StopLoop2Sfx() {
  if (AudioController* audio = Audio()) audio->StopGrondelLoop2Sfx();
}

void GrondelLinks::PlayMusic(int index) {
  if (AudioController* audio = Audio()) audio->PlayMusic(index);
}

void GrondelLinks::PlayLoop1Sfx(AudioClip* clip, float pitch) {
  if (AudioController* audio = Audio()) audio->PlayGrondelLoop1Sfx(clip, pitch);
}

void GrondelLinks::StopLoop1Sfx() {
  if (AudioController* audio = Audio()) audio->StopGrondelLoop1Sfx();
}

void GrondelLinks::DownShake() {
  if (CameraController* camera = CameraController::instance) camera->DownShake();
}

void GrondelLinks::StartFuryShake() {
  if (CameraController* camera = CameraController::instance) camera->StartFuryShake();
}

void GrondelLinks::StopFuryShake() {
  if (CameraController* camera = CameraController::instance) camera->StopFuryShake();
}

// All three colours get the same time, so the world, the sky and the enemies change together.
void GrondelLinks::SetGlobalColors(Color global, Color sky, Color enemies, float time) {
  CameraController* camera = CameraController::instance;
  if (!camera) return;
  camera->SetGlobalColor(global, time);
  camera->SetGlobalSkyColor(sky, time);
  camera->SetGlobalEnemyColor(enemies, time);
}

// Without an enemy controller this is false, as is IsEnemyDestroyed, so a plain body counts
// neither as the final enemy nor as already hit.
bool GrondelLinks::IsFinalEnemy(Entity& enemy) {
  EnemyController* e = EnemyOf(enemy);
  return e && e->IsFinalEnemy();
}

bool GrondelLinks::IsEnemyDestroyed(Entity& enemy) {
  EnemyController* e = EnemyOf(enemy);
  return e && e->IsDestroyed();
}

bool GrondelLinks::CanEnemyBeAttacked(Entity& enemy, bool groundAttack) {
  EnemyController* e = EnemyOf(enemy);
  // A target without a controller of its own (a plain "Enemy" body) takes any attack.
  if (!e) return true;
  // The flag picks which of the enemy's two answers counts; an enemy may accept one kind of attack
  // and refuse the other.
  return groundAttack ? e->CanBeAttackedFromGround() : e->CanBeAttackedFromAir();
}

// Does nothing for a target without a controller, although CanEnemyBeAttacked accepts such a
// target: the attack is allowed, but no hit is delivered from here.
void GrondelLinks::EnemyTakeHit(Entity& enemy, Vec2 initiatorPosition, float destructionForce, bool staticHit) {
  EnemyController* e = EnemyOf(enemy);
  if (!e) return;
  if (staticHit) {
    e->TakeStaticHit(initiatorPosition, destructionForce);
  } else {
    e->TakeDynamicHit(initiatorPosition, destructionForce);
  }
}

// ---- the end of a run ----

bool GrondelLinks::BreakProjectile(Entity& entity, Vec2 position) {
  EnemyController* e = EnemyOf(entity);
  // The null test has to stand before IsProjectile. An ordinary enemy also gives false and is left
  // untouched, so the caller can go on to treat it as something else.
  if (!e || !e->IsProjectile()) return false;
  // WorldSpeed is 0 without a game controller; the projectile then still takes its hit, with a
  // force of 0.
  e->TakeStaticHit(position, WorldSpeed());
  return true;
}

void GrondelLinks::SaveProgress() {
  if (GameState* state = GameState::instance) state->Save();
}

}  // namespace grondel
