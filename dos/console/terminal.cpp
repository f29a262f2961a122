#include "dos/console/terminal.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <utility>

#include "dos/console/fatal_signals.h"
#include "dos/console/terminal_colours.h"
#include "dos/console/terminal_keys.h"
#include "dos/cp437.h"
#include "dos/errors.h"

namespace dos {

namespace {

constexpr int escape_delay_ms = 25;  // tells a lone Esc from the start of a key's sequence
constexpr const char* ctrl_f4_sequence = "\033[1;5S";
constexpr const char* ctrl_f3_sequence = "\033[1;5R";
constexpr const char* ctrl_f12_sequence = "\033[24;5~";

Failure unusable_terminal(std::string message) {
  return Failure{error::invalid_data, std::move(message)};
}

std::string too_small_message(int columns, int rows) {
  return "terminal is " + std::to_string(columns) + "x" + std::to_string(rows) +
         "; the DOS screen needs at least " + std::to_string(screen_columns) + "x" +
         std::to_string(screen_rows);
}

bool too_small(int columns, int rows) {
  return columns < screen_columns || rows < screen_rows;
}

// A terminal that cannot place its cursor (such as "dumb") cannot show a screen of cells.
bool places_cursor() {
  const char* cursor_address = tigetstr("cup");
  return cursor_address != nullptr && cursor_address != reinterpret_cast<char*>(-1);
}

// ncursesw writes Unicode only under a UTF-8 character type; the host's own locale when it is
// one, else C.UTF-8. Only LC_CTYPE changes: files are never read through a locale.
void choose_utf8_character_type() {
  if (std::setlocale(LC_CTYPE, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
    return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The key code ncurses gives for SEQUENCE: the terminal's own when terminfo knows it, else
// FALLBACK, which the sequence is bound to.
int key_code_for(const char* sequence, int fallback) {
  const int defined = key_defined(sequence);
  if (defined > 0) return defined;
  if (defined == 0) define_key(sequence, fallback);
  return fallback;
}

// A terminfo string, or empty when the terminal has none.
std::string capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// Ctrl-S and Ctrl-Q are keys of the PC, not the terminal's flow control, while the machine
// owns the terminal; ncurses puts the operator's own modes back whenever it gives the terminal
// back.
void turn_flow_control_off() {
  termios modes{};
  if (tcgetattr(STDOUT_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  tcsetattr(STDOUT_FILENO, TCSANOW, &modes);
  def_prog_mode();
}

// The title text: printable ASCII only, so that a disk's label cannot send the terminal a
// control sequence.
std::string printable_title(std::string_view title) {
  std::string text;
  for (const char character : title) text += character >= 0x20 && character < 0x7F ? character : '?';
  return text;
}

class TerminalDevice;
TerminalDevice* active_terminal = nullptr;  // given back at exit if the program never did
void give_back_terminal_at_exit();

class TerminalDevice final : public ConsoleDevice {
 public:
  TerminalDevice(SCREEN* terminal, HostKeyCodes host_keys)
      : terminal_(terminal), host_keys_(host_keys), colour_count_(has_colors() ? COLORS : 0) {
    active_terminal = this;
    static const bool registered = std::atexit(give_back_terminal_at_exit) == 0;
    (void)registered;
  }
  ~TerminalDevice() override { close(); }

  void show(const Screen& screen) override;
  std::optional<OperatorInput> wait_input() override;
  std::optional<OperatorInput> poll_input() override;
  void pause(unsigned milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  void bell() override {
    if (open_) beep();
  }
  void hand_over() override;
  void take_back() override { redraw_all_ = true; }
  void close() override;
  void set_title(std::string_view title) override {
    if (!open_) return;
    std::fputs(("\033]2;" + printable_title(title) + "\007").c_str(), stdout);
    std::fflush(stdout);
  }
  std::optional<int> input_descriptor() const override { return STDIN_FILENO; }

 private:
  void draw_cell(const Screen& screen, int column, int row);
  short colour_pair(int foreground, int background);
  std::optional<OperatorInput> translate(int status, wint_t key);

  SCREEN* terminal_;
  HostKeyCodes host_keys_;
  int colour_count_;
  bool open_ = true;
  bool redraw_all_ = true;
  const Screen* last_screen_ = nullptr;  // redrawn when the terminal is resized
  std::array<std::uint8_t, screen_bytes> shown_{};
  int shown_column_ = -1;
  int shown_row_ = -1;
  std::map<std::pair<int, int>, short> pairs_;
  int next_pair_ = 1;
};

void give_back_terminal_at_exit() {
  if (active_terminal != nullptr) active_terminal->close();
}

void TerminalDevice::show(const Screen& screen) {
  last_screen_ = &screen;
  if (!open_) return;
  const auto memory = screen.memory();
  bool changed = redraw_all_ || screen.absolute_cursor_column() != shown_column_ ||
                 screen.absolute_cursor_row() != shown_row_;
  for (int row = 0; row < screen_rows; ++row) {
    for (int column = 0; column < screen_columns; ++column) {
      const std::size_t offset = static_cast<std::size_t>((row * screen_columns + column) * 2);
      if (!redraw_all_ && memory[offset] == shown_[offset] &&
          memory[offset + 1] == shown_[offset + 1])
        continue;
      draw_cell(screen, column, row);
      changed = true;
    }
  }
  if (!changed) return;
  std::copy(memory.begin(), memory.end(), shown_.begin());
  shown_column_ = screen.absolute_cursor_column();
  shown_row_ = screen.absolute_cursor_row();
  wmove(stdscr, shown_row_, shown_column_);
  if (redraw_all_) clearok(stdscr, TRUE);
  redraw_all_ = false;
  wrefresh(stdscr);
}

void TerminalDevice::draw_cell(const Screen& screen, int column, int row) {
  const TerminalColours colours = terminal_colours(screen.attribute_at(column, row), colour_count_);
  attr_t attributes = A_NORMAL;
  if (colours.bold) attributes |= A_BOLD;
  if (colours.reverse) attributes |= A_REVERSE;
  const short pair =
      colours.foreground < 0 ? 0 : colour_pair(colours.foreground, colours.background);
  const wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(screen.character_at(column, row))),
                           L'\0'};
  cchar_t cell{};
  setcchar(&cell, text, attributes, pair, nullptr);
  // The bottom-right cell cannot move the cursor on; ncurses draws it and reports an error.
  mvwadd_wch(stdscr, row, column, &cell);
}

short TerminalDevice::colour_pair(int foreground, int background) {
  const auto key = std::pair{foreground, background};
  if (const auto found = pairs_.find(key); found != pairs_.end()) return found->second;
  if (next_pair_ >= COLOR_PAIRS) return 0;
  const auto pair = static_cast<short>(next_pair_++);
  init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
  pairs_.emplace(key, pair);
  return pair;
}

std::optional<OperatorInput> TerminalDevice::translate(int status, wint_t key) {
  if (status == KEY_CODE_YES && key == KEY_RESIZE) {
    redraw_all_ = true;
    if (last_screen_ != nullptr) show(*last_screen_);
    return std::nullopt;
  }
  return input_from_terminal(status, static_cast<unsigned>(key), host_keys_);
}

std::optional<OperatorInput> TerminalDevice::wait_input() {
  if (!open_) return std::nullopt;
  wtimeout(stdscr, -1);
  for (;;) {
    wint_t key = 0;
    const int status = wget_wch(stdscr, &key);
    if (status == ERR) {
      if (errno == EINTR) continue;
      return std::nullopt;  // the terminal's input has ended
    }
    if (std::optional<OperatorInput> input = translate(status, key)) return input;
  }
}

std::optional<OperatorInput> TerminalDevice::poll_input() {
  if (!open_) return std::nullopt;
  wtimeout(stdscr, 0);
  for (;;) {
    wint_t key = 0;
    const int status = wget_wch(stdscr, &key);
    if (status == ERR) return std::nullopt;
    if (std::optional<OperatorInput> input = translate(status, key)) return input;
  }
}

void TerminalDevice::hand_over() {
  if (!open_) return;
  endwin();
  std::fflush(stdout);
  redraw_all_ = true;
}

void TerminalDevice::close() {
  if (!open_) return;
  open_ = false;
  endwin();
  std::fflush(stdout);
  delscreen(terminal_);
  forget_terminal_on_fatal_signal();
  if (active_terminal == this) active_terminal = nullptr;
}

}  // namespace

Result<std::unique_ptr<ConsoleDevice>> open_terminal_device() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
      too_small(size.ws_col, size.ws_row))
    return unusable_terminal(too_small_message(size.ws_col, size.ws_row));
  choose_utf8_character_type();
  // The operator's modes, put back whatever signal ends the program; claimed before ncurses
  // starts, which would otherwise take only some of the signals.
  termios operator_modes{};
  const bool have_modes = tcgetattr(STDOUT_FILENO, &operator_modes) == 0;
  if (have_modes) restore_terminal_on_fatal_signal(STDOUT_FILENO, operator_modes, {});
  const char* terminal_type = std::getenv("TERM");
  SCREEN* terminal = newterm(nullptr, stdout, stdin);
  if (terminal == nullptr) {
    return unusable_terminal(std::string("cannot use the terminal \"") +
                             (terminal_type != nullptr ? terminal_type : "") + "\"");
  }
  set_term(terminal);
  std::string refusal;
  if (!places_cursor()) {
    refusal = std::string("the terminal \"") + (terminal_type != nullptr ? terminal_type : "") +
              "\" cannot place the cursor";
  } else if (too_small(COLS, LINES)) {
    refusal = too_small_message(COLS, LINES);
  }
  if (!refusal.empty()) {
    endwin();
    delscreen(terminal);
    forget_terminal_on_fatal_signal();
    return unusable_terminal(std::move(refusal));
  }
  if (have_modes) {
    restore_terminal_on_fatal_signal(
        STDOUT_FILENO, operator_modes, capability("sgr0") + capability("cnorm") + capability("rmcup"));
  }
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(escape_delay_ms);
  turn_flow_control_off();
  if (has_colors()) start_color();
  const HostKeyCodes host_keys{key_code_for(ctrl_f4_sequence, KEY_F(28)),
                               key_code_for(ctrl_f3_sequence, KEY_F(27)),
                               key_code_for(ctrl_f12_sequence, KEY_F(36))};
  return std::unique_ptr<ConsoleDevice>(std::make_unique<TerminalDevice>(terminal, host_keys));
}

}  // namespace dos
