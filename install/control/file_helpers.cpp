#include "install/control/file_helpers.h"

#include <optional>

namespace install {

bool file_exists(Host& host, const Text& name) {
  const OpenedFile file = host.open_file(name, FileAccess::read_write);
  if (!file.ok()) return false;
  host.close_file(file.handle);
  return true;
}

Text volume_label(Host& host, char drive) {
  const std::optional<FoundFile> found =
      host.find_first(Text(drive) + ":\\*.*", volume_label_attribute);
  if (host.last_host_error() != 0 || !found) return no_volume_label;
  return Text(found->name);
}

// Only this copy's own steps decide the answer: an error code that an earlier program left in
// last_host_error says nothing about it.
bool copy_file(InstallState& state, Host& host, const Text& source, const Text& destination) {
  std::optional<HeapBlock> buffer = host.take_heap(copy_buffer_bytes);
  if (!buffer) {
    state.quit = true;
    return false;
  }
  // Creating the destination would empty the source before a byte of it was read.
  if (host.same_file(source, destination)) return false;
  const OpenedFile from = host.open_file(source, FileAccess::read);
  if (!from.ok()) return false;
  const OpenedFile to = host.create_file(destination);
  if (!to.ok()) {
    host.close_file(from.handle);
    return false;
  }
  bool reached_end = false;
  for (;;) {
    const std::size_t read = host.read_block(from.handle, buffer->bytes());
    if (read == 0) {
      reached_end = true;
      break;
    }
    const std::size_t written = host.write_block(to.handle, buffer->bytes().first(read));
    if (written < read) break;
  }
  host.close_file(to.handle);
  host.close_file(from.handle);
  return reached_end && !state.quit;
}

}  // namespace install
