/*
 * Lists the fields of the enemies' recipe records under the keys they have in the data files.
 * EnemyArt spells the same keys in its error pointers, so a key renamed here has to be renamed
 * there too.
 */
#include "content/art/EnemyRecipe.h"

#include "platform/data/FieldCodec.h"

namespace grondel::art {

void LookRampRecipe::Describe(TypeBuilder<LookRampRecipe>& t) {
  t.Field("ramp", &LookRampRecipe::ramp).Field("colors", &LookRampRecipe::colors);
}

void EnemyLookRecipe::Describe(TypeBuilder<EnemyLookRecipe>& t) {
  t.Field("name", &EnemyLookRecipe::name).Field("ramps", &EnemyLookRecipe::ramps);
}

void EnemyPaletteRecipe::Describe(TypeBuilder<EnemyPaletteRecipe>& t) {
  // Takes over the fields of the plain palette, so entries and ramps stand next to the looks in
  // one object.
  t.Base<PaletteRecipe>();
  t.Field("looks", &EnemyPaletteRecipe::looks);
}

void EnemyClipSetRecipe::Describe(TypeBuilder<EnemyClipSetRecipe>& t) {
  t.Field("name", &EnemyClipSetRecipe::name).Field("clips", &EnemyClipSetRecipe::clips);
}

void EnemyFigureRecipe::Describe(TypeBuilder<EnemyFigureRecipe>& t) {
  t.Field("name", &EnemyFigureRecipe::name)
      .Field("clips", &EnemyFigureRecipe::clips)
      .Field("show", &EnemyFigureRecipe::show)
      .Field("only", &EnemyFigureRecipe::only)
      .Field("scale", &EnemyFigureRecipe::scale)
      .Field("pivotHeight", &EnemyFigureRecipe::pivotHeight)
      .Field("looks", &EnemyFigureRecipe::looks);
}

void EnemiesRecipe::Describe(TypeBuilder<EnemiesRecipe>& t) {
  t.Field("clipSets", &EnemiesRecipe::clipSets).Field("figures", &EnemiesRecipe::figures);
}

}  // namespace grondel::art
