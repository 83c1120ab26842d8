#pragma once

#include <filesystem>

#include "tarvolo/window/work_folder.hpp"

namespace tarvolo::ui {

// Where the window works (see choose_work_folder): an installed copy started
// in its installation's folder (from the Start menu, the installer's last
// page, "Run as administrator", a double-click there) works in
// Documents\Tarvolo Chants Tool, made when missing, whether or not it could
// write its own folder; so does a copy started where it cannot write. An
// unpacked copy started in its own folder, or the tool started in any other
// folder the player can write, stays. Gives the folder it works in, and why
// it is not the player's folder where that could not be had.
settled_folder settle_in_start_folder();

// The same, for the program that lies in `program_folder`: an installed
// copy is one whose uninstaller lies beside it.
settled_folder settle_in_start_folder(const std::filesystem::path& program_folder);

}  // namespace tarvolo::ui
