#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::ui {

using argument = std::filesystem::path::string_type;

namespace exit_status {
inline constexpr int success = 0;
inline constexpr int io_failure = 1;
inline constexpr int bad_usage = 2;
inline constexpr int malformed_map = 3;
inline constexpr int surprising_map = 4;
// diff: an import would change some entry.
inline constexpr int would_change = 5;
// import, restore: another run of the tool was writing the game, and did not
// end in time; nothing was written.
inline constexpr int busy = 6;
}  // namespace exit_status

// Runs a command where nothing may escape: anything thrown that no
// operation expected is told on `err` as the windows tell it, and ends with
// the status of a failure.
int guarded(const std::function<int()>& command, std::ostream& err);

// Runs the command-line tool on its arguments (without the program's name).
int run_command_line(const std::vector<argument>& args, std::ostream& out, std::ostream& err);

// Flushes standard output; when writing it failed (a full disk), says so on
// standard error and gives the input/output status in place of `status`. A
// reader that has gone (`head` has read enough) is no failure to tell.
int finish_output(std::ostream& out, const std::optional<system::io_failure>& failed,
                  std::ostream& err, int status);

}  // namespace tarvolo::ui
