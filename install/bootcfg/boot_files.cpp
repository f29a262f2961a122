/*
 * Leads the operator from an explanation to a choice of mode, then runs the AUTOEXEC and
 * CONFIG.SYS stages with it. The answer becomes a plan, which supplies the titles shown here and
 * goes to both stages. Two heap buffers, taken before the first prompt, serve the stages in turn;
 * if either is missing, neither stage runs. The lower panel is shown before the stages print, and
 * the upper one again at the end, for whatever the caller writes next.
 */
#include "install/bootcfg/boot_files.h"

#include <optional>
#include <utility>

#include "install/bootcfg/boot_file_plan.h"
#include "install/bootcfg/boot_file_stages.h"
#include "install/control/prompts.h"
#include "install/control/screens.h"

namespace install {

namespace {

constexpr unsigned before_stages_delay_ms = 500;
constexpr unsigned closing_delay_ms = 3000;

// Both or neither: if the second block is refused, the first is destroyed on return, so the caller
// never holds half a pair.
std::optional<BootFileBuffers> take_buffers(Host& host) {
  std::optional<HeapBlock> read = host.take_heap(boot_file_buffer_bytes);
  if (!read) return std::nullopt;
  std::optional<HeapBlock> write = host.take_heap(boot_file_buffer_bytes);
  if (!write) return std::nullopt;
  return BootFileBuffers{std::move(*read), std::move(*write)};
}

void explain_modes(Host& host) {
  host.clear_window();
  attention_tone(host);
  host.end_line();
  host.write_line("   You have the option of having the install");
  host.write_line("   program MODIFY your AUTOEXEC.BAT and CONFIG.SYS");
  host.write_line("   or create EXAMPLE AUTOEXEC.QV and CONFIG.QV files.");
  press_enter_pause(host);
  host.clear_window();
  host.end_line();
  host.write_line("   If you choose MODIFY, your original AUTOEXEC.BAT and");
  host.write_line("   CONFIG.SYS will be copied to AUTOEXEC.QV and CONFIG.QV.");
  press_enter_pause(host);
  host.clear_window();
  host.end_line();
  host.write_line("   If you choose EXAMPLE, your original AUTOEXEC.BAT and");
  host.write_line("   CONFIG.SYS will remain unchanged, and example AUTOEXEC.QV");
  host.write_line("   and CONFIG.QV files will be created for you.");
  press_enter_pause(host);
  host.clear_window();
}

BootFileMode ask_mode(const InstallState& state, Host& host) {
  attention_tone(host);
  host.end_line();
  host.write_line("   Realize that if you select EXAMPLE, you MUST apply the ");
  host.write_line("   changes contained in these example files BEFORE attempting");
  host.write_line(Text("   to run ") + state.product_title + ".");
  host.end_line();
  host.write("   Do you wish to create E)xamples or M)odify ? > ");
  // The answer is E or M in upper case, so a typed m selects modify and the test below needs no
  // third case.
  const std::uint8_t answer = read_upper_key_in(host, KeySet{'E', 'M'});
  host.write_char(answer);
  return answer == 'M' ? BootFileMode::modify : BootFileMode::example;
}

}  // namespace

void configure_boot_files(InstallState& state, Host& host) {
  state.quit = false;
  std::optional<BootFileBuffers> buffers = take_buffers(host);
  explain_modes(host);
  const BootFileMode mode = ask_mode(state, host);
  // Follows the choice, not the outcome: after Modify it stays true even when the buffers are
  // missing and no file changes.
  state.reboot_needed = mode == BootFileMode::modify;
  show_lower_panel(state, host);
  const BootFilePlan plan = boot_file_plan(mode);
  host.delay(before_stages_delay_ms);
  host.clear_window();
  host.end_line();
  host.end_line();
  host.write_line(Text("   ") + plan.autoexec_title);
  if (!buffers) {
    // No file is touched without both buffers.
    show_stage_notice(host, Text("   Error! : ") + plan.autoexec_title,
                      "            Not enough memory");
  } else {
    run_autoexec_stage(state, host, plan, *buffers);
    host.end_line();
    host.write_line(Text("   ") + plan.config_title);
    run_config_sys_stage(state, host, plan, *buffers);
    buffers.reset();
    // Shown even after the stage has reported a failure, so it marks the end of the stage, not its
    // success.
    host.write_line(Text("   Done ") + plan.config_title);
    host.delay(closing_delay_ms);
  }
  host.end_line();
  show_upper_panel(state, host);
}

}  // namespace install
