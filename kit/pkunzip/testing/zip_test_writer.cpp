#include "kit/pkunzip/testing/zip_test_writer.h"

#include <sys/stat.h>
#include <zip.h>

#include "formats/zip_unix_mode.h"

namespace unzip::test_support {

using formats::set_unix_mode;

bool write_test_zip(const std::filesystem::path& archive, const std::vector<TestEntry>& entries) {
  int error = 0;
  zip_t* handle = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (handle == nullptr) return false;
  bool written = true;
  for (const TestEntry& entry : entries) {
    zip_int64_t index = -1;
    if (!entry.name.empty() && entry.name.back() == '/') {
      index = zip_dir_add(handle, entry.name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      zip_source_t* source = zip_source_buffer(handle, entry.data.data(), entry.data.size(), 0);
      index =
          source == nullptr ? -1 : zip_file_add(handle, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
      if (index < 0 && source != nullptr) zip_source_free(source);
    }
    if (index < 0) {
      written = false;
      continue;
    }
    if (entry.link) {
      set_unix_mode(handle, static_cast<zip_uint64_t>(index), S_IFLNK | 0777);
    } else if (entry.program) {
      set_unix_mode(handle, static_cast<zip_uint64_t>(index), S_IFREG | 0755);
    }
  }
  if (zip_close(handle) != 0) {
    zip_discard(handle);
    return false;
  }
  return written;
}

}  // namespace unzip::test_support
