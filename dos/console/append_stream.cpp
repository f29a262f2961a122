#include "dos/console/append_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dos/errors.h"

namespace dos {

Result<std::unique_ptr<AppendStream>> AppendStream::open(const std::filesystem::path& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    return Failure{error_from_errno(errno), std::strerror(errno)};
  }
  return std::unique_ptr<AppendStream>(new AppendStream(descriptor));
}

AppendStream::AppendStream(int descriptor) : std::ostream(nullptr), buffer_(descriptor) {
  rdbuf(&buffer_);
}

AppendStream::~AppendStream() { flush(); }

AppendStream::Buffer::Buffer(int descriptor) : descriptor_(descriptor) {
  setp(bytes_.data(), bytes_.data() + bytes_.size());
}

AppendStream::Buffer::~Buffer() {
  write_out();
  ::close(descriptor_);
}

bool AppendStream::Buffer::write_out() {
  const char* next = pbase();
  while (next < pptr()) {
    const ssize_t written = ::write(descriptor_, next, static_cast<std::size_t>(pptr() - next));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      setp(bytes_.data(), bytes_.data() + bytes_.size());
      return false;
    }
    next += written;
  }
  setp(bytes_.data(), bytes_.data() + bytes_.size());
  return true;
}

AppendStream::Buffer::int_type AppendStream::Buffer::overflow(int_type character) {
  if (!write_out()) return traits_type::eof();
  if (traits_type::eq_int_type(character, traits_type::eof())) return traits_type::not_eof(character);
  *pptr() = traits_type::to_char_type(character);
  pbump(1);
  return character;
}

int AppendStream::Buffer::sync() { return write_out() ? 0 : -1; }

}  // namespace dos
