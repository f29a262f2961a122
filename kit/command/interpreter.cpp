#include "kit/command/interpreter.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/files.h"
#include "dos/path.h"
#include "dos/search.h"
#include "formats/line_limits.h"
#include "kit/command/clock_text.h"
#include "kit/command/command_arguments.h"
#include "kit/command/command_table.h"
#include "kit/command/dos_names.h"
#include "kit/command/environment.h"
#include "kit/command/messages.h"
#include "kit/command/prompt_text.h"

namespace shell {
namespace {

// Batch lines are cut where DOS stops running them.
constexpr std::size_t batch_line_length = formats::batch_line_characters;
// CALL within CALL gives up here, as DOS does when its memory runs out.
constexpr std::size_t max_batch_depth = 32;
// A batch line is read in blocks of this size until its line end shows.
constexpr std::size_t batch_read_bytes = 512;
// How many pipe files may stand in one directory at once (pipes within pipes).
constexpr int max_pipe_files = 100;

std::string date_text(const std::tm& now) {
  // The C library counts years from 1900 and months from 0: tm_year 95 and tm_mon 0 become 1995
  // and 1.
  return format_date(Date{now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_wday});
}

std::string time_text(const std::tm& now) {
  char text[32];
  // tm holds whole seconds, so the hundredths are fixed at 00; an hour below 10 is padded with a
  // blank, as in " 9:05:07.00".
  std::snprintf(text, sizeof text, "%2d:%02d:%02d.00", now.tm_hour, now.tm_min, now.tm_sec);
  return text;
}

// The whole of a batch file, for GOTO to look for its label.
dos::Result<std::string> read_batch_file(const dos::Machine& machine, std::string_view path) {
  dos::Result<dos::File> file = dos::open_file(machine, path, dos::Access::read);
  DOS_TRY(file);
  std::string bytes;
  std::vector<std::byte> block(batch_read_bytes);
  while (true) {
    dos::Result<std::size_t> count = file->read(block);
    DOS_TRY(count);
    if (*count == 0) return bytes;
    bytes.append(reinterpret_cast<const char*>(block.data()), *count);
  }
}

ParsedCommand parse(std::string_view line) {
  return parse_command(line, is_internal_command);
}

}  // namespace

// The streams of one redirected command, put back when the command is done.
class Interpreter::ScopedStreams {
 public:
  // Build it before any call to redirect_input or redirect_output, since it saves the streams as
  // they stand at that moment.
  explicit ScopedStreams(Interpreter& interpreter)
      : interpreter_(interpreter), saved_(interpreter.streams_) {}
  ScopedStreams(const ScopedStreams&) = delete;
  ScopedStreams& operator=(const ScopedStreams&) = delete;
  // The body runs before the members are destroyed, so streams_ stops pointing at output and keys
  // before these go away.
  ~ScopedStreams() { interpreter_.streams_ = saved_; }

  std::unique_ptr<FileOutput> output;
  std::unique_ptr<FileKeys> keys;

