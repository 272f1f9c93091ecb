#include "hero/GrondelLives.h"

#include <cmath>

#include "hero/GrondelController.h"
#include "hero/GrondelLinks.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace grondel {

namespace {

/// The blink slot: the hero's alpha changes every this many seconds of immortality left.
constexpr float IMMORTALITY_BLINK_SLOT = 0.2f;
/// The short, silent immortality after surviving a pit without a spare life spent.
constexpr float TRAP_GRACE_IMMORTALITY = 0.2f;

}  // namespace

void GrondelLives::StartRun() {
  lives = hero.GetStats().lives;
  SetLivesDisplay(lives);
  sr = hero.GetComponent<SpriteRenderer>();
}

bool GrondelLives::ConsumeLife() {
  if (lives <= 0) return false;
  --lives;
  SetLivesDisplay(lives);
  StartImmortality();
  GrondelFury& fury = hero.GetFury();
  if (fury.HasFury()) fury.ResetFuryCharge();
  GrondelLinks::OnSurvivedDeadlyCollision();
  GrondelLinks::PlayVoiceSfx(hero.lifeLostSfx, true);
  return true;
}

void GrondelLives::StartImmortality() {
  const float duration = hero.GetStats().immortalityDuration;
  // A catalogue without immortality gives none, and no sound that nothing would ever stop.
  if (duration <= 0.0f) {
    FinishImmortality();
    return;
  }
  immortalityProgress = duration;
  GrondelLinks::PlayLoop2Sfx(hero.immortalitySfx, 1.0f);
}

void GrondelLives::StartTrapGraceImmortality() {
  if (!IsImmortal()) immortalityProgress = TRAP_GRACE_IMMORTALITY;
}

void GrondelLives::UpdateImmortality() {
  if (immortalityProgress <= 0.0f) return;
  immortalityProgress -= Time::DeltaTime();
  if (immortalityProgress <= 0.0f) {
    FinishImmortality();
    return;
  }
  const int slot = static_cast<int>(immortalityProgress / IMMORTALITY_BLINK_SLOT);
  if (SpriteRenderer* sprite = sr.Get()) sprite->color.a = slot % 2 == 1 ? immortalityAlpha1 : immortalityAlpha2;
  // The sound fades out with the time left; the pit's short grace plays none.
  const float duration = hero.GetStats().immortalityDuration;
  GrondelLinks::SetLoop2SfxVolume(duration > 0.0f ? std::fmin(immortalityProgress / duration, 1.0f) : 0.0f);
}

void GrondelLives::FinishImmortality() {
  immortalityProgress = -1.0f;
  if (SpriteRenderer* sprite = sr.Get()) sprite->color.a = 1.0f;
  GrondelLinks::StopLoop2Sfx();
}

void GrondelLives::SetLivesDisplay(int count) {
  const auto& icons = hero.livesIcons;
  for (size_t i = 0; i < icons.size(); ++i) {
    if (Entity* icon = icons[i].Get()) icon->SetActive(static_cast<int>(i) < count);
  }
}

}  // namespace grondel
