#pragma once

// Components of the demo scenes that show the drawing layer and the user interface at work.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace grondel {

/// A stepped hill line of one-colour columns, drawn as a mesh for each frame and scrolling left.
class DemoHills : public Component {
  GRONDEL_COMPONENT(DemoHills)
 public:
  Material* material = nullptr;
  int columns = 90;
  float columnWidth = 4.0f;
  float bottom = -90.0f;
  float minHeight = -40.0f;
  float maxHeight = -10.0f;
  float speed = 8.0f;
  int sortingOrder = -50;

  void OnSetup() override;
  void FrameStep() override;

 private:
  void Rebuild();
  std::vector<float> heights_;
  std::vector<Vec3> vertices_;
  std::vector<Color> colours_;
  std::vector<int> indices_;
  Mesh mesh_;
  float offset_ = 0.0f;
  float walk_ = 0.0f;
};

/// Lays a row of sprites side by side as children (ground tiles).
class DemoTiler : public Component {
  GRONDEL_COMPONENT(DemoTiler)
 public:
  Sprite* sprite = nullptr;
  int count = 22;
  float step = 16.0f;
  int sortingOrder = 0;

  void OnCreate() override;
};

/// Moves left at a speed and comes back on the right (clouds).
class DemoDrifter : public Component {
  GRONDEL_COMPONENT(DemoDrifter)
 public:
  float speed = 6.0f;
  float minX = -200.0f;
  float maxX = 200.0f;

  void FrameStep() override;
};

/// Bobs up and down around where it started.
class DemoBob : public Component {
  GRONDEL_COMPONENT(DemoBob)
 public:
  float height = 2.0f;
  float period = 1.0f;

  void OnSetup() override;
  void FrameStep() override;

 private:
  Vec3 start_;
  float time_ = 0.0f;
};

/// Gives its sprite renderer its own copy of the palette material and palette, and recolours the
/// tunic and hair with each call of NextColours (a button calls it).
class DemoPaletteCycler : public Component {
  GRONDEL_COMPONENT(DemoPaletteCycler)
 public:
  Texture* palette = nullptr;

  void OnCreate() override;
  void NextColours();

 private:
  std::shared_ptr<Texture> own_;
  int step_ = 0;
};

/// A slider on its entity sets the brightness of the sky's global colour.
class DemoSkySlider : public Component {
  GRONDEL_COMPONENT(DemoSkySlider)
 public:
  void OnSetup() override;
};

/// Fills the image on its entity over and over.
class DemoProgress : public Component {
  GRONDEL_COMPONENT(DemoProgress)
 public:
  float seconds = 4.0f;
  void FrameStep() override;

 private:
  float time_ = 0.0f;
};

/// Shows the time since the scene opened and the drawing figures of the last frame, twice a second.
class DemoStatusLabel : public Component {
  GRONDEL_COMPONENT(DemoStatusLabel)
 public:
  void FrameStep() override;

 private:
  float time_ = 0.0f;
  float shown_ = -1.0f;
};

}  // namespace grondel
