#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace tarvolo::system {

// The step on a file that the system refused or failed.
enum class file_step { open, examine, read, write, flush, close, replace, remove, make_folder };

// Why, as far as a user can act on it; `other` for a cause the tool has
// no words for, told by the system's number for it.
enum class failure_cause {
    in_use,               // another program holds the file (a running game)
    read_only,            // the file, or its disk, is read-only
    access_denied,        // the user may not do this
    not_found,            // the file or a folder on its path does not exist
    disk_full,            // no room left, or a size limit reached
    not_regular_file,     // a folder, a pipe or a device
    reader_gone,          // a pipe whose reader has closed it
    locked,               // another run of the tool is writing it, and did not end in time
    already_exists,       // a new file's name is taken
    name_too_long,        // the name, or the path, is longer than the system takes
    too_many_links,       // symbolic links that lead round, or too many of them
    device_failure,       // the disk or its drive failed to read or write
    not_ready,            // a removable disk is not there or not ready
    too_many_open_files,  // the system's, or the process's, limit of open files
    out_of_memory,        // the system had no memory for the step
    not_supported,        // the file system cannot do the step
    network_lost,         // a network drive's connection was lost
    other,
};

// The operating system refused or failed a step on a file. It carries the
// step, the file, the cause and the system's own number for it (0 where
// the tool found the cause itself); the user is told it in a line of their
// own language that the application makes, never in the system's words.
class io_failure : public std::runtime_error {
  public:
    io_failure(file_step step, std::filesystem::path path, failure_cause cause,
               int system_error = 0)
        : std::runtime_error("file step failed, system error " + std::to_string(system_error)),
          step_(step),
          path_(std::move(path)),
          cause_(cause),
          system_error_(system_error) {}

    file_step step() const { return step_; }
    const std::filesystem::path& path() const { return path_; }
    failure_cause cause() const { return cause_; }
    int system_error() const { return system_error_; }

  private:
    file_step step_;
    std::filesystem::path path_;
    failure_cause cause_;
    int system_error_;
};

// The failure of a step on `path` that the system reported by its number
// `error` (errno, or a Windows error code), with the cause it means.
io_failure system_failure(file_step step, const std::filesystem::path& path, int error);

}  // namespace tarvolo::system
