#include "install/upgrade/environment_screens.h"

#include "install/control/prompts.h"

namespace install {

namespace {

const Text quote("\"");

// A cleared window that begins with a blank line.
void fresh_screen(Host& host) {
  host.clear_window();
  host.end_line();
}

Text qv_directory(const InstallState& state) {
  return Text(state.dest_drive) + ":\\QV";
}

}  // namespace

void show_environment_help(InstallState& state, Host& host, const Text& dbpath,
                           const Text& informixdir) {
  const Text& title = state.product_title;
  state.quit = true;
  attention_tone(host);
  fresh_screen(host);
  host.write_line("   You must have the DBPATH and INFORMIXDIR environment");
  host.write_line(Text("   variables set to the locations of the ") + title + " and");
  host.write_line("   Informix directories before performing an UPGRADE.");
  press_enter_pause(host);

  fresh_screen(host);
  host.write_line("   These variables are usually set in your AUTOEXEC.BAT");
  host.write_line("   file, and should have been set in order to use the");
  host.write_line(Text("   currently existing copy of ") + title + ".");
  press_enter_pause(host);

  fresh_screen(host);
  host.write_line(Text("   If you have modified the ") + title + " section of your");
  host.write_line("   AUTOEXEC.BAT, or are running on a network, you may");
  host.write_line("   need to set these variables manually.");
  press_enter_pause(host);

  fresh_screen(host);
  host.write_line("   You may set these variables from the command line");
  host.write_line("   before rerunning the install program by issuing the");
  host.write_line(Text("   appropriate ") + quote + "SET {variable}={value}" + quote + " command.");
  press_enter_pause(host);

  if (dbpath.empty()) {
    fresh_screen(host);
    host.write_line("   Install has detected that the DBPATH environment");
    host.write_line(Text("   variable is not set.  Typing the ") + quote +
                    "SET DBPATH=" + qv_directory(state) + quote);
    host.write_line("   command will allow the UPGRADE to continue.");
    press_enter_pause(host);
  }
  if (informixdir.empty()) {
    fresh_screen(host);
    host.write_line("   Install has detected that the INFORMIXDIR environment");
    host.write_line(Text("   variable is not set.  Typing the ") + quote +
                    "SET INFORMIXDIR=" + Text(state.dest_drive) + ":\\INFORMIX" + quote);
    host.write_line("   command will allow the UPGRADE to continue.");
    press_enter_pause(host);
  }

  attention_tone(host);
  fresh_screen(host);
  host.write_line("   Please issue these commands before restarting the");
  host.write_line("   install process.  Install will now halt to let you");
  host.write_line(Text("   do the appropriate ") + quote + "SET {variable}={value}" + quote +
                  " commands.");
  press_enter_pause(host);
}

void show_unrecognizable_dbpath(InstallState& state, Host& host, const Text& upper_dbpath) {
  state.quit = true;
  host.clear_window();
  attention_tone(host);
  host.end_line();
  host.write_line(Text("   Unrecognizable DBPATH encountered : ") + upper_dbpath);
  host.end_line();
  press_enter_pause(host);
}

void show_dbpath_drive_mismatch(InstallState& state, Host& host, const Text& upper_dbpath) {
  const Text drive(state.dest_drive);
  state.quit = true;
  attention_tone(host);
  fresh_screen(host);
  host.write_line("   Your DBPATH environment variable does not match the drive");
  host.write_line(Text("   you are installing to.  Your DBPATH is ") + quote + upper_dbpath +
                  quote + ", while");
  host.write_line(Text("   your install drive is ") + quote + drive + quote + ".");
  press_enter_pause(host);

  attention_tone(host);
  fresh_screen(host);
  host.write_line("   Please change your DBPATH environment variable to the drive");
  host.write_line("   you are installing to before rerunning the install process.");
  host.write_line(Text("   Type the command: SET DBPATH=") + qv_directory(state));
  press_enter_pause(host);
}

}  // namespace install
