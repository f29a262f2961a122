#include "install/sequence/distribution_data.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "formats/scramble.h"
#include "install/sequence/testing/sequence_test_host.h"

namespace install {

namespace scramble = formats::scramble;
namespace {

using test_support::MachineHost;

std::string scrambled(std::string_view plain) {
  return scramble::scramble_line(plain);
}

TEST(DistributionData, ScrambleNoPrintableCharacterScramblesIntoALineOrFileEnd) {
  for (unsigned code = 32; code <= 126; ++code) {
    const std::uint8_t plain = static_cast<std::uint8_t>(code);
    const std::uint8_t stored = scramble::scramble_byte(plain);
    EXPECT_NE(stored, 10) << code;
    EXPECT_NE(stored, 13) << code;
    EXPECT_NE(stored, 26) << code;
    EXPECT_FALSE(scramble::scrambles_to_line_end(plain)) << code;
  }
}

TEST(DistributionData, ScrambleIsARotationThatUnscramblingUndoesForEveryByte) {
  for (unsigned code = 0; code <= 255; ++code) {
    const std::uint8_t plain = static_cast<std::uint8_t>(code);
    const std::uint8_t stored = scramble::scramble_byte(plain);
    EXPECT_EQ(scramble::unscramble_byte(stored), plain) << code;
    EXPECT_EQ(std::popcount(stored), std::popcount(plain)) << code;  // no bit lost
  }
  EXPECT_EQ(scramble::scramble_byte(0x81), 0x03);  // the top bit comes round to the bottom
}

TEST(DistributionData, UnscrambleLineTurnsEachByteBackAndKeepsTheLength) {
  const std::string plain = std::string("Quorvane 4.0 ") + "\x01\xff";
  const Text line = unscramble_line(Text(scrambled(plain)));
  EXPECT_EQ(line.length(), plain.size());
  EXPECT_EQ(line, Text(plain));
  EXPECT_EQ(unscramble_line(Text()), Text());
}

TEST(DistributionData, ReadDistributionDataReadsTitleCustomerAndVersionFromTheSourceDrive) {
  MachineHost machine;
  // Drive B, lower-case names on the disk: DOS finds them whatever their case.
  const std::string long_title(300, 'T');
  machine.machine().write_file("disks/b/dvn.dat", scrambled(long_title) + "\r\n" +
                                                      scrambled("Detail") + "\r\n" +
                                                      scrambled("not read") + "\r\n");
  machine.machine().write_file("disks/b/Cust.Dat",
                               scrambled("Acme Ltd") + "\r\n" + scrambled("1 High St") + "\r\n");
  machine.machine().write_file("disks/b/VERS.DAT", "V3.2\r\nignored\r\n");
  InstallState state;
  Host& host = machine.start("");
  init_install_state(state, host);
  state.source_drive = 'B';

  read_distribution_data(state, host);

  EXPECT_EQ(state.product_title, Text(std::string(255, 'T')));
  EXPECT_EQ(state.product_detail, Text("Detail"));
  EXPECT_EQ(state.customer_lines[0], Text("Acme Ltd"));
  EXPECT_EQ(state.customer_lines[1], Text("1 High St"));
  EXPECT_EQ(state.customer_lines[2], Text());
  EXPECT_EQ(state.customer_lines[3], Text());
  EXPECT_EQ(state.version_label, Text("V3.2"));
}

TEST(DistributionData, ReadDistributionDataEmptyFilesGiveEmptyTexts) {
  MachineHost machine;
  machine.machine().write_file("disks/one/DVN.DAT", "");
  machine.machine().write_file("disks/one/CUST.DAT", "\x1a" + scrambled("after the end"));
  machine.machine().write_file("disks/one/VERS.DAT", "");
  InstallState state;
  Host& host = machine.start("");
  init_install_state(state, host);
  state.source_drive = 'A';

  read_distribution_data(state, host);

  EXPECT_EQ(state.product_title, Text());
  EXPECT_EQ(state.customer_lines[0], Text());
  EXPECT_EQ(state.version_label, Text());
}

}  // namespace
}  // namespace install
