#pragma once

namespace dos {

// DOS error codes, critical errors (150 + n) and the I/O run-time errors of io_error_stop.
namespace error {
inline constexpr int none = 0;
inline constexpr int invalid_function = 1;
inline constexpr int file_not_found = 2;
inline constexpr int path_not_found = 3;
inline constexpr int too_many_open_files = 4;
inline constexpr int access_denied = 5;
inline constexpr int invalid_handle = 6;
inline constexpr int insufficient_memory = 8;
inline constexpr int invalid_format = 11;
inline constexpr int invalid_data =
    13;  // also settings that cannot be used (machine.ini, DOS_KEYS)
inline constexpr int invalid_drive = 15;
inline constexpr int current_directory = 16;  // removing the current directory
inline constexpr int not_same_device = 17;
inline constexpr int no_more_files = 18;
inline constexpr int file_exists = 80;
inline constexpr int write_protected = 150;  // critical error 0
inline constexpr int drive_not_ready = 152;  // critical error 2
inline constexpr int write_fault = 160;      // critical error 0Ah: a device took no output
inline constexpr int read_fault = 161;       // critical error 0Bh: a device gave no input
inline constexpr int disk_read = 100;        // run-time error: read fault
inline constexpr int disk_write = 101;       // run-time error: write fault, also disk full
inline constexpr int file_not_open = 103;    // run-time error
}  // namespace error

// The one place where host errno values become DOS error codes.
int error_from_errno(int host_errno);

}  // namespace dos
