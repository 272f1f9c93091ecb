/*
 * Turns name hashes into vector indices by linear search; if two entries share a hash, the lowest
 * index wins.
 */
#include "platform/animation/AnimatorController.h"

namespace grondel {

int AnimatorController::FindState(int nameHash) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].nameHash == nameHash) return static_cast<int>(i);
  }
  return -1;
}

// Matches on the hash alone, so a caller that needs a certain type must check it.
int AnimatorController::FindParameter(int nameHash) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace grondel
