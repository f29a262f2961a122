// The archive tool of the DOS machine: "pkunzip [options] archive [target] [names...]" unpacks
// a ZIP archive into a DOS directory.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>

#include "dos/machine.h"
#include "dos/program.h"
#include "dos/result.h"
#include "kit/pkunzip/exit_codes.h"
#include "kit/pkunzip/extract.h"
#include "kit/pkunzip/options.h"

namespace {

void say(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputs("\r\n", stdout);
}

constexpr std::string_view usage =
    "usage: pkunzip [-o] [-d] [-e|-t|-v] archive[.zip] [target-directory] [names...]";

constexpr std::string_view help =
    "Unpacks the files of a ZIP archive into a directory.\r\n\r\n"
    "pkunzip [-o] [-d] [-e|-t|-v] archive[.zip] [target-directory] [names...]\r\n\r\n"
    "  -o  replaces files that are already there\r\n"
    "  -d  makes the archive's directories under the target\r\n"
    "  -e  unpacks (the default)\r\n"
    "  -t  tests the archive's files without unpacking them\r\n"
    "  -v  lists the archive's files\r\n"
    "Names (wildcards allowed) choose the files to unpack; without them, every file.";

}  // namespace

int main(int argc, char** argv) {
  // The archive reader turns every entry's date into a host time through the C library, which,
  // with no zone named, looks at the zone file again on every call; naming the file it would
  // read anyway lets the library read it once.
  if (std::getenv("TZ") == nullptr) setenv("TZ", ":/etc/localtime", 0);
  const std::string tail = dos::command_tail(argc, argv);
  if (dos::asks_for_help(tail)) {
    say(help);
    return unzip::exit_code::success;
  }
  const dos::Result<dos::Machine> machine = dos::Machine::from_environment();
  if (!machine) {
    dos::report_failure(machine.failure());
    return unzip::exit_code::bad_option;
  }
  auto arguments = unzip::parse_arguments(tail);
  if (auto* error = std::get_if<unzip::ArgumentError>(&arguments)) {
    say("pkunzip: " + error->message);
    say(usage);
    return unzip::exit_code::bad_option;
  }
  return unzip::run_archive_tool(*machine, std::get<unzip::Arguments>(arguments), say);
}
