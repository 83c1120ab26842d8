#pragma once

#include <filesystem>

#include "tarvolo/app/outcome.hpp"

namespace tarvolo {

// Puts a backup back over the executable, durably (see replace_durably): a
// copy beside the executable, flushed, then renamed over it, so the
// executable is at every moment the old file whole or the backup whole. The
// executable keeps its permissions (its attributes on Windows) and takes the
// backup's modification time. With `backup` empty, the backup is the one an
// import makes (backup_file_name). A backup of another size than the
// executable is refused, unless `any_size`: it may be another build's.
outcome restore_executable(const std::filesystem::path& exe, const std::filesystem::path& backup,
                           bool any_size);

}  // namespace tarvolo
