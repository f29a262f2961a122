#include "dos/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/errors.h"

namespace dos {

namespace {

// Closes the descriptor it holds when it goes.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

Failure host_failure(int host_errno) {
  const int code = error_from_errno(host_errno);
  return Failure{code == error::none ? error::disk_read : code, std::strerror(host_errno)};
}

}  // namespace

Result<std::string> read_small_file(const std::filesystem::path& path, std::size_t limit,
                                    Overlong overlong) {
  // Without O_NONBLOCK the open itself would wait for a writer on a FIFO.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) return host_failure(errno);
  struct stat status {};
  if (fstat(file.get(), &status) != 0) return host_failure(errno);
  if (S_ISDIR(status.st_mode)) return Failure{error::access_denied, std::strerror(EISDIR)};
  if (!S_ISREG(status.st_mode)) return Failure{error::access_denied, "not a regular file"};
  // One byte past the limit tells a file of exactly LIMIT bytes from a longer one.
  const std::size_t wanted = overlong == Overlong::refuse ? limit + 1 : limit;
  std::string contents(wanted, '\0');
  std::size_t filled = 0;
  while (filled < wanted) {
    const ssize_t count = ::read(file.get(), contents.data() + filled, wanted - filled);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return host_failure(errno);
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  contents.resize(filled);
  if (filled > limit) {
    return Failure{error::invalid_data, "larger than " + std::to_string(limit) + " bytes"};
  }
  return contents;
}

}  // namespace dos
