#include "hero/GrondelLinks.h"

namespace grondel {

bool GrondelLinks::HasGame() { return false; }
float GrondelLinks::WorldSpeed() { return 0.0f; }
float GrondelLinks::RunSpeedMultiplier() { return 1.0f; }
float GrondelLinks::EffectiveSpeedMultiplier() { return 1.0f; }
bool GrondelLinks::IsGamePaused() { return false; }

void GrondelLinks::StartRun() {}
void GrondelLinks::OnJump() {}
void GrondelLinks::OnAttack() {}
void GrondelLinks::OnEnemyDestroyed(Entity&) {}
void GrondelLinks::OnObstacleDestroyed(Entity&) {}

void GrondelLinks::PlayVoiceSfx(AudioClip*, bool) {}
void GrondelLinks::PlayRandomVoiceSfx(const std::vector<AudioClip*>&, bool) {}
void GrondelLinks::PlayFxSfx(AudioClip*) {}
void GrondelLinks::PlayLoop1Sfx(AudioClip*, float) {}
void GrondelLinks::StopLoop1Sfx() {}

void GrondelLinks::DownShake() {}

bool GrondelLinks::IsFinalEnemy(Entity&) { return false; }
bool GrondelLinks::CanEnemyBeAttacked(Entity&, bool) { return true; }
void GrondelLinks::EnemyTakeHit(Entity&, Vec2, float, bool) {}
bool GrondelLinks::IsObstacleDestructible(Entity&) { return true; }
void GrondelLinks::ObstacleDestruct(Entity&, Vec2, float) {}

}  // namespace grondel
