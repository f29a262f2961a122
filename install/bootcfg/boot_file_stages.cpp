#include "install/bootcfg/boot_file_stages.h"

#include <optional>

#include "install/bootcfg/autoexec_rewrite.h"
#include "install/bootcfg/config_sys_rewrite.h"
#include "install/control/file_helpers.h"
#include "install/control/halt.h"

namespace install {

namespace {

constexpr unsigned autoexec_done_delay_ms = 2000;
constexpr int unable_to_open_exit_code = 1;

// The lines of a rewrite go into the new file, its progress lines into the lower panel. The
// last warning shown is kept, so that the stage can bring it back into view before it waits.
class PanelAndFile final : public RewriteOutput {
 public:
  PanelAndFile(Host& host, BootFileWriter& file) : host_(host), file_(file) {}
  void write_line(const Text& line) override { file_.write_line(line); }
  void show_progress(const Text& line) override {
    host_.write_line(line);
    ++warning_.lines_after;
  }
  void show_warning(const Text& line) override {
    if (warning_.lines_after > 0) warning_ = PanelWarning{};
    host_.write_line(line);
    warning_.lines.push_back(line);
  }
  const PanelWarning& warning() const { return warning_; }

 private:
  Host& host_;
  BootFileWriter& file_;
  PanelWarning warning_;
};

// Gives REWRITE the lines of SOURCE until the file ends or a write to TARGET fails. True when
// SOURCE was read whole and everything written, so that the rewrite may finish the file.
template <typename Rewrite>
bool take_all_lines(BootFileReader& source, const BootFileWriter& target, Rewrite& rewrite) {
  while (!target.failed()) {
    const std::optional<Text> line = source.next_line();
    if (!line) break;
    rewrite.take_line(*line);
  }
  return !target.failed() && !source.failed();
}

// Which of the two rewrites a stage runs.
enum class Rewrite { autoexec, config_sys };

// How a rewrite ended. Unless the replacement was put in place, TARGET is as it was.
enum class RewriteOutcome { replaced, unreadable, unwritable };

struct RewriteResult {
  RewriteOutcome outcome = RewriteOutcome::replaced;
  PanelWarning warning;
};

// Opens SOURCE and a replacement for TARGET, rewrites, and puts the replacement in place only
// when SOURCE was read and the replacement written whole. The two "Unable to Open" failures end
// the program.
RewriteResult rewrite_boot_file(InstallState& state, Host& host, Rewrite rewrite,
                                const Text& source_name, const Text& target_name,
                                BootFileBuffers& buffers) {
  const OpenedFile source = host.open_file(source_name, FileAccess::read);
  if (!source.ok()) {
    halt_install(state, host, unable_to_open_exit_code,
                 Text("Unable to Open ") + source_name + " (1)");
  }
  const OpenedFile target = host.create_replacement(target_name);
  if (!target.ok()) {
    host.close_file(source.handle);
    halt_install(state, host, unable_to_open_exit_code,
                 Text("Unable to Open ") + target_name + " (2)");
  }
  BootFileReader reader(host, source.handle, buffers.read.bytes());
  BootFileWriter writer(host, target.handle, buffers.write.bytes());
  RewriteResult result;
  if (rewrite == Rewrite::autoexec) {
    result.warning = rewrite_autoexec(state, host, reader, writer, target_name);
  } else {
    rewrite_config_sys(host, reader, writer);
  }
  host.close_file(source.handle);
  if (reader.failed()) {
    host.discard_replacement(target.handle);
    result.outcome = RewriteOutcome::unreadable;
    return result;
  }
  writer.write_end_and_flush();
  if (writer.failed()) {
    host.discard_replacement(target.handle);
    result.outcome = RewriteOutcome::unwritable;
    return result;
  }
  if (host.commit_replacement(target.handle) != 0) result.outcome = RewriteOutcome::unwritable;
  return result;
}

// The notice of a rewrite that left its target as it was. True when there was none to show.
bool show_rewrite_failure(Host& host, RewriteOutcome outcome, const Text& title) {
  if (outcome == RewriteOutcome::replaced) return true;
  show_stage_notice(host, Text("   Error! : ") + title,
                    outcome == RewriteOutcome::unreadable ? "            Could not read file"
                                                          : "            Could not write file");
  return false;
}

}  // namespace

bool verify_config_block(Host& host, const Text& name) {
  std::optional<HeapBlock> buffer = host.take_heap(boot_file_buffer_bytes);
  if (!buffer) return false;
  const OpenedFile file = host.open_file(name, FileAccess::read);
  if (!file.ok()) return false;
  BlockMarkerScan scan;
  BootFileReader reader(host, file.handle, buffer->bytes());
  while (const std::optional<Text> line = reader.next_line()) scan.take_line(*line);
  host.close_file(file.handle);
  return !reader.failed() && scan.passes();
}

PanelWarning rewrite_autoexec(const InstallState& state, Host& host, BootFileReader& source,
                              BootFileWriter& target, const Text& target_name) {
  const AutoexecSettings settings{
      .dest_drive = state.dest_drive,
      .path_additions = state.path_additions,
      .product_title = state.product_title,
      .target_name = target_name,
      .monochrome = host.video_mode() == 7,
  };
  PanelAndFile output(host, target);
  AutoexecRewrite rewrite(settings, output);
  if (take_all_lines(source, target, rewrite)) rewrite.finish();
  return output.warning();
}

void keep_warning_in_view(Host& host, const PanelWarning& warning, std::size_t lines_to_come) {
  if (warning.lines.empty()) return;
  const WindowCorners panel = host.window();
  // Below the last line the cursor's row stays empty; the lines above it are in view.
  const std::size_t rows_in_view = static_cast<std::size_t>(panel.bottom - panel.top);
  if (warning.lines.size() + warning.lines_after + lines_to_come <= rows_in_view) return;
  for (const Text& line : warning.lines) host.write_line(line);
}

void rewrite_config_sys(Host& host, BootFileReader& source, BootFileWriter& target) {
  PanelAndFile output(host, target);
  ConfigSysRewrite rewrite(output);
  if (take_all_lines(source, target, rewrite)) {
    rewrite.finish(Text(host.get_environment("COMSPEC")));
  }
}

// The notice fills the six rows of the lower panel; its last, empty line is the cursor's, not
// ended, since a line end there would scroll the heading out of sight.
void show_stage_notice(Host& host, const Text& heading, const Text& failure) {
  host.clear_window();
  host.write_line(heading);
  host.end_line();
  host.write_line(failure);
  host.write_line("   Manual Configuration will be required.");
  host.write_line("     *** Press Any Key To Continue ***");
  host.read_key();
  if (host.key_waiting()) host.read_key();
}

void run_autoexec_stage(InstallState& state, Host& host, const BootFilePlan& plan,
                        BootFileBuffers& buffers) {
  if (!copy_file(state, host, "C:\\AUTOEXEC.BAT", "C:\\AUTOEXEC.QV")) {
    show_stage_notice(host, Text("   Error! : ") + plan.autoexec_title,
                      "            Could not find file");
    return;
  }
  if (!verify_config_block(host, plan.autoexec_source)) {
    show_stage_notice(host, Text("   Error! : Verifying ") + plan.autoexec_source,
                      Text("    User Modified ") + state.product_title + " Configuration");
    return;
  }
  const RewriteResult result = rewrite_boot_file(
      state, host, Rewrite::autoexec, plan.autoexec_source, plan.autoexec_target, buffers);
  if (!show_rewrite_failure(host, result.outcome, plan.autoexec_title)) return;
  keep_warning_in_view(host, result.warning, 1);
  host.write_line(Text("   Done ") + plan.autoexec_title);
  host.delay(autoexec_done_delay_ms);
}

void run_config_sys_stage(InstallState& state, Host& host, const BootFilePlan& plan,
                          BootFileBuffers& buffers) {
  if (!copy_file(state, host, "C:\\CONFIG.SYS", "C:\\CONFIG.QV")) {
    show_stage_notice(host, Text("   Error! : ") + plan.config_title,
                      "            Could not modify file");
    return;
  }
  const RewriteResult result = rewrite_boot_file(state, host, Rewrite::config_sys,
                                                 plan.config_source, plan.config_target, buffers);
  show_rewrite_failure(host, result.outcome, plan.config_title);
}

}  // namespace install
