// Resolves DOS paths on a small machine whose drive C holds host links that lead inside and
// outside it. Whatever a path says, what it resolves to must stay inside its drive's root,
// within DOS's 64 characters of directories, and its full DOS form must be a fixed point of
// the folding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_fault.h"
#include "dos/files.h"
#include "dos/path.h"
#include "dos/path_internal.h"
#include "dos/testing/test_machine.h"

namespace {

namespace fs = std::filesystem;

using fuzzing::fault;

// Drive C with directories, files and host links (a directory and a file outside the drive,
// a dangling link outside, a link up to the machine, a link inside); drive A a floppy with two
// disks.
class PathMachine {
 public:
  PathMachine()
      : machine_("[drives]\na = disks/one disks/two\nc = c\nd = d\n",
                 {"c/QV/BIN", "c/Qv2/deep/er", "c/DOS", "disks/one/SUB", "disks/two", "d",
                  "outside/inner"}) {
    machine_.write_file("c/QV/VERS.DAT", "V4.0\r\n");
    machine_.write_file("c/AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
    machine_.write_file("c/.hidden", "");
    machine_.write_file("disks/one/SUB/README.TXT", "");
    machine_.write_file("outside/secret.txt", "secret");
    fs::create_directory_symlink(machine_.path("outside"), machine_.path("c/OUT"));
    fs::create_symlink(machine_.path("outside/secret.txt"), machine_.path("c/QV/SECRET.TXT"));
    fs::create_symlink(machine_.path("outside/none.txt"), machine_.path("c/GONE.TXT"));
    fs::create_directory_symlink("../..", machine_.path("c/QV/UP"));
    fs::create_directory_symlink(machine_.path("c/Qv2/deep"), machine_.path("c/DEEP"));
    fs::create_symlink("VERS.DAT", machine_.path("c/QV/V.DAT"));
  }

  dos::Machine machine() const { return machine_.machine(); }

 private:
  dos::test_support::TemporaryMachine machine_;
};

bool inside(const fs::path& root, const fs::path& path) {
  auto root_part = root.begin();
  auto path_part = path.begin();
  for (; root_part != root.end(); ++root_part, ++path_part) {
    if (path_part == path.end() || *root_part != *path_part) return false;
  }
  return true;
}

// "X:\NAME\NAME" with no empty, "." or ".." name and no lower-case letter.
void check_full_form(std::string_view input, std::string_view full) {
  if (full.size() < 3 || full[1] != ':' || full[2] != '\\') fault("full form", input, full);
  if (full.size() > 3 && full.back() == '\\') fault("full form ends with \\", input, full);
  for (char character : full) {
    if (character >= 'a' && character <= 'z') fault("full form in lower case", input, full);
  }
  std::string_view names = full.substr(3);
  while (!names.empty()) {
    const std::size_t end = std::min(names.find('\\'), names.size());
    const std::string_view name = names.substr(0, end);
    if (name.empty() || name == "." || name == "..") fault("full form name", input, full);
    names.remove_prefix(std::min(end + 1, names.size()));
  }
}

void check_resolved(const dos::Machine& machine, std::string_view input,
                    const dos::ResolvedPath& resolved) {
  if (resolved.device != dos::Device::none) return;
  const dos::Result<fs::path> root = dos::canonical_disk_root(machine, resolved.drive);
  if (!root) fault("resolved on a drive without a root", input);
  if (!inside(*root, resolved.host.lexically_normal())) {
    fault("resolves outside its drive", input, resolved.host.string());
  }
  std::error_code failure;
  const fs::path followed = fs::weakly_canonical(resolved.host, failure);
  if (failure) return;
  if (!inside(*root, followed)) fault("leads outside its drive", input, followed.string());
  if (resolved.exists && !fs::exists(resolved.host, failure)) {
    fault("said to exist", input, resolved.host.string());
  }
}

}  // namespace

// The input is a DOS path; with a line end in it, the text before the first one is first made
// the current directory of its drive.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const PathMachine fixture;
  static const dos::Machine machine = fixture.machine();
  static bool state_changed = false;
  if (state_changed) {
    (void)machine.update_state([](dos::MachineState& state) { state = dos::MachineState{}; });
    state_changed = false;
  }

  std::string_view path(reinterpret_cast<const char*>(data), size);
  if (const std::size_t line_end = path.find('\n'); line_end != std::string_view::npos) {
    (void)dos::change_directory(machine, path.substr(0, line_end));
    state_changed = true;
    path.remove_prefix(line_end + 1);
  }

  const dos::Result<std::string> full = dos::full_dos_path(machine, path);
  const dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine, path);
  if (!full) {
    if (resolved) fault("resolves but has no full form", path);
    return 0;
  }
  check_full_form(path, *full);
  const dos::Result<std::string> again = dos::full_dos_path(machine, *full);
  if (!again || *again != *full) fault("full form is not a fixed point", path, *full);
  if (!resolved) return 0;
  if (resolved->dos != *full) fault("resolved under another name", path, resolved->dos);
  // The directory part, from the root's "\" to the last directory, fits DOS's 64 characters.
  const std::size_t last_backslash = resolved->dos.rfind('\\');
  if (std::max<std::size_t>(last_backslash - 2, 1) > 64) {
    fault("a directory part beyond 64 characters", path, resolved->dos);
  }
  check_resolved(machine, path, *resolved);
  return 0;
}
