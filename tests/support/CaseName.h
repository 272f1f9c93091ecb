#pragma once

// Names of parameterised cases, made from the description each case carries in its `name` field, so that
// CTest lists a table's rows by what they are: "enemy, a spare life" becomes EnemyASpareLife.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace grondel::testing {

/// The words of a description run together, each capitalised; any other character dropped.
inline std::string CaseName(const std::string& description) {
  std::string name;
  bool wordStart = true;
  for (const char c : description) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u)) {
      wordStart = true;
      continue;
    }
    name += wordStart ? static_cast<char>(std::toupper(u)) : c;
    wordStart = false;
  }
  return name;
}

/// The last argument of INSTANTIATE_TEST_SUITE_P for a table of cases with a `name` field.
struct NameOfCase {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.name);
  }
};

}  // namespace grondel::testing
