#pragma once

#include <string_view>

// What /? shows for each internal command: what it does and how it is written.
namespace shell::help {

inline constexpr std::string_view change_directory =
    "Shows or changes the current directory.\r\n\r\n"
    "CD [drive:][path]\r\nCD ..\r\n\r\n"
    "  ..   the parent directory\r\n"
    "CD drive: alone shows that drive's current directory; CD alone, the current one's.";
inline constexpr std::string_view make_directory = "Makes a directory.\r\n\r\nMD [drive:]path";
inline constexpr std::string_view remove_directory =
    "Removes an empty directory.\r\n\r\nRD [drive:]path";
inline constexpr std::string_view delete_files =
    "Deletes files.\r\n\r\nDEL [drive:][path]filename\r\n\r\n"
    "Wildcards (* and ?) name several files; *.* asks before it deletes them all.";
inline constexpr std::string_view copy =
    "Copies files, or joins them into one.\r\n\r\n"
    "COPY [/A | /B] source [/A | /B] [+ source [/A | /B] [+ ...]] [target [/A | /B]] [/V] "
    "[/Y | /-Y]\r\n\r\n"
    "  source   the file or files to copy (wildcards allowed)\r\n"
    "  +        joins the sources one after the other into the target\r\n"
    "  /A       copies as text, up to the first Ctrl-Z\r\n"
    "  /B       copies every byte\r\n"
    "  target   a directory, a file name, or a name with wildcards";
inline constexpr std::string_view rename =
    "Renames a file or files.\r\n\r\nREN [drive:][path]filename1 filename2\r\n\r\n"
    "The new name stays in the file's directory; wildcards rename several files.";
inline constexpr std::string_view type = "Shows a text file.\r\n\r\nTYPE [drive:][path]filename";
inline constexpr std::string_view directory =
    "Lists the files and directories of a directory.\r\n\r\n"
    "DIR [drive:][path][filename] [/W] [/B] [/P]\r\n\r\n"
    "  /W   wide: names only, five to a line\r\n"
    "  /B   bare: one name a line, without head and foot\r\n"
    "  /P   accepted; the listing does not stop\r\n"
    "An empty name part lists by extension: DIR .TXT lists *.TXT.";
inline constexpr std::string_view echo =
    "Shows a message, or turns the echo of commands on or off.\r\n\r\n"
    "ECHO [ON | OFF]\r\nECHO [message]\r\n\r\nECHO alone shows whether echo is on.";
inline constexpr std::string_view remark =
    "Marks a line of a batch file as a remark.\r\n\r\nREM [comment]";
inline constexpr std::string_view set =
    "Shows, sets or removes environment variables.\r\n\r\n"
    "SET [variable=[string]]\r\n\r\n"
    "SET alone lists the variables; an empty string removes the variable.";
inline constexpr std::string_view path =
    "Shows or sets the search path for programs.\r\n\r\n"
    "PATH [[drive:]path[;...]]\r\nPATH ;\r\n\r\n"
    "PATH ; clears the path; PATH alone shows it.";
inline constexpr std::string_view prompt =
    "Changes the prompt.\r\n\r\nPROMPT [text]\r\n\r\n"
    "  $P directory  $N drive  $G >  $L <  $B |  $Q =  $D date  $T time  $V version\r\n"
    "  $_ new line  $E escape  $H backspace  $$ $\r\n"
    "PROMPT alone goes back to the standard prompt.";
inline constexpr std::string_view clear_screen = "Clears the screen.\r\n\r\nCLS";
inline constexpr std::string_view version = "Shows the DOS version.\r\n\r\nVER";
inline constexpr std::string_view volume = "Shows a disk's volume label.\r\n\r\nVOL [drive:]";
inline constexpr std::string_view pause =
    "Waits for a key, with the message \"Press any key to continue . . .\".\r\n\r\nPAUSE";
inline constexpr std::string_view exit_interpreter = "Ends the command interpreter.\r\n\r\nEXIT";
inline constexpr std::string_view go_to =
    "Goes on at a labelled line of a batch file.\r\n\r\nGOTO label\r\n\r\n"
    "The label stands on a line of its own as :label; its first 8 characters count.";
inline constexpr std::string_view shift =
    "Shifts the replaceable parameters of a batch file: %1 becomes %0, %2 %1, and so on."
    "\r\n\r\nSHIFT";
inline constexpr std::string_view if_condition =
    "Runs a command when a condition holds.\r\n\r\n"
    "IF [NOT] ERRORLEVEL number command\r\n"
    "IF [NOT] string1==string2 command\r\n"
    "IF [NOT] EXIST filename command\r\n\r\n"
    "ERRORLEVEL holds when the last program's exit code is the number or more.";
inline constexpr std::string_view call =
    "Runs a batch file and comes back to the one that called it.\r\n\r\n"
    "CALL [drive:][path]filename [parameters]";
inline constexpr std::string_view for_each =
    "Runs a command for each file or word of a set.\r\n\r\n"
    "FOR %variable IN (set) DO command [parameters]\r\n\r\n"
    "In a batch file the variable is written %%variable.";
inline constexpr std::string_view load_high =
    "Runs a program (this machine has no upper memory; the switches are accepted).\r\n\r\n"
    "LH [/L:region[,size]] [/S] [drive:][path]filename [parameters]";
inline constexpr std::string_view date =
    "Shows or sets the date.\r\n\r\nDATE [mm-dd-yy]\r\n\r\n"
    "DATE alone shows the date and asks for a new one; Enter keeps it.";
inline constexpr std::string_view time =
    "Shows or sets the time.\r\n\r\nTIME [hours:minutes[:seconds[.hundredths]]][A | P]\r\n\r\n"
    "TIME alone shows the time and asks for a new one; Enter keeps it.";
inline constexpr std::string_view code_page =
    "Shows or sets the active code page.\r\n\r\nCHCP [nnn]\r\n\r\n"
    "This machine has code page 437 only.";
inline constexpr std::string_view move =
    "Moves files to another directory, or renames a file or directory.\r\n\r\n"
    "MOVE [/Y | /-Y] source[,source...] target\r\n\r\n"
    "  /Y    replaces existing files without asking\r\n"
    "  /-Y   asks before it replaces a file";
inline constexpr std::string_view break_check =
    "Shows or sets whether Ctrl+C is checked for at every DOS call.\r\n\r\nBREAK [ON | OFF]";
inline constexpr std::string_view verify =
    "Shows or sets whether writes to disk are verified.\r\n\r\nVERIFY [ON | OFF]";

}  // namespace shell::help
