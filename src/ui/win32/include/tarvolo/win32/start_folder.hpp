#pragma once

#include <filesystem>

namespace tarvolo {

// Where the window works: the folder it was started in, where the map and
// the backup land and where the choosers open. Started in its own folder
// where the player may not write (from the Start menu, whose shortcut starts
// it in the installation under Program Files), it moves to a folder of the
// player's own, Documents\Tarvolo Chants Tool, made when missing; started
// anywhere else (a double-click in a folder of the player's, a command
// prompt), it stays. Gives the folder it works in.
std::filesystem::path settle_in_start_folder();

}  // namespace tarvolo
