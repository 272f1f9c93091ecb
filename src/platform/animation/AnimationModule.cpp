/*
 * Registers one static AnimationModule with AppModule during static initialization; its Publish
 * then loads every animation file of the default folder.
 */
#include "platform/animation/AnimationModule.h"

#include "platform/animation/AnimationLibrary.h"

namespace grondel {
namespace {

const bool registered = [] {
  static AnimationModule module;
  AppModule::Register(&module);
  return true;
}();

}  // namespace

void AnimationModule::Publish(Engine& /*engine*/, const AppOptions& /*options*/) {
  AnimationLibrary::LoadFolder(AnimationLibrary::DefaultFolder());
}

}  // namespace grondel
