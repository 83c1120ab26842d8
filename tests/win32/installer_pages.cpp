// Goes through an installer's (or uninstaller's) pages as a player does, and
// prints what each page shows: every text, whether it fits its control in
// the control's own font, and each message box. On each page it presses
// the default button (unticking the last page's boxes first); a message
// box is answered Retry once, then Cancel (or Cancel at once with --cancel).
//   installer_pages [--cancel] PROGRAM [ARGUMENTS...]
// It ends when the program's windows are gone, and prints, one per line:
//   page
//   text fits|cut: TEXT
//   box: TEXT
#include <windows.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr wchar_t product[] = L"Tarvolo Chants Tool";

void print(const std::wstring& line) {
    const std::wstring text = line + L"\n";
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                        length, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
              &written, nullptr);
}

std::wstring text_of(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring class_of(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The tool's top-level dialogs that are up: its pages' window, and a
// message box over it.
std::vector<HWND> dialogs_up() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            if (IsWindowVisible(window) && class_of(window) == L"#32770" &&
                text_of(window).find(product) != std::wstring::npos) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

bool is_message_box(HWND dialog) {
    HWND text = GetDlgItem(dialog, 0xFFFF);
    return text && GetWindow(dialog, GW_OWNER) != nullptr;
}

std::vector<HWND> controls_of(HWND dialog) {
    std::vector<HWND> found;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM list) -> BOOL {
            if (IsWindowVisible(child)) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Whether a static's text, drawn as the control draws it, stands whole in
// the control.
bool fits(HWND control, const std::wstring& text) {
    RECT room{};
    GetClientRect(control, &room);
    HDC dc = GetDC(control);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const bool one_line =
        (style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP || (style & SS_TYPEMASK) == SS_SIMPLE;
    RECT needed{0, 0, room.right, 0};
    DrawTextW(
        dc, text.c_str(), static_cast<int>(text.size()), &needed,
        DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX | (one_line ? DT_SINGLELINE : DT_WORDBREAK));
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return needed.right <= room.right && needed.bottom <= room.bottom;
}

// The page's texts, as lines to print; the same lines while the page stays.
std::vector<std::wstring> page_lines(HWND dialog) {
    std::vector<std::wstring> lines{L"page"};
    for (HWND control : controls_of(dialog)) {
        const std::wstring text = text_of(control);
        const std::wstring kind = class_of(control);
        if (text.empty() || (kind != L"Static" && kind != L"Button")) {
            continue;
        }
        lines.push_back(std::wstring(L"text ") +
                        (kind == L"Button" || fits(control, text) ? L"fits" : L"cut") + L": " +
                        text);
    }
    return lines;
}

// The last page's boxes (run the tool, open the README) left unticked, then
// its default button pressed.
void go_on(HWND dialog) {
    for (HWND control : controls_of(dialog)) {
        const LONG style = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
        if (class_of(control) == L"Button" && (style == BS_AUTOCHECKBOX || style == BS_CHECKBOX) &&
            SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            SendMessageW(control, BM_CLICK, 0, 0);
        }
    }
    HWND next = GetDlgItem(dialog, IDOK);
    if (next && IsWindowEnabled(next)) {
        PostMessageW(next, BM_CLICK, 0, 0);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int first = 1;
    bool cancel = false;
    if (argc > 1 && std::wstring(argv[1]) == L"--cancel") {
        cancel = true;
        first = 2;
    }
    if (argc <= first) {
        print(L"usage: installer_pages [--cancel] PROGRAM [ARGUMENTS...]");
        return 2;
    }
    std::wstring command;
    for (int i = first; i < argc; ++i) {
        command += (i == first ? L"\"" : L" \"") + std::wstring(argv[i]) + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        print(L"cannot start the program");
        return 1;
    }
    CloseHandle(process.hThread);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    std::vector<std::wstring> shown;
    std::set<HWND> answered;
    bool retried = cancel;
    bool seen = false;
    auto gone_since = std::chrono::steady_clock::now();
    auto pressed = gone_since;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::vector<HWND> up = dialogs_up();
        if (up.empty()) {
            const bool ended = WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
            if (seen && ended &&
                std::chrono::steady_clock::now() - gone_since > std::chrono::seconds(3)) {
                return 0;
            }
            continue;
        }
        gone_since = std::chrono::steady_clock::now();
        seen = true;
        HWND page = nullptr;
        for (HWND dialog : up) {
            if (is_message_box(dialog)) {
                if (answered.insert(dialog).second) {
                    print(L"box: " + text_of(GetDlgItem(dialog, 0xFFFF)));
                    PostMessageW(dialog, WM_COMMAND, retried ? IDCANCEL : IDRETRY, 0);
                    retried = true;
                }
                page = nullptr;
                break;
            }
            page = dialog;
        }
        if (!page) {
            continue;
        }
        // A page is read once it stands still: the same texts twice. Its
        // button is pressed once, and again only where the page has not gone
        // on a while later.
        const std::vector<std::wstring> lines = page_lines(page);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (lines != page_lines(page)) {
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (lines != shown) {
            for (const std::wstring& line : lines) {
                print(line);
            }
            shown = lines;
        } else if (now - pressed < std::chrono::seconds(3)) {
            continue;
        }
        go_on(page);
        pressed = now;
    }
    print(L"the program did not end in time");
    return 1;
}
