#include "kit/mkdist/description.h"

#include <cstdint>
#include <sstream>

#include "formats/scramble.h"
#include "kit/mkdist/dos_name_rules.h"

namespace mkdist {

namespace {

std::vector<std::string> words_of(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream stream{std::string(line)};
  std::string word;
  while (stream >> word) words.push_back(word);
  return words;
}

bool is_blank(char character) {
  return character == ' ' || character == '\t';
}

bool all_blank(std::string_view text) {
  for (char character : text) {
    if (!is_blank(character)) return false;
  }
  return true;
}

// The text in double quotes after a value's keyword, or why there is none.
struct QuotedValue {
  std::optional<std::string> text;
  std::string problem;
};

// Nothing but blanks may stand around the quoted text: a second text or a word after it would
// otherwise be lost.
QuotedValue quoted_value(std::string_view line, const std::string& keyword) {
  const std::size_t start = line.find(keyword) + keyword.size();
  const std::size_t open = line.find('"', start);
  const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
  if (close == std::string_view::npos || !all_blank(line.substr(start, open - start))) {
    return {std::nullopt, keyword + " takes a text in double quotes"};
  }
  const std::string_view after = line.substr(close + 1);
  if (after.find('"') != std::string_view::npos) {
    return {std::nullopt, keyword + " takes one text in double quotes, not two"};
  }
  if (!all_blank(after)) {
    return {std::nullopt, "text after the closing quote of the " + keyword + ": " +
                              std::string(after.substr(after.find_first_not_of(" \t")))};
  }
  return {std::string(line.substr(open + 1, close - open - 1)), {}};
}

struct Parser {
  Description description;
  std::vector<Item>* archive = nullptr;  // the entries of the archive being described
  int archive_line = 0;
  std::optional<DescriptionError> error;

  void fail(int line, std::string message) {
    if (!error) error = DescriptionError{line, std::move(message)};
  }

  void take_value(int line_number, std::string_view line, const std::string& keyword) {
    const QuotedValue quoted = quoted_value(line, keyword);
    if (!quoted.text) return fail(line_number, quoted.problem);
    const std::optional<std::string>& value = quoted.text;
    if (keyword == "version") {
      description.version = *value;
      return;
    }
    for (char character : *value) {
      if (formats::scramble::scrambles_to_line_end(static_cast<std::uint8_t>(character))) {
        return fail(line_number, "the " + keyword + " holds a character (code " +
                                     std::to_string(static_cast<unsigned char>(character)) +
                                     ") that would scramble into a line end or Ctrl-Z");
      }
    }
    if (keyword == "title") description.title = *value;
    if (keyword == "detail") description.detail = *value;
    if (keyword == "customer") {
      if (description.customer.size() == customer_line_count) {
        return fail(line_number, "CUST.DAT holds at most " + std::to_string(customer_line_count) +
                                     " customer lines");
      }
      description.customer.push_back(*value);
    }
  }

  void take_item(int line_number, const std::vector<std::string>& words) {
    const std::string& keyword = words[0];
    Item item;
    item.line = line_number;
    if (keyword == "folder") {
      if (archive == nullptr) return fail(line_number, "folder belongs inside an archive");
      if (words.size() != 2) return fail(line_number, "folder takes one host folder");
      item.kind = Item::Kind::folder;
      item.sources = {words[1]};
      archive->push_back(item);
      return;
    }
    if (keyword == "text") item.kind = Item::Kind::text;
    if (keyword == "file") item.kind = Item::Kind::file;
    if (keyword == "program") item.kind = Item::Kind::program;
    if (keyword == "database") item.kind = Item::Kind::database;
    const bool many_sources = item.kind == Item::Kind::database;
    if (words.size() < 3 || (!many_sources && words.size() != 3)) {
      return fail(line_number, keyword + (many_sources ? " takes a name and its SQL files"
                                                       : " takes a name and what it is made of"));
    }
    item.name = words[1];
    item.sources.assign(words.begin() + 2, words.end());
    if (!is_dos_path_of_short_names(item.name)) {
      return fail(line_number, item.name + " is not a DOS name of 8.3 parts");
    }
    if (archive != nullptr) {
      archive->push_back(item);
    } else {
      description.disks.back().items.push_back(item);
    }
  }

  void take_line(int line_number, std::string_view line) {
    const std::vector<std::string> words = words_of(line);
    if (words.empty() || words[0].starts_with('#')) return;
    const std::string& keyword = words[0];
    if (keyword == "title" || keyword == "detail" || keyword == "customer" ||
        keyword == "version") {
      if (!description.disks.empty()) {
        return fail(line_number, keyword + " comes before the first disk");
      }
      return take_value(line_number, line, keyword);
    }
    if (keyword == "disk") {
      if (archive != nullptr) return fail(line_number, "an archive is not closed by end");
      if (words.size() != 2 && words.size() != 3) {
        return fail(line_number, "disk takes a volume label and, optionally, its medium");
      }
      std::optional<DiskMedium> medium;
      if (words.size() == 3) {
        medium = parse_disk_medium(words[2]);
        if (!medium) {
          return fail(line_number, "the medium " + words[2] +
                                       " is none of 360K, 720K, 1.2M, 1.44M, 2.88M or a byte "
                                       "count");
        }
      }
      if (!is_volume_label_of_load_line(words[1])) {
        return fail(line_number, "the label " + words[1] +
                                     " cannot be asked for by a Load line: it needs upper case,"
                                     " no blanks and at most 11 characters");
      }
      for (const DiskDescription& earlier : description.disks) {
        if (earlier.label == words[1]) {
          return fail(line_number,
                      "the label " + words[1] + " is already the label of the disk of line " +
                          std::to_string(earlier.line) + ": a Load line could not tell them apart");
        }
      }
      description.disks.push_back(DiskDescription{words[1], {}, line_number, medium});
      return;
    }
    if (description.disks.empty()) return fail(line_number, keyword + " before the first disk");
    if (keyword == "archive") {
      if (archive != nullptr) return fail(line_number, "an archive inside an archive");
      if (words.size() != 2) return fail(line_number, "archive takes its name; entries follow");
      if (!is_short_dos_name(words[1])) {
        return fail(line_number, words[1] + " is not an 8.3 DOS name");
      }
      Item item;
      item.kind = Item::Kind::archive;
      item.name = words[1];
      item.line = line_number;
      std::vector<Item>& items = description.disks.back().items;
      items.push_back(item);
      archive = &items.back().entries;
      archive_line = line_number;
      return;
    }
    if (keyword == "end") {
      if (archive == nullptr) return fail(line_number, "end without an archive");
      archive = nullptr;
      return;
    }
    if (keyword == "text" || keyword == "file" || keyword == "program" || keyword == "database" ||
        keyword == "folder") {
      return take_item(line_number, words);
    }
    fail(line_number, "unknown statement " + keyword);
  }
};

}  // namespace

std::variant<Description, DescriptionError> parse_description(std::string_view text) {
  Parser parser;
  int line_number = 0;
  std::size_t start = 0;
  while (start <= text.size() && !parser.error) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    parser.take_line(++line_number, line);
    start = end + 1;
  }
  if (parser.error) return *parser.error;
  if (parser.archive != nullptr) {
    return DescriptionError{parser.archive_line, "the archive is not closed by end"};
  }
  if (parser.description.disks.empty()) return DescriptionError{0, "the description names no disk"};
  return parser.description;
}

}  // namespace mkdist
