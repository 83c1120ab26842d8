#pragma once

#include <filesystem>

namespace tarvolo::ui {

// Where a window works: the folder where the map and the backup land and
// where the choosers open.
//   - Started by a launcher (the desktop's menu, or an installed copy's
//     shortcut, whose folder is the installation), the folder it was given
//     is none the player chose: it works in the player's own folder
//     (Documents/Tarvolo Chants Tool).
//   - Started where new files cannot be made, it works there too.
//   - Anywhere else (a terminal, a folder the player opened) it stays.
// With no player's folder to be had, it stays where it was started.
std::filesystem::path choose_work_folder(const std::filesystem::path& here, bool by_launcher,
                                         bool here_takes_new_files,
                                         const std::filesystem::path& player_folder);

// Settles the window in the folder choose_work_folder gives for the working
// directory it was started in: the player's folder is made when missing.
// Gives the folder it works in.
std::filesystem::path settle_in_work_folder(bool by_launcher,
                                            const std::filesystem::path& player_folder);

}  // namespace tarvolo::ui
