#include "install/control/install_script.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

namespace install {

namespace {

constexpr std::size_t link_offset = 4 * script_text_field_bytes;

// The record's four fields in their order.
constexpr std::array<Text ScriptLine::*, 4> record_fields = {
    &ScriptLine::operation, &ScriptLine::source, &ScriptLine::destination, &ScriptLine::parameters};

void write_counted_text(std::span<std::byte> field, const Text& text) {
  field[0] = static_cast<std::byte>(text.length());
  std::transform(text.bytes().begin(), text.bytes().end(), field.begin() + 1,
                 [](char character) { return static_cast<std::byte>(character); });
}

// The link holds the next record's linear address, low byte first; 0 in the last record.
void write_link(std::span<std::byte> record, std::uint32_t next_address) {
  for (std::size_t index = 0; index < 4; ++index) {
    record[link_offset + index] = static_cast<std::byte>((next_address >> (8 * index)) & 0xFF);
  }
}

Text read_counted_text(std::span<const std::byte> field) {
  const auto length = static_cast<std::size_t>(field[0]);
  std::string characters(length, '\0');
  std::transform(field.begin() + 1, field.begin() + 1 + static_cast<std::ptrdiff_t>(length),
                 characters.begin(), [](std::byte byte) { return static_cast<char>(byte); });
  return Text(characters);
}

}  // namespace

ScriptLine InstallScript::line(std::size_t index) const {
  const std::span<const std::byte> record = records_.at(index).bytes();
  ScriptLine line;
  for (std::size_t field = 0; field < record_fields.size(); ++field) {
    line.*record_fields[field] =
        read_counted_text(record.subspan(field * script_text_field_bytes, script_text_field_bytes));
  }
  return line;
}

void InstallScript::append(HeapBlock record, const ScriptLine& line) {
  const std::span<std::byte> bytes = record.bytes().first(script_line_record_bytes);
  std::fill(bytes.begin(), bytes.end(), std::byte{0});
  for (std::size_t field = 0; field < record_fields.size(); ++field) {
    write_counted_text(bytes.subspan(field * script_text_field_bytes, script_text_field_bytes),
                       line.*record_fields[field]);
  }
  if (!records_.empty()) write_link(records_.back().bytes(), record.linear_address());
  records_.push_back(std::move(record));
}

void InstallScript::remove_last() {
  if (records_.empty()) return;
  records_.pop_back();
  if (!records_.empty()) write_link(records_.back().bytes(), 0);
}

}  // namespace install
