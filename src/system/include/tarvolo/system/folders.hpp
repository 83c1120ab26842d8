#pragma once

#include <filesystem>

namespace tarvolo::system {

// Whether a new file can be made in `folder` now, by a trial file made and
// removed at once: rights, a read-only disk and a missing folder all say no.
bool takes_new_files(const std::filesystem::path& folder);

// Makes `folder` and each missing folder above it. Throws io_failure.
void make_folders(const std::filesystem::path& folder);

// Makes `folder` the working directory. Throws io_failure.
void enter_folder(const std::filesystem::path& folder);

}  // namespace tarvolo::system
