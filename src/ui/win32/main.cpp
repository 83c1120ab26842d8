#include <windows.h>

#include <shellapi.h>

#include <filesystem>

#include "tarvolo/app/texts.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/system/wide_text.hpp"
#include "tarvolo/win32/main_window.hpp"
#include "tarvolo/win32/start_folder.hpp"
#include "tarvolo/win32/win32_dialogs.hpp"

namespace {

// The file the program was started with ("Open with", a file dropped on the
// program, a shortcut's argument): the first one, by its full path before
// the work folder changes the current one; none without.
std::filesystem::path named_at_start() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::filesystem::path named;
    if (arguments && count > 1 && arguments[1][0] != L'\0') {
        named = tarvolo::system::full_path(arguments[1]);
    }
    LocalFree(arguments);
    return named;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    const std::filesystem::path named = named_at_start();
    const tarvolo::ui::settled_folder settled = tarvolo::ui::settle_in_start_folder();
    tarvolo::ui::win32_dialogs dialogs;
    tarvolo::ui::win32_main_window root(instance, dialogs);
    if (!root.hwnd()) {
        MessageBoxW(nullptr, tarvolo::system::to_wide(tarvolo::app::texts::window_not_made).c_str(),
                    tarvolo::system::to_wide(tarvolo::app::texts::app_name).c_str(),
                    MB_OK | MB_ICONERROR);
        return 1;
    }
    dialogs.set_owner(root.hwnd());
    ShowWindow(root.hwnd(), show);
    UpdateWindow(root.hwnd());
    tarvolo::ui::tell_where_files_go(settled, dialogs);
    if (!named.empty()) {
        root.select_named(named);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(root.hwnd(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
