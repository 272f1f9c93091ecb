#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace grondel {

class WindZone;

/// The active wind zones of an engine, for the particle systems to read each frame.
class WindZoneRegistry : public EngineSystem {
 public:
  void Add(WindZone* zone) {
    if (std::find(zones_.begin(), zones_.end(), zone) == zones_.end()) zones_.push_back(zone);
  }
  void Remove(WindZone* zone) { std::erase(zones_, zone); }
  const std::vector<WindZone*>& Zones() const { return zones_; }

 private:
  std::vector<WindZone*> zones_;
};

}  // namespace grondel
