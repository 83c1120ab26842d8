#pragma once

// The backup: the executable copied before an import changes it, the
// untouched game kept once, and either put back.
#include <filesystem>
#include <optional>

#include "tarvolo/app/outcome.hpp"
#include "tarvolo/system/file.hpp"

namespace tarvolo::app {

// The copies a backup made, by their names in the working directory.
struct backup_copies {
    std::filesystem::path backup;
    // The untouched game's copy, where this backup made it; empty where one
    // was kept before.
    std::filesystem::path original;
};

// Copies the open executable byte for byte to its backup name in the working
// directory, durably (see replace_durably), before the import changes
// anything. The copy keeps the executable's permissions and modification
// time (its attributes and times on Windows), so that putting it back
// restores the file as it was. The first backup in a folder is kept a
// second time, under the original's name, which is never replaced: an
// older backup is replaced by each import, the untouched game never.
//
// Nothing, before anything is written, when the backup's name leads to the
// executable itself (by identity, whatever the spelling). On failure an
// older backup is kept whole, and system::io_failure is thrown.
std::optional<backup_copies> make_backup(const system::file& exe);

// The backup's name: the executable's stem + ".bak", relative, so the backup
// lands in the working directory, not beside the executable.
std::filesystem::path backup_file_name(const std::filesystem::path& exe);
// The untouched game's copy: the stem + " original.bak", there too.
std::filesystem::path original_file_name(const std::filesystem::path& exe);

// Puts a backup back over the executable, durably (see copy_back): the
// executable is at every moment the old file whole or the backup whole. It
// keeps its permissions (its attributes on Windows) and takes the backup's
// modification time. With `backup` empty, the backup is the one an import
// makes (backup_file_name). A backup of another size than the executable is
// refused, unless `any_size`: it may be another build's.
outcome restore_executable(const std::filesystem::path& exe, const std::filesystem::path& backup,
                           bool any_size);

}  // namespace tarvolo::app
