#pragma once

#include "platform/core/Component.h"

namespace grondel {

/// A look at the progress singletons from a headless run: reports what the catalogue holds and the
/// loaded record, and saves it when asked, so that the save file of a fresh data directory can be
/// inspected. Lives in the scene "ProgressCheck"; the program makes the singletons before it.
class ProgressCheck : public Component {
  GRONDEL_COMPONENT(ProgressCheck)
 public:
  /// Writes the save file once at set-up.
  bool saveAtSetup = true;
  /// Ends the program after the report.
  bool quitAfterReport = true;

  void OnSetup() override;
};

}  // namespace grondel
