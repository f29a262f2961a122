// A process waits for a line only while it sleeps in a read of the pipe with nothing in it: one
// that has been given bytes and has not run since still shows that read.

#include "dos/session/waiting_reader.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace dos::session {
namespace {

// Whether READER comes to wait within a generous bound: it has to be scheduled first.
bool comes_to_wait(pid_t reader, int pipe_descriptor) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < give_up) {
    if (process_waits_on_pipe(reader, pipe_descriptor)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(WaitingReader, IsOneThatSleepsInAReadOfAnEmptyPipe) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const pid_t reader = ::fork();
  ASSERT_GE(reader, 0);
  if (reader == 0) {
    ::setpgid(0, 0);
    ::close(pipe_ends[1]);
    char byte = 0;
    while (::read(pipe_ends[0], &byte, 1) > 0) {
    }
    ::_exit(0);
  }
  ::setpgid(reader, reader);

  EXPECT_TRUE(comes_to_wait(reader, pipe_ends[0]));
  // Stopped in its read, then given a line it has not taken: it still shows the read.
  ASSERT_EQ(::kill(reader, SIGSTOP), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(reader, &status, WUNTRACED), reader);
  EXPECT_FALSE(process_waits_on_pipe(reader, pipe_ends[0])) << "stopped";
  ASSERT_EQ(::write(pipe_ends[1], "bob\r\n", 5), 5);
  EXPECT_FALSE(process_waits_on_pipe(reader, pipe_ends[0])) << "given a line it has not read";
  ASSERT_EQ(::kill(reader, SIGCONT), 0);
  // Once it has read the line it waits again.
  EXPECT_TRUE(comes_to_wait(reader, pipe_ends[0]));

  ::close(pipe_ends[1]);
  ASSERT_EQ(::waitpid(reader, &status, 0), reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(pipe_ends[0]);
}

}  // namespace
}  // namespace dos::session
