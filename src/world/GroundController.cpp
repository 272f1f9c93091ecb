#include "world/GroundController.h"

#include <algorithm>
#include <string>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/DataError.h"
#include "platform/data/FieldCodec.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"
#include "progress/EnvironmentType.h"
#include "progress/GameData.h"
#include "progress/GameState.h"
#include "world/WorldSpeed.h"

namespace grondel {
namespace {

// These have to match the tags on the tile templates. A tile whose template carries another tag is
// swapped for a fresh one on recycling even when its kind stays the same.
constexpr const char* GROUND_TAG = "Ground";
constexpr const char* TRAP_TAG = "Trap";
constexpr const char* TRAP_EDGE_TAG = "TrapEdge";

/// The tile's first child, where its second picture (tiny decoration, inner pit, edge overlay) sits.
Entity* FirstChild(Entity& tile) { return tile.Children().empty() ? nullptr : tile.Children().front(); }

// Passes null through, so it can be chained onto FirstChild for a tile that has no child.
SpriteRenderer* RendererOf(Entity* e) { return e ? e->GetComponent<SpriteRenderer>() : nullptr; }

// Gives null for an empty list. The index relies on Random::Range leaving out its upper bound for
// whole numbers.
template <typename T>
T* Pick(const std::vector<T*>& items) {
  return items.empty() ? nullptr : items[static_cast<size_t>(Random::Range(0, static_cast<int>(items.size())))];
}

}  // namespace

void GroundController::Describe(TypeBuilder<GroundController>& t) {
  t.Field("startEnvironmentIndex", &GroundController::startEnvironmentIndex)
      .Field("generateTraps", &GroundController::generateTraps)
      .Field("additionalGroundTiles", &GroundController::additionalGroundTiles)
      .Field("groundRange", &GroundController::groundRange)
      .Field("groundTileWidth", &GroundController::groundTileWidth)
      .Field("groundTransform", &GroundController::groundTransform)
      .Field("groundTilePrefab", &GroundController::groundTilePrefab)
      .Field("trapTilePrefab", &GroundController::trapTilePrefab)
      .Field("trapEdgeTilePrefab", &GroundController::trapEdgeTilePrefab)
      .Field("countTiles", &GroundController::countTiles)
      .Field("lastRunTilesTraveled", &GroundController::lastRunTilesTraveled);
  t.OnePerScene();
}
GRONDEL_REGISTER_COMPONENT(GroundController);

// --- set-up and the run --------------------------------------------------------------------------------

void GroundController::Init() {
  if (!GameData::instance) throw DataError("GameData", "", "the ground needs the catalogue, and no GameData exists");
  Init(GameData::instance->environments);
}

void GroundController::Init(std::vector<EnvironmentType>& catalogue) {
  environments = &catalogue;
  // Comes before any tile is laid, because GetEnvironment indexes the catalogue and
  // GenerateNewGroundTiles divides by the tile width without tests of their own.
  CheckEnvironments();
  environmentIndex = startEnvironmentIndex;
  tileIndexWithinEnvironment = 0;
  tilesAreTrap = false;
  trapIndex = 0;
  GenerateNewGroundTiles();
}

void GroundController::CheckEnvironments() const {
  const std::vector<EnvironmentType>& list = *environments;
  if (list.empty()) throw DataError("GameData", "/environments", "the ground needs at least one environment");
  if (startEnvironmentIndex < 0 || startEnvironmentIndex >= static_cast<int>(list.size())) {
    throw DataError("GroundController", "/startEnvironmentIndex",
                    "there is no environment " + std::to_string(startEnvironmentIndex) + " in the catalogue");
  }
  // Written as a negation so that NaN is refused too; `groundTileWidth <= 0` would let it through.
  if (!(groundTileWidth > 0.0f)) throw DataError("GroundController", "/groundTileWidth", "a tile is wider than 0");
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = "/environments/" + std::to_string(i);
    const EnvironmentType& e = list[i];
    if (e.groundSprites.empty()) throw DataError("GameData", at + "/groundSprites", "an environment needs a ground sprite");
    // Applies even when generateTraps is false, so the flag can be switched on later without
    // meeting an environment that has no pit picture.
    if (!e.traps.empty() && e.trapSprites.empty()) {
      throw DataError("GameData", at + "/trapSprites", "an environment with pits needs a pit sprite");
    }
  }
}