 private:
  Interpreter& interpreter_;
  Streams saved_;
};

// console_output_ keeps the first output for "> CON". It is read from streams_, which therefore
// has to be declared before it in the class, as members are set up in order of declaration.
Interpreter::Interpreter(const dos::Machine& machine, Streams streams, ProgramStarter start_program)
    : machine_(machine),
      streams_(std::move(streams)),
      console_output_(streams_.output),
      start_program_(std::move(start_program)) {}

Interpreter::~Interpreter() = default;

void Interpreter::say(std::string_view line) {
  output().write(line);
  output().write("\r\n");
}

bool Interpreter::set_variable(std::string_view name, std::string_view value) {
  const std::vector<std::string> variables = environment_listing();
  const std::size_t after = environment_bytes_after(variables, name, value);
  // A change that takes no more room than there is already taken always goes through.
  if (after > environment_capacity_ && after > environment_bytes(variables)) {
    say(message::out_of_environment_space);
    return false;
  }
  set_environment_value(name, value);
  return true;
}

// Sets status_ but leaves errorlevel_ alone, so IF ERRORLEVEL still sees the last program's code.
void Interpreter::fail(std::string_view message) {
  say(message);
  status_ = failed;
}

std::string Interpreter::prompt() const {
  // The clock is read once, so the date and the time in one prompt belong to the same moment.
  const std::time_t seconds = std::time(nullptr);
  std::tm now{};
  localtime_r(&seconds, &now);
  PromptFacts facts;
  facts.directory = dos::current_directory(machine_, machine_.current_drive());
  facts.date = date_text(now);
  facts.time = time_text(now);
  facts.version = version_text();
  const std::optional<std::string> custom = environment_value("PROMPT");
  return expand_prompt(custom ? std::string_view(*custom) : default_prompt, facts);
}

void Interpreter::run_line(std::string_view line) {
  // REM keeps its text whole, "|" included.
  const ParsedCommand head = parse(line);
  if (head.kind == CommandKind::internal && head.name == "REM") {
    execute(line, Call::no);
    return;
  }
  const Pipeline pipeline = split_pipeline(line);
  if (pipeline.syntax_error) {
    fail(message::syntax_error);
    return;
  }
  if (pipeline.commands.size() == 1) {
    run_redirected(line, Call::no);
    return;
  }
  run_pipeline(pipeline.commands);
}

void Interpreter::run_pipeline(const std::vector<std::string>& commands) {
  // As DOS does it: each command's output goes to a file in TEMP (or the current directory)
  // that the next command reads.
  const std::optional<std::string> temp = environment_value("TEMP");
  // An empty directory stands for the current one, used when TEMP is not set or does not name a
  // directory.
  const std::string directory = temp && is_directory(machine_, *temp) ? *temp : std::string();
  std::vector<std::string> files;
  for (std::size_t index = 0; index < commands.size(); ++index) {
    // One scope for each command: the streams go back before the next one is set up. The command's
    // own "<" or ">" is applied later, in run_redirected, and so wins over the pipe.
    ScopedStreams scope(*this);
    // files.back() is still the previous command's output here, because this command's own file is
    // added further down.
    if (index > 0 && !redirect_input(files.back(), scope)) break;
    // The last command gets no file and writes to wherever the whole pipe writes.
    if (index + 1 < commands.size()) {
      std::optional<std::string> file = create_pipe_file(directory);
      if (!file) {
        fail(message::pipe_file_error);
        break;
      }
      files.push_back(std::move(*file));
      if (!redirect_output(Redirection{files.back(), false}, scope)) break;
    }
    run_redirected(commands[index], Call::no);
    if (exit_requested_) break;
  }
  // Reached after a break as well, so the files made so far are removed in every case; the last
  // scope has already let go of its streams.
  for (const std::string& file : files) (void)dos::delete_file(machine_, file);
}

std::optional<std::string> Interpreter::create_pipe_file(std::string_view directory) {
  for (int number = 1; number < max_pipe_files; ++number) {
    const std::string name =
        dos::join_dos_path(directory, "%PIPE" + std::to_string(number) + ".$$$");
    dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine_, name);
    if (!resolved) return std::nullopt;
    // A name in use may belong to a pipe around this one, so the next number is tried, up to 99.
    if (resolved->exists) continue;
    // Creating the file at once claims the name; a pipe inside a command of this one then passes
    // over it.
    if (!dos::create_file(machine_, name)) return std::nullopt;
    // In full, so that a CD in the pipe does not lose it.
    return resolved->dos;
  }
  return std::nullopt;
}

void Interpreter::run_redirected(std::string_view line, Call call) {
  const ParsedCommand head = parse(line);
  // REM keeps its text whole; IF and FOR redirect only the command they run, so that a
  // condition that does not hold creates no file.
  if (head.kind == CommandKind::internal &&
      (head.name == "REM" || head.name == "IF" || head.name == "FOR")) {
    execute(line, call);
    return;
  }
  const RedirectedLine redirected = extract_redirections(line);
  if (redirected.syntax_error) {
    fail(message::syntax_error);
    return;
  }
  ScopedStreams scope(*this);
  if (!redirect(redirected, scope)) return;
  execute(redirected.command, call);
  fail_on_device_fault(redirected, scope);
}

