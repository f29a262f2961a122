#include "dos/console/tone_runs.h"

#include <utility>

namespace dos {

bool ToneRuns::sound(unsigned hz) {
  if (run_) {
    run_->last_hz = hz;
    return false;
  }
  run_ = ToneRun{hz, hz, 0};
  return true;
}

bool ToneRuns::delay(unsigned milliseconds) {
  if (!run_) return false;
  run_->duration_ms += milliseconds;
  return true;
}

std::optional<ToneRun> ToneRuns::end_run() {
  return std::exchange(run_, std::nullopt);
}

}  // namespace dos
