#include "world/BackgroundController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/SceneManager.h"
#include "progress/EnvironmentType.h"
#include "progress/BackgroundObjects.h"
#include "world/CameraController.h"
#include "world/GroundController.h"
#include "world/Utils.h"
#include "world/WorldSpeed.h"

namespace grondel {
namespace {

/// Objects on screen at once are a few dozen; the lists are reserved once so that spawning never grows
/// them in a run.
constexpr size_t OBJECTS_CAPACITY = 512;

// Visits the components of the entity itself first, then those of each child, down the whole tree.
template <typename F>
void ForEachComponentBelow(Entity& e, const F& f) {
  for (const auto& c : e.Components()) f(*c);
  for (Entity* child : e.Children()) ForEachComponentBelow(*child, f);
}

}  // namespace

void BackgroundController::BackgroundObjectsLayer::Describe(TypeBuilder<BackgroundObjectsLayer>& t) {
  // Only the set-up fields are described. Spacing, countdown and depth offsets are run-time state
  // that Init, OnNewEnvironment and the frame step write.
  t.Field("spawn", &BackgroundObjectsLayer::spawn)
      .Field("speedMultiplier", &BackgroundObjectsLayer::speedMultiplier)
      .Field("minimumSpeed", &BackgroundObjectsLayer::minimumSpeed)
      .Field("material", &BackgroundObjectsLayer::material);
}

void BackgroundController::Describe(TypeBuilder<BackgroundController>& t) {
  t.Field("backgroundQuad", &BackgroundController::backgroundQuad)
      .Field("layer1", &BackgroundController::layer1)
      .Field("layer2", &BackgroundController::layer2)
      .Field("layer3", &BackgroundController::layer3)
      .Field("backgroundObjectsSpawn", &BackgroundController::backgroundObjectsSpawn)
      .Field("layer1BackgroundObjects", &BackgroundController::layer1BackgroundObjects)
      .Field("layer2BackgroundObjects", &BackgroundController::layer2BackgroundObjects)
      .Field("clouds", &BackgroundController::clouds)
      .Field("cloudsMaterial", &BackgroundController::cloudsMaterial)
      .Field("colorsFollowUpSpeed", &BackgroundController::colorsFollowUpSpeed);
  t.Operation("OnStartGame", &BackgroundController::OnStartGame).Operation("OnGameOver", &BackgroundController::OnGameOver);
  t.OnePerScene();
}
GRONDEL_REGISTER_COMPONENT(BackgroundController);

// --- set-up --------------------------------------------------------------------------------------------

void BackgroundController::Init(Vec2 size, const GroundController& ground) {
  // Checked before anything is changed, because InitBackgroundObjectsLayer below loops until the
  // screen is full and relies on every step being above 0.
  CheckSpacings(ground.GetEnvironments());
  backgroundObjects.reserve(OBJECTS_CAPACITY);
  pool.reserve(OBJECTS_CAPACITY);
  InitWorldInfo(size);
  // Needed by AddLandmark, which InitFirstEnvironment calls below; with a width of 0 the ground
  // length would be 0 and no landmark would be made.
  tileWidth = ground.GetTileWidth();
  const float parentZ = GetEntity().Position().z;
  layer1.Init(worldSize, leftWorldBoundary, bottomWorldBoundary, parentZ);
  layer2.Init(worldSize, leftWorldBoundary, bottomWorldBoundary, parentZ);
  layer3.Init(worldSize, leftWorldBoundary, bottomWorldBoundary, parentZ);
  if (Entity* quad = backgroundQuad.Get()) {
    if (MeshRenderer* renderer = quad->GetComponent<MeshRenderer>()) backgroundQuadMaterial = &renderer->MaterialInstance();
  }
  backgroundQuadMaterialTopColorId = Shader::PropertyToId("_TopColor");
  backgroundQuadMaterialBottomColorId = Shader::PropertyToId("_BottomColor");
  if (cloudsMaterial) {
    // The copy keeps the tint out of the shared material. It replaces any material set on the
    // clouds layer and must exist before the first clouds spawn, as they are handed this pointer;
    // ownedMaterial keeps it alive.
    clouds.ownedMaterial = Material::Copy(*cloudsMaterial);
    clouds.material = clouds.ownedMaterial.get();
  }
  // The depth offsets have to be ready before InitFirstEnvironment spawns the first objects, which
  // already draw from them.
  InitBackgroundObjectsLayerZPositions(layer1BackgroundObjects);
  InitBackgroundObjectsLayerZPositions(layer2BackgroundObjects);
  InitBackgroundObjectsLayerZPositions(clouds);
  InitFirstEnvironment(ground.GetEnvironment(), ground.GetTileIndexWithinEnvironment());
  isInitialized = true;
}

void BackgroundController::CheckSpacings(const std::vector<EnvironmentType>& environments) const {
  for (size_t i = 0; i < environments.size(); ++i) {
    const EnvironmentType& e = environments[i];
    // Pairs each layer with its field name, so that an error carries the full path of the bad
    // value, such as "/environments/2/clouds/prefabs/0".
    for (const auto& [bo, field] : {std::pair{&e.layer1BackgroundObjects, "layer1BackgroundObjects"},
                                    std::pair{&e.layer2BackgroundObjects, "layer2BackgroundObjects"},
                                    std::pair{&e.clouds, "clouds"}}) {
      const std::string at = "/environments/" + std::to_string(i) + "/" + field;
      // The spawns of a layer are at least spawnDistance − spawnDistanceVariation apart; at 0 or less the
      // layer would fill the screen without end.
      if (!(bo->spawnDistanceVariation >= 0.0f)) {
        throw DataError("GameData", at + "/spawnDistanceVariation", "a spread is 0 or more");
      }
      // Written as a negated comparison so that NaN is refused too. A distance of 5 with a
      // variation of 4 passes with 1; with a variation of 5 it leaves 0 and throws.
      if (!(bo->spawnDistance - bo->spawnDistanceVariation > 0.0f)) {
        throw DataError("GameData", at + "/spawnDistance",
                        "the spacing of a layer's objects (spawnDistance - spawnDistanceVariation) must be above 0");
      }
      for (size_t k = 0; k < bo->prefabs.size(); ++k) {
        if (!bo->prefabs[k]) throw DataError("GameData", at + "/prefabs/" + std::to_string(k), "expected a template");
      }
    }
  }
}

void BackgroundController::InitWorldInfo(Vec2 size) {
  worldSize = size;
  // The world is centred on x = 0, and the boundary lies 2 units beyond its left edge. A world 20
  // wide and 10 high gives -12 here and -5 for the bottom.
  leftWorldBoundary = -worldSize.x * 0.5f - 2.0f;
  bottomWorldBoundary = -worldSize.y * 0.5f;
}

void BackgroundController::InitFirstEnvironment(const EnvironmentType& e, int tileIndex) {
  environment = &e;
  const float spawnX = backgroundObjectsSpawn ? backgroundObjectsSpawn->Position().x : 0.0f;
  // The distance from the world's left edge to the landmark spawn, which AddLandmark needs next. A
  // world 20 wide with the spawn at x = 14 gives 10 + 14 = 24.
  worldWidthForBackgroundObjects = worldSize.x * 0.5f + spawnX;
  // Placed where it would be had it entered when the environment began: the ground has already laid
  // tileIndex tiles of it.
  AddLandmark(e, static_cast<float>(tileIndex) * tileWidth);
  SetInitialBackgroundColors(e);
  InitBackgroundObjectsLayer(layer1BackgroundObjects, e.layer1BackgroundObjects);
  InitBackgroundObjectsLayer(layer2BackgroundObjects, e.layer2BackgroundObjects);
  InitBackgroundObjectsLayer(clouds, e.clouds);
}

void BackgroundController::AddLandmark(const EnvironmentType& e, float groundShift) {
  if (!e.backgroundObjectPrefab || !backgroundObjectsSpawn) return;
  // A landmark crosses from its spawn to the world's left edge while the ground scrolls the
  // environment's whole length (with its continuations). A catalogue without a length gives no landmark
  // rather than an infinite speed.
  const float groundLength = tileWidth * static_cast<float>(e.cumulatedLength);
  if (!(groundLength > 0.0f)) return;
  // The ratio of the landmark's path to the ground's. With a path of 24 and a ground length of 120
  // the factor is 0.2, so a groundShift of 30 places the landmark 6 units left of its spawn.
  const float m = worldWidthForBackgroundObjects / groundLength;
  Vec3 position = backgroundObjectsSpawn->Position();
  position.x -= groundShift * m;
  // The minimum speed of 0 ties the landmark to the ground: it stops when the world stops. The
  // null material leaves it the one it has.
  AddBackgroundObject(*e.backgroundObjectPrefab, position, m, 0.0f, nullptr);
}

// Shows the environment's colours at once. With the progress at 1 UpdateBackgroundColors returns
// early, so the targets are not read until SetBackgroundColors has filled them.
void BackgroundController::SetInitialBackgroundColors(const EnvironmentType& e) {
  currentBackgroundTopColor = e.backgroundTopColor;
  currentBackgroundBottomColor = e.backgroundBottomColor;
  currentLayer1Color = e.layer1Color;
  currentLayer2Color = e.layer2Color;
  currentLayer3Color = e.layer3Color;
  currentCloudsColor = e.cloudsColor;
  colorsFollowUpProgress = 1.0f;
  ApplyBackgroundColors();
}

// Sets the targets and restarts the progress but leaves the current colours alone, so a change in
// the middle of a fade goes on from what is shown, without a jump.
void BackgroundController::SetBackgroundColors(const EnvironmentType& e) {
  targetBackgroundTopColor = e.backgroundTopColor;
  targetBackgroundBottomColor = e.backgroundBottomColor;
  targetLayer1Color = e.layer1Color;
  targetLayer2Color = e.layer2Color;
  targetLayer3Color = e.layer3Color;
  targetCloudsColor = e.cloudsColor;
  colorsFollowUpProgress = 0.0f;
}

void BackgroundController::InitBackgroundObjectsLayerZPositions(BackgroundObjectsLayer& layer) {
  const int count = static_cast<int>(layer.zPositions.size());
  for (int i = 0; i < count; ++i) {
    // Spreads the offsets evenly around 0 in steps of 0.01. Five of them give -0.02, -0.01, 0,
    // 0.01 and 0.02.
    layer.zPositions[static_cast<size_t>(i)] = (1.0f - static_cast<float>(count)) * 0.5f * 0.01f + static_cast<float>(i) * 0.01f;
  }
  Utils::ShuffleArray(std::span<float>(layer.zPositions));
  layer.currentZPosition = 0;
}

// Deals the offsets like a deck of cards: each is used once before the next shuffle, so objects
// spawned in a row get different depths, except that the last of one round may equal the first of
// the next.
float BackgroundController::GetZPosition(BackgroundObjectsLayer& layer) {
  const float z = layer.zPositions[static_cast<size_t>(layer.currentZPosition)];
  if (++layer.currentZPosition >= static_cast<int>(layer.zPositions.size())) {
    Utils::ShuffleArray(std::span<float>(layer.zPositions));
    layer.currentZPosition = 0;
  }
  return z;
}

// Leaves distanceToNextSpawn alone: a countdown already running ends at its old length, and the
// new spacing applies from the following spawn.
void BackgroundController::SetBackgroundObjectsLayerSpawnParams(BackgroundObjectsLayer& layer, const BackgroundObjects& bo) {
  layer.spawnDistance = bo.spawnDistance;
  layer.spawnDistanceVariation = bo.spawnDistanceVariation;
}

void BackgroundController::InitBackgroundObjectsLayer(BackgroundObjectsLayer& layer, const BackgroundObjects& bo) {
  SetBackgroundObjectsLayerSpawnParams(layer, bo);
  const Vec3 spawn = layer.spawn ? layer.spawn->Position() : Vec3();
  Vec3 position(-worldSize.x * 0.5f, spawn.y, spawn.z);
  // Fills the width from left to right instead of waiting for objects to scroll in. With a
  // distance of 5 and a variation of 1 each step is between 4 and 6; CheckSpacings has made sure
  // that it is above 0, without which this loop might not end.
  while (position.x < worldSize.x * 0.5f) {
    SpawnLayerBackgroundObjects(layer, bo.prefabs, position);
    position.x += layer.spawnDistance + Random::Range(-layer.spawnDistanceVariation, layer.spawnDistanceVariation);
  }
}

// --- environments --------------------------------------------------------------------------------------

void BackgroundController::OnNewEnvironment(const EnvironmentType& e) {
  if (!isInitialized) return;
  // Kept as a pointer and read every frame for the templates to spawn, so the environment must
  // stay in place for as long as it is current.
  environment = &e;
  SetBackgroundColors(e);
  // A continuation keeps the landmark of the environment it continues, whose cumulated length covers both.
  if (!e.continuation) AddLandmark(e, 0.0f);
  SetBackgroundObjectsLayerSpawnParams(layer1BackgroundObjects, e.layer1BackgroundObjects);
  SetBackgroundObjectsLayerSpawnParams(layer2BackgroundObjects, e.layer2BackgroundObjects);
  SetBackgroundObjectsLayerSpawnParams(clouds, e.clouds);
}

// --- every frame ---------------------------------------------------------------------------------------

void BackgroundController::FrameStep() {
  if (!isInitialized) return;
  // Everything is moved before the three layers are rendered, so they are drawn at this frame's
  // offsets.
  UpdateBackground(WorldSpeed::Get(), Time::DeltaTime());
  layer1.Render();
  layer2.Render();
  layer3.Render();
}

void BackgroundController::UpdateBackground(float worldSpeed, float dt) {
  if (!isInitialized) return;
  layer1.FrameStep(-worldSpeed * dt);
  layer2.FrameStep(-worldSpeed * dt);
  layer3.FrameStep(-worldSpeed * dt);
  // Live objects move before the layers spawn, so an object created in this frame stays exactly at
  // its spawn point until the next one. The speed is negated because the scenery runs left,
  // towards smaller x.
  UpdateBackgroundObjects(-worldSpeed, dt);
  UpdateBackgroundColors(dt);
  // While the flag is off the countdowns of these two layers stand still as well; their objects
  // already on screen keep moving through UpdateBackgroundObjects.
  if (spawnLayersBackgroundObjects) {
    UpdateBackgroundObjectsLayer(layer1BackgroundObjects, environment->layer1BackgroundObjects.prefabs, -worldSpeed, dt);
    UpdateBackgroundObjectsLayer(layer2BackgroundObjects, environment->layer2BackgroundObjects.prefabs, -worldSpeed, dt);
  }
  UpdateBackgroundObjectsLayer(clouds, environment->clouds.prefabs, -worldSpeed, dt);
}

void BackgroundController::UpdateBackgroundObjects(float velocity, float dt) {
  // Runs from the back so that erasing entry n shifts only entries already handled.
  for (size_t n = backgroundObjects.size(); n-- > 0;) {
    BackgroundObject& o = backgroundObjects[n];
    Entity* e = o.instance.Get();
    // The entity has gone by other means, so its record is dropped and does not enter the pool.
    if (!e) {
      backgroundObjects.erase(backgroundObjects.begin() + static_cast<std::ptrdiff_t>(n));
      continue;
    }
    // Both speeds are negative to the left, so the minimum picks the faster one. With a velocity
    // of -3, a minimumSpeed of -5 and a multiplier of 0.5 the object moves at -2.5.
    const float v = std::min(velocity, o.minimumSpeed) * o.speedMultiplier;
    Vec3 p = e->Position();
    p.x += v * dt;
    // Tests the right edge, so a wide object stays until all of it has passed the boundary. At x =
    // -15 with a half width of 4 the edge is at -11, still inside a boundary of -12.
    if (p.x + o.rightEdgeX < leftWorldBoundary) {
      e->SetActive(false);
      // o refers into backgroundObjects, so it has to be copied to the pool before the erase
      // below.
      pool.push_back(o);
      backgroundObjects.erase(backgroundObjects.begin() + static_cast<std::ptrdiff_t>(n));
    } else {
      e->SetPosition(p);
    }
  }
}

void BackgroundController::UpdateBackgroundObjectsLayer(BackgroundObjectsLayer& layer,
                                                        const std::vector<const Template*>& templates, float velocity,
                                                        float dt) {
  // Counts down with the same speed formula as the layer's objects, so the gap on screen matches
  // the spacing whatever the world speed. At a velocity of -10, a multiplier of 0.5 and a dt of
  // 0.02 it falls by 0.1 a frame.
  layer.distanceToNextSpawn += std::min(velocity, layer.minimumSpeed) * dt * layer.speedMultiplier;
  if (layer.distanceToNextSpawn <= 0.0f) {
    // The countdown is set afresh after one spawn, so a layer adds at most one object per frame,
    // even after a long one.
    layer.distanceToNextSpawn =
        layer.spawnDistance + Random::Range(-layer.spawnDistanceVariation, layer.spawnDistanceVariation);
    SpawnLayerBackgroundObjects(layer, templates, layer.spawn ? layer.spawn->Position() : Vec3());
  }
}

void BackgroundController::SpawnLayerBackgroundObjects(BackgroundObjectsLayer& layer,
                                                       const std::vector<const Template*>& templates, Vec3 position) {
  if (templates.empty()) return;
  const Template* source = templates[static_cast<size_t>(Random::Range(0, static_cast<int>(templates.size())))];
  position.z += GetZPosition(layer);
  if (source) AddBackgroundObject(*source, position, layer.speedMultiplier, layer.minimumSpeed, layer.material);
}

void BackgroundController::AddBackgroundObject(const Template& source, Vec3 position, float speedMultiplier,
                                               float minimumSpeed, Material* material) {
  BackgroundObject o;
  o.source = &source;
  o.speedMultiplier = speedMultiplier;
  o.minimumSpeed = minimumSpeed;
  Entity* e = nullptr;
  bool madeAhead = false;
  for (size_t i = pool.size(); i-- > 0;) {
    if (pool[i].source != &source || !pool[i].instance) continue;
    e = pool[i].instance.Get();
    o.rightEdgeX = pool[i].rightEdgeX;
    madeAhead = pool[i].madeAhead;
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  if (e && madeAhead) {
    // Its first spawn: what a new clone would do now, it does now.
    ForEachComponentBelow(*e, [](Component& c) { c.OnReuse(); });
    ++clonedObjects;
  }
  if (e) {
    e->SetPosition(position);
    e->SetActive(true);
  } else {
    e = Clone(source, &GetEntity());
    e->SetPosition(position);
    e->SetLocalRotation(0.0f);
    ++clonedObjects;
    if (Renderer* r = e->GetComponentInChildren<Renderer>()) o.rightEdgeX = r->GetBounds().extents.x;
  }
  if (material) {
    if (Renderer* r = e->GetComponentInChildren<Renderer>()) r->SetMaterial(material);
  }
  o.instance = e;
  backgroundObjects.push_back(o);
}

void BackgroundController::PrepareObjects(const std::vector<EnvironmentType>& environments) {
  TemplateNeeds needs;
  const float width = std::max(worldSize.x, 1.0f) + 2.0f * tileWidth;
  for (const EnvironmentType& e : environments) {
    needs.Need(e.backgroundObjectPrefab, 1);
    for (const BackgroundObjects* layer : {&e.layer1BackgroundObjects, &e.layer2BackgroundObjects, &e.clouds}) {
      // The most a layer shows at once, shared among its templates by how often each is listed.
      const float gap = std::max(1.0f, layer->spawnDistance - layer->spawnDistanceVariation);
      const int most = static_cast<int>(std::ceil(width / gap)) + 1;
      for (const Template* t : layer->prefabs) needs.Need(t, TemplateNeeds::Share(most, layer->prefabs, t) + 1);
    }
  }
  // Creation hooks may draw from the shared sequence: it is put back, and the first spawn draws again.
  const Random::KeepSequence keep;
  for (const auto& [source, count] : needs.List()) {
    int have = 0;
    for (const BackgroundObject& o : pool) have += o.source == source && o.instance ? 1 : 0;
    for (; have < count && pool.size() < pool.capacity(); ++have) {
      Entity* e = Clone(*source, &GetEntity());
      BackgroundObject o;
      o.source = source;
      o.instance = e;
      o.madeAhead = true;
      if (Renderer* r = e->GetComponentInChildren<Renderer>()) o.rightEdgeX = r->GetBounds().extents.x;
      e->SetActive(false);
      e->SetLocalRotation(0.0f);
      pool.push_back(o);
    }
  }
}

// --- colours -------------------------------------------------------------------------------------------

void BackgroundController::UpdateBackgroundColors(float dt) {
  if (colorsFollowUpProgress >= 1.0f) return;
  // At a speed of 0.3 the progress reaches 1 after about 3.3 seconds. It is capped there, so the
  // last blend lands exactly on the targets.
  colorsFollowUpProgress = std::min(1.0f, colorsFollowUpProgress + dt * colorsFollowUpSpeed);
  const float t = math::Clamp01(colorsFollowUpProgress);
  // Blends from the colour already reached, not from the one at the start, so the fade runs ahead
  // of the progress: steps of 0.1 and 0.2 cover 1 - 0.9 * 0.8 = 0.28 of the way.
  currentBackgroundTopColor = Color::Lerp(currentBackgroundTopColor, targetBackgroundTopColor, t);
  currentBackgroundBottomColor = Color::Lerp(currentBackgroundBottomColor, targetBackgroundBottomColor, t);
  currentLayer1Color = Color::Lerp(currentLayer1Color, targetLayer1Color, t);
  currentLayer2Color = Color::Lerp(currentLayer2Color, targetLayer2Color, t);
  currentLayer3Color = Color::Lerp(currentLayer3Color, targetLayer3Color, t);
  currentCloudsColor = Color::Lerp(currentCloudsColor, targetCloudsColor, t);
  ApplyBackgroundColors();
}

// Pushes the current colours to whatever is there to take them; a missing camera, quad or material
// is skipped. Objects of the two scattered layers and landmarks are not tinted here.
void BackgroundController::ApplyBackgroundColors() {
  if (CameraController* camera = CameraController::instance) camera->SetBackgroundColor(currentBackgroundTopColor);
  if (backgroundQuadMaterial) {
    backgroundQuadMaterial->SetColor(backgroundQuadMaterialTopColorId, currentBackgroundTopColor);
    backgroundQuadMaterial->SetColor(backgroundQuadMaterialBottomColorId, currentBackgroundBottomColor);
  }
  if (Material* m = layer1.MaterialInstance()) m->SetMainColor(currentLayer1Color);
  if (Material* m = layer2.MaterialInstance()) m->SetMainColor(currentLayer2Color);
  if (Material* m = layer3.MaterialInstance()) m->SetMainColor(currentLayer3Color);
  if (clouds.material) clouds.material->SetMainColor(currentCloudsColor);
}

// Drops the records of both the moving and the waiting objects, so none of them refers to a clone
// or template any longer.
void BackgroundController::OnDestroy() {
  backgroundObjects.clear();
  pool.clear();
}

}  // namespace grondel
