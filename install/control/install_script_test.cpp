#include "install/control/install_script.h"

#include <gtest/gtest.h>

#include <string>

#include "install/host/testing/test_host.h"

namespace install {
namespace {

TEST(InstallScript, EachLineLivesInItsOwnRecordOfFixedSize) {
  TestHost host;
  InstallScript script;
  const ScriptLine longest{std::string(255, 'O'), std::string(255, 'S'), std::string(255, 'D'),
                           std::string(255, 'P')};
  const ScriptLine short_line{"Q", "", "", ""};
  for (const ScriptLine& line : {longest, short_line}) {
    std::optional<HeapBlock> record = host.take_heap(script_line_record_bytes);
    ASSERT_TRUE(record);
    // Left-over bytes of an earlier use of the memory never show through.
    std::fill(record->bytes().begin(), record->bytes().end(), std::byte{'x'});
    script.append(std::move(*record), line);
  }
  EXPECT_EQ(host.heap_in_use(), 2 * 1028u);
  ASSERT_EQ(script.line_count(), 2u);
  EXPECT_EQ(script.line(0), longest);
  EXPECT_EQ(script.line(1), short_line);

  script.remove_last();
  EXPECT_EQ(host.heap_in_use(), 1028u);
  script.remove_last();
  EXPECT_TRUE(script.empty());
  EXPECT_EQ(host.heap_in_use(), 0u);
}

}  // namespace
}  // namespace install
