// A small program for the tests of the result type: with the command tail "value" it takes the
// value of a failed call, with "failure" the failure of a call that succeeded, with "code" it
// makes a failure without a code; each must stop the program. Anything else ends normally.

#include <cstdio>
#include <string>

#include "dos/errors.h"
#include "dos/program.h"
#include "dos/result.h"

int main(int argc, char** argv) {
  const std::string misuse = dos::command_tail(argc, argv);
  if (misuse == "value") {
    const dos::Result<int> failed = dos::Failure{dos::error::file_not_found, "C:\\NONE.DAT"};
    std::printf("%d\n", *failed);
  } else if (misuse == "failure") {
    const dos::Status done;
    std::printf("%d\n", done.failure().code);
  } else if (misuse == "code") {
    const dos::Status failed = dos::Failure{dos::error::none};
    std::printf("%d\n", failed.error());
  }
  std::printf("ran on\n");
  return 0;
}
