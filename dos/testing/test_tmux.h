#pragma once

// A real terminal for tests: a tmux server of the test's own, so that nothing of the
// operator's sessions is touched.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/testing/test_run.h"

namespace dos::test_support {

class TmuxServer {
 public:
  // The server's socket and configuration (no status line, so the pane is the whole window)
  // go in FOLDER, which the test removes.
  explicit TmuxServer(const std::filesystem::path& folder);
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;
  ~TmuxServer();

  static bool installed();

  // One tmux command on this server.
  ProgramRun tmux(std::vector<std::string> arguments) const;
  // Starts COMMAND (run by sh) in a detached session of COLUMNS x ROWS named "test".
  bool start(int columns, int rows, const std::string& command) const;
  std::string capture() const;              // the pane's text
  void send(const std::string& key) const;  // send-keys, key names as tmux knows them
  std::string title() const;                // the pane's title
  // What the pane shows once it holds WANTED; none after ten seconds without it.
  std::optional<std::string> wait_for(std::string_view wanted) const;

 private:
  std::string socket_;
  std::string config_;
};

}  // namespace dos::test_support
