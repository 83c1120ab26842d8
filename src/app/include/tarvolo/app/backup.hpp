#pragma once

#include <filesystem>
#include <optional>

#include "tarvolo/system/file.hpp"

namespace tarvolo {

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

}  // namespace tarvolo
