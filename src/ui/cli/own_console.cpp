/*
 * Tells whether this process is alone in its console and waits there for a key press; outside
 * Windows the answer is fixed and the wait returns at once.
 */
#include "tarvolo/cli/own_console.hpp"

#include "tarvolo/app/texts.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tarvolo::ui {

#ifdef _WIN32

bool console_is_its_own() {
    DWORD processes[2] = {};
    // The call returns how many processes are attached, even beyond the buffer's two slots, so a
    // shell's console gives at least 2.
    return GetConsoleProcessList(processes, 2) == 1;
}

void wait_for_a_key(std::ostream& out) {
    out << '\n' << app::texts::press_a_key << std::flush;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // Keys typed before the prompt would otherwise end the wait at once.
    FlushConsoleInputBuffer(input);
    INPUT_RECORD record{};
    DWORD read = 0;
    while (ReadConsoleInputW(input, &record, 1, &read) && read == 1) {
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) {
            return;
        }
    }
}

#else

bool console_is_its_own() {
    return false;
}

void wait_for_a_key(std::ostream&) {}

#endif

}  // namespace tarvolo::ui
