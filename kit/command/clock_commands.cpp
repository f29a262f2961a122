// DATE and TIME: show the machine's clock and ask for a new value; Enter keeps it.
//
// The machine's clock is the host's, which a program of the machine does not set: a valid new
// value is taken, as DOS takes it, and the clock goes on as it was.

#include <time.h>

#include <optional>
#include <string>

#include "dos/console/keys.h"
#include "kit/command/clock_text.h"
#include "kit/command/command_arguments.h"
#include "kit/command/command_line.h"
#include "kit/command/internal_commands.h"
#include "kit/command/interpreter.h"

namespace shell {
namespace {

constexpr std::uint8_t first_printable = 32;

struct Now {
  Date date;
  TimeOfDay time;
};

Now now() {
  timespec clock{};
  clock_gettime(CLOCK_REALTIME, &clock);
  std::tm local{};
  localtime_r(&clock.tv_sec, &local);
  return {Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday},
          TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                    static_cast<int>(clock.tv_nsec / 10'000'000)}};
}

// A line typed in answer, echoed as it is typed; the end of the keys ends it.
std::string read_answer(Interpreter& interpreter) {
  std::string line;
  while (true) {
    const std::optional<std::uint8_t> key = interpreter.read_key();
    if (!key || *key == dos::keys::enter.code) break;
    if (*key == 0) {
      (void)interpreter.read_key();  // an extended key's second code: not part of a value
    } else if (*key == dos::keys::backspace.code) {
      if (!line.empty()) {
        line.pop_back();
        interpreter.output().write("\b \b");
      }
    } else if (*key >= first_printable) {
      line += static_cast<char>(*key);
      interpreter.output().write(std::string(1, static_cast<char>(*key)));
    }
  }
  interpreter.say("");
  return line;
}

// The common course of both commands: a value given is taken when VALID accepts it, else the
// current value is shown (or "Invalid ..." said) and a new one asked for until one is valid or
// the answer is empty.
template <class Valid>
int set_clock(Interpreter& interpreter, std::string_view arguments, const std::string& current,
              std::string_view question, std::string_view invalid, Valid valid) {
  const std::string_view given = trim_blanks(arguments);
  if (!given.empty()) {
    if (valid(given)) return done;
    interpreter.say(invalid);
  } else {
    interpreter.say(current);
  }
  while (true) {
    interpreter.output().write(question);
    const std::string answer = read_answer(interpreter);
    const std::string_view typed = trim_blanks(answer);
    if (typed.empty() || valid(typed)) return done;
    interpreter.say(invalid);
  }
}

}  // namespace

int date_command(Interpreter& interpreter, std::string_view arguments) {
  return set_clock(interpreter, arguments, "Current date is " + format_date(now().date),
                   "Enter new date (mm-dd-yy): ", "Invalid date",
                   [](std::string_view text) { return parse_date(text).has_value(); });
}

int time_command(Interpreter& interpreter, std::string_view arguments) {
  return set_clock(interpreter, arguments, "Current time is " + format_time_of_day(now().time),
                   "Enter new time: ", "Invalid time",
                   [](std::string_view text) { return parse_time_of_day(text).has_value(); });
}

}  // namespace shell
