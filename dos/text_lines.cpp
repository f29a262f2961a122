#include "dos/text_lines.h"

#include "dos/errors.h"

namespace dos {

namespace {

constexpr int carriage_return = 13;
constexpr int line_feed = 10;
constexpr int end_of_file_mark = 26;  // Ctrl-Z
constexpr std::size_t chunk_bytes = 4096;

}  // namespace

TextLineReader::TextLineReader(File& file, std::size_t max_length)
    : file_(file), max_length_(max_length) {}

Result<int> TextLineReader::next_byte() {
  if (position_ == buffer_.size()) {
    buffer_.resize(chunk_bytes);
    Result<std::size_t> count =
        file_.read(std::as_writable_bytes(std::span<char>(buffer_.data(), buffer_.size())));
    if (!count) {
      buffer_.clear();
      position_ = 0;
      return Failure{error::disk_read};
    }
    buffer_.resize(*count);
    position_ = 0;
    if (buffer_.empty()) return -1;
  }
  return static_cast<unsigned char>(buffer_[position_++]);
}

Result<std::optional<std::string>> TextLineReader::next_line() {
  if (ended_) return std::optional<std::string>();
  std::string line;
  bool any = false;  // whether this line has begun (a character or its end was read)
  for (;;) {
    Result<int> byte = next_byte();
    DOS_TRY(byte);
    if (*byte < 0 || *byte == end_of_file_mark) {
      ended_ = true;
      if (!any) return std::optional<std::string>();
      return std::optional<std::string>(std::move(line));
    }
    if (*byte == carriage_return) {
      Result<int> after = next_byte();
      DOS_TRY(after);
      // Anything but LF after CR begins the next line; the byte just read stays unread.
      if (*after >= 0 && *after != line_feed) --position_;
      return std::optional<std::string>(std::move(line));
    }
    any = true;
    if (line.size() < max_length_) line.push_back(static_cast<char>(*byte));
  }
}

}  // namespace dos
