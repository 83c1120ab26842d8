#pragma once

#include <filesystem>
#include <optional>

#include "tarvolo/app/user_dialogs.hpp"
#include "tarvolo/system/io_failure.hpp"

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

// The folder a window works in, and why it is not the player's folder it
// was meant to be, where that folder could not be made or entered.
struct settled_folder {
    std::filesystem::path folder;
    std::optional<system::io_failure> failure;
};

// Settles the window in the folder choose_work_folder gives for the working
// directory it was started in: the player's folder is made when missing;
// where it cannot be, the window stays where it was started.
settled_folder settle_in_work_folder(bool by_launcher, const std::filesystem::path& player_folder);

// Tells the player, once the window is up, that the player's folder could
// not be had and where the files go instead; nothing when all went well.
void tell_where_files_go(const settled_folder& settled, app::user_dialogs& dialogs);

}  // namespace tarvolo::ui
