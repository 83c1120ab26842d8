#pragma once

#include <functional>

#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo {

// Runs one user operation from a window's event handler, where nothing may
// escape: anything thrown is told in an error box, "Error inesperado" and a
// Spanish line, and as a technical diagnostic line.
void run_guarded(const std::function<void()>& operation, user_dialogs& dialogs);

}  // namespace tarvolo
