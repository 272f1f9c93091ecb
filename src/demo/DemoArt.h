#pragma once

#include "platform/app/App.h"

namespace grondel {

/// Draws the demo scenes' sprites and materials and registers them by name (once; later calls do
/// nothing). The program does it before the first scene loads.
void RegisterDemoArt();

}  // namespace grondel
