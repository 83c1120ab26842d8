#include "tarvolo/win32/main_window.hpp"

#include <commctrl.h>

#include <algorithm>

#include "tarvolo/app/texts.hpp"
#include "tarvolo/win32/wide_text.hpp"
#include "tarvolo/window/layout.hpp"

namespace tarvolo {

namespace {

constexpr wchar_t window_class[] = L"TarvoloChantsToolWindow";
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

win32_main_window::win32_main_window(HINSTANCE instance, user_dialogs& dialogs)
    : instance_(instance), controller_(dialogs) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    register_class(instance_, &win32_main_window::window_proc);
    RECT frame{0, 0, layout::window_width, layout::window_height};
    AdjustWindowRectEx(&frame, window_style, FALSE, 0);
    hwnd_ = CreateWindowExW(0, window_class, to_wide(texts::app_name).c_str(), window_style,
                            CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, instance_, this);
}

win32_main_window::~win32_main_window() {
    if (tooltip_) {
        DestroyWindow(tooltip_);
    }
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (font_) {
        DeleteObject(font_);
    }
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
                clicked(LOWORD(wparam));
                return 0;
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

// Every control ends inside the window: one wider than the room left of its
// left edge is narrowed to it.
HWND win32_main_window::add_control(const wchar_t* kind, const std::wstring& text, DWORD style,
                                    int id, int x, int y, SIZE size) {
    const int width = layout::fitted_width(size.cx, x);
    HWND control = CreateWindowExW(
        0, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width, size.cy, hwnd_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    return control;
}

void win32_main_window::clicked(int id) {
    switch (id) {
        case control_id::my_btn:
            search_exe();
            break;
        case control_id::my_btn1:
            controller_.create_map();
            break;
        case control_id::my_btn2:
            controller_.import_map();
            break;
        case control_id::checkbox_backup:
            controller_.set_backup_check(
                SendMessageW(checkbox_backup_, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0);
            break;
    }
}

void win32_main_window::create_controls() {
    font_ = message_font();
    const std::wstring select = to_wide(texts::select_exe_button);
    const SIZE select_size = button_size(select);
    const layout::point centre = layout::centred(select_size.cx, select_size.cy);
    add_control(L"BUTTON", select, WS_TABSTOP | BS_PUSHBUTTON, control_id::my_btn, centre.x,
                centre.y, select_size);
    const std::wstring backup = to_wide(texts::backup_checkbox);
    checkbox_backup_ =
        add_control(L"BUTTON", backup, WS_TABSTOP | BS_AUTOCHECKBOX, control_id::checkbox_backup,
                    layout::backup_checkbox.x, layout::backup_checkbox.y, checkbox_size(backup));
    const std::wstring import_text = to_wide(texts::import_button);
    add_control(L"BUTTON", import_text, WS_TABSTOP | BS_PUSHBUTTON, control_id::my_btn2,
                layout::import_button.x, layout::import_button.y, button_size(import_text));
    const std::wstring export_text = to_wide(texts::export_button);
    add_control(L"BUTTON", export_text, WS_TABSTOP | BS_PUSHBUTTON, control_id::my_btn1,
                layout::export_button.x, layout::export_button.y, button_size(export_text));
    tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                               hwnd_, nullptr, instance_, nullptr);
}

// The tooltip's entry for the path label.
TTTOOLINFOW win32_main_window::path_tool() const {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(my_label_);
    return tool;
}

void win32_main_window::search_exe() {
    if (my_label_) {
        TTTOOLINFOW tool = path_tool();
        SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        DestroyWindow(my_label_);
        my_label_ = nullptr;
    }
    controller_.search_exe();
    show_path(controller_.filename().wstring());
}

// A path too long for the window is drawn shortened in the middle
// (SS_PATHELLIPSIS keeps the drive and the file name); the label keeps the
// whole path as its text, and the tooltip shows it.
void win32_main_window::show_path(const std::wstring& path) {
    my_label_ = add_control(L"STATIC", path, SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS | SS_NOTIFY,
                            control_id::my_label, layout::path_label.x, layout::path_label.y,
                            text_size(path));
    TTTOOLINFOW tool = path_tool();
    std::wstring text = path;
    tool.lpszText = text.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace tarvolo
