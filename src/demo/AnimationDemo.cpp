/*
 * Paints the hopping creature and its props into textures pixel by pixel, and runs the hop and its
 * landing effects. At start-up a statically registered module's Install calls
 * MakeAnimationDemoSprites, which draws all poses into one sheet, cuts it into cells and adds each
 * as a named sprite. At run time DemoHopper reschedules itself by name. Hop and OnLand never call
 * each other: Hop only sets the animator's trigger, and OnLand waits for the clip's event, so the
 * landing effects follow the animation and not the timer.
 */
#include "demo/AnimationDemo.h"

#include <cmath>
#include <string>

#include "platform/animation/AnimationModule.h"
#include "platform/animation/Animator.h"
#include "platform/app/App.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/data/Asset.h"
#include "platform/data/FieldCodec.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace grondel {
namespace {

constexpr Color32 CLEAR{0, 0, 0, 0};
constexpr Color32 BODY{96, 196, 88, 255};
constexpr Color32 SHADE{60, 140, 64, 255};
constexpr Color32 OUTLINE{28, 64, 40, 255};
constexpr Color32 SHINE{196, 240, 176, 255};
constexpr Color32 EYE{248, 248, 240, 255};
constexpr Color32 PUPIL{20, 24, 32, 255};

/// One frame of the creature: a blob of width w and height h whose bottom sits b texels above the foot
/// of a 16 × 24 cell.
struct BlobPose {
  float w, h, b;
  bool eyesOpen;
};

constexpr int CELL_W = 16;
constexpr int CELL_H = 24;

// Paints one pose into its own cell of the sheet, with y = 0 as the bottom row. Keep b + h within
// 24, as the highest pose does with 13 + 10 = 23.
void DrawBlob(Texture& sheet, int cell, const BlobPose& pose) {
  const int ox = cell * CELL_W;
  const float cx = CELL_W * 0.5f;
  const float cy = pose.b + pose.h * 0.5f;
  // Tests the pixel's centre against the ellipse. Pixels beyond the cell count as outside, so a
  // blob resting on the bottom row still gets an outline there.
  const auto inside = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= CELL_W || y >= CELL_H) return false;
    const float dx = (x + 0.5f - cx) / (pose.w * 0.5f);
    const float dy = (y + 0.5f - cy) / (pose.h * 0.5f);
    return dx * dx + dy * dy <= 1.0f;
  };
  for (int y = 0; y < CELL_H; ++y) {
    for (int x = 0; x < CELL_W; ++x) {
      Color32 c = CLEAR;
      if (inside(x, y)) {
        const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
        const float ny = (y + 0.5f - pose.b) / pose.h;  // 0 at the bottom, 1 at the top
        c = rim ? OUTLINE : (ny < 0.3f ? SHADE : BODY);
      }
      sheet.SetPixel32(ox + x, y, c);
    }
  }
  // A shine on the upper left and two eyes.
  const int top = static_cast<int>(pose.b + pose.h) - 1;
  const int shineX = static_cast<int>(cx - pose.w * 0.25f);
  if (inside(shineX, top - 2)) sheet.SetPixel32(ox + shineX, top - 2, SHINE);
  const int eyeY = static_cast<int>(pose.b + pose.h * 0.55f);
  for (const int side : {-1, 1}) {
    // For w = 12 the left eye fills columns 4 and 5 and the right one 9 and 10, with the pupils on
    // the inner columns 5 and 9.
    const int ex = static_cast<int>(cx + side * pose.w * 0.2f) - (side < 0 ? 1 : 0);
    if (pose.eyesOpen) {
      sheet.SetPixel32(ox + ex, eyeY, EYE);
      sheet.SetPixel32(ox + ex, eyeY + 1, EYE);
      sheet.SetPixel32(ox + ex + (side < 0 ? 1 : -1), eyeY, PUPIL);
      sheet.SetPixel32(ox + ex + (side < 0 ? 1 : -1), eyeY + 1, EYE);
    } else {
      sheet.SetPixel32(ox + ex, eyeY, PUPIL);
      sheet.SetPixel32(ox + ex + (side < 0 ? 1 : -1), eyeY, PUPIL);
    }
  }
}

