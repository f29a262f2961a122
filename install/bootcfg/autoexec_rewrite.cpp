#include "install/bootcfg/autoexec_rewrite.h"

#include <string>
#include <string_view>
#include <utility>

#include "formats/line_limits.h"
#include "install/bootcfg/statement_blanks.h"

namespace install {

namespace {

constexpr std::array<std::string_view, 3> block_markers = {"**** START OF ", "SET INFORMIXDIR",
                                                           "**** END OF "};
constexpr std::string_view start_bound = "START OF QUORVANE";
constexpr std::string_view end_bound = "END OF QUORVANE";

// Every text above, with the position of a blank inside it: a second blank there makes the text
// another, and leaves each of the others that held it as it was.
struct BlockText {
  std::string_view text;
  std::size_t blank;
};
constexpr std::array<BlockText, 5> block_texts = {{{block_markers[0], 4},
                                                   {block_markers[1], 3},
                                                   {block_markers[2], 4},
                                                   {start_bound, 8},
                                                   {end_bound, 6}}};

constexpr std::array<std::string_view, 6> old_path_patterns = {
    "\\QV;", "\\QV\\", "\\QUORVANE;", "\\QUORVANE\\", "\\INFORMIX;", "\\INFORMIX\\"};

// Positions 1 to 5 hold "PATH " once the statement is in its plain form.
constexpr std::size_t keyword_length = 5;

bool contains(const Text& text, std::string_view wanted) {
  return text.view().find(wanted) != std::string_view::npos;
}

// The statement that the PATH test is made on: squeezed, without a leading "@", trimmed.
struct CommandText {
  Text statement;
  bool at_sign = false;
};

CommandText command_text(const Text& upper_trimmed) {
  CommandText command{squeeze_blanks(upper_trimmed)};
  if (command.statement.view().starts_with('@')) {
    command.at_sign = true;
    command.statement = trim_blanks(Text(command.statement.view().substr(1)));
  }
  return command;
}

// The word PATH alone: what follows it ends the word (the end, a blank, "=" or ";"), so that
// SET PATHOLD=%PATH% or PATHFIND stays the operator's own line.
bool is_path_statement(const Text& statement) {
  const std::string_view text = statement.view();
  const std::size_t first_path = text.find("PATH");
  if (first_path != 0 && !(text.starts_with("SET ") && first_path == 4)) return false;
  const std::size_t after = first_path + 4;
  return after == text.size() ||
         std::string_view(" =;").find(text[after]) != std::string_view::npos;
}

// A rewritten PATH statement has its blanks squeezed and its "=" turned into blanks, which can
// join its words into a text that SOURCE (the line as read, in upper case) did not hold, such
// as START OF QUORVANE out of START OF  QUORVANE. The next install would take the line for a
// part of our block (and drop the lines after it), so each such text gets its second blank.
std::string without_new_block_texts(std::string text, const Text& source) {
  for (const BlockText& block_text : block_texts) {
    if (contains(source, block_text.text)) continue;
    for (std::size_t at = upper_case(Text(text)).view().find(block_text.text);
         at != std::string_view::npos; at = upper_case(Text(text)).view().find(block_text.text)) {
      text.insert(at + block_text.blank, " ");
    }
  }
  return text;
}

}  // namespace

void BlockMarkerScan::take_line(const Text& line) {
  ++line_number_;
  const Text upper = upper_case(line);
  for (std::size_t marker = 0; marker < block_markers.size(); ++marker) {
    if (!contains(upper, block_markers[marker])) continue;
    last_seen_[marker] = line_number_;
    marker_seen_ = true;
  }
  if (contains(upper, start_bound)) {
    if (own_block_open_) start_inside_own_block_ = true;
    own_block_open_ = true;
  }
  if (contains(upper, end_bound)) own_block_open_ = false;
}

bool BlockMarkerScan::passes() const {
  if (own_block_open_ || start_inside_own_block_) return false;
  if (!marker_seen_) return true;
  return last_seen_[0] < last_seen_[1] && last_seen_[1] < last_seen_[2];
}

void remove_path_entries(const Text& pattern, Text& line) {
  std::string text(line.view());
  if (text.starts_with("SET ")) text.erase(0, 4);
  const std::size_t equals = text.find('=');
  if (equals != std::string::npos && equals + 1 >= keyword_length && equals + 1 < text.size()) {
    text = std::string(
        squeeze_blanks(Text(text.substr(0, equals) + " " + text.substr(equals + 1))).view());
  }
  // In PATH\QV\BIN;C:\DOS the first entry starts inside the keyword's five positions, where no
  // entry is looked for: its old directory would stay and a second install would add ours
  // again. With the blank the statement has its plain form and the entry is looked at too.
  if (text.size() > 4 && text.starts_with("PATH") && text[4] == '\\') text.insert(4, " ");
  const std::string_view wanted = pattern.view();
  for (;;) {
    if (text.size() <= keyword_length) break;
    const std::size_t match = text.find(wanted);
    if (match == std::string::npos || match < keyword_length) break;
    std::size_t start = keyword_length;
    const std::size_t semicolon = text.rfind(';', match);
    if (semicolon != std::string::npos && semicolon >= keyword_length) start = semicolon + 1;
    const std::size_t entry_end = text.find(';', start);
    text.erase(start, entry_end == std::string::npos ? std::string::npos : entry_end - start);
    if (start < text.size() && text[start] == ';') text.erase(start, 1);
  }
  line = Text(text);
}

Text path_additions_for(char dest_drive) {
  const Text drive = Text(dest_drive) + ":\\";
  return Text(";") + drive + "QV\\BIN;" + drive + "QV\\APPS;" + drive + "INFORMIX\\BIN";
}

std::array<Text, configuration_block_lines> configuration_block(char dest_drive, bool monochrome) {
  const Text word(block_product_word);
  return {
      Text("rem **** Start of ") + word + " Configuration ****",
      "rem ",
      Text("set QV_D=") + Text(dest_drive),
      "rem ",
      "set informixdir=%QV_D%:\\informix",
      "set dbpath=%QV_D%:\\qv",
      "set dbedit=%QV_D%:\\qv\\bin\\pe",
      "rem",
      "rem {* FOR GRAPHICS FORM OVERLAY *}",
      "rem {* THIS IS THE ACTUAL SETTING, NOT AN EXAMPLE *}",
      "rem set topt=XXXXXXXXXXXXXXXXXXXX",
      "rem",
      "rem {* FOR SIGNATURE VERIFICATION *}",
      "rem set tpath=",
      "rem",
      "rem {* FOR MULTIUSER SYSTEMS *}",
      "rem set userid=",
      monochrome ? "set dbcolor=" : "set dbcolor=blue",
      "set dbdate=MDY2/",
      "rem ",
      "rem The following line must be changed for your specific monitor.",
      "rem Refer to your VGA board tech. reference manual to set the QV_VGA variable.",
      "rem QV_VGA=hc, tr, tc  where hc  =  the hex code in the tech. ref. manual.",
      "rem                        tr  =  the total number of rows allowed by the hex code.",
      "rem                        tc  =  the total number of columns allowed by the hex code.",
      "rem set QV_VGA=55,43,132",
      "rem ",
      Text(dest_drive) + ":",
      "cd \\qv",
      "prompt [ qv ] $p$g$",
      "cls",
      "pstartsq qv_menu",
      "prompt $p$g",
      "rem ",
      Text("rem **** End of ") + word + " Configuration ****",
  };
}

void AutoexecRewrite::take_line(const Text& line) {
  const Text upper = upper_case(trim_blanks(line));
  if (contains(upper, start_bound)) inside_old_block_ = true;
  if (!inside_old_block_) {
    const CommandText command = command_text(upper_case(trim_blanks(tabs_as_blanks(line))));
    if (is_path_statement(command.statement)) {
      rewrite_path_statement(command.statement, command.at_sign, upper);
    } else {
      output_.write_line(line);
    }
  }
  if (contains(upper, end_bound)) inside_old_block_ = false;
}

// A statement that extends the PATH already set (%PATH%) after the additions were made gets
// no second copy of them: repeated, they push the PATH past what DOS reads.
void AutoexecRewrite::rewrite_path_statement(const Text& statement, bool keeps_at_sign,
                                             const Text& source) {
  path_seen_ = true;
  const bool add = !(additions_made_ && contains(statement, "%PATH%"));
  output_.show_progress(Text("   Deleting old ") + settings_.product_title + " paths..");
  Text path = statement;
  for (std::string_view pattern : old_path_patterns) remove_path_entries(Text(pattern), path);
  if (add) path += settings_.path_additions;
  std::string text(path.view());
  for (std::size_t pair = text.find(";;"); pair != std::string::npos; pair = text.find(";;")) {
    text.erase(pair, 1);
  }
  if (!text.empty() && text.back() == ';') text.pop_back();
  text = without_new_block_texts(std::move(text), source);
  const Text written = keeps_at_sign ? Text("@") + Text(text) : Text(text);
  if (add) {
    // Judged on the line as DOS will run it, "@" included.
    if (written.length() > formats::batch_line_characters) {
      output_.show_warning(Text("Path in ") + settings_.target_name +
                           " Will Be Truncated by DOS... ");
      output_.show_warning(Text("Review path before running ") + settings_.product_title +
                           " applications... ");
    }
    output_.show_progress(Text("   Adding new ") + settings_.product_title + " path...");
    additions_made_ = true;
  }
  output_.write_line(written);
}

void AutoexecRewrite::finish() {
  if (!path_seen_) {
    output_.show_progress("   Adding PATH statement...");
    output_.write_line(Text("PATH ") + Text(settings_.path_additions.view().substr(
                                           settings_.path_additions.empty() ? 0 : 1)));
  }
  output_.show_progress(Text("   Adding ") + block_product_word + " configuration information...");
  for (const Text& line : configuration_block(settings_.dest_drive, settings_.monochrome)) {
    output_.write_line(line);
  }
}

}  // namespace install
