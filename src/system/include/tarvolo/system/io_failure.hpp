#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace tarvolo::system {

// The step on a file that the system refused or failed.
enum class file_step { open, examine, read, write, flush, close, replace, remove, make_folder };

// Why, as far as a user can act on it; `other` leaves it to the system's
// own message.
enum class failure_cause {
    in_use,            // another program holds the file (a running game)
    read_only,         // the file, or its disk, is read-only
    access_denied,     // the user may not do this
    not_found,         // the file or a folder on its path does not exist
    disk_full,         // no room left, or a size limit reached
    not_regular_file,  // a folder, a pipe or a device
    reader_gone,       // a pipe whose reader has closed it
    locked,            // another run of the tool is writing it, and did not end in time
    already_exists,    // a new file's name is taken
    other,
};

// The operating system refused or failed a step on a file. It carries the
// step, the file, the cause and the system's own message, in the user's
// language where the system has one (which what() gives too); the user is
// told it in a line of their own language that the application makes.
class io_failure : public std::runtime_error {
  public:
    io_failure(file_step step, std::filesystem::path path, failure_cause cause,
               std::string system_message)
        : std::runtime_error(system_message),
          step_(step),
          path_(std::move(path)),
          cause_(cause),
          system_message_(std::move(system_message)) {}

    file_step step() const { return step_; }
    const std::filesystem::path& path() const { return path_; }
    failure_cause cause() const { return cause_; }
    const std::string& system_message() const { return system_message_; }

  private:
    file_step step_;
    std::filesystem::path path_;
    failure_cause cause_;
    std::string system_message_;
};

}  // namespace tarvolo::system
