#pragma once

// What the POSIX files share: one way to open a file and see what it is.
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>

namespace tarvolo::system {

// Opens `path` with `flags` (and close-on-exec, and no controlling
// terminal) and examines what was opened, into `info`; a failure of either
// step throws io_failure for it, and leaves nothing open.
int open_examined(const std::filesystem::path& path, int flags, mode_t mode, struct stat& info);

}  // namespace tarvolo::system
