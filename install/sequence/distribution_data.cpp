#include "install/sequence/distribution_data.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "formats/scramble.h"
#include "install/control/halt.h"

namespace install {

namespace scramble = formats::scramble;

namespace {

// The first COUNT lines of the text file HANDLE, empty texts for those it does not have.
template <std::size_t count>
std::array<Text, count> read_first_lines(Host& host, int handle) {
  std::array<Text, count> lines;
  for (Text& line : lines) {
    std::optional<std::string> read = host.read_line(handle);
    if (!read) break;
    line = Text(*read);
  }
  return lines;
}

// Opens NAME in the root of the source drive as text; halts with FILE_LABEL's message when it
// cannot be opened.
int open_data_file(InstallState& state, Host& host, const char* name, const char* file_label) {
  const Text path = Text(state.source_drive) + ":\\" + name;
  const OpenedFile opened = host.open_file(path, FileAccess::read);
  if (!opened.ok()) {
    halt_install(state, host, 1, Text("Cannot Read ") + file_label + "... INSTALL Halting...");
  }
  return opened.handle;
}

}  // namespace

Text unscramble_line(const Text& line) {
  std::string plain(line.view());
  for (char& character : plain) {
    character = static_cast<char>(scramble::unscramble_byte(static_cast<std::uint8_t>(character)));
  }
  return Text(plain);
}

void read_distribution_data(InstallState& state, Host& host) {
  const int product = open_data_file(state, host, "DVN.DAT", "DVN.DAT");
  const std::array<Text, 2> product_lines = read_first_lines<2>(host, product);
  state.product_title = unscramble_line(product_lines[0]);
  state.product_detail = unscramble_line(product_lines[1]);
  host.close_file(product);

  const int customer = open_data_file(state, host, "CUST.DAT", "CUST.DAT");
  const std::array<Text, 4> customer_lines = read_first_lines<4>(host, customer);
  for (std::size_t index = 0; index < customer_lines.size(); ++index) {
    state.customer_lines[index] = unscramble_line(customer_lines[index]);
  }
  host.close_file(customer);

  const int version = open_data_file(state, host, "vers.dat", "VERS.DAT");
  state.version_label = read_first_lines<1>(host, version)[0];
  host.close_file(version);
}

}  // namespace install
