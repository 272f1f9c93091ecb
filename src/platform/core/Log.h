#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace grondel {

enum class LogLevel { Debug, Info, Warning, Error };

/// The program's log on standard error. Tests can capture it.
class Log {
 public:
  static void Write(LogLevel level, std::string_view message);

  template <typename... Args>
  static void Info(const Args&... args) { Write(LogLevel::Info, Concat(args...)); }
  template <typename... Args>
  static void Warning(const Args&... args) { Write(LogLevel::Warning, Concat(args...)); }
  template <typename... Args>
  static void Error(const Args&... args) { Write(LogLevel::Error, Concat(args...)); }
  template <typename... Args>
  static void Debug(const Args&... args) { Write(LogLevel::Debug, Concat(args...)); }

  /// Reports a message only the first time its key is seen, for faults that would repeat every frame.
  template <typename... Args>
  static void ErrorOnce(std::string_view key, const Args&... args) {
    static_assert(sizeof...(Args) > 0, "ErrorOnce(key, message...): the key only tells repeats apart");
    if (FirstTime(key)) Write(LogLevel::Error, Concat(args...));
  }

  static void SetMinimumLevel(LogLevel level);
  /// Keeps every line written from now on in memory, for tests; Capture(false) stops and clears.
  static void Capture(bool on);
  static const std::string& Captured();
  static void ResetOnceKeys();

  template <typename... Args>
  static std::string Concat(const Args&... args) {
    std::ostringstream out;
    if constexpr (sizeof...(args) > 0) (out << ... << args);
    return out.str();
  }

 private:
  static bool FirstTime(std::string_view key);
};

}  // namespace grondel
