/*
 * Gives ContactRecorder a Describe that adds nothing to its type description.
 */
#include "physics/PhysicsFixture.h"

namespace grondel::testing {

void ContactRecorder::Describe(TypeBuilder<ContactRecorder>&) {}

}  // namespace grondel::testing
