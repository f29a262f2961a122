#include "kit/command/internal_commands.h"

#include <gtest/gtest.h>

#include "kit/command/command_line.h"
#include "kit/command/interpreter.h"

namespace shell {
namespace {

// The names the parser calls internal and the commands that carry them out are kept in two
// places; every name must have its command.
TEST(InternalCommandsTest, EveryInternalNameHasItsCommand) {
  const InternalCommand unknown = find_internal_command("NO SUCH COMMAND");
  for (std::string_view name : internal_command_names()) {
    EXPECT_NE(find_internal_command(name), unknown) << name;
  }
}

}  // namespace
}  // namespace shell
