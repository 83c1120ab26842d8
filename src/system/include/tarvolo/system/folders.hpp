#pragma once

#include <filesystem>
#include <vector>

namespace tarvolo::system {

// Whether a new file can be made in `folder` now, by a trial file made and
// removed at once: rights, a read-only disk and a missing folder all say no.
bool takes_new_files(const std::filesystem::path& folder);

// Makes `folder` and each missing folder above it. Throws io_failure.
void make_folders(const std::filesystem::path& folder);

// Makes `folder` the working directory. Throws io_failure.
void enter_folder(const std::filesystem::path& folder);

// The player's documents folder, by the desktop's own setting (the
// XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents; Windows' known
// folder), whether or not it exists yet; empty where the player has none (no
// home).
std::filesystem::path documents_folder();

// Where programs keep the player's own data on this machine, which sync
// clients, Documents' redirection and tidying leave alone: XDG_DATA_HOME,
// else ~/.local/share; Windows' local application data folder. Empty where
// the player has none (no home).
std::filesystem::path local_data_folder();

// The names of what stands in `folder`, without the folder; none where the
// folder does not exist. Throws io_failure where it cannot be read.
std::vector<std::filesystem::path> names_in(const std::filesystem::path& folder);

}  // namespace tarvolo::system
