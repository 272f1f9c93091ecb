// The destructor works on the drawing side only (sprites, renderers, materials); everything physical about
// a piece (its collider, body and push) goes through its DebrisController, whose file holds the physics.

#include "adversaries/Destructor.h"

#include <cmath>

#include "adversaries/DebrisController.h"
#include "audio/AudioController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace grondel {

void Destructor::Describe(TypeBuilder<Destructor>& t) {
  t.Field("parent", &Destructor::parent)
      .Field("debrisLayerName", &Destructor::debrisLayerName)
      .Field("debrisSize", &Destructor::debrisSize)
      .Field("angleVariation", &Destructor::angleVariation)
      .Field("useDestructionForce", &Destructor::useDestructionForce)
      .Field("dynamicDestructionForceMultiplier", &Destructor::dynamicDestructionForceMultiplier)
      .Field("staticDestructionForceMultiplier", &Destructor::staticDestructionForceMultiplier)
      .Field("debrisMaterial", &Destructor::debrisMaterial, OPTIONAL_REF)
      .Field("sfxs", &Destructor::sfxs);
}

namespace {

/// Shared by every destructor of the process.
struct Pool {
  // Null until SetupDebrisPool first runs, then kept across scenes, unlike the pieces.
  std::shared_ptr<Material> defaultMaterial;
  /// What a piece's own sprite shows until its first cut (so the sprite is made with the piece).
  std::shared_ptr<Texture> blank;
  // References, not raw pointers: a piece destroyed with its scene reads as null here and is
  // skipped when taken.
  std::vector<Ref<Entity>> pieces;
  int nextDebrisIndex = 0;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

Destructor::Grid Destructor::CalcGrid(Vec2 rectSize) const {
  Grid g;
  // Rounds to the nearest count, then stretches the pieces to fill the rectangle: width 30 at
  // debrisSize 8 is 3.75, so 4 columns of 7.5. Width 3 rounds to 0 and gives an empty grid, as
  // does a debrisSize of zero or less, which is never divided by.
  g.columns = debrisSize.x > 0.0f ? math::RoundToInt(rectSize.x / debrisSize.x) : 0;
  g.rows = debrisSize.y > 0.0f ? math::RoundToInt(rectSize.y / debrisSize.y) : 0;
  if (g.columns <= 0 || g.rows <= 0) return {};
  g.pieceSize = {rectSize.x / static_cast<float>(g.columns), rectSize.y / static_cast<float>(g.rows)};
  return g;
}

void Destructor::PlaySfx() const {
  if (sfxs.empty()) return;
  const AudioClip* clip = sfxs[static_cast<size_t>(Random::Range(0, static_cast<int>(sfxs.size())))];
  if (AudioController* audio = AudioController::instance) audio->PlayMiscSfx(clip);
}

void Destructor::Destruct(Entity& objectToDestruct, Vec2 initiatorPosition, bool staticDestruction,
                          float destructionForce) {
  PlaySfx();
  Pool& pool = ThePool();
  Material* material = debrisMaterial ? debrisMaterial : pool.defaultMaterial.get();

  const auto* renderer = objectToDestruct.GetComponent<SpriteRenderer>();
  const Sprite* sprite = renderer ? renderer->sprite : nullptr;
  if (!sprite) return;
  const Rect rect = sprite->TextureRect();
  const Vec2 rectOffset = sprite->TextureRectOffset();
  const Vec2 size = sprite->Size();
  const Grid grid = CalcGrid(rect.Size());
  // CalcGrid clears both counts when either is zero, so testing the rows covers the columns too.
  if (grid.rows <= 0) return;

  // The bottom-left corner of the texture rectangle in the world: the sprite is drawn at one texel per
  // world unit around its pivot.
  const Vec3 p = objectToDestruct.Position();
  // Steps back from the pivot to the sprite's corner, then in to where the texture rectangle
  // starts: position 100, width 32, a pivot of 0.5 and an offset of 2 give 100 - 16 + 2 = 86.
  const float x0 = p.x - sprite->Pivot().x * size.x + rectOffset.x;
  const float y0 = p.y - sprite->Pivot().y * size.y + rectOffset.y;
  Entity* parentEntity = parent.Get();
  const float z = parentEntity ? parentEntity->Position().z : p.z;
  int layer = Layers::IndexOf(debrisLayerName);
  // A wrong layer name is logged and the pieces fall back to layer 0, so the object still breaks
  // apart.
  if (layer < 0) {
    Log::ErrorOnce("debris layer " + debrisLayerName, "debris: no layer named \"", debrisLayerName, "\"");
    layer = 0;
  }
  const float k = staticDestruction ? staticDestructionForceMultiplier : dynamicDestructionForceMultiplier;
  const float w = grid.pieceSize.x, h = grid.pieceSize.y;

  for (int i = 0; i < grid.rows; ++i) {
    // Texture and world coordinates advance by the same step from their own corners, so each piece
    // first appears exactly where its pixels were in the whole sprite.
    const float textureY = rect.y + static_cast<float>(i) * h;
    const float worldY = y0 + static_cast<float>(i) * h;
    for (int j = 0; j < grid.columns; ++j) {
      const float textureX = rect.x + static_cast<float>(j) * w;
      const float worldX = x0 + static_cast<float>(j) * w;
      Entity* piece = GetDebrisFromPool();
      auto* debris = piece->GetComponent<DebrisController>();
      // Everything is set while the piece is inactive; it joins the world only when it is whole.
      piece->SetLayer(layer);
      piece->SetPosition(Vec3(worldX, worldY, z));
      piece->SetParent(parentEntity, true);
      debris->SetupDebris(staticDestruction);
      auto* pieceRenderer = piece->GetComponent<SpriteRenderer>();
      // The cut changes only this piece's own sprite, so pieces already in flight keep their
      // pictures.
      pieceRenderer->SetSprite(debris->CutSprite(*sprite, Rect(textureX, textureY, w, h)));
      pieceRenderer->SetMaterial(material);
      pieceRenderer->color = renderer->color;
      pieceRenderer->sortingOrder = renderer->sortingOrder;
      debris->SetPieceSize({w, h});
      piece->SetActive(true);
      // A force added before activation would be lost with the body that was not yet in the world.
      if (useDestructionForce) {
        // The push is computed from the piece's bottom-left corner, not its centre, so even equal
        // pieces of one object get different directions and strengths.
        const Vec3 f = CalcDestructionForce(initiatorPosition, {worldX, worldY}, k * destructionForce);
        debris->Push(f.XY());
      }
    }
  }
}

Vec3 Destructor::CalcDestructionForce(Vec2 initiatorPosition, Vec2 position, float destructionForce) const {
  Vec2 d = position - initiatorPosition;
  // The substitution also keeps the division below valid: when it is not taken, one component is
  // at least 1, so the length cannot be zero.
  if (d.x < 1.0f && d.y < 1.0f) d = {20.0f, 0.0f};
  const float m = d.Magnitude();
  // Falls off linearly: an offset of (20, 0) gives strength 20, one of (30, 0) gives 10, and from
  // 40 on the piece gets no push.
  const float strength = m <= maxForceDistance ? maxForceDistance - m : 0.0f;
  const Vec2 v = d / m * strength;
  const float angle = Random::Range(-angleVariation, angleVariation) * math::DEG2RAD;
  const float c = std::cos(angle), s = std::sin(angle);
  const Vec2 turned{v.x * c - v.y * s, v.x * s + v.y * c};
  const float scale = destructionForce * Random::Range(0.5f, 1.2f);
  return {turned.x * scale, turned.y * scale, 0.0f};
}

void Destructor::SetupDebrisPool() {
  Pool& pool = ThePool();
  if (!pool.defaultMaterial) {
    if (!Shader::Find(DEFAULT_SHADER_NAME)) {
      Log::ErrorOnce("debris shader", "debris: no shader \"", DEFAULT_SHADER_NAME, "\"; pieces are drawn as plain sprites");
    }
    pool.defaultMaterial = Material::Create(Shader::Find(DEFAULT_SHADER_NAME));
  }
  // Drops only the references and destroys no entity. The capacity reserved next, 512, lets the
  // pool grow to four times its first size without reallocating.
  pool.pieces.clear();
  pool.pieces.reserve(INITIAL_POOL_SIZE * 4);
  pool.nextDebrisIndex = 0;
  Entity* holder = Engine::Get().Find(POOL_PARENT_NAME);
  for (int i = 0; i < INITIAL_POOL_SIZE; ++i) {
    Entity* piece = CreateNewObject();
    piece->SetParent(holder, true);
    // Goes through the normal return path, because CreateNewObject leaves the piece unmarked and
    // outside the list.
    ReturnDebrisToPool(*piece);
  }
}

Entity* Destructor::GetDebrisFromPool() {
  Pool& pool = ThePool();
  // Each entry is popped before it is tested, so dead references leave the list for good and the
  // loop ends at a live piece or an empty pool.
  while (!pool.pieces.empty()) {
    Entity* piece = pool.pieces.back().Get();
    pool.pieces.pop_back();
    if (!piece) continue;  // destroyed with a scene that the pool has not been set up for yet
    // Without this, ReturnDebrisToPool would take the piece for one already pooled and ignore its
    // return.
    piece->GetComponent<DebrisController>()->SetPooled(false);
    return piece;
  }
  return CreateNewObject();
}

Entity* Destructor::CreateNewObject() {
  Pool& pool = ThePool();
  Entity* piece = Engine::Get().CreateEntity("Debris " + std::to_string(pool.nextDebrisIndex));
  ++pool.nextDebrisIndex;
  piece->SetTag(DEBRIS_TAG);
  // Switched off before its components are added, so the body and collider stay out of the world
  // until Destruct activates the piece.
  piece->SetActive(false);
  piece->AddComponent<SpriteRenderer>();
  auto* debris = piece->AddComponent<DebrisController>();
  if (!pool.blank) pool.blank = Texture::Create(1, 1);
  debris->CutSprite(*Sprite::Create(*pool.blank), Rect(0.0f, 0.0f, 1.0f, 1.0f));
  debris->AddPhysics();
  // Subscribed once, at creation. Subscribing on every reuse would pile up handlers on the same
  // piece.
  debris->SubscribeOnRecycleDebris([](Entity& e) { ReturnDebrisToPool(e); });
  return piece;
}

void Destructor::ReturnDebrisToPool(Entity& debris) {
  auto* controller = debris.GetComponent<DebrisController>();
  if (!controller || controller->IsPooled()) return;
  // Marked before deactivation, so a second recycle request raised while the piece is being
  // switched off is turned away by the check above.
  controller->SetPooled(true);
  debris.SetActive(false);
  // The cast names the raw pointer type, because SetSprite is also given a shared_ptr in Destruct
  // and a bare nullptr could mean either.
  if (auto* r = debris.GetComponent<SpriteRenderer>()) r->SetSprite(static_cast<Sprite*>(nullptr));
  ThePool().pieces.emplace_back(&debris);
}

int Destructor::PooledCount() {
  int n = 0;
  // Counts live pieces only; the list can be longer, as dead references stay in it until they are
  // popped or the pool is set up again.
  for (const Ref<Entity>& e : ThePool().pieces) n += e ? 1 : 0;
  return n;
}


}  // namespace grondel
