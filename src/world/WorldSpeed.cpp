#include "world/WorldSpeed.h"

namespace grondel {

float WorldSpeed::Get() { return standAlone_; }

}  // namespace grondel
