/*
 * Formats log lines to standard error, optionally copying them to memory, and remembers which
 * once-only keys were seen. Writing, the setters and the key check each take the same mutex.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace grondel {
namespace {

std::mutex logMutex;
LogLevel minimumLevel = LogLevel::Info;
bool capturing = false;
std::string captured;
std::set<std::string, std::less<>> onceKeys;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  std::lock_guard lock(logMutex);
  // Capture comes before the level filter, so it also holds lines too minor to be printed.
  if (capturing) {
    captured.append(LevelName(level)).append(": ").append(message).append("\n");
  }
  if (level < minimumLevel) return;
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "grondel %s: %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::SetMinimumLevel(LogLevel level) {
  std::lock_guard lock(logMutex);
  minimumLevel = level;
}

void Log::Capture(bool on) {
  std::lock_guard lock(logMutex);
  capturing = on;
  // Cleared on starting too, so each capture begins empty.
  captured.clear();
}

const std::string& Log::Captured() { return captured; }

void Log::ResetOnceKeys() {
  std::lock_guard lock(logMutex);
  onceKeys.clear();
}

bool Log::FirstTime(std::string_view key) {
  std::lock_guard lock(logMutex);
  // The insert reports whether the key was new, making check and record one step under the lock.
  return onceKeys.emplace(key).second;
}

}  // namespace grondel
