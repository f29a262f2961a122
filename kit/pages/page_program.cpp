#include "kit/pages/page_program.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/pages/html_page.h"
#include "kit/pages/page_arguments.h"
#include "kit/pages/transcript_records.h"

namespace pages {

namespace {

constexpr std::string_view program_name = "transcript-page: ";

std::optional<std::string> read_file(const std::string& file) {
  std::error_code ignored;
  if (std::filesystem::is_directory(file, ignored)) return std::nullopt;
  std::ifstream input(file, std::ios::binary);
  if (!input) return std::nullopt;
  std::ostringstream contents;
  contents << input.rdbuf();
  if (input.bad()) return std::nullopt;
  return contents.str();
}

// Writes beside the page and renames, so that a page is never left half-written.
bool write_page(const std::string& file, const std::string& page) {
  const std::filesystem::path target(file);
  std::filesystem::path partial = target;
  partial += ".partial";
  {
    std::ofstream output(partial, std::ios::binary | std::ios::trunc);
    output.write(page.data(), static_cast<std::streamsize>(page.size()));
    output.close();
    if (!output) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return false;
    }
  }
  std::error_code renamed;
  std::filesystem::rename(partial, target, renamed);
  if (renamed) std::filesystem::remove(partial, renamed);
  return !renamed;
}

// Why the page may not be written to PAGE, or none: a directory would take no page, and the
// transcript itself would be lost under its page.
std::optional<std::string> refusal_of_page(const std::string& page, const std::string& transcript) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::is_directory(page, error) || page.ends_with('/')) {
    return page + " is a directory: name the file of the page";
  }
  const bool same = fs::exists(page, error) ? fs::equivalent(page, transcript, error)
                                            : fs::absolute(page).lexically_normal() ==
                                                  fs::absolute(transcript).lexically_normal();
  if (same && !error) return page + " is the transcript itself: name another file for the page";
  return std::nullopt;
}

}  // namespace

int run_page_program(const std::vector<std::string>& arguments, std::ostream& output,
                     std::ostream& errors) {
  const auto parsed_arguments = parse_page_arguments(arguments);
  if (const auto* problem = std::get_if<std::string>(&parsed_arguments)) {
    errors << program_name << *problem << "\n" << page_usage << "\n";
    return page_misused;
  }
  const PageArguments& asked = std::get<PageArguments>(parsed_arguments);
  if (asked.help) {
    output << page_usage << "\n\n" << page_help << "\n";
    return page_written;
  }
  if (asked.page_file) {
    if (const std::optional<std::string> refusal =
            refusal_of_page(*asked.page_file, asked.transcript_file)) {
      errors << program_name << *refusal << "\n";
      return page_failed;
    }
  }

  const std::optional<std::string> text = read_file(asked.transcript_file);
  if (!text) {
    errors << program_name << "cannot read " << asked.transcript_file << "\n";
    return page_failed;
  }
  auto parsed = parse_transcript(*text);
  if (const auto* error = std::get_if<TranscriptError>(&parsed)) {
    errors << program_name << asked.transcript_file << ", line " << error->line << ": "
           << error->message << "\n";
    return page_failed;
  }
  RecordedTranscript transcript = std::get<RecordedTranscript>(std::move(parsed));

  std::string title = std::filesystem::path(asked.transcript_file).filename().string();
  if (asked.screen) {
    auto chosen = only_screen(transcript, asked.run, *asked.screen);
    const std::string which = "screen " + std::to_string(*asked.screen) +
                              (asked.run > 1 ? " of run " + std::to_string(asked.run) : "");
    if (!chosen) {
      errors << program_name << asked.transcript_file << " has no " << which << "\n";
      return page_failed;
    }
    transcript = std::move(*chosen);
    title += ", " + which;
  }

  const std::string page = render_page(transcript, title);
  if (!asked.page_file) {
    output << page;
    output.flush();
    if (output) return page_written;
    errors << program_name << "cannot write the page to the standard output\n";
    return page_failed;
  }
  if (!write_page(*asked.page_file, page)) {
    errors << program_name << "cannot write " << *asked.page_file << "\n";
    return page_failed;
  }
  return page_written;
}

}  // namespace pages
