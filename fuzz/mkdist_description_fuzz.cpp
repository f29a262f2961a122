// Reads distribution descriptions as mkdist does. A description either parses into disks that
// a Load line can ask for, with 8.3 names and lines that exist, or is refused at a line of it.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_fault.h"
#include "kit/mkdist/description.h"
#include "kit/mkdist/dos_name_rules.h"

namespace {

using fuzzing::fault;
using fuzzing::line_count;

void check_items(const std::vector<mkdist::Item>& items, int lines, bool in_archive,
                 std::string_view text) {
  for (const mkdist::Item& item : items) {
    if (item.line < 1 || item.line > lines) fault("an item at a line that is not there", text);
    if (item.kind == mkdist::Item::Kind::folder) {
      if (!in_archive) fault("a folder outside an archive", text);
      if (item.sources.size() != 1) fault("a folder of other than one host folder", text);
      continue;
    }
    if (!mkdist::is_dos_path_of_short_names(item.name)) fault("an item name not 8.3", item.name);
    if (item.kind == mkdist::Item::Kind::archive) {
      if (in_archive) fault("an archive inside an archive", text);
      check_items(item.entries, lines, true, text);
    } else if (item.sources.empty()) {
      fault("an item made of nothing", item.name);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = line_count(text);
  const auto parsed = mkdist::parse_description(text);
  if (const auto* error = std::get_if<mkdist::DescriptionError>(&parsed)) {
    if (error->line < 0 || error->line > lines) fault("an error at a line that is not there", text);
    if (error->message.empty()) fault("an error without a message", text);
    return 0;
  }
  const mkdist::Description& description = std::get<mkdist::Description>(parsed);
  if (description.disks.empty()) fault("a description without a disk", text);
  if (description.customer.size() > mkdist::customer_line_count) fault("too many customers", text);
  std::set<std::string> labels;
  for (const mkdist::DiskDescription& disk : description.disks) {
    if (!mkdist::is_volume_label_of_load_line(disk.label))
      fault("a label no Load line asks for", disk.label);
    if (!labels.insert(disk.label).second) fault("two disks of one label", disk.label);
    if (disk.medium && disk.medium->capacity_bytes == 0) fault("a medium that holds nothing", text);
    check_items(disk.items, lines, false, text);
  }
  return 0;
}
