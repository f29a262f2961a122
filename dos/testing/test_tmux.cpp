#include "dos/testing/test_tmux.h"

#include <fstream>
#include <thread>

namespace dos::test_support {

TmuxServer::TmuxServer(const std::filesystem::path& folder)
    : socket_((folder / "tmux.socket").string()), config_((folder / "tmux.conf").string()) {
  std::ofstream(config_) << "set -g status off\n";
}

TmuxServer::~TmuxServer() {
  tmux({"kill-server"});
}

bool TmuxServer::installed() {
  return run_host_program("tmux", {"-V"}).exit_status == 0;
}

ProgramRun TmuxServer::tmux(std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), {"-u", "-S", socket_, "-f", config_});
  return run_host_program(
      "tmux", arguments,
      ProgramEnvironment::inherited({{"LC_ALL", "C.UTF-8"}, {"TMUX", std::nullopt}}));
}

bool TmuxServer::start(int columns, int rows, const std::string& command) const {
  return tmux({"new-session", "-d", "-s", "test", "-x", std::to_string(columns), "-y",
               std::to_string(rows), "sh", "-c", command})
             .exit_status == 0;
}

std::string TmuxServer::capture() const {
  return tmux({"capture-pane", "-p", "-t", "test"}).standard_output;
}

void TmuxServer::send(const std::string& key) const {
  tmux({"send-keys", "-t", "test", key});
}

std::string TmuxServer::title() const {
  std::string title = tmux({"display-message", "-p", "-t", "test", "#{pane_title}"}).standard_output;
  while (!title.empty() && title.back() == '\n') title.pop_back();
  return title;
}

std::optional<std::string> TmuxServer::wait_for(std::string_view wanted) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string seen;
  while (std::chrono::steady_clock::now() < deadline) {
    seen = capture();
    if (seen.find(wanted) != std::string::npos) return seen;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  return std::nullopt;
}

}  // namespace dos::test_support
