// `--print-peak-memory`: at the end of the run, prints the most memory the process held at any moment
// (its peak resident set), so that a headless run can be measured from outside without tools.

#include <CLI/CLI.hpp>

#include <sys/resource.h>

#include <cstdio>

#include "platform/app/App.h"

namespace grondel {
namespace {

class PeakMemoryModule : public AppModule {
 public:
  int Order() const override { return 1000; }  // last: after every other module has shut down

  void AddOptions(CLI::App& cli, AppOptions& /*options*/) override {
    print_ = false;  // the program may run more than once in a process (tests)
    cli.add_flag("--print-peak-memory", print_, "print the peak memory of the run (resident, in KB) at its end");
  }

  void Shutdown() override {
    if (!print_) return;
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return;
    std::printf("peak memory: %ld KB\n", usage.ru_maxrss);  // Linux counts it in kilobytes
    std::fflush(stdout);
  }

 private:
  bool print_ = false;
};

PeakMemoryModule module;
const bool registered [[maybe_unused]] = (AppModule::Register(&module), true);

}  // namespace
}  // namespace grondel
