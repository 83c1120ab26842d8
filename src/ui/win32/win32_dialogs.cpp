#include "tarvolo/win32/win32_dialogs.hpp"

#include <commdlg.h>

#include <vector>

#include "tarvolo/app/texts.hpp"
#include "tarvolo/system/wide_text.hpp"

namespace tarvolo {

namespace {

int show_box(HWND owner, const std::string& text, UINT style) {
    return MessageBoxW(owner, system::to_wide(text).c_str(),
                       system::to_wide(texts::app_name).c_str(), style);
}

}  // namespace

void win32_dialogs::show_information(const std::string& text) {
    show_box(owner_, text, MB_OK | MB_ICONINFORMATION);
}

void win32_dialogs::show_error(const std::string& text) {
    show_box(owner_, text, MB_OK | MB_ICONERROR);
}

// Yes or No, No the default.
bool win32_dialogs::ask(const std::string& text) {
    return show_box(owner_, text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

void win32_dialogs::show_diagnostic(const std::string& text) {
    OutputDebugStringW(system::to_wide("tarvolo-chants-tool: " + text + '\n').c_str());
}

std::filesystem::path win32_dialogs::choose_file(const open_file_request& request) {
    // The filter is pairs of label and pattern, each ended by a NUL, and one
    // more NUL after the last pair.
    std::wstring filter = system::to_wide(request.filter.label);
    filter += L'\0';
    filter += system::to_wide(request.filter.pattern);
    filter += L'\0';
    const std::wstring title = system::to_wide(request.title);
    const std::wstring start_folder = system::to_wide(request.start_folder);
    std::vector<wchar_t> chosen(32768, L'\0');

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = static_cast<DWORD>(chosen.size());
    dialog.lpstrInitialDir = start_folder.c_str();
    dialog.lpstrTitle = title.c_str();
    dialog.Flags =
        OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&dialog)) {
        return {};
    }
    return std::filesystem::path(chosen.data());
}

}  // namespace tarvolo
