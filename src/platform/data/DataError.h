#pragma once

#include <stdexcept>
#include <string>

namespace grondel {

/// Broken designer data or an unreadable outside file: where (file and JSON pointer) and why. Raised only
/// at the edge (loaders); the program reports it once and stops, or the caller falls back.
class DataError : public std::runtime_error {
 public:
  DataError(std::string file, std::string pointer, std::string reason)
      : std::runtime_error(Compose(file, pointer, reason)),
        file_(std::move(file)),
        pointer_(std::move(pointer)),
        reason_(std::move(reason)) {}

  const std::string& File() const { return file_; }
  const std::string& Pointer() const { return pointer_; }
  const std::string& Reason() const { return reason_; }

 private:
  static std::string Compose(const std::string& file, const std::string& pointer, const std::string& reason) {
    std::string s = file.empty() ? std::string("<data>") : file;
    if (!pointer.empty()) s += " at " + pointer;
    return s + ": " + reason;
  }

  std::string file_;
  std::string pointer_;
  std::string reason_;
};

}  // namespace grondel
