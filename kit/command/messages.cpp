#include "kit/command/messages.h"

#include "dos/errors.h"

namespace shell {

std::string error_message(int code, char drive) {
  switch (code) {
    case dos::error::file_not_found:
      return std::string(message::file_not_found);
    case dos::error::path_not_found:
      return std::string(message::path_not_found);
    case dos::error::too_many_open_files:
      return "Too many open files";
    case dos::error::access_denied:
      return std::string(message::access_denied);
    case dos::error::insufficient_memory:
      return std::string(message::insufficient_memory);
    case dos::error::invalid_drive:
      return std::string(message::invalid_drive);
    case dos::error::not_same_device:
      return "Not same device";
    case dos::error::write_protected:
      return std::string("Write protect error writing drive ") + drive;
    case dos::error::drive_not_ready:
      return std::string("Not ready reading drive ") + drive;
    case dos::error::disk_write:
      return std::string(message::insufficient_disk_space);
    default:
      return "General failure reading drive " + std::string(1, drive);
  }
}

std::string device_error_message(int code, std::string_view device) {
  const std::string_view what = code == dos::error::write_fault
                                    ? "Write fault error writing device "
                                    : "Read fault error reading device ";
  return std::string(what) + std::string(device);
}

}  // namespace shell
