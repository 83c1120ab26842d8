#pragma once

#include <filesystem>
#include <stdexcept>

namespace tarvolo {

// Copies the executable byte for byte to its backup name in the working
// directory, durably (see replace_durably), before the import changes
// anything. The copy keeps the executable's permissions and modification
// time (its attributes and times on Windows), so that putting it back
// restores the file as it was. A backup name that is the executable itself
// (by identity, whatever the spelling) throws backup_is_the_executable
// before anything is written. On failure an older backup is kept whole, and
// system::io_failure is thrown. Gives the backup's name.
std::filesystem::path make_backup(const std::filesystem::path& exe);

// The backup would be written over the executable it copies (an executable
// named like its own backup, in the working directory). No system call
// failed: the tool refuses.
class backup_is_the_executable : public std::runtime_error {
  public:
    backup_is_the_executable() : std::runtime_error("the backup would be the executable itself") {}
};

// The backup's name: the executable's stem + ".bak", relative, so the backup
// lands in the working directory, not beside the executable.
std::filesystem::path backup_file_name(const std::filesystem::path& exe);

}  // namespace tarvolo
