#pragma once

#include "install/host/testing/forwarding_host.h"

namespace install::upgrade_testing {

// A host for the test probe that passes everything to the real one, but reads one key before
// each program it starts: a headless run then records the screen as the operator saw it while
// the program ran, which the transcript otherwise keeps only at key waits.
class SnapshotHost final : public ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;

  void run_program(std::string_view program, std::string_view tail) override {
    inner().read_key();
    ForwardingHost::run_program(program, tail);
  }
  int swap_spawn(std::string_view program, std::string_view tail, int environment) override {
    inner().read_key();
    return ForwardingHost::swap_spawn(program, tail, environment);
  }
};

}  // namespace install::upgrade_testing
