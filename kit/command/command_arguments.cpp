#include "kit/command/command_arguments.h"

#include <cctype>

#include "dos/dos_names.h"
#include "dos/errors.h"
#include "dos/files.h"
#include "dos/search.h"
#include "kit/command/command_line.h"
#include "kit/command/interpreter.h"
#include "kit/command/messages.h"

namespace shell {

Words take_words(std::string_view arguments) {
  Words words;
  for (std::string& word : split_words(arguments)) {
    if (word.front() == '/') {
      words.switches.push_back(dos::upper_case(word));
    } else {
      words.names.push_back(std::move(word));
    }
  }
  return words;
}

bool switches_allowed(Interpreter& interpreter, const Words& words,
                      std::initializer_list<std::string_view> allowed) {
  for (const std::string& given : words.switches) {
    bool known = false;
    for (std::string_view name : allowed) known = known || given == name;
    if (!known) {
      interpreter.say(std::string(message::invalid_switch) + given);
      return false;
    }
  }
  return true;
}

char drive_of(const dos::Machine& machine, std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return dos::upper_case(path.substr(0, 1))[0];
  return machine.current_drive();
}

std::string path_error(const dos::Machine& machine, int code, std::string_view path) {
  if (code == dos::error::write_fault || code == dos::error::read_fault) {
    return device_error_message(code, dos::device_name(dos::split_last_name(path).name));
  }
  return error_message(code, drive_of(machine, path));
}

bool is_drive_only(std::string_view path) {
  return path.size() == 2 && path[1] == ':';
}

bool is_directory(const dos::Machine& machine, std::string_view path) {
  if (is_drive_only(path) || path.ends_with('\\')) return true;
  dos::Result<std::uint8_t> attributes = dos::file_attributes(machine, path);
  return attributes && (*attributes & dos::attribute::directory) != 0;
}

std::string directory_error(int code, char drive, std::string_view fallback) {
  if (code == dos::error::invalid_drive || code == dos::error::drive_not_ready) {
    return error_message(code, drive);
  }
  return std::string(fallback);
}

bool arguments_usable(Interpreter& interpreter, ArgumentProblem problem,
                      std::string_view invalid_switch) {
  switch (problem) {
    case ArgumentProblem::none:
      return true;
    case ArgumentProblem::required_parameter:
      interpreter.say(message::required_parameter);
      return false;
    case ArgumentProblem::too_many_parameters:
      interpreter.say(message::too_many_parameters);
      return false;
    case ArgumentProblem::invalid_switch:
      interpreter.say(std::string(message::invalid_switch) + std::string(invalid_switch));
      return false;
  }
  return false;
}

bool has_one_name(Interpreter& interpreter, const Words& words) {
  if (words.names.empty()) {
    interpreter.say(message::required_parameter);
    return false;
  }
  if (words.names.size() > 1) {
    interpreter.say(message::too_many_parameters);
    return false;
  }
  return true;
}

std::optional<char> answer_from(Interpreter& interpreter, std::string_view letters) {
  while (true) {
    const std::optional<std::uint8_t> key = interpreter.read_key();
    if (!key) {
      interpreter.say("");
      return std::nullopt;
    }
    const char answer = static_cast<char>(std::toupper(*key));
    if (letters.find(answer) != std::string_view::npos) {
      interpreter.say(std::string(1, answer));
      return answer;
    }
  }
}

bool confirmed(Interpreter& interpreter) {
  return answer_from(interpreter, "YN") == 'Y';
}

}  // namespace shell
