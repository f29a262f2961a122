#include "install/bootcfg/boot_text_files.h"

#include <cstring>
#include <string>

namespace install {

namespace {

constexpr int carriage_return = 13;
constexpr int line_feed = 10;
constexpr int end_of_file_mark = 26;  // Ctrl-Z

}  // namespace

int BootFileReader::next_byte() {
  if (failed_) return -1;
  if (position_ == filled_) {
    const std::optional<std::size_t> read = host_.try_read_block(handle_, buffer_);
    failed_ = !read;
    filled_ = read.value_or(0);
    position_ = 0;
    if (filled_ == 0) return -1;
  }
  return static_cast<int>(std::to_integer<unsigned char>(buffer_[position_++]));
}

std::optional<Text> BootFileReader::next_line() {
  if (ended_ || failed_) return std::nullopt;
  std::string line;
  bool begun = false;  // a character of this line was read
  for (;;) {
    const int byte = next_byte();
    if (byte < 0 || byte == end_of_file_mark) {
      ended_ = true;
      if (!begun || failed_) return std::nullopt;
      return Text(line);
    }
    if (byte == carriage_return) {
      const int after = next_byte();
      // Anything but LF begins the next line: the byte just read stays unread.
      if (after >= 0 && after != line_feed) --position_;
      return Text(line);
    }
    if (byte == line_feed) return Text(line);
    begun = true;
    if (line.size() < Text::max_length) line.push_back(static_cast<char>(byte));
  }
}

void BootFileWriter::write_line(const Text& line) {
  append(line.view());
  append("\r\n");
}

void BootFileWriter::write_end_and_flush() {
  append(std::string_view("\x1A", 1));
  flush();
}

void BootFileWriter::append(std::string_view bytes) {
  if (failed_) return;
  if (used_ + bytes.size() > buffer_.size()) flush();
  if (failed_) return;
  if (bytes.size() > buffer_.size()) {  // more than the whole buffer holds: straight out
    if (!host_.write_all(handle_, bytes)) failed_ = true;
    return;
  }
  std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void BootFileWriter::flush() {
  if (failed_ || used_ == 0) return;
  const std::string_view bytes(reinterpret_cast<const char*>(buffer_.data()), used_);
  if (!host_.write_all(handle_, bytes)) failed_ = true;
  used_ = 0;
}

}  // namespace install
