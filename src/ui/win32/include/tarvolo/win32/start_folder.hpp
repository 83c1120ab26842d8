#pragma once

#include <filesystem>

#include "tarvolo/ui/work_folder.hpp"

namespace tarvolo::ui {

// Where the window works (see choose_work_folder): in
// Documents\Tarvolo Chants Tool, made when missing, whatever folder it was
// started in (the Start menu's, the installer's last page, "Run as
// administrator" in the Windows folder, "Open with" or a game dropped on it
// in the game's folder, a shortcut's); never beside the game or in the
// Windows folder. Only an unpacked copy started in its own folder, where it
// can write, stays. Gives the folder it works in, and why it is not the
// player's folder where that could not be had.
settled_folder settle_in_start_folder();

// The same, for the program that lies in `program_folder`: an installed
// copy is one whose uninstaller lies beside it.
settled_folder settle_in_start_folder(const std::filesystem::path& program_folder);

}  // namespace tarvolo::ui
