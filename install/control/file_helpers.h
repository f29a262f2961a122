#pragma once

#include "install/control/install_state.h"
#include "install/control/text.h"
#include "install/host/host.h"

namespace install {

// The buffer that one file copy takes from the heap.
inline constexpr std::size_t copy_buffer_bytes = 32768;

// Whether NAME can be opened for reading and writing: a read-only file or a directory counts
// as absent.
bool file_exists(Host& host, const Text& name);

// What volume_label answers for no label, no disk or no such drive.
inline constexpr const char* no_volume_label = "None";

// The volume label of the disk in DRIVE, or no_volume_label.
Text volume_label(Host& host, char drive);

// Copies the contents of SOURCE to DESTINATION through a heap buffer. True only when the whole
// source arrived and QUIT is not set; no buffer sets QUIT. A full destination keeps what was
// written; a destination that is the source itself under another name is refused, and the
// file keeps its bytes. Read and write faults end the program through the host.
bool copy_file(InstallState& state, Host& host, const Text& source, const Text& destination);

}  // namespace install
