#pragma once

#include <ostream>

namespace tarvolo::ui {

// Whether the tool runs in a console made for it alone, as Windows makes one
// for a program started by a double-click, which closes the moment the
// program ends. Never on other systems.
bool console_is_its_own();

// Says on `out` to press a key, and waits for one in the console.
void wait_for_a_key(std::ostream& out);

}  // namespace tarvolo::ui
