#include "hero/GrondelLinks.h"

#include "adversaries/ObstacleController.h"
#include "audio/AudioController.h"
#include "game/GameController.h"
#include "world/CameraController.h"

namespace grondel {

namespace {

GameController* Game() { return GameController::instance; }
AudioController* Audio() { return AudioController::instance; }

}  // namespace

bool GrondelLinks::HasGame() { return Game() != nullptr; }

float GrondelLinks::WorldSpeed() { return Game() ? Game()->GetWorldSpeed() : 0.0f; }

float GrondelLinks::RunSpeedMultiplier() { return Game() ? Game()->GetSpeedMultiplier() : 1.0f; }

float GrondelLinks::EffectiveSpeedMultiplier() { return Game() ? Game()->GetEffectiveSpeedMultiplier() : 1.0f; }

bool GrondelLinks::IsGamePaused() { return Game() && Game()->IsPaused(); }

void GrondelLinks::StartRun() {
  if (GameController* game = Game()) game->StartRun();
}

void GrondelLinks::OnJump() {
  if (GameController* game = Game()) game->OnJump();
}

void GrondelLinks::OnAttack() {
  if (GameController* game = Game()) game->OnAttack();
}

void GrondelLinks::OnEnemyDestroyed(Entity&) {}

void GrondelLinks::OnObstacleDestroyed(const ObstacleController& obstacle) {
  if (GameController* game = Game()) game->OnObstacleDestroyed(obstacle);
}

void GrondelLinks::PlayVoiceSfx(AudioClip* clip, bool highPriority) {
  if (AudioController* audio = Audio()) audio->PlayGrondelVoiceSfx(clip, highPriority);
}

void GrondelLinks::PlayRandomVoiceSfx(const std::vector<AudioClip*>& clips, bool highPriority) {
  if (AudioController* audio = Audio()) audio->PlayGrondelRandomVoiceSfx(clips, highPriority);
}

void GrondelLinks::PlayFxSfx(AudioClip* clip) {
  if (AudioController* audio = Audio()) audio->PlayGrondelFxSfx(clip);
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

bool GrondelLinks::IsFinalEnemy(Entity&) { return false; }
bool GrondelLinks::CanEnemyBeAttacked(Entity&, bool) { return true; }
void GrondelLinks::EnemyTakeHit(Entity&, Vec2, float, bool) {}

}  // namespace grondel
