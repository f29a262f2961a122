#include "install/script/script_chain.h"

#include <algorithm>
#include <vector>

#include "install/control/file_helpers.h"
#include "install/control/halt.h"
#include "install/script/script_loader.h"
#include "install/script/script_runner.h"

namespace install {

namespace {

constexpr int halt_exit_code = 1;

// A script by the label of the disk it was loaded from and its path.
struct LoadedScript {
  Text label;
  Text path;
};

bool loaded_before(Host& host, const std::vector<LoadedScript>& loaded, const LoadedScript& next) {
  return std::any_of(loaded.begin(), loaded.end(), [&](const LoadedScript& earlier) {
    return earlier.label == next.label && (upper_case(earlier.path) == upper_case(next.path) ||
                                           host.same_file(earlier.path, next.path));
  });
}

}  // namespace

void run_script_chain(InstallState& state, Host& host) {
  std::vector<LoadedScript> loaded;
  do {
    const LoadedScript next{volume_label(host, state.source_drive), state.script_path};
    if (loaded_before(host, loaded, next)) {
      halt_install(state, host, halt_exit_code, Text("Script ") + next.path + " Loaded Again...");
    }
    loaded.push_back(next);
    load_script(state, host, state.script_path, state.script);
    if (lists_script_before_running(state.debug_mode)) dump_script(state, host, state.script);
    if (!state.quit) {
      run_script(state, host, state.script);
      dispose_script(state, host, state.script);
    }
  } while (!state.quit);
}

}  // namespace install
