#include "dos/errors.h"

#include <cerrno>

namespace dos {

int error_from_errno(int host_errno) {
  switch (host_errno) {
    case 0:
      return error::none;
    case ENOENT:
      return error::file_not_found;
    case ENOTDIR:
    case ENAMETOOLONG:
      return error::path_not_found;
    case EMFILE:
    case ENFILE:
      return error::too_many_open_files;
    case EBADF:
      return error::invalid_handle;
    case ENOMEM:
      return error::insufficient_memory;
    case ENOEXEC:
      return error::invalid_format;
    case ENODEV:
      return error::invalid_drive;
    case EXDEV:
      return error::not_same_device;
    case EEXIST:
      return error::file_exists;
    case EROFS:
      return error::write_protected;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return error::disk_write;
    case EIO:
      return error::disk_read;
    case EINVAL:
      return error::invalid_function;
    default:
      // EACCES, EPERM, EISDIR, ENOTEMPTY, EBUSY, ELOOP, ETXTBSY and whatever else the host
      // refuses: DOS says "access denied" for all of them.
      return error::access_denied;
  }
}

}  // namespace dos