void GroundController::OnStartGame() {
  lastRunTilesTraveled = 0;
  countTiles = true;
}

void GroundController::OnGameOver() {
  countTiles = false;
  if (GameState::instance) {
    SaveData& save = GameState::instance->saveData;
    save.recordRunTilesTraveled = std::max(save.recordRunTilesTraveled, lastRunTilesTraveled);
  }
}

const std::vector<EnvironmentType>& GroundController::GetEnvironments() const {
  // Gives the returned reference something lasting to refer to before Init.
  static const std::vector<EnvironmentType> none;
  return environments ? *environments : none;
}

// Valid only after Init. The index stays in range because the start index is checked there and
// MoveToNextTile stops raising it at the last environment.
const EnvironmentType& GroundController::GetEnvironment() const {
  return (*environments)[static_cast<size_t>(environmentIndex)];
}

// --- every frame ---------------------------------------------------------------------------------------

void GroundController::FrameStep() {
  if (!environments) return;
  // Moving comes first, so a tile pushed out by this frame's movement is recycled in the same
  // frame.
  MoveGround(WorldSpeed::Get() * Time::DeltaTime());
  RegenerateGroundTiles();
}

void GroundController::MoveGround(float distance) {
  for (const Ref<Entity>& ref : tiles) {
    Entity* tile = ref.Get();
    if (!tile) continue;
    Vec3 p = tile->Position();
    p.x -= distance;
    tile->SetPosition(p);
  }
}

// The list runs from left to right and all tiles move by the same distance, so the scan from the
// front can stop at the first tile still inside. With the default range and width, a tile at x
// -114.5 is recycled (-114.5 + 18 is below -96), while one at exactly -114 stays.
void GroundController::RegenerateGroundTiles() {
  size_t k = 0;
  while (k < tiles.size()) {
    const Entity* tile = tiles[k].Get();
    // An entry without an entity counts as gone, so its slot is refilled along with the recycled
    // ones.
    if (tile && !(tile->Position().x + groundTileWidth < groundRange.x)) break;
    ++k;
  }
  if (k == 0) return;

  Vec3 position;
  // The new place is measured from the last tile's present position, which keeps the strip free of
  // gaps whatever distance the frame moved. If no tile is left to measure from, as after a very
  // long frame, the strip starts again at its left bound.
  const Entity* last = tiles.back().Get();
  if (k < tiles.size() && last) {
    position = last->Position() + Vec3(groundTileWidth, 0.0f, 0.0f);
  } else {
    const Vec3 parent = groundTransform ? groundTransform->Position() : Vec3();
    position = Vec3(groundRange.x, parent.y, parent.z);
  }
  // Recycled tiles are appended before the front is dropped, so the list never holds more than twice
  // its initial count, which was reserved.
  for (size_t i = 0; i < k; ++i) {
    // The entry is read by index on each pass because the call appends to this same list. A null
    // entry makes AddOrSetupTile take a tile from the pool or clone one.
    AddOrSetupTile(tiles[i].Get(), position, true);
    position.x += groundTileWidth;
  }
  tiles.erase(tiles.begin(), tiles.begin() + static_cast<std::ptrdiff_t>(k));
}

// --- laying tiles --------------------------------------------------------------------------------------

void GroundController::GenerateNewGroundTiles() {
  // With the default values this is 192 / 18 = 10.67, rounded to 11, plus 5, so 16 tiles stand at
  // x -96 to 174.
  const int n = math::RoundToInt((groundRange.y - groundRange.x) / groundTileWidth) + additionalGroundTiles;
  const Vec3 parent = groundTransform ? groundTransform->Position() : Vec3();
  Vec3 position(groundRange.x, parent.y, parent.z);
  for (int i = 0; i < n; ++i) {
    AddOrSetupTile(nullptr, position, false);
    position.x += groundTileWidth;
  }
  tiles.reserve(tiles.size() * 2);
}

