#pragma once

#include "platform/app/App.h"

namespace grondel {

/// Animation in the program: reads every animation file of data/animation/ when the content is published,
/// after the modules that make sprites (content generators use an order below ORDER), so that clips find
/// their frames.
/// A fault in a file stops the program with the file and the JSON pointer, like any broken designer data.
class AnimationModule : public AppModule {
 public:
  static constexpr int ORDER = 300;
  int Order() const override { return ORDER; }
  void Publish(Engine& engine, const AppOptions& options) override;
};

}  // namespace grondel
