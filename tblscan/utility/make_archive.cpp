// make_archive: writes a ZIP archive that the kit's archive tool unpacks, for the build.
//   make_archive ARCHIVE NAME=FILE...
// Each host FILE goes in as the entry NAME, with its Unix mode, so that a program stays a
// program when it is unpacked. An existing ARCHIVE is replaced.

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "formats/zip_unix_mode.h"

namespace {

bool add_entry(zip_t* archive, std::string_view name, const std::string& file) {
  struct stat status {};
  if (stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    std::fprintf(stderr, "make_archive: %s is not a file\n", file.c_str());
    return false;
  }
  zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
  if (source == nullptr) {
    std::fprintf(stderr, "make_archive: %s: %s\n", file.c_str(), zip_strerror(archive));
    return false;
  }
  const zip_int64_t index =
      zip_file_add(archive, std::string(name).c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    zip_source_free(source);
    std::fprintf(stderr, "make_archive: %s: %s\n", file.c_str(), zip_strerror(archive));
    return false;
  }
  return formats::set_unix_mode(archive, static_cast<zip_uint64_t>(index),
                                S_IFREG | (status.st_mode & 0777));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_archive ARCHIVE NAME=FILE...\n");
    return 2;
  }
  int error = 0;
  zip_t* archive = zip_open(argv[1], ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) {
    std::fprintf(stderr, "make_archive: cannot create %s (libzip error %d)\n", argv[1], error);
    return 1;
  }
  for (int index = 2; index < argc; ++index) {
    const std::string_view argument = argv[index];
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos || equals == 0) {
      std::fprintf(stderr, "make_archive: %s is not NAME=FILE\n", argv[index]);
      zip_discard(archive);
      return 2;
    }
    if (!add_entry(archive, argument.substr(0, equals), std::string(argument.substr(equals + 1)))) {
      zip_discard(archive);
      return 1;
    }
  }
  if (zip_close(archive) != 0) {
    std::fprintf(stderr, "make_archive: cannot write %s: %s\n", argv[1], zip_strerror(archive));
    zip_discard(archive);
    return 1;
  }
  return 0;
}
