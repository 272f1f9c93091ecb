// `--print-peak-memory`: at the end of the run, prints the most memory the process held at any moment
// (its peak resident set, the start included whatever else is asked), so that a headless run can be
// measured from outside without tools.
// `--memory-from-frame N` measures the run once it is warm: at the end of frame N it notes the resident
// set and restarts the kernel's high-water mark, and at the end it prints how far above that the run went.
// The start (art, sounds, the first scene) leaves a peak that varies with the machine's threads and would
// hide any growth of the frames themselves.

#include <CLI/CLI.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/app/App.h"

namespace grondel {
namespace {

/// Reads "VmRSS" or "VmHWM" of /proc/self/status in KB; -1 when it cannot.
long StatusField(const char* name) {
  std::FILE* file = std::fopen("/proc/self/status", "r");
  if (file == nullptr) return -1;
  char line[256];
  long value = -1;
  const std::size_t length = std::strlen(name);
  while (std::fgets(line, sizeof line, file) != nullptr) {
    if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
      value = std::strtol(line + length + 1, nullptr, 10);
      break;
    }
  }
  std::fclose(file);
  return value;
}

/// Restarts the high-water mark of the resident set (Linux 4.0 on); false where that is not allowed.
bool ResetHighWaterMark() {
  std::FILE* file = std::fopen("/proc/self/clear_refs", "w");
  if (file == nullptr) return false;
  const bool written = std::fputs("5", file) >= 0;
  return std::fclose(file) == 0 && written;
}

class PeakMemoryModule : public AppModule {
 public:
  int Order() const override { return 1000; }  // last: after every other module has shut down

  void AddOptions(CLI::App& cli, AppOptions& /*options*/) override {
    print_ = false;  // the program may run more than once in a process (tests)
    fromFrame_ = -1;
    baseKb_ = peakKb_ = startPeakKb_ = -1;
    kernelMark_ = false;
    cli.add_flag("--print-peak-memory", print_, "print the peak memory of the run (resident, in KB) at its end");
    cli.add_option("--memory-from-frame", fromFrame_,
                   "print, at the end, how far the resident memory rose above its size at the end of this frame")
        ->check(CLI::PositiveNumber);
  }

  bool AfterFrame(Engine& /*engine*/, const AppOptions& /*options*/, long frame) override {
    if (fromFrame_ < 0 || frame < fromFrame_) return true;
    if (frame == fromFrame_) {
      baseKb_ = peakKb_ = StatusField("VmRSS");
      // The run's peak so far: restarting the kernel's mark below also restarts what getrusage reports.
      startPeakKb_ = StatusField("VmHWM");
      kernelMark_ = ResetHighWaterMark();
    } else if (!kernelMark_ && baseKb_ >= 0) {
      peakKb_ = std::max(peakKb_, StatusField("VmRSS"));  // sampled once a frame where the mark stays
    }
    return true;
  }

  void Shutdown() override {
    if (print_) {
      rusage usage{};
      long peak = getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : -1;
      peak = std::max({peak, startPeakKb_, peakKb_});
      if (peak >= 0) std::printf("peak memory: %ld KB\n", peak);
    }
    if (fromFrame_ >= 0) {
      if (baseKb_ < 0) {
        std::printf("memory from frame %ld: not measured (the run ended before it)\n", fromFrame_);
      } else {
        const long peak = kernelMark_ ? std::max(baseKb_, StatusField("VmHWM")) : peakKb_;
        std::printf("memory from frame %ld: %ld KB resident, %ld KB at most (%ld KB more)\n", fromFrame_, baseKb_,
                    peak, peak - baseKb_);
      }
    }
    std::fflush(stdout);
  }

 private:
  bool print_ = false;
  long fromFrame_ = -1;
  long baseKb_ = -1;
  long peakKb_ = -1;
  long startPeakKb_ = -1;  // the peak before frame N, when the kernel's mark was restarted there
  bool kernelMark_ = false;
};

PeakMemoryModule module;
const bool registered [[maybe_unused]] = (AppModule::Register(&module), true);

}  // namespace
}  // namespace grondel
