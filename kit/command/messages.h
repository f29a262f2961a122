#pragma once

#include <string>
#include <string_view>

namespace shell {

// The interpreter's messages, as DOS words them.
namespace message {
inline constexpr std::string_view bad_command = "Bad command or file name";
inline constexpr std::string_view file_not_found = "File not found";
inline constexpr std::string_view path_not_found = "Path not found";
inline constexpr std::string_view invalid_drive = "Invalid drive";
inline constexpr std::string_view invalid_directory = "Invalid directory";
inline constexpr std::string_view access_denied = "Access denied";
inline constexpr std::string_view syntax_error = "Syntax error";
inline constexpr std::string_view required_parameter = "Required parameter missing";
inline constexpr std::string_view too_many_parameters = "Too many parameters";
inline constexpr std::string_view invalid_switch = "Invalid switch - ";
inline constexpr std::string_view label_not_found = "Label not found";
inline constexpr std::string_view insufficient_memory = "Insufficient memory";
inline constexpr std::string_view out_of_environment_space = "Out of environment space";
inline constexpr std::string_view insufficient_disk_space = "Insufficient disk space";
inline constexpr std::string_view unable_to_create_directory = "Unable to create directory";
inline constexpr std::string_view invalid_path_or_not_empty =
    "Invalid path, not directory,\r\nor directory not empty";
inline constexpr std::string_view duplicate_or_not_found = "Duplicate file name or file not found";
inline constexpr std::string_view copied_onto_itself = "File cannot be copied onto itself";
inline constexpr std::string_view file_creation_error = "File creation error";
inline constexpr std::string_view pipe_file_error = "Intermediate file error during pipe";
inline constexpr std::string_view press_any_key = "Press any key to continue . . .";
inline constexpr std::string_view all_files_deleted = "All files in directory will be deleted!";
inline constexpr std::string_view are_you_sure = "Are you sure (Y/N)?";
}  // namespace message

// What DOS says for an error code of the file system: "File not found" for 2, "Not ready
// reading drive A" for 152 on drive A, and so on.
std::string error_message(int code, char drive);
// What DOS says when DEVICE ("PRN") took no output (160) or gave no input (161).
std::string device_error_message(int code, std::string_view device);

}  // namespace shell
