#include <windows.h>

#include "tarvolo/win32/main_window.hpp"
#include "tarvolo/win32/start_folder.hpp"
#include "tarvolo/win32/win32_dialogs.hpp"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    tarvolo::settle_in_start_folder();
    tarvolo::win32_dialogs dialogs;
    tarvolo::win32_main_window root(instance, dialogs);
    if (!root.hwnd()) {
        return 1;
    }
    dialogs.set_owner(root.hwnd());
    ShowWindow(root.hwnd(), show);
    UpdateWindow(root.hwnd());
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(root.hwnd(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
