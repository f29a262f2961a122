#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <ostream>
#include <streambuf>

#include "dos/result.h"

namespace dos {

// An output stream that appends to a host file through a descriptor closed on exec: the
// programs a console starts never hold the file open. A failed write sets the stream's badbit.
class AppendStream : public std::ostream {
 public:
  // PATH opened for appending, created when it is missing; the failure's message is the
  // host's reason.
  static Result<std::unique_ptr<AppendStream>> open(const std::filesystem::path& path);
  ~AppendStream() override;

 private:
  class Buffer : public std::streambuf {
   public:
    explicit Buffer(int descriptor);
    ~Buffer() override;

   protected:
    int_type overflow(int_type character) override;
    int sync() override;

   private:
    bool write_out();

    int descriptor_;
    std::array<char, 8192> bytes_{};
  };

  explicit AppendStream(int descriptor);

  Buffer buffer_;
};

}  // namespace dos