void GroundController::AddOrSetupTile(Entity* tile, Vec3 position, bool withEvent) {
  // Taken before MoveToNextTile, which may move on to the next environment: the end tile must
  // still get the end sprite of the environment it closes.
  const EnvironmentType& environment = GetEnvironment();
  const TileType type = MoveToNextTile();
  switch (type) {
    case TileType::Ground:
    case TileType::LastEnvironmentEnd:
      tile = GetGroundTile(tile, position);
      RandomizeGroundTile(RendererOf(tile), environment);
      RandomizeTinyObject(FirstChild(*tile), environment);
      break;
    case TileType::EnvironmentEnd: {
      // The sequence has moved on already: listeners asking for the environment get the one beginning.
      OnNewEnvironment.Invoke();
      tile = GetGroundTile(tile, position);
      if (SpriteRenderer* r = RendererOf(tile)) r->SetSprite(environment.endSprite);
      // The end tile is an ordinary ground tile wearing another sprite, so its decoration has to
      // be hidden. RandomizeTinyObject decides on it again when the tile is next used as plain
      // ground.
      if (Entity* tiny = FirstChild(*tile)) tiny->SetActive(false);
      break;
    }
    case TileType::TrapStart:
    case TileType::TrapEnd: {
      tile = GetTrapEdgeTile(tile, position);
      Sprite* edge = type == TileType::TrapStart ? environment.trapStartSprite : environment.trapEndSprite;
      if (SpriteRenderer* r = RendererOf(tile)) r->SetSprite(edge);
      if (SpriteRenderer* r = RendererOf(FirstChild(*tile))) r->SetSprite(edge);
      break;
    }
    case TileType::Trap: {
      tile = GetTrapTile(tile, position);
      RandomizeTrapTile(RendererOf(tile), environment);
      SpriteRenderer* inner = RendererOf(FirstChild(*tile));
      RandomizeTrapTile(inner, environment);
      RandomizeTrapTileColor(inner);
      break;
    }
  }
  tiles.emplace_back(tile);
  // Raised last, when the tile is in place, dressed and in the list, so listeners can read its
  // position. The tiles of the first layout pass false and stay silent.
  if (withEvent) OnNewTile.Invoke(tile, type);
}

TileType GroundController::MoveToNextTile() {
  const EnvironmentType& e = GetEnvironment();
  ++tileIndexWithinEnvironment;
  if (countTiles) {
    if (GameState::instance) SaveData::Count(GameState::instance->saveData.tilesTraveled);
    SaveData::Count(lastRunTilesTraveled);
  }
  if (tileIndexWithinEnvironment == e.length) {
    // The end tile beats a pit still open on it. The pit state is dropped at the very last end too:
    // otherwise a pit whose far edge would have fallen on that tile stays open and every later tile of
    // the run, classified against the last environment, would be a pit tile.
    tilesAreTrap = false;
    if (environmentIndex >= static_cast<int>(environments->size()) - 1) return TileType::LastEnvironmentEnd;
    ++environmentIndex;
    tileIndexWithinEnvironment = 0;
    trapIndex = 0;
    return TileType::EnvironmentEnd;
  }
  if (tilesAreTrap) {
    const Trap& t = e.traps[static_cast<size_t>(trapIndex)];
    if (tileIndexWithinEnvironment == t.start + t.length) {
      tilesAreTrap = false;
      ++trapIndex;
      return TileType::TrapEnd;
    }
    return TileType::Trap;
  }
  if (generateTraps && trapIndex < static_cast<int>(e.traps.size()) &&
      tileIndexWithinEnvironment == e.traps[static_cast<size_t>(trapIndex)].start - 1) {
    tilesAreTrap = true;
    return TileType::TrapStart;
  }
  return TileType::Ground;
}

// --- tiles by kind -------------------------------------------------------------------------------------

Entity* GroundController::GetGroundTile(Entity* tile, Vec3 position) {
  return GetTileOfKind(tile, position, GROUND_TAG, groundTilesPool, groundTilePrefab);
}

Entity* GroundController::GetTrapTile(Entity* tile, Vec3 position) {
  return GetTileOfKind(tile, position, TRAP_TAG, trapTilesPool, trapTilePrefab);
}

Entity* GroundController::GetTrapEdgeTile(Entity* tile, Vec3 position) {
  return GetTileOfKind(tile, position, TRAP_EDGE_TAG, trapEdgeTilesPool, trapEdgeTilePrefab);
}

