#include <windows.h>

#include "main_window.hpp"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    tarvolo::win32_main_window root(instance);
    if (!root.hwnd()) {
        return 1;
    }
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
