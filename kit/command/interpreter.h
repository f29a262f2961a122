#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/machine.h"
#include "dos/program.h"
#include "kit/command/batch_text.h"
#include "kit/command/command_line.h"
#include "kit/command/streams.h"

namespace shell {

// How the interpreter starts a program: straight for /C, through the console at the prompt (so
// that the operator's terminal is handed over and the transcript records the run). The exit
// word, as dos::run_program gives it.
using ProgramStarter = std::function<dos::Result<std::uint16_t>(
    std::string_view program, std::string_view tail, const dos::StandardStreams& streams)>;

// The streams that commands use at one moment: where text goes, where keys come from, and
// what a program that is started gets for its own standard streams.
struct Streams {
  Output* output = nullptr;
  KeySource* keys = nullptr;
  dos::StandardStreams program;
};

// A batch file while it runs: its file, where in it the next line begins and its replaceable
// parameters. As on DOS the file is opened afresh for each line and read from that position,
// so that a batch that adds lines to itself runs them and one that shortens itself ends at
// its new end.
struct BatchFrame {
  std::string path;  // in full, so that a CD in the batch does not lose it
  std::uint32_t position = 0;
  BatchParameters parameters;
  bool ended = false;
  // A batch named without CALL takes the place of the running one.
  struct Chain {
    std::string path;
    std::string name;
    std::string tail;
  };
  std::optional<Chain> chain;
};

// The command interpreter: runs command lines and batch files on one machine.
//
// Its exit status is that of the last command: a program's exit code, or for an internal
// command 0 when it did its work and 1 when it failed ("Bad command or file name", "File not
// found", ...); after a batch file, the exit code of its last program (ERRORLEVEL). ERRORLEVEL,
// as on DOS, changes only when a program ends.
class Interpreter {
 public:
  Interpreter(const dos::Machine& machine, Streams streams, ProgramStarter start_program);
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;
  ~Interpreter();

  // Runs one command line as typed at the prompt or given after /C.
  void run_line(std::string_view line);
  // Runs the batch file PATH with the command tail TAIL; NAME is its %0.
  void run_batch(std::string_view path, std::string_view name, std::string_view tail);

  int status() const { return status_; }
  int errorlevel() const { return errorlevel_; }
  bool exit_requested() const { return exit_requested_; }
  bool echo_on() const { return echo_; }

  // What internal commands work with.
  const dos::Machine& machine() const { return machine_; }
  Output& output() { return *streams_.output; }
  std::optional<std::uint8_t> read_key() { return streams_.keys->read_key(); }
  void say(std::string_view line);  // the line and CR LF
  void set_echo(bool on) { echo_ = on; }
  // The room of the DOS environment, in bytes of NAME=value with its NUL (see environment.h).
  void set_environment_capacity(std::size_t bytes) { environment_capacity_ = bytes; }
  // Sets (or for an empty VALUE removes) a DOS variable, as SET, PATH and PROMPT do. A change
  // that would take the environment past its room says "Out of environment space", changes
  // nothing and gives false.
  bool set_variable(std::string_view name, std::string_view value);
  std::string prompt() const;  // PROMPT expanded, or the default
  BatchFrame* batch() { return frames_.empty() ? nullptr : frames_.back().get(); }

  // The batch commands, which reach into the running batch. IF, FOR and CALL give the exit
  // status of what they ran (0 when IF's condition does not hold).
  bool go_to(std::string_view label);
  void shift();
  int run_if(std::string_view arguments);
  int run_for(std::string_view arguments);
  // Runs LINE's first word as a program, even where it names an internal command (LH).
  int run_program_line(std::string_view line);
  int call(std::string_view arguments);
  void exit_interpreter() { exit_requested_ = true; }

 private:
  class ScopedStreams;
  enum class Call { no, yes };
  void run_redirected(std::string_view line, Call call);
  void run_pipeline(const std::vector<std::string>& commands);
  std::optional<std::string> create_pipe_file(std::string_view directory);
  void execute(std::string_view command, Call call);
  void run_program_command(std::string_view name, std::string_view arguments, Call call);
  // The line at FRAME's position, its file opened afresh; the position moves past it. None at
  // the file's end.
  dos::Result<std::optional<std::string>> next_batch_line(BatchFrame& frame);
  void drive_change(char drive);
  void fail(std::string_view message);
  bool redirect(const RedirectedLine& line, ScopedStreams& scope);
  // Fails the command when a device that LINE redirects to or from refused it.
  void fail_on_device_fault(const RedirectedLine& line, const ScopedStreams& scope);
  bool redirect_input(const std::string& name, ScopedStreams& scope);
  bool redirect_output(const Redirection& output, ScopedStreams& scope);

  const dos::Machine& machine_;
  Streams streams_;
  Output* console_output_;  // the output the interpreter started with: where CON leads
  ProgramStarter start_program_;
  std::vector<std::unique_ptr<BatchFrame>> frames_;
  int status_ = 0;
  int errorlevel_ = 0;
  bool echo_ = true;
  bool exit_requested_ = false;
  std::size_t environment_capacity_ = SIZE_MAX;
};

}  // namespace shell
