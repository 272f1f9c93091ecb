/*
 * Ties the members of the pose, clip and trail recipes to their field names, with ranges for some
 * numbers, and supplies the curves that ease one key into the next.
 */
#include "content/art/ClipRecipe.h"

namespace grondel::art {

// Each curve maps 0 to 0 and 1 to 1, so changing the ease moves only what lies between two keys.
// At t = 0.25, In gives 0.0625, Out 0.4375 and InOut 0.15625. t is not clamped here.
float ApplyEase(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::In: return t * t;
    case Ease::Out: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOut: return t * t * (3.0f - 2.0f * t);
  }
  return t;
}

void ClipKeyRecipe::Describe(TypeBuilder<ClipKeyRecipe>& t) {
  t.Field("pose", &ClipKeyRecipe::pose).Field("frames", &ClipKeyRecipe::frames, 1, 1000).Field("hold", &ClipKeyRecipe::hold, 1, 1000).Field("ease", &ClipKeyRecipe::ease);
}

void ClipEventRecipe::Describe(TypeBuilder<ClipEventRecipe>& t) {
  t.Field("key", &ClipEventRecipe::key).Field("function", &ClipEventRecipe::function);
}

void ClipRecipe::Describe(TypeBuilder<ClipRecipe>& t) {
  // The range keeps fps above 0, since a clip's length is its frame count divided by it.
  t.Field("name", &ClipRecipe::name)
      .Field("fps", &ClipRecipe::fps, 0.1f, 1000.0f)
      .Field("loop", &ClipRecipe::loop)
      .Field("keys", &ClipRecipe::keys)
      .Field("events", &ClipRecipe::events);
}

void TrailRecipe::Describe(TypeBuilder<TrailRecipe>& t) {
  t.Field("name", &TrailRecipe::name)
      .Field("clip", &TrailRecipe::clip)
      .Field("from", &TrailRecipe::from)
      .Field("to", &TrailRecipe::to)
      .Field("length", &TrailRecipe::length)
      .Field("inner", &TrailRecipe::inner)
      .Field("flare", &TrailRecipe::flare);
}

void PosesFile::Describe(TypeBuilder<PosesFile>& t) { t.Field("poses", &PosesFile::poses); }

void ClipsFile::Describe(TypeBuilder<ClipsFile>& t) { t.Field("clips", &ClipsFile::clips).Field("trails", &ClipsFile::trails); }

}  // namespace grondel::art
