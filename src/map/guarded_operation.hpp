#pragma once

#include <functional>
#include <ostream>

namespace tarvolo {

// Runs one user operation from a window's event handler, where nothing may
// escape. Malformed map data ends it without a box: its diagnostic goes to
// `diagnostics` as one line. Anything else unexpected is reported there too.
void run_guarded(const std::function<void()>& operation, std::ostream& diagnostics);

}  // namespace tarvolo
