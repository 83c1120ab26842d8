#pragma once

#include <filesystem>

namespace tarvolo {

// Copies the executable byte for byte to its backup name in the working
// directory, durably, before the import changes anything:
//   - a backup name that is the executable itself (by identity, whatever the
//     spelling) is refused;
//   - the copy goes to a new temporary file (stem + ".bak.tmp"; one left by
//     an interrupted backup is replaced), is flushed to disk, and only then
//     renamed over an older backup, whose folder is flushed in turn.
// On failure the temporary file is removed, an older backup is kept whole,
// and io_failure is thrown.
void make_backup(const std::filesystem::path& exe);

}  // namespace tarvolo
