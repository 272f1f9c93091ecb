#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "world/TileType.h"

namespace grondel {

class Entity;
class SpriteRenderer;
class Template;
struct EnvironmentType;

/// The strip of ground tiles that scrolls left at the world speed. Tiles that have wholly left the strip
/// on the left are put back at its right end, and every tile put in place is classified by the
/// environment sequence (plain ground, an environment's last tile, a pit's edges and its tiles), which
/// gives it its kind and look and raises the events the spawner and the background listen to. Tiles of
/// each kind are pooled, last in first out: once every kind has been seen, nothing is cloned again.
///
/// Tile templates: a ground tile is tagged "Ground", with a sprite renderer on it and, on its first
/// child, the tiny decoration; a pit tile "Trap" and an edge tile "TrapEdge", each with a sprite renderer
/// on it and on its first child. The tag tells a recycled tile's pool.
class GroundController : public Component {
  GRONDEL_COMPONENT(GroundController)
 public:
  using OnNewEnvironmentEvent = Event<>;
  using OnNewTileEvent = Event<Entity*, TileType>;

  /// Index in the catalogue of the environment the ground begins with.
  int startEnvironmentIndex = 0;
  /// When false no pit is ever made and the environments' pit lists are ignored.
  bool generateTraps = true;
  /// Tiles laid beyond those that cover the ground range.
  int additionalGroundTiles = 5;
  /// x of the strip's left bound (x) and right bound (y), in world units.
  Vec2 groundRange{-96.0f, 96.0f};
  /// Width of a tile; tiles are laid edge to edge at this pitch.
  float groundTileWidth = 18.0f;
  /// Parent of every tile; its y and z are the tiles' y and z.
  Ref<Entity> groundTransform;
  const Template* groundTilePrefab = nullptr;
  const Template* trapTilePrefab = nullptr;
  const Template* trapEdgeTilePrefab = nullptr;
  /// Tiles are counted while true (set by OnStartGame, cleared by OnGameOver).
  bool countTiles = false;
  /// Tiles counted in the current or last run.
  int lastRunTilesTraveled = 0;

  OnNewEnvironmentEvent OnNewEnvironment;
  OnNewTileEvent OnNewTile;

  /// Takes the catalogue's environments and lays out the first tiles. An environment end among them
  /// raises the new-environment event already; no new-tile event is raised. Throws DataError when an
  /// environment has no ground sprite, or pits and no pit sprite.
  void Init();
  /// The same with a catalogue of the caller's (tests, tools); it must outlive the ground.
  void Init(std::vector<EnvironmentType>& catalogue);
  /// A run starts: the tiles are counted from 0.
  void OnStartGame();
  /// The run ends: counting stops and the save record's record distance takes this run's if larger.
  void OnGameOver();

  /// The environment the tiles being laid belong to.
  const EnvironmentType& GetEnvironment() const;
  int GetEnvironmentIndex() const { return environmentIndex; }
  /// The whole catalogue the ground runs through (empty before Init).
  const std::vector<EnvironmentType>& GetEnvironments() const;
  float GetTileWidth() const { return groundTileWidth; }
  int GetTileIndexWithinEnvironment() const { return tileIndexWithinEnvironment; }
  int GetLastRunTilesTraveled() const { return lastRunTilesTraveled; }
  /// The tiles in place, left to right.
  const std::vector<Ref<Entity>>& Tiles() const { return tiles; }
  /// Inactive tiles waiting in each pool.
  size_t GroundPoolSize() const { return groundTilesPool.size(); }
  size_t TrapPoolSize() const { return trapTilesPool.size(); }
  size_t TrapEdgePoolSize() const { return trapEdgeTilesPool.size(); }
  /// Tiles made from templates so far (a warm ground makes none).
  int ClonedTilesCount() const { return clonedTiles; }
  /// Makes pit and pit-edge tiles ahead into their pools, as many as the longest pits of the environments
  /// can show at once (two pits on the screen), so that the first pits of a run clone nothing. They are not
  /// counted as cloned.
  void PrepareTiles();

  void FrameStep() override;

  /// Moves every tile left by the world's movement of this frame.
  void MoveGround(float distance);
  /// Puts the tiles that have wholly left the strip back at its right end.
  void RegenerateGroundTiles();

 private:
  void GenerateNewGroundTiles();
  void AddOrSetupTile(Entity* tile, Vec3 position, bool withEvent);
  TileType MoveToNextTile();
  Entity* GetGroundTile(Entity* tile, Vec3 position);
  Entity* GetTrapTile(Entity* tile, Vec3 position);
  Entity* GetTrapEdgeTile(Entity* tile, Vec3 position);
  Entity* GetTileOfKind(Entity* tile, Vec3 position, const char* tag, std::vector<Ref<Entity>>& pool, const Template* source);
  void RandomizeGroundTile(SpriteRenderer* renderer, const EnvironmentType& environment);
  void RandomizeTrapTile(SpriteRenderer* renderer, const EnvironmentType& environment);
  void RandomizeTrapTileColor(SpriteRenderer* renderer);
  void RandomizeTinyObject(Entity* tinyObject, const EnvironmentType& environment);
  void MoveTileToPool(Entity* tile, std::vector<Ref<Entity>>& pool);
  Entity* GetTileFromPool(std::vector<Ref<Entity>>& pool, const Template* source);
  std::vector<Ref<Entity>>* PoolOfTag(const Entity& tile);
  void CheckEnvironments() const;

  std::vector<Ref<Entity>> tiles;
  std::vector<Ref<Entity>> groundTilesPool;
  std::vector<Ref<Entity>> trapTilesPool;
  std::vector<Ref<Entity>> trapEdgeTilesPool;
  std::vector<EnvironmentType>* environments = nullptr;
  int environmentIndex = 0;
  int tileIndexWithinEnvironment = 0;
  bool tilesAreTrap = false;
  int trapIndex = 0;
  int clonedTiles = 0;
};

}  // namespace grondel