/// A round spot of radius r texels, opaque in the middle and fading to the rim.
std::shared_ptr<Texture> Disc(int size, Color32 colour, bool soft) {
  auto t = Texture::Create(size, size);
  const float r = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      if (d > 1.0f) continue;
      Color32 c = colour;
      // Replaces the colour's own alpha: 255 up to d = 0.375, then falling in a straight line, for
      // instance to 204 at d = 0.5.
      if (soft) c.a = static_cast<uint8_t>(255.0f * std::min(1.0f, 1.6f * (1.0f - d)));
      t->SetPixel32(x, y, c);
    }
  }
  t->Apply();
  return t;
}

class AnimationDemoArt : public AppModule {
 public:
  /// After drawing opens, before the animation files are read.
  int Order() const override { return AnimationModule::ORDER - 50; }
  void Install(Engine& /*engine*/, const AppOptions& /*options*/) override { MakeAnimationDemoSprites(); }
};

// Initialising this constant registers the module as a side effect. The module is static so that
// the pointer handed over stays valid after the lambda returns.
const bool registered = [] {
  static AnimationDemoArt module;
  AppModule::Register(&module);
  return true;
}();

}  // namespace

void MakeAnimationDemoSprites() {
  // The creature: two idle frames (the second blinks), then six of a hop from crouch to landing.
  const BlobPose poses[] = {
      {12, 9, 0, true},  {12, 9, 0, false},                                           // idle
      {14, 7, 0, true},  {10, 11, 2, true}, {11, 10, 9, true}, {11, 10, 13, true},    // crouch, launch, rise, top
      {10, 11, 6, true}, {15, 6, 0, false},                                           // fall, landing squash
  };
  // Runs parallel to poses: entry i names cell i, so add or reorder both together.
  const char* names[] = {"idle0", "idle1", "hop0", "hop1", "hop2", "hop3", "hop4", "hop5"};
  constexpr int COUNT = sizeof(poses) / sizeof(poses[0]);
  auto sheet = Texture::Create(CELL_W * COUNT, CELL_H);
  for (int i = 0; i < COUNT; ++i) DrawBlob(*sheet, i, poses[i]);
  sheet->Apply();
  for (int i = 0; i < COUNT; ++i) {
    // Cell 4, "hop2", starts at x = 64. All cells share the bottom-centre pivot, so a pose's b
    // shows as height above the ground.
    const Rect cell{static_cast<float>(i * CELL_W), 0, CELL_W, CELL_H};
    Assets::Add<Sprite>(std::string("demo/hopper/") + names[i], Sprite::Create(*sheet, cell, {0.5f, 0.0f}));
  }
  Assets::Add<Sprite>("demo/pixel", Sprite::Create(*Texture::Create(1, 1, {255, 255, 255, 255})));
  Assets::Add<Sprite>("demo/lamp", Sprite::Create(*Disc(8, {255, 255, 255, 255}, false)));
  Assets::Add<Sprite>("demo/spark", Sprite::Create(*Disc(6, {255, 255, 255, 255}, true)));
}

void DemoHopper::Describe(TypeBuilder<DemoHopper>& t) {
  t.Field("firstHop", &DemoHopper::firstHop)
      .Field("hopInterval", &DemoHopper::hopInterval)
      .Field("dust", &DemoHopper::dust)
      .Field("dustCount", &DemoHopper::dustCount)
      .Field("lamp", &DemoHopper::lamp)
      .Field("lampColors", &DemoHopper::lampColors);
  t.Operation("Hop", &DemoHopper::Hop).Operation("OnLand", &DemoHopper::OnLand);
}
GRONDEL_REGISTER_COMPONENT(DemoHopper);

// With the default values hops fall at 0.5, 1.5, 2.5 seconds and so on.
void DemoHopper::OnSetup() { Invoke("Hop", firstHop); }

// Reschedules even when there is no animator, so the rhythm goes on without it.
void DemoHopper::Hop() {
  if (Animator* a = GetComponent<Animator>()) a->SetTrigger("Hop");
  Invoke("Hop", hopInterval);
}

void DemoHopper::OnLand() {
  ++landings_;
  if (ParticleSystem* d = dust.Get()) d->Emit(dustCount);
  // The empty check also keeps the modulo below from dividing by zero. With three colours,
  // landings 1, 2, 3 take entries 0, 1, 2 and landing 4 starts again at 0.
  if (SpriteRenderer* l = lamp.Get(); l && !lampColors.empty()) {
    l->color = lampColors[static_cast<size_t>(landings_ - 1) % lampColors.size()];
  }
}

}  // namespace grondel
