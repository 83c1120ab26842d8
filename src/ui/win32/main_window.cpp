#include "main_window.hpp"

#include <algorithm>
#include <iostream>

#include "create_map.hpp"
#include "guarded_operation.hpp"
#include "import_map.hpp"
#include "texts.hpp"
#include "wide_text.hpp"
#include "win32_dialogs.hpp"

namespace tarvolo {

namespace {

constexpr wchar_t window_class[] = L"TarvoloChantsToolWindow";
constexpr int client_width = 400;
constexpr int client_height = 200;
constexpr DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Space around a push button's text, and between a check box's mark and text.
constexpr int button_padding_x = 10;
constexpr int button_padding_y = 5;
constexpr int check_gap = 4;

// Icon 1 of the program's resources, at the size Windows asks for; none when
// the program carries no icon (the tests), and Windows then draws its own.
HICON program_icon(HINSTANCE instance, int width_metric, int height_metric) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         GetSystemMetrics(width_metric),
                                         GetSystemMetrics(height_metric), LR_DEFAULTCOLOR));
}

void register_class(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    wc.hIcon = program_icon(instance, SM_CXICON, SM_CYICON);
    wc.hIconSm = program_icon(instance, SM_CXSMICON, SM_CYSMICON);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = window_class;
    RegisterClassExW(&wc);  // fails harmlessly when already registered
}

HFONT message_font() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

}  // namespace

win32_main_window::win32_main_window(HINSTANCE instance, user_dialogs* dialogs)
    : instance_(instance), dialogs_(dialogs) {
    auto* system_dialogs = new win32_dialogs();
    own_dialogs_.reset(system_dialogs);
    if (!dialogs_) {
        dialogs_ = system_dialogs;
    }
    register_class(instance_, &win32_main_window::window_proc);
    RECT frame{0, 0, client_width, client_height};
    AdjustWindowRectEx(&frame, window_style, FALSE, 0);
    hwnd_ = CreateWindowExW(0, window_class, to_wide(texts::app_name).c_str(), window_style,
                            CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, instance_, this);
    system_dialogs->set_owner(hwnd_);
}

win32_main_window::~win32_main_window() {
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (font_) {
        DeleteObject(font_);
    }
}

int win32_main_window::backup_check() const {
    return SendMessageW(checkbox_backup_, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

LRESULT CALLBACK win32_main_window::window_proc(HWND hwnd, UINT message, WPARAM wparam,
                                                LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* self = static_cast<win32_main_window*>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<win32_main_window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->handle(message, wparam, lparam)
                : DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT win32_main_window::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE:
            create_controls();
            return 0;
        case WM_COMMAND:
            if (HIWORD(wparam) == BN_CLICKED) {
                switch (LOWORD(wparam)) {
                    case control_id::my_btn:
                        run_command(&win32_main_window::search_exe);
                        return 0;
                    case control_id::my_btn1:
                        run_command(&win32_main_window::create_map);
                        return 0;
                    case control_id::my_btn2:
                        run_command(&win32_main_window::import_map);
                        return 0;
                }
            }
            break;
        case WM_DESTROY:
            hwnd_ = nullptr;
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(hwnd_, message, wparam, lparam);
}

SIZE win32_main_window::text_size(const std::wstring& text) const {
    SIZE size{0, 0};
    HDC dc = GetDC(hwnd_);
    HGDIOBJ previous = SelectObject(dc, font_);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (text.empty()) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        size.cy = metrics.tmHeight;
    }
    SelectObject(dc, previous);
    ReleaseDC(hwnd_, dc);
    return size;
}

SIZE win32_main_window::button_size(const std::wstring& text) const {
    const SIZE size = text_size(text);
    return {size.cx + 2 * button_padding_x, size.cy + 2 * button_padding_y};
}

SIZE win32_main_window::checkbox_size(const std::wstring& text) const {
    const SIZE size = text_size(text);
    const int mark = GetSystemMetrics(SM_CXMENUCHECK);
    return {mark + check_gap + size.cx, std::max<LONG>(size.cy, mark) + 2};
}

HWND win32_main_window::add_control(const wchar_t* kind, const std::wstring& text, DWORD style,
                                    int id, int x, int y, SIZE size) {
    HWND control = CreateWindowExW(
        0, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, size.cx, size.cy, hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    return control;
}

void win32_main_window::create_controls() {
    font_ = message_font();
    const std::wstring select = to_wide(texts::select_exe_button);
    const SIZE select_size = button_size(select);
    add_control(L"BUTTON", select, WS_TABSTOP | BS_PUSHBUTTON, control_id::my_btn,
                (client_width - select_size.cx) / 2, (client_height - select_size.cy) / 2,
                select_size);
    const std::wstring backup = to_wide(texts::backup_checkbox);
    checkbox_backup_ = add_control(L"BUTTON", backup, WS_TABSTOP | BS_AUTOCHECKBOX,
                                   control_id::checkbox_backup, 60, 135, checkbox_size(backup));
    const std::wstring import_text = to_wide(texts::import_button);
    add_control(L"BUTTON", import_text, WS_TABSTOP | BS_PUSHBUTTON, control_id::my_btn2, 10, 160,
                button_size(import_text));
    const std::wstring export_text = to_wide(texts::export_button);
    add_control(L"BUTTON", export_text, WS_TABSTOP | BS_PUSHBUTTON, control_id::my_btn1, 250, 160,
                button_size(export_text));
}

void win32_main_window::place_label(const std::wstring& text) {
    my_label_ = add_control(L"STATIC", text, SS_LEFT | SS_NOPREFIX, control_id::my_label, 60, 115,
                            text_size(text));
}

void win32_main_window::search_exe() {
    if (my_label_) {
        DestroyWindow(my_label_);
        my_label_ = nullptr;
    }
    filename_ = dialogs_->choose_file(executable_chooser());
    place_label(filename_.wstring());
}

void win32_main_window::create_map() {
    tarvolo::create_map(filename_, *dialogs_);
}

void win32_main_window::import_map() {
    tarvolo::import_map(filename_, backup_check() == 1, *dialogs_);
}

void win32_main_window::run_command(void (win32_main_window::*operation)()) {
    run_guarded([this, operation] { (this->*operation)(); }, std::cerr);
}

}  // namespace tarvolo
