#pragma once

#include <filesystem>

#include "user_dialogs.hpp"

namespace tarvolo {

// Writes the executable's chant table as a chants map in the working
// directory and tells the outcome in one message box.
void create_map(const std::filesystem::path& filename, user_dialogs& dialogs);

}  // namespace tarvolo