void Interpreter::fail_on_device_fault(const RedirectedLine& line, const ScopedStreams& scope) {
  // As when DOS's critical error is answered with Fail. The message goes to the screen, since
  // the device has taken none of it.
  const auto check = [this](int fault, const std::optional<Redirection>& redirection) {
    if (fault != dos::error::write_fault && fault != dos::error::read_fault) return;
    console_output_->write(path_error(machine_, fault, redirection->name));
    console_output_->write("\r\n");
    status_ = failed;
  };
  if (scope.keys) check(scope.keys->fault(), line.input);
  if (scope.output) check(scope.output->fault(), line.output);
}

bool Interpreter::redirect(const RedirectedLine& line, ScopedStreams& scope) {
  // Input comes first, so that a missing input file stops the command before its output file is
  // created or emptied.
  if (line.input && !redirect_input(line.input->name, scope)) return false;
  if (line.output && !redirect_output(*line.output, scope)) return false;
  return true;
}

bool Interpreter::redirect_input(const std::string& name, ScopedStreams& scope) {
  dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine_, name);
  dos::Result<dos::File> file = dos::open_file(machine_, name, dos::Access::read);
  if (!resolved || !file) {
    fail(message::file_not_found);
    return false;
  }
  // Started programs get a host path for their input, while internal commands read the opened file
  // through streams_.keys; both must be set for the two to see the same input.
  if (resolved->device == dos::Device::nul) {
    streams_.program.input = "/dev/null";
  } else if (resolved->device == dos::Device::none) {
    streams_.program.input = resolved->host;
  }
  if (resolved->device != dos::Device::con) {
    scope.keys = std::make_unique<FileKeys>(std::move(*file));
    streams_.keys = scope.keys.get();
  }
  return true;
}

bool Interpreter::redirect_output(const Redirection& output, ScopedStreams& scope) {
  const std::string& name = output.name;
  dos::Result<dos::ResolvedPath> resolved = dos::resolve_path(machine_, name);
  if (!resolved) {
    fail(message::file_creation_error);
    return false;
  }
  if (resolved->device == dos::Device::con) {
    // "> CON" leads back to the console even inside a batch whose own output is redirected, for
    // internal commands and programs alike.
    streams_.output = console_output_;
    streams_.program.output.reset();
    return true;
  }
  // A result has to start with something; both branches below replace this failure.
  dos::Result<dos::File> file = dos::Failure{dos::error::file_not_found};
  // ">>" to a file that is not there falls to the other branch and creates it.
  if (output.append && resolved->exists) {
    file = dos::open_file(machine_, name, dos::Access::write);
    // Writing would otherwise begin at the start and go over the old contents.
    if (file) (void)file->seek(0, dos::File::Origin::end);
  } else {
    file = dos::create_file(machine_, name);
  }
  if (!file) {
    fail(resolved->device == dos::Device::none && file.error() == dos::error::access_denied
             ? message::access_denied
             : message::file_creation_error);
    return false;
  }
  // The file is made now; what the command's programs write is added to it.
  streams_.program.output =
      resolved->device == dos::Device::nul ? std::filesystem::path("/dev/null") : resolved->host;
  // This holds for ">" too: the file was emptied above, and a program that opened it afresh would
  // wipe out what earlier commands under the same redirection wrote.
  streams_.program.append_output = true;
  scope.output = std::make_unique<FileOutput>(std::move(*file));
  streams_.output = scope.output.get();
  return true;
}

void Interpreter::execute(std::string_view command, Call call) {
  const ParsedCommand parsed = parse(command);
  switch (parsed.kind) {
    case CommandKind::empty:
      return;
    case CommandKind::drive_change:
      drive_change(parsed.name[0]);
      return;
    case CommandKind::internal: {
      const InternalCommandEntry& internal = *find_internal_command(parsed.name);
      if (asks_for_help(internal, parsed.arguments)) {
        say(internal.help);
        status_ = 0;
        return;
      }
      status_ = internal.run(*this, parsed.arguments);
      return;
    }
    case CommandKind::program:
      run_program_command(parsed.name, parsed.arguments, call);
      return;
  }
}

void Interpreter::drive_change(char drive) {
  const dos::Status changed = dos::set_current_drive(machine_, drive);
  if (!changed) {
    fail(error_message(changed.error(), drive));
    return;
  }
  status_ = 0;
}

