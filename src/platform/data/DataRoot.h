#pragma once

#include <string>

namespace grondel {

/// The folder of designer data (scenes, templates, recipes). By default the `data` folder beside the
/// program, else the one of the source tree it was built from.
std::string DataRoot();
void SetDataRoot(std::string folder);
/// DataRoot() + "/" + relative.
std::string DataPath(const std::string& relative);


}  // namespace grondel