Entity* GroundController::GetTileOfKind(Entity* tile, Vec3 position, const char* tag, std::vector<Ref<Entity>>& pool,
                                        const Template* source) {
  if (tile) {
    if (tile->CompareTag(tag)) {
      tile->SetPosition(position);
      return tile;
    }
    if (std::vector<Ref<Entity>>* own = PoolOfTag(*tile)) MoveTileToPool(tile, *own);
  }
  Entity* fresh = GetTileFromPool(pool, source);
  fresh->SetPosition(position);
  return fresh;
}

std::vector<Ref<Entity>>* GroundController::PoolOfTag(const Entity& tile) {
  if (tile.CompareTag(GROUND_TAG)) return &groundTilesPool;
  if (tile.CompareTag(TRAP_TAG)) return &trapTilesPool;
  if (tile.CompareTag(TRAP_EDGE_TAG)) return &trapEdgeTilesPool;
  return nullptr;
}

void GroundController::MoveTileToPool(Entity* tile, std::vector<Ref<Entity>>& pool) {
  tile->SetActive(false);
  pool.emplace_back(tile);
}

void GroundController::PrepareTiles() {
  int longest = 0;
  for (const EnvironmentType& e : GetEnvironments()) {
    for (const Trap& t : e.traps) longest = std::max(longest, t.length);
  }
  if (longest <= 0) return;
  Entity* parent = groundTransform.Get();
  auto fill = [parent](std::vector<Ref<Entity>>& pool, const Template* source, int count) {
    if (!source) return;
    for (int have = static_cast<int>(pool.size()); have < count; ++have) {
      Entity* tile = Clone(*source, parent);
      tile->SetActive(false);
      pool.emplace_back(tile);
    }
  };
  constexpr int PITS_ON_SCREEN = 2;
  fill(trapTilesPool, trapTilePrefab, longest * PITS_ON_SCREEN);
  fill(trapEdgeTilesPool, trapEdgeTilePrefab, 2 * PITS_ON_SCREEN);
}

Entity* GroundController::GetTileFromPool(std::vector<Ref<Entity>>& pool, const Template* source) {
  while (!pool.empty()) {
    Entity* tile = pool.back().Get();
    pool.pop_back();
    if (!tile) continue;
    tile->SetActive(true);
    return tile;
  }
  if (!source) throw DataError("GroundController", "", "a tile template is missing");
  ++clonedTiles;
  Entity* parent = groundTransform.Get();
  return Clone(*source, parent);
}

// --- looks ---------------------------------------------------------------------------------------------

void GroundController::RandomizeGroundTile(SpriteRenderer* renderer, const EnvironmentType& environment) {
  if (!renderer) return;
  const std::vector<Sprite*>& sprites = environment.groundSprites;
  if (sprites.empty()) return;
  // One draw, always: the picture must not change the run's random sequence. When it repeats the
  // tile on the left, the next variant is taken instead, so that no two neighbours look alike.
  size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(sprites.size())));
  const SpriteRenderer* left = tiles.empty() ? nullptr : RendererOf(tiles.back().Get());
  if (left && sprites.size() > 1 && left->sprite == sprites[pick]) pick = (pick + 1) % sprites.size();
  renderer->SetSprite(sprites[pick]);
}

void GroundController::RandomizeTrapTile(SpriteRenderer* renderer, const EnvironmentType& environment) {
  if (renderer) renderer->SetSprite(Pick(environment.trapSprites));
}

void GroundController::RandomizeTrapTileColor(SpriteRenderer* renderer) {
  if (!renderer) return;
  // Separate statements fix the order of the draws, red before green. As constructor arguments
  // their order would be left to the compiler, and the same random sequence could give other
  // colours.
  const float r = Random::Value();
  const float g = Random::Value();
  renderer->color = Color(r, g, 0.0f, 1.0f);
}

void GroundController::RandomizeTinyObject(Entity* tinyObject, const EnvironmentType& environment) {
  if (!tinyObject) return;
  // A recycled tile may still show a decoration from an earlier environment, so it is hidden here.
  // No random number is drawn in this case.
  if (environment.tinyObjectsSprites.empty()) {
    tinyObject->SetActive(false);
    return;
  }
  const float r = Random::Value();
  if (environment.tinyObjectChances <= r) {
    if (SpriteRenderer* renderer = RendererOf(tinyObject)) renderer->SetSprite(Pick(environment.tinyObjectsSprites));
    tinyObject->SetActive(true);
  } else {
    tinyObject->SetActive(false);
  }
}

}  // namespace grondel