void Interpreter::run_program_command(std::string_view name, std::string_view arguments,
                                      Call call) {
  const std::optional<std::string> path_list = environment_value("PATH");
  // Starts as a failure because there may be no candidates at all: for README.TXT the loop does
  // not run and "bad command" is shown.
  dos::Result<dos::ProgramFile> program = dos::Failure{dos::error::file_not_found};
  const std::vector<std::string> candidates = program_candidates(name, path_list.value_or(""));
  int typed_error = dos::error::file_not_found;
  for (std::size_t index = 0; index < candidates.size(); ++index) {
    program = dos::find_program(machine_, candidates[index]);
    if (program) break;
    // A drive that is not there is worth saying only for the name as it was typed; a PATH
    // entry that cannot be searched is passed over.
    if (index == 0) {
      typed_error = program.error();
      // Any other error on the typed name ends the search, so PATH is not tried after it.
      if (typed_error != dos::error::file_not_found && typed_error != dos::error::path_not_found) {
        break;
      }
    }
  }
  if (!program) {
    const int error = typed_error;
    fail(error == dos::error::file_not_found || error == dos::error::path_not_found
             ? std::string(message::bad_command)
             : error_message(error, drive_of(machine_, name)));
    return;
  }
  const std::string tail(trim_blanks(arguments));
  if (program->batch) {
    // A batch file started from a batch without CALL takes over from it. It is only noted here;
    // run_batch changes to it when the current line is done, and the rest of the old lines never
    // run.
    if (BatchFrame* running = batch(); running != nullptr && call == Call::no) {
      running->chain = BatchFrame::Chain{program->dos, std::string(name), tail};
      return;
    }
    run_batch(program->dos, name, tail);
    return;
  }
  const dos::Result<std::uint16_t> exit_word = start_program_(program->dos, tail, streams_.program);
  // A program that did not start leaves errorlevel_ at the code of the one before.
  if (!exit_word) {
    fail(exit_word.error() == dos::error::insufficient_memory
             ? std::string(message::insufficient_memory)
             : std::string(message::bad_command));
    return;
  }
  // Only the low byte is the exit code: 0x0103 gives 3.
  errorlevel_ = *exit_word & 0xFF;
  status_ = errorlevel_;
}

void Interpreter::run_batch(std::string_view path, std::string_view name, std::string_view tail) {
  if (frames_.size() >= max_batch_depth) {
    fail(message::insufficient_memory);
    return;
  }
  const bool outermost = frames_.empty();
  const bool caller_echo = echo_;
  auto frame = std::make_unique<BatchFrame>();
  const dos::Result<std::string> full = dos::full_dos_path(machine_, path);
  frame->path = full ? *full : std::string(path);
  frame->parameters = make_parameters(name, tail);
  frames_.push_back(std::move(frame));
  status_ = 0;
  bool batch_missing = false;

  while (!exit_requested_) {
    BatchFrame& current = *frames_.back();
    if (current.chain) {
      const BatchFrame::Chain chain = std::move(*current.chain);
      current.chain.reset();
      const dos::Result<std::string> full = dos::full_dos_path(machine_, chain.path);
      current.path = full ? *full : chain.path;
      current.position = 0;
      current.parameters = make_parameters(chain.name, chain.tail);
      continue;
    }
    if (current.ended) break;
    const dos::Result<std::optional<std::string>> raw = next_batch_line(current);
    if (!raw) {
      fail("Batch file missing");
      batch_missing = true;
      break;
    }
    if (!*raw) break;
    if (is_label_line(**raw)) continue;
    const std::string text = expand_batch_line(**raw, current.parameters, environment_value);
    // Blanks at the end of a line are part of it ("set X=abc " keeps its blank).
    std::string_view line = text;
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    if (trim_blanks(line).empty()) continue;
    if (echo_ && line.front() != '@') {
      output().write("\r\n");
      say(prompt() + std::string(line));
    }
    run_line(line);
  }
  frames_.pop_back();
  // A batch file ends with the exit code of its last program, whatever commands came after.
  if (!batch_missing) status_ = errorlevel_;
  // A called batch gives its caller back the echo it had; at the end of the outermost one the
  // prompt shows again, as DOS turns ECHO back on.
  echo_ = outermost ? true : caller_echo;
}

