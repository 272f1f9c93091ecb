#include "content/art/GrondelArt.h"

#include <cmath>

#include "content/art/ArtLibrary.h"
#include "content/art/Painter.h"
#include "content/art/RecipeFile.h"
#include "platform/data/DataError.h"

namespace grondel::art {

namespace {
constexpr size_t MAX_CLIP_FRAMES = 1000;
}  // namespace

ExpandedClip GrondelArt::Expand(const ClipRecipe& clip, const PoseBook& poses, const std::string& file, const std::string& pointer) {
  ExpandedClip out;
  if (clip.keys.empty()) throw DataError(file, pointer + "/keys", "a clip needs at least one key");
  if (!(clip.fps > 0.0f) || clip.fps > 60.0f) throw DataError(file, pointer + "/fps", "the frame rate is above 0 and at most 60");
  std::vector<const Pose*> keys;
  for (size_t i = 0; i < clip.keys.size(); ++i) {
    const ClipKeyRecipe& k = clip.keys[i];
    const std::string where = pointer + "/keys/" + std::to_string(i);
    const Pose* pose = poses.Find(k.pose);
    if (!pose) throw DataError(file, where + "/pose", "no pose \"" + k.pose + "\"");
    if (k.frames < 1) throw DataError(file, where + "/frames", "a key has at least one frame");
    if (k.hold < 1) throw DataError(file, where + "/hold", "a frame is held at least one tick");
    keys.push_back(pose);
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    const ClipKeyRecipe& k = clip.keys[i];
    const bool hasNext = i + 1 < keys.size() || clip.loop;
    const Pose& next = *keys[(i + 1) % keys.size()];
    out.keyTicks.push_back(out.totalTicks);
    // Every frame is a picture drawn at start-up: a bound far beyond any clip keeps that finite.
    if (out.poses.size() + static_cast<size_t>(k.frames) > MAX_CLIP_FRAMES) {
      throw DataError(file, pointer + "/keys/" + std::to_string(i) + "/frames",
                      "a clip draws at most " + std::to_string(MAX_CLIP_FRAMES) + " frames");
    }
    for (int f = 0; f < k.frames; ++f) {
      const float t = static_cast<float>(f) / static_cast<float>(k.frames);
      out.poses.push_back(hasNext ? Pose::Lerp(*keys[i], next, ApplyEase(k.ease, t)) : *keys[i]);
      out.holds.push_back(k.hold);
      out.totalTicks += k.hold;
    }
  }
  for (size_t i = 0; i < clip.events.size(); ++i) {
    const int key = clip.events[i].key;
    if (key < -1 || key >= static_cast<int>(clip.keys.size())) {
      throw DataError(file, pointer + "/events/" + std::to_string(i) + "/key", "no key " + std::to_string(key) + " in this clip");
    }
    if (clip.events[i].function.empty()) {
      throw DataError(file, pointer + "/events/" + std::to_string(i) + "/function", "an event names the operation it calls");
    }
  }
  return out;
}

namespace {

/// A trimmed sprite of a frame picture whose frame-space origin lies at `origin`.
SpriteArt Trimmed(std::string name, const IndexedImage& frame, Vec2 origin, SpriteKind kind) {
  SpriteArt s;
  s.name = std::move(name);
  s.kind = kind;
  const IndexedImage::Bounds b = frame.OpaqueBounds();
  s.image = frame.Crop(b.x, b.y, b.width, b.height);
  s.pivot = {origin.x - static_cast<float>(b.x), origin.y - static_cast<float>(b.y)};
  return s;
}

/// Adds the drawn frames of a clip as sprites (identical pictures share one) and the clip itself.
void AddClip(ArtSet& set, const std::string& spritePrefix, const std::string& clipName, const std::vector<IndexedImage>& frames,
             const ExpandedClip& expanded, const ClipRecipe& recipe, Vec2 origin, SpriteKind kind, bool withEvents) {
  ClipArt clip;
  clip.name = clipName;
  clip.fps = recipe.fps;
  clip.loop = recipe.loop;
  std::vector<const IndexedImage*> unique;
  std::vector<std::string> uniqueNames;
  for (size_t i = 0; i < frames.size(); ++i) {
    std::string name;
    if (!frames[i].OpaqueBounds().IsEmpty()) {
      for (size_t u = 0; u < unique.size() && name.empty(); ++u) {
        if (*unique[u] == frames[i]) name = uniqueNames[u];
      }
      if (name.empty()) {
        name = spritePrefix + "/" + std::to_string(unique.size());
        unique.push_back(&frames[i]);
        uniqueNames.push_back(name);
        set.sprites.push_back(Trimmed(name, frames[i], origin, kind));
      }
    }
    for (int h = 0; h < expanded.holds[i]; ++h) clip.frames.push_back(name);
  }
  if (withEvents) {
    for (const ClipEventRecipe& e : recipe.events) {
      const int tick = e.key < 0 ? expanded.totalTicks : expanded.keyTicks[static_cast<size_t>(e.key)];
      clip.events.emplace_back(static_cast<double>(tick) / recipe.fps, e.function);
    }
  }
  set.clips.push_back(std::move(clip));
}

/// One sample of the blade during a swing: where the slash starts, the tip, and the flare beyond it.
struct BladeSample {
  Vec2 inner, tip, flare;
  /// Frames since the sample, 0 for the frame being drawn.
  float age = 0.0f;
};

/// Draws a trail frame from blade samples, oldest first: each band between two samples takes the shade
/// of its age, and the band narrows towards its old end.
IndexedImage DrawTrail(const std::vector<BladeSample>& samples, const Ramp& ramp, bool flare, float length, Vec2 origin,
                       Vec2 canvas) {
  IndexedImage image(static_cast<int>(canvas.x), static_cast<int>(canvas.y));
  Painter painter(image);
  auto toPicture = [&](Vec2 p) { return Vec2{origin.x + p.x, origin.y - p.y}; };
  // The trail thins towards its old end: the inner edge of a sample slides out towards the tip with age.
  auto edge = [&](const BladeSample& s) {
    const float k = math::Clamp01(s.age / std::max(length, 0.01f));
    const Vec2 from = flare ? s.tip : s.inner;
    const Vec2 to = flare ? s.flare : s.tip;
    return std::pair{from + (to - from) * (0.75f * k), to};
  };
  // The blade's own past positions as strokes: a thrust, which moves the blade along itself, leaves a
  // streak where a swing leaves a band (drawn first: the bands of a swing cover it).
  for (const BladeSample& s : samples) {
    if (s.age > length) continue;
    const float fade = s.age / std::max(length, 0.01f);
    const int shade = std::min(ramp.Count() - 1, 1 + static_cast<int>(fade * static_cast<float>(ramp.Count() - 1)));
    const auto [from, to] = edge(s);
    const Vec2 a = toPicture(from), b = toPicture(to);
    for (const float side : {-0.5f, 0.5f}) {
      const Vec2 d = b - a;
      const float len = std::max(d.Magnitude(), 0.01f);
      const Vec2 n{-d.y / len * side, d.x / len * side};
      painter.Line(static_cast<int>(std::floor(a.x + n.x)), static_cast<int>(std::floor(a.y + n.y)), static_cast<int>(std::floor(b.x + n.x)),
                   static_cast<int>(std::floor(b.y + n.y)), ramp.At(shade));
    }
  }
  for (size_t i = 1; i < samples.size(); ++i) {
    const BladeSample& a = samples[i - 1];
    const BladeSample& b = samples[i];
    const float age = 0.5f * (a.age + b.age);
    if (age > length) continue;
    const float fade = age / std::max(length, 0.01f);
    const auto [ai, ao] = edge(a);
    const auto [bi, bo] = edge(b);
    const Vec2 quad[4] = {toPicture(ai), toPicture(ao), toPicture(bo), toPicture(bi)};
    const int shade = std::min(ramp.Count() - 1, static_cast<int>(fade * static_cast<float>(ramp.Count())));
    painter.FillPolygon(quad, ramp.At(shade));
  }
  // The leading edge of the newest band is the brightest line.
  for (size_t i = 1; i < samples.size(); ++i) {
    if (samples[i].age > 0.6f) continue;
    const Vec2 a = toPicture(flare ? samples[i - 1].flare : samples[i - 1].tip);
    const Vec2 b = toPicture(flare ? samples[i].flare : samples[i].tip);
    painter.Line(static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), static_cast<int>(std::floor(b.x)),
                 static_cast<int>(std::floor(b.y)), ramp.Lightest());
  }
  return image;
}

}  // namespace

