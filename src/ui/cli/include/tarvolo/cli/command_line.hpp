#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

namespace tarvolo {

using argument = std::filesystem::path::string_type;

namespace exit_status {
inline constexpr int success = 0;
inline constexpr int io_failure = 1;
inline constexpr int bad_usage = 2;
inline constexpr int malformed_map = 3;
}  // namespace exit_status

// Runs the command-line tool on its arguments (without the program's name).
int run_command_line(const std::vector<argument>& args, std::ostream& out, std::ostream& err);

}  // namespace tarvolo
