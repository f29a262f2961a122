#pragma once

#include <sys/types.h>
#include <zip.h>

#include <optional>

namespace formats {

// An entry's Unix mode travels in its external attributes: the entry marked as made on Unix,
// the mode (type and permissions) in their high 16 bits. The archive tool looks there to tell
// links and programs from plain files, so whatever packs an entry for it keeps the mode there.

// Gives entry INDEX of ARCHIVE the Unix MODE; false when libzip refuses.
inline bool set_unix_mode(zip_t* archive, zip_uint64_t index, mode_t mode) {
  return zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX,
                                          static_cast<zip_uint32_t>(mode) << 16) == 0;
}

// The Unix mode of entry INDEX of ARCHIVE; none when the entry was not made on Unix or libzip
// cannot say.
inline std::optional<mode_t> unix_mode(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
    return std::nullopt;
  }
  if (system != ZIP_OPSYS_UNIX) return std::nullopt;
  return static_cast<mode_t>(attributes >> 16);
}

}  // namespace formats