dos::Result<std::optional<std::string>> Interpreter::next_batch_line(BatchFrame& frame) {
  dos::Result<dos::File> file = dos::open_file(machine_, frame.path, dos::Access::read);
  DOS_TRY(file);
  DOS_TRY(file->seek(frame.position, dos::File::Origin::start));
  std::string bytes;
  std::vector<std::byte> block(batch_read_bytes);
  while (true) {
    dos::Result<std::size_t> count = file->read(block);
    DOS_TRY(count);
    bytes.append(reinterpret_cast<const char*>(block.data()), *count);
    const BatchLine line = shell::next_batch_line(bytes, *count == 0, batch_line_length);
    if (line.kind == BatchLine::Kind::more) continue;
    if (line.kind == BatchLine::Kind::end) return std::optional<std::string>();
    frame.position += static_cast<std::uint32_t>(line.length);
    return std::optional<std::string>(line.text);
  }
}

bool Interpreter::go_to(std::string_view label) {
  BatchFrame* running = batch();
  if (running == nullptr) return true;  // outside a batch GOTO does nothing
  const dos::Result<std::string> bytes = read_batch_file(machine_, running->path);
  const std::optional<std::size_t> target =
      bytes ? find_label(*bytes, trim_blanks(label), batch_line_length) : std::nullopt;
  if (!target) {
    say(message::label_not_found);
    running->ended = true;
    return false;
  }
  running->position = static_cast<std::uint32_t>(*target);
  return true;
}

void Interpreter::shift() {
  if (BatchFrame* running = batch()) ++running->parameters.shift;
}

int Interpreter::run_if(std::string_view arguments) {
  const std::optional<IfCommand> parsed = parse_if(arguments);
  if (!parsed) {
    say(message::syntax_error);
    return failed;
  }
  bool holds = false;
  switch (parsed->test) {
    case IfCommand::Test::errorlevel:
      holds = errorlevel_holds(errorlevel_, parsed->level);
      break;
    case IfCommand::Test::exist:
      holds = file_exists(machine_, parsed->path);
      break;
    case IfCommand::Test::compare:
      holds = parsed->left == parsed->right;
      break;
  }
  // Skips the command when the test and NOT cancel out: false without NOT, or true with it. A
  // skipped command counts as success.
  if (holds == parsed->negate) return 0;
  // Some commands set no status, such as an empty one or a chained batch; without this the old
  // value would be returned for them.
  status_ = 0;
  run_redirected(parsed->command, Call::no);
  return status_;
}

int Interpreter::run_for(std::string_view arguments) {
  const std::optional<ForCommand> parsed = parse_for(arguments);
  if (!parsed) {
    say(message::syntax_error);
    return failed;
  }
  const ParsedCommand inner = parse(parsed->command);
  if (inner.kind == CommandKind::internal && inner.name == "FOR") {
    say("FOR cannot be nested");
    return failed;
  }
  status_ = 0;
  const BatchFrame* running = batch();
  const std::uint32_t line_after = running != nullptr ? running->position : 0;
  // Each word of the set is a value, a word with wildcards the files that match it.
  for (const std::string& value : source_files(machine_, parsed->set)) {
    const std::string command = substitute_for_variable(parsed->command, parsed->variable, value);
    // Each command is shown as a batch line is, unless it begins with "@".
    if (echo_ && !trim_blanks(command).starts_with('@')) {
      output().write("\r\n");
      say(prompt() + command);
    }
    run_redirected(command, Call::no);
    // EXIT, or a GOTO or a chained batch in the running batch, ends the loop.
    if (exit_requested_) break;
    if (running != nullptr &&
        (running->ended || running->chain || running->position != line_after)) {
      break;
    }
  }
  return status_;
}

int Interpreter::run_program_line(std::string_view line) {
  const ParsedCommand parsed = parse(line);
  status_ = 0;
  run_program_command(parsed.name, parsed.arguments, Call::no);
  return status_;
}

int Interpreter::call(std::string_view arguments) {
  status_ = 0;
  // Call::yes travels down to run_program_command, where it makes a batch file run as a nested
  // frame, so that the caller goes on with its next line afterwards.
  run_redirected(arguments, Call::yes);
  return status_;
}

}  // namespace shell
