// The folders of src/ in one direction: every `#include "..."` of every source and header names a file of
// its own folder or of a folder below it in the order of docs/engine.md, never one at its level or above.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/CaseName.h"
#include "support/TempData.h"

namespace grondel {
namespace {

namespace fs = std::filesystem;

/// An include the order does not allow yet, named so that the change that mends it removes it here.
struct Exception {
  std::string from;      // the including folder
  std::string included;  // the included file, from src/
  std::string why;
};

/// The order as tiers from the bottom, in chains: a folder may include the folders of the tiers below
/// its own in every chain that names it. Folders of one tier are siblings and include nothing of each
/// other.
struct Order {
  std::vector<std::vector<std::vector<std::string>>> chains;
  std::vector<Exception> exceptions;
};

const Order& GameOrder() {
  static const Order order{
      {
          {{"platform"}, {"content"}, {"progress"}, {"world", "audio", "effects", "transition"}, {"adversaries"},
           {"hero"}, {"game", "menus"}, {"autoplay"}},
          // The engine's showcase scenes stand on the engine alone, and nothing of the game reaches them.
          {{"platform"}, {"demo"}},
      },
      {},
  };
  return order;
}

/// The game's order with one exception, for the small trees below: the check of exceptions stays tested
/// while the game needs none.
const Order& OrderWithAnException() {
  static const Order order{GameOrder().chains, {{"menus", "game/FadeController.h", "a fade not yet moved"}}};
  return order;
}

std::string OrderText(const Order& order) {
  std::string text;
  for (const auto& chain : order.chains) {
    if (!text.empty()) text += "; ";
    for (size_t i = 0; i < chain.size(); ++i) {
      if (i > 0) text += " <- ";
      if (chain[i].size() > 1) text += "{";
      for (size_t j = 0; j < chain[i].size(); ++j) text += (j > 0 ? ", " : "") + chain[i][j];
      if (chain[i].size() > 1) text += "}";
    }
  }
  return text;
}

/// Whether the folder appears in the order, and the folders below it.
bool FoldersBelow(const Order& order, const std::string& folder, std::set<std::string>& below) {
  bool named = false;
  for (const auto& chain : order.chains) {
    for (size_t tier = 0; tier < chain.size(); ++tier) {
      if (std::find(chain[tier].begin(), chain[tier].end(), folder) == chain[tier].end()) continue;
      named = true;
      for (size_t lower = 0; lower < tier; ++lower) below.insert(chain[lower].begin(), chain[lower].end());
    }
  }
  return named;
}

/// The file an include names, from src/: beside the including file first, then from src/ (the
/// compiler's order); empty for a file outside src/ (a library's).
std::string Resolve(const fs::path& src, const fs::path& includer, const std::string& name) {
  for (const fs::path& base : {includer.parent_path(), src}) {
    const fs::path candidate = (base / name).lexically_normal();
    if (fs::is_regular_file(candidate)) {
      const fs::path relative = candidate.lexically_relative(src);
      if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    }
  }
  return {};
}

/// The name of a line's `#include "..."`, or empty for any other line (a library's `<...>` included).
std::string QuotedInclude(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return {};
  at = line.find_first_not_of(" \t", at + 1);
  const std::string_view directive = "include";
  if (at == std::string::npos || line.compare(at, directive.size(), directive) != 0) return {};
  at = line.find_first_not_of(" \t", at + directive.size());
  if (at == std::string::npos || line[at] != '"') return {};
  const size_t end = line.find('"', at + 1);
  return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

/// Every include of src/ against the order, as "file:line: what is wrong" (paths from src/'s parent),
/// and every exception nothing needs any longer.
std::vector<std::string> IncludeOrderFaults(const fs::path& src, const Order& order) {
  std::vector<std::string> faults;
  std::vector<bool> exceptionUsed(order.exceptions.size(), false);
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const fs::path relative = file.lexically_relative(src);
    // A file at the top of src/ is the program itself, above every folder.
    if (std::distance(relative.begin(), relative.end()) < 2) continue;
    const std::string from = relative.begin()->string();
    const std::string where = "src/" + relative.generic_string();
    std::set<std::string> below;
    if (!FoldersBelow(order, from, below)) {
      faults.push_back(where + ": the folder " + from + " has no place in the order (" + OrderText(order) + ")");
      continue;
    }
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string name = QuotedInclude(line);
      if (name.empty()) continue;
      const std::string included = Resolve(src, file, name);
      if (included.empty() || included.find('/') == std::string::npos) continue;
      const std::string to = included.substr(0, included.find('/'));
      if (to == from || below.count(to) > 0) continue;
      bool excepted = false;
      for (size_t i = 0; i < order.exceptions.size(); ++i) {
        if (order.exceptions[i].from == from && order.exceptions[i].included == included) {
          exceptionUsed[i] = true;
          excepted = true;
        }
      }
      if (excepted) continue;
      faults.push_back(where + ":" + std::to_string(number) + ": " + from + " includes " + included + ", but " +
                       to + " is not below " + from + " (" + OrderText(order) + ")");
    }
  }
  for (size_t i = 0; i < order.exceptions.size(); ++i) {
    if (exceptionUsed[i]) continue;
    const Exception& e = order.exceptions[i];
    faults.push_back("the exception " + e.from + " -> " + e.included + " (" + e.why +
                     ") is no longer needed: remove it from the order");
  }
  return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(IncludeOrder, EveryIncludeOfTheGameNamesItsOwnFolderOrOneBelow) {
  const std::vector<std::string> faults = IncludeOrderFaults(fs::path(GRONDEL_SOURCE_DIR) / "src", GameOrder());
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// A folder of the order is part of the game in both builds: the program's and the web page's.
TEST(IncludeOrder, BothBuildsCompileEveryFolderOfTheGame) {
  const fs::path root(GRONDEL_SOURCE_DIR);
  for (const char* build : {"CMakeLists.txt", "web/Web.cmake"}) {
    std::ifstream in(root / build);
    ASSERT_TRUE(in) << build;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> folders;
    for (const auto& chain : GameOrder().chains) {
      for (const auto& tier : chain) folders.insert(tier.begin(), tier.end());
    }
    folders.erase("platform");
    for (const std::string& folder : folders) {
      EXPECT_NE(text.find("src/" + folder + "/*.cpp"), std::string::npos) << build << " leaves out src/" << folder;
    }
  }
}

// A small tree of its own: each case adds one file with one include to a tree that obeys the order, and
// states whether the check finds a fault (and in which words).
struct IncludeCase {
  std::string name;
  std::string file;     // from src/
  std::string include;  // as written between the quotes
  std::string fault;    // a piece of the one fault expected; empty for none
};

class IncludeOrderOfATree : public ::testing::TestWithParam<IncludeCase> {
 protected:
  void Write(const std::string& path, const std::string& text) const {
    const fs::path file = fs::path(dir_.Path()) / "src" / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  fs::path Src() const { return fs::path(dir_.Path()) / "src"; }

  testing::TempDir dir_;
};

TEST_P(IncludeOrderOfATree, FindsTheIncludesAgainstTheOrder) {
  const IncludeCase& c = GetParam();
  // A tree that obeys the order, the exception's include among it.
  Write("main.cpp", "#include \"game/GameController.h\"\n#include \"autoplay/Autoplayer.h\"\n");
  Write("platform/core/Entity.h", "#pragma once\n#include <vector>\n#include \"platform/core/Math.h\"\n");
  Write("platform/core/Math.h", "#pragma once\n");
  Write("content/Art.h", "#include \"platform/core/Entity.h\"\n");
  Write("progress/GameData.h", "#include \"content/Art.h\"\n");
  Write("world/WorldSpeed.h", "#include \"progress/GameData.h\"\n");
  Write("effects/FuryEye.h", "#include \"platform/core/Math.h\"\n");
  Write("adversaries/EnemyController.h", "#include \"world/WorldSpeed.h\"\n");
  Write("hero/GrondelController.h", "#include \"adversaries/EnemyController.h\"\n#include \"effects/FuryEye.h\"\n");
  Write("hero/states/RunningState.cpp", "#include \"hero/GrondelController.h\"\n");
  Write("game/FadeController.h", "#pragma once\n");
  Write("game/GameController.h", "#include \"hero/GrondelController.h\"\n#include \"FadeController.h\"\n");
  Write("menus/SkillsMenuController.cpp", "#include \"game/FadeController.h\"\n");
  Write("autoplay/Autoplayer.h", "#include \"game/GameController.h\"\n#include \"menus/SkillsMenuController.cpp\"\n");
  Write("demo/DemoShowcase.cpp", "#include \"platform/core/Entity.h\"\n");
  ASSERT_TRUE(IncludeOrderFaults(Src(), OrderWithAnException()).empty())
      << Joined(IncludeOrderFaults(Src(), OrderWithAnException()));

  Write(c.file, "#pragma once\n\n#include \"" + c.include + "\"\n");
  const std::vector<std::string> faults = IncludeOrderFaults(Src(), OrderWithAnException());
  if (c.fault.empty()) {
    EXPECT_TRUE(faults.empty()) << Joined(faults);
  } else {
    ASSERT_EQ(faults.size(), 1u) << Joined(faults);
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeOrderOfATree,
    ::testing::Values(
        IncludeCase{"a lower folder", "hero/Look.h", "world/WorldSpeed.h", ""},
        IncludeCase{"the folder's own file, beside it", "game/Panel.h", "FadeController.h", ""},
        IncludeCase{"a library's header", "world/Ground.h", "box2d/box2d.h", ""},
        IncludeCase{"a higher folder", "world/Speed.cpp", "game/GameController.h",
                    "src/world/Speed.cpp:3: world includes game/GameController.h, but game is not below world"},
        IncludeCase{"a higher folder from a subfolder", "hero/states/SitState.cpp", "game/GameController.h",
                    "src/hero/states/SitState.cpp:3: hero includes game/GameController.h"},
        IncludeCase{"a sibling", "world/Camera.h", "effects/FuryEye.h", "world includes effects/FuryEye.h"},
        IncludeCase{"the scene fade, below the game and the menus", "menus/InfoMenuController.cpp",
                    "transition/SceneTransition.h", ""},
        IncludeCase{"the scene fade reaching the game", "transition/SceneTransition.cpp", "game/GameController.h",
                    "transition includes game/GameController.h"},
        IncludeCase{"the sibling of the exception", "menus/InfoMenuController.cpp", "game/GameController.h",
                    "menus includes game/GameController.h"},
        IncludeCase{"the exception's include from another folder", "hero/Dialog.cpp", "game/FadeController.h",
                    "hero includes game/FadeController.h"},
        IncludeCase{"a higher folder through a path beside the file", "progress/Environment.h",
                    "../world/WorldSpeed.h", "progress includes world/WorldSpeed.h"},
        IncludeCase{"the engine reaching the game", "platform/core/Scene.cpp", "progress/GameData.h",
                    "platform includes progress/GameData.h"},
        IncludeCase{"the showcase reaching the game", "demo/DemoArt.cpp", "content/Art.h",
                    "demo includes content/Art.h"},
        IncludeCase{"the game reaching the showcase", "game/Demo.cpp", "demo/DemoShowcase.cpp",
                    "game includes demo/DemoShowcase.cpp"},
        IncludeCase{"a folder the order does not name", "tools/Tool.cpp", "platform/core/Math.h",
                    "the folder tools has no place in the order"}),
    testing::NameOfCase());

TEST(IncludeOrder, AnExceptionNothingNeedsIsAFault) {
  testing::TempDir dir;
  const fs::path src = fs::path(dir.Path()) / "src";
  fs::create_directories(src / "game");
  std::ofstream(src / "game" / "FadeController.h") << "#pragma once\n";
  const std::vector<std::string> faults = IncludeOrderFaults(src, OrderWithAnException());
  ASSERT_EQ(faults.size(), 1u) << Joined(faults);
  EXPECT_NE(faults[0].find("menus -> game/FadeController.h"), std::string::npos) << faults[0];
  EXPECT_NE(faults[0].find("no longer needed"), std::string::npos) << faults[0];
}

}  // namespace
}  // namespace grondel
