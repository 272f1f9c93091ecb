#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Entity.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorPass.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace grondel {

RenderSystem::RenderSystem() {
  renderers_.reserve(2048);
  items_.reserve(2048);
  submissions_.reserve(64);
}

RenderSystem::~RenderSystem() = default;

// The context is bound to one device, so every call builds a new one or drops it. It is null
// exactly when device_ is, which is why Draw tests only the device.
void RenderSystem::SetDevice(RenderDevice* device) {
  device_ = device;
  context_ = device ? std::make_unique<RenderContext>(*device) : nullptr;
}

void RenderSystem::Add(Renderer& renderer) {
  if (renderer.drawIndex_ >= 0) return;
  renderer.drawIndex_ = static_cast<int>(renderers_.size());
  renderer.drawSequence_ = nextSequence_++;
  renderers_.push_back(&renderer);
}

// Fills the gap with the last renderer, so removal takes constant time and the list order carries
// no meaning. With four renderers, removing index 1 moves index 3 into its place. The index test
// makes a second removal do nothing.
void RenderSystem::Remove(Renderer& renderer) {
  const int i = renderer.drawIndex_;
  if (i < 0 || i >= static_cast<int>(renderers_.size()) || renderers_[static_cast<size_t>(i)] != &renderer) return;
  renderers_[static_cast<size_t>(i)] = renderers_.back();
  renderers_[static_cast<size_t>(i)]->drawIndex_ = i;
  renderers_.pop_back();
  // Must come last: when the renderer is itself the final element, the renumbering above has just
  // written its old index back.
  renderer.drawIndex_ = -1;
}

void RenderSystem::Renew(Renderer& renderer) { renderer.drawSequence_ = nextSequence_++; }

void RenderSystem::AddCamera(Camera& camera) { cameras_.push_back(&camera); }
void RenderSystem::RemoveCamera(Camera& camera) { std::erase(cameras_, &camera); }
void RenderSystem::AddColorPass(ColorPass& pass) { colorPasses_.push_back(&pass); }
void RenderSystem::RemoveColorPass(ColorPass& pass) { std::erase(colorPasses_, &pass); }
void RenderSystem::AddOverlay(RenderOverlay& overlay) { overlays_.push_back(&overlay); }
void RenderSystem::RemoveOverlay(RenderOverlay& overlay) { std::erase(overlays_, &overlay); }

Camera* RenderSystem::MainCamera() const {
  for (Camera* c : cameras_) {
    if (c->IsActiveAndEnabled()) return c;
  }
  return nullptr;
}

void RenderSystem::SubmitMesh(const Mesh& mesh, const Transform2D& transform, const Material* material,
                              int sortingOrder) {
  submissions_.push_back({&mesh, transform, material});
  // Keeps an index, not a pointer, because submissions_ may reallocate as it grows. The sequence
  // stays 0 until Draw assigns it.
  items_.push_back({sortingOrder, transform.position.z, 0, nullptr, static_cast<int>(submissions_.size()) - 1});
}

void RenderSystem::WarmUpDevice() {
  if (device_ && drawing_) device_->WarmUp();
}

void RenderSystem::Draw() {
  const auto& settings = Engine::Get().GetSettings();
  if (!device_ || !drawing_) {
    if (device_) device_->FollowWindow(settings.resolutionCapWidth, settings.resolutionCapHeight);
    submissions_.clear();
    items_.clear();
    stats_ = {};
    return;
  }
  Camera* camera = MainCamera();
  device_->BeginFrame(camera ? camera->backgroundColor : Color::Black(), settings.resolutionCapWidth,
                      settings.resolutionCapHeight);
  context_->ResetCounters();
  stats_ = {};

  if (camera) {
    const Vec3 p = camera->GetEntity().Position();
    context_->SetView(p.XY(), camera->orthographicSize);
    // Submissions were queued during the frame; renderers join them now, after them in sequence so that
    // equal keys keep a stable order.
    const uint64_t base = nextSequence_;
    for (DrawItem& item : items_) item.sequence = base + static_cast<uint64_t>(item.submission);
    for (Renderer* r : renderers_) {
      if (!r->IsActiveAndEnabled()) continue;
      items_.push_back({r->sortingOrder, r->GetEntity().Position().z, r->drawSequence_, r, -1});
    }
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.order != b.order) return a.order < b.order;
      if (a.z != b.z) return a.z > b.z;
      return a.sequence < b.sequence;
    });
    for (const DrawItem& item : items_) {
      if (item.renderer) {
        item.renderer->Render(*context_);
        ++stats_.renderers;
      } else {
        const Submission& s = submissions_[static_cast<size_t>(item.submission)];
        context_->DrawMesh(*s.mesh, s.transform, s.material, Color::White());
        ++stats_.meshes;
        stats_.meshVertices += static_cast<int>(s.mesh->Vertices().size());
      }
    }
    for (ColorPass* pass : colorPasses_) {
      if (pass->IsActiveAndEnabled()) context_->MultiplyScreen(pass->EffectiveColor());
    }
    // The device may draw at a capped resolution: the bars follow its pixels, not the window's.
    if (const float bar = camera->BarWidth(); bar > 0.0f && Screen::Width() > 0) {
      const float w = static_cast<float>(device_->Width()), h = static_cast<float>(device_->Height());
      const float b = bar * w / static_cast<float>(Screen::Width());
      const Vec2 left[4] = {{0.0f, h}, {b, h}, {b, 0.0f}, {0.0f, 0.0f}};
      const Vec2 right[4] = {{w - b, h}, {w, h}, {w, 0.0f}, {w - b, 0.0f}};
      context_->DrawScreenQuad(nullptr, {}, left, Color::Black());
      context_->DrawScreenQuad(nullptr, {}, right, Color::Black());
    }
  }
  context_->SetView({}, device_->Height() * 0.5f);
  for (RenderOverlay* overlay : overlays_) overlay->DrawOverlay(*context_);
  stats_.drawCalls = context_->DrawCalls();
  device_->EndFrame();
  submissions_.clear();
  items_.clear();
}

void Graphics::DrawMesh(const Mesh& mesh, Vec3 position, const Material* material, int sortingOrder) {
  Transform2D t;
  t.position = position;
  Engine::Get().System<RenderSystem>().SubmitMesh(mesh, t, material, sortingOrder);
}

}  // namespace grondel