void GrondelArt::Generate(ArtSet& set) {
  const Rig rig = Rig::Load(RIG_FILE);
  const std::string rigFile = DataPath(RIG_FILE);
  const RigRasterizer raster(rig, set.grondelPalette.Colors(), rigFile);
  const std::string posesFile = DataPath(POSES_FILE);
  const PoseBook poses = PoseBook::FromRecipes(rig, LoadRecipe<PosesFile>(POSES_FILE).poses, posesFile, "/poses");
  const std::string clipsFile = DataPath(CLIPS_FILE);
  const ClipsFile clips = LoadRecipe<ClipsFile>(CLIPS_FILE);
  const Vec2 origin = rig.Recipe().origin;

  std::vector<ExpandedClip> expanded;
  for (size_t c = 0; c < clips.clips.size(); ++c) {
    const ClipRecipe& recipe = clips.clips[c];
    const std::string where = "/clips/" + std::to_string(c);
    if (recipe.name.empty()) throw DataError(clipsFile, where + "/name", "a clip needs a name");
    for (size_t k = 0; k < c; ++k) {
      if (clips.clips[k].name == recipe.name) throw DataError(clipsFile, where + "/name", "the clip \"" + recipe.name + "\" is defined twice");
    }
    expanded.push_back(Expand(recipe, poses, clipsFile, where));
    std::vector<IndexedImage> frames;
    for (const Pose& pose : expanded.back().poses) frames.push_back(raster.Draw(pose));
    AddClip(set, "Grondel/" + recipe.name, "Grondel/" + recipe.name, frames, expanded.back(), recipe, origin, SpriteKind::Indexed, true);
  }

  const int sword = rig.FindBone("sword");
  const int blade = rig.FindPart("blade");
  if (sword < 0 || blade < 0) throw DataError(rigFile, "/bones", "the hero's rig needs a bone \"sword\" and a part \"blade\"");
  float bladeStart = 1e9f, bladeEnd = -1e9f;
  for (const Vec2& p : rig.Recipe().parts[static_cast<size_t>(blade)].points) {
    bladeStart = std::min(bladeStart, p.x);
    bladeEnd = std::max(bladeEnd, p.x);
  }
  const Ramp& slash = set.master.GetRamp("slash");
  const Ramp& flare = set.master.GetRamp("flare");
  if (slash.IsEmpty() || flare.IsEmpty()) {
    throw DataError(DataPath(ArtLibrary::MASTER_PALETTE_FILE), "/ramps", "the weapon trails need the ramps \"slash\" and \"flare\"");
  }

  for (size_t t = 0; t < clips.trails.size(); ++t) {
    const TrailRecipe& trail = clips.trails[t];
    const std::string where = "/trails/" + std::to_string(t);
    size_t c = 0;
    while (c < clips.clips.size() && clips.clips[c].name != trail.clip) ++c;
    if (c == clips.clips.size()) throw DataError(clipsFile, where + "/clip", "no clip \"" + trail.clip + "\"");
    const ExpandedClip& ex = expanded[c];
    const int frameCount = static_cast<int>(ex.poses.size());
    if (trail.from < 0 || trail.to < trail.from || trail.to >= frameCount) {
      throw DataError(clipsFile, where, "the trail's frames lie outside its clip of " + std::to_string(frameCount) + " frames");
    }
    if (trail.name.empty()) throw DataError(clipsFile, where + "/name", "a trail needs a name");
    // Blade samples between consecutive drawn frames, eight per frame.
    constexpr int STEPS = 8;
    std::vector<std::pair<float, BladeSample>> timeline;
    for (int f = trail.from; f <= trail.to; ++f) {
      for (int s = 0; s < (f < trail.to ? STEPS : 1); ++s) {
        const float u = static_cast<float>(s) / STEPS;
        const Pose pose = f < trail.to ? Pose::Lerp(ex.poses[static_cast<size_t>(f)], ex.poses[static_cast<size_t>(f + 1)], u)
                                       : ex.poses[static_cast<size_t>(f)];
        const BoneFrame b = PoseBones(rig, pose)[static_cast<size_t>(sword)];
        BladeSample sample;
        sample.inner = b.ToFrame({bladeStart + (bladeEnd - bladeStart) * trail.inner, 0.0f});
        sample.tip = b.ToFrame({bladeEnd, 0.0f});
        sample.flare = b.ToFrame({bladeEnd + trail.flare, 0.0f});
        timeline.emplace_back(static_cast<float>(f) + u, sample);
      }
    }
    for (int slot = 1; slot <= 2; ++slot) {
      std::vector<IndexedImage> frames;
      for (int f = 0; f < frameCount; ++f) {
        std::vector<BladeSample> shown;
        for (const auto& [time, sample] : timeline) {
          if (time > static_cast<float>(f) + 1e-4f) break;
          BladeSample s = sample;
          s.age = static_cast<float>(f) - time;
          shown.push_back(s);
        }
        const bool visible = f > trail.from && f <= trail.to + trail.length;
        frames.push_back(visible ? DrawTrail(shown, slot == 1 ? slash : flare, slot == 2, static_cast<float>(trail.length), origin,
                                             rig.Recipe().canvas)
                                 : IndexedImage(static_cast<int>(rig.Recipe().canvas.x), static_cast<int>(rig.Recipe().canvas.y)));
      }
      const std::string prefix = "GrondelFx" + std::to_string(slot) + "/" + trail.name;
      AddClip(set, prefix, prefix, frames, ex, clips.clips[c], origin, SpriteKind::Plain, false);
      set.clips.back().overlayOf = "Grondel/" + trail.clip;
    }
  }
}

}  // namespace grondel::art
