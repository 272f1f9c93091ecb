#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "world/BackgroundLayer.h"

namespace grondel {

class Entity;
class GroundController;
class Material;
class Template;
struct BackgroundObjects;
struct EnvironmentType;

/// Paints everything behind the ground and keeps it moving with parallax: a sky quad with a vertical
/// gradient, three silhouette layers, one landmark per environment that crosses the screen exactly once
/// over the environment's whole length (continuations included), two layers of scattered background
/// objects and the clouds. When the environment changes, the six colours shown (sky top and bottom, the
/// three layers, the clouds) follow the new ones smoothly; the sky's top colour is also the camera's
/// clear colour.
///
/// Objects that leave on the left go back to a pool of their template and are reused by the next spawn
/// of that template, so a warm run clones nothing.
class BackgroundController : public Component {
  GRONDEL_COMPONENT(BackgroundController)
 public:
  /// One layer of spawned objects.
  struct BackgroundObjectsLayer {
    GRONDEL_RECORD(BackgroundObjectsLayer)

    /// Where new objects of the layer enter (x, y and z).
    Ref<Entity> spawn;
    /// Parallax factor.
    float speedMultiplier = 1.0f;
    /// Signed velocity: when negative the layer's objects and its spawn distance move at least this fast
    /// to the left, even when the world stands still.
    float minimumSpeed = 0.0f;
    /// Given to each clone's first renderer (for clouds, the copy of cloudsMaterial).
    Material* material = nullptr;

    // Run time.
    float spawnDistance = 0.0f;
    float spawnDistanceVariation = 0.0f;
    float distanceToNextSpawn = 0.0f;
    /// Depth offsets for new objects, used in shuffled order.
    std::array<float, 5> zPositions{};
    int currentZPosition = 0;
    std::shared_ptr<Material> ownedMaterial;
  };

  /// A moving background object.
  struct BackgroundObject {
    Ref<Entity> instance;
    const Template* source = nullptr;
    float speedMultiplier = 1.0f;
    float minimumSpeed = 0.0f;
    /// Half the width of the clone's first renderer, measured when it was made.
    float rightEdgeX = 0.0f;
    /// Made ahead and never shown yet: its first spawn counts as its clone.
    bool madeAhead = false;
  };

  /// The sky quad; its mesh renderer's material has the colours "_TopColor" and "_BottomColor".
  Ref<Entity> backgroundQuad;
  BackgroundLayer layer1;
  BackgroundLayer layer2;
  BackgroundLayer layer3;
  /// Where each environment's landmark enters.
  Ref<Entity> backgroundObjectsSpawn;
  BackgroundObjectsLayer layer1BackgroundObjects;
  BackgroundObjectsLayer layer2BackgroundObjects;
  BackgroundObjectsLayer clouds;
  /// When set, every cloud shares a copy of it whose colour is the clouds' tint.
  Material* cloudsMaterial = nullptr;
  /// Progress per second of the colour following from 0 to 1.
  float colorsFollowUpSpeed = 0.3f;

  /// Called once, right after the ground's Init. Throws DataError when a layer of an environment has a
  /// spacing of 0 or less (it would spawn without end).
  void Init(Vec2 worldSize, const GroundController& ground);
  /// The next environment has begun. Ignored before Init, which reads the ground's environment itself.
  void OnNewEnvironment(const EnvironmentType& environment);
  /// The two object layers spawn only during a run; clouds always do.
  void OnStartGame() { spawnLayersBackgroundObjects = true; }
  void OnGameOver() { spawnLayersBackgroundObjects = false; }

  void FrameStep() override;
  void OnDestroy() override;

  bool IsInitialized() const { return isInitialized; }
  float ColorsFollowUpProgress() const { return colorsFollowUpProgress; }
  Color CurrentBackgroundTopColor() const { return currentBackgroundTopColor; }
  Color CurrentLayer2Color() const { return currentLayer2Color; }
  float WorldWidthForBackgroundObjects() const { return worldWidthForBackgroundObjects; }
  float LeftWorldBoundary() const { return leftWorldBoundary; }
  float BottomWorldBoundary() const { return bottomWorldBoundary; }
  const std::vector<BackgroundObject>& Objects() const { return backgroundObjects; }
  /// Clones made so far (a warm background makes none).
  int ClonedObjectsCount() const { return clonedObjects; }
  /// Makes ahead, into the pool, as many objects of each template of these environments as a layer can
  /// show at once, so that the scrolling clones nothing while a run goes on. The first spawn of each such
  /// object is its clone as far as the game can tell: it is counted as cloned then, and its components
  /// get OnReuse (a particle system draws its seed then, as a new clone would), so the game plays the
  /// same with the objects made ahead or not.
  void PrepareObjects(const std::vector<EnvironmentType>& environments);

  /// One frame step with the given world speed and scaled frame time.
  void UpdateBackground(float worldSpeed, float dt);

 private:
  void InitWorldInfo(Vec2 size);
  void InitFirstEnvironment(const EnvironmentType& e, int tileIndex);
  void SetInitialBackgroundColors(const EnvironmentType& e);
  void SetBackgroundColors(const EnvironmentType& e);
  void UpdateBackgroundColors(float dt);
  void ApplyBackgroundColors();
  void AddLandmark(const EnvironmentType& e, float shift);
  void AddBackgroundObject(const Template& source, Vec3 position, float speedMultiplier, float minimumSpeed,
                           Material* material);
  void InitBackgroundObjectsLayer(BackgroundObjectsLayer& layer, const BackgroundObjects& bo);
  static void SetBackgroundObjectsLayerSpawnParams(BackgroundObjectsLayer& layer, const BackgroundObjects& bo);
  void UpdateBackgroundObjects(float velocity, float dt);
  void UpdateBackgroundObjectsLayer(BackgroundObjectsLayer& layer, const std::vector<const Template*>& templates,
                                    float velocity, float dt);
  void SpawnLayerBackgroundObjects(BackgroundObjectsLayer& layer, const std::vector<const Template*>& templates,
                                   Vec3 position);
  static void InitBackgroundObjectsLayerZPositions(BackgroundObjectsLayer& layer);
  static float GetZPosition(BackgroundObjectsLayer& layer);
  void CheckSpacings(const std::vector<EnvironmentType>& environments) const;

  float colorsFollowUpProgress = 1.0f;
  Color currentBackgroundTopColor, currentBackgroundBottomColor, currentLayer1Color, currentLayer2Color,
      currentLayer3Color, currentCloudsColor;
  Color targetBackgroundTopColor, targetBackgroundBottomColor, targetLayer1Color, targetLayer2Color,
      targetLayer3Color, targetCloudsColor;
  Vec2 worldSize;
  float worldWidthForBackgroundObjects = 0.0f;
  float leftWorldBoundary = 0.0f;
  float bottomWorldBoundary = 0.0f;
  float tileWidth = 0.0f;
  const EnvironmentType* environment = nullptr;
  bool spawnLayersBackgroundObjects = false;
  std::vector<BackgroundObject> backgroundObjects;
  /// Objects that have left, waiting for their template's next spawn.
  std::vector<BackgroundObject> pool;
  Material* backgroundQuadMaterial = nullptr;
  int backgroundQuadMaterialTopColorId = 0;
  int backgroundQuadMaterialBottomColorId = 0;
  bool isInitialized = false;
  int clonedObjects = 0;
};

}  // namespace grondel
