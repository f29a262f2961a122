#include "dos/errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace dos {
namespace {

struct ErrnoCase {
  int host_errno;
  int dos_code;
};

class ErrorsErrnoMap : public ::testing::TestWithParam<ErrnoCase> {};

// What a program is told decides its message: a full disk must read as a write fault (the
// installer's "disk full"), a read-only file system as write protection, never as
// "access denied".
TEST_P(ErrorsErrnoMap, GivesTheDosCode) {
  EXPECT_EQ(error_from_errno(GetParam().host_errno), GetParam().dos_code)
      << "errno " << GetParam().host_errno;
}

INSTANTIATE_TEST_SUITE_P(
    HostErrors, ErrorsErrnoMap,
    ::testing::Values(
        ErrnoCase{0, error::none}, ErrnoCase{ENOENT, error::file_not_found},
        ErrnoCase{ENOTDIR, error::path_not_found}, ErrnoCase{ENAMETOOLONG, error::path_not_found},
        ErrnoCase{EMFILE, error::too_many_open_files},
        ErrnoCase{ENFILE, error::too_many_open_files}, ErrnoCase{EBADF, error::invalid_handle},
        ErrnoCase{ENOMEM, error::insufficient_memory}, ErrnoCase{ENOEXEC, error::invalid_format},
        ErrnoCase{ENODEV, error::invalid_drive}, ErrnoCase{EXDEV, error::not_same_device},
        ErrnoCase{EEXIST, error::file_exists}, ErrnoCase{EROFS, error::write_protected},
        ErrnoCase{ENOSPC, error::disk_write}, ErrnoCase{EFBIG, error::disk_write},
        ErrnoCase{EDQUOT, error::disk_write}, ErrnoCase{EIO, error::disk_read},
        ErrnoCase{EINVAL, error::invalid_function}, ErrnoCase{EACCES, error::access_denied},
        ErrnoCase{EPERM, error::access_denied}, ErrnoCase{EISDIR, error::access_denied},
        ErrnoCase{ENOTEMPTY, error::access_denied}, ErrnoCase{ELOOP, error::access_denied}));

}  // namespace
}  // namespace dos
