#pragma once

#include "content/art/ArtSet.h"

namespace grondel::art::testing {

/// The art of the real recipes, made once for the whole test program (it takes a while under the
/// sanitizers and never changes between tests).
const ArtSet& GeneratedArt();

/// Registers the generated art and reads the hero's animation file into a clean asset registry.
void RegisterGeneratedArt();

}  // namespace grondel::art::testing
