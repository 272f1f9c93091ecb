#include "content/art/GrondelShowcase.h"

#include "content/art/ArtAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/art/GrondelArtPalette.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/DataError.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/SpriteRenderer.h"

namespace grondel::art {

void GrondelShowcase::Describe(TypeBuilder<GrondelShowcase>& t) {
  t.Field("states", &GrondelShowcase::states)
      .Field("loopSeconds", &GrondelShowcase::loopSeconds, 0.0f, 3600.0f)
      .Field("weaponFx", &GrondelShowcase::weaponFx)
      .Field("weaponFx2", &GrondelShowcase::weaponFx2)
      .Field("skin", &GrondelShowcase::skin)
      .Field("hair", &GrondelShowcase::hair)
      .Field("pants", &GrondelShowcase::pants)
      .Field("weapon", &GrondelShowcase::weapon)
      .Field("jewelry", &GrondelShowcase::jewelry)
      .Field("bloodKills", &GrondelShowcase::bloodKills, 0, 1000000);
  t.Operation("OnHitAnimationScream", &GrondelShowcase::OnHitAnimationScream);
  t.Operation("OnHitAnimationFinished", &GrondelShowcase::OnHitAnimationFinished);
  t.Operation("OnRollAnimationFinished", &GrondelShowcase::OnRollAnimationFinished);
  t.Operation("OnIdle2AnimationFinished", &GrondelShowcase::OnIdle2AnimationFinished);
  t.Operation("MoveToBasePositionX", &GrondelShowcase::MoveToBasePositionX);
}
GRONDEL_REGISTER_COMPONENT(GrondelShowcase);

void GrondelShowcase::OnCreate() {
  // The hero's own palette: the default one with this look's colours and blood written in, drawn
  // through a copy of his palette material, as the game's hero does.
  GrondelArtPalette look = GrondelArtPalette::Load(ArtLibrary::GRONDEL_PALETTE_FILE);
  look.SetColors(LookPart::Skin, skin);
  look.SetColors(LookPart::Hair, hair);
  look.SetColors(LookPart::Pants, pants);
  look.SetColors(LookPart::Weapon, weapon);
  look.SetColors(LookPart::Jewelry, jewelry);
  palette_ = ArtAssets::MakePaletteTexture(look.Bloodied(bloodKills));
  if (auto* sr = GetComponent<SpriteRenderer>()) {
    auto material = sr->material ? Material::Copy(*sr->material) : Material::Create("Sprite/Palette");
    if (material) {
      material->SetTexture(ShaderProperty::PaletteTex(), palette_.get());
      sr->SetMaterial(material);
    }
  }
}

void GrondelShowcase::OnSetup() {
  animator_ = GetComponent<Animator>();
  for (const std::string& state : states) {
    stateHashes_.push_back(Animator::StringToHash(state));
    fxHashes_.push_back(Animator::StringToHash(state + "Fx"));
  }
  if (!states.empty()) Show(0);
}

void GrondelShowcase::Show(int index) {
  current_ = index;
  shownFor_ = 0.0f;
  if (!animator_ || !animator_->controller) return;
  const std::string& state = states[static_cast<size_t>(index)];
  // The parameters that hold the state where it is: in the air for the jump states, landed otherwise.
  const bool airborne = state == "Jump" || state == "Fall";
  animator_->SetBool("Ground", !airborne);
  animator_->SetBool("Idle", true);
  animator_->SetFloat("vSpeed", state == "Fall" ? -10.0f : airborne ? 10.0f : 0.0f);
  playedHash_ = stateHashes_[static_cast<size_t>(index)];
  animator_->Play(playedHash_);
  const int fxHash = fxHashes_[static_cast<size_t>(index)];
  for (Animator* fx : {weaponFx.Get(), weaponFx2.Get()}) {
    if (fx && fx->HasState(0, fxHash)) fx->Play(fxHash);
  }
}

void GrondelShowcase::FrameStep() {
  if (!animator_ || states.empty()) return;
  shownFor_ += Time::DeltaTime();
  const AnimatorStateInfo info = animator_->GetCurrentAnimatorStateInfo(0);
  const int at = animator_->controller->FindState(playedHash_);
  const AnimationClip* clip = at >= 0 ? animator_->controller->states[static_cast<size_t>(at)].clip : nullptr;
  const bool oneShot = clip && !clip->loop;
  // A one-shot state is over when it has handed on to another state or reached its end.
  const bool done = oneShot ? (info.nameHash != playedHash_ || info.normalizedTime >= 1.0f) && shownFor_ >= 0.2f
                            : shownFor_ >= loopSeconds;
  if (done) Show((current_ + 1) % static_cast<int>(states.size()));
}

}  // namespace grondel::art
