#include "dos/open_files.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>

#include "dos/errors.h"
#include "dos/files_internal.h"

namespace dos {

namespace {

// A program's handles, like its host descriptors, belong to the process, so they are counted
// once for it. The limit is read from each machine's state once: it changes only at a boot,
// which starts every program again.
std::atomic<unsigned> open_count{0};
std::mutex limits_mutex;
std::map<std::filesystem::path, unsigned> limits_by_machine;  // 0: no limit

unsigned files_limit(const Machine& machine) {
  const std::lock_guard lock(limits_mutex);
  const auto [entry, added] = limits_by_machine.try_emplace(machine.directory(), 0U);
  if (added) entry->second = machine.state().files;
  return entry->second;
}

}  // namespace

Status record_files_setting(const Machine& machine, unsigned files) {
  DOS_TRY(machine.update_state([files](MachineState& state) { state.files = files; }));
  const std::lock_guard lock(limits_mutex);
  limits_by_machine[machine.directory()] = files;
  return {};
}

unsigned open_file_count() {
  return open_count.load();
}

Status take_file_handle(const Machine& machine) {
  const unsigned limit = files_limit(machine);
  unsigned count = open_count.load();
  do {
    if (limit != 0 && count + standard_handle_count >= limit) {
      return Failure{error::too_many_open_files};
    }
  } while (!open_count.compare_exchange_weak(count, count + 1));
  return {};
}

void give_back_file_handle() {
  open_count.fetch_sub(1);
}

}  // namespace dos
