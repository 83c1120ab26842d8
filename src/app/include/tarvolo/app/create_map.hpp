#pragma once

#include <filesystem>

#include "tarvolo/app/outcome.hpp"
#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo {

// Writes the executable's chant table as a chants map in the working
// directory.
outcome export_map(const std::filesystem::path& exe);

// The export as the user starts it: with no executable selected it asks for
// one; otherwise it exports and tells the outcome.
outcome create_map(const std::filesystem::path& filename, user_dialogs& dialogs);

}  // namespace tarvolo
