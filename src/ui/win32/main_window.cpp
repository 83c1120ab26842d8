#include "tarvolo/win32/main_window.hpp"

#include <commctrl.h>

#include <algorithm>

#include "tarvolo/app/texts.hpp"
#include "tarvolo/system/wide_text.hpp"

namespace tarvolo::ui {

namespace {

constexpr wchar_t window_class[] = L"TarvoloChantsToolWindow";
constexpr DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Space around a push button's text, and between a check box's mark and its
// text, in logical units.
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

// The design's message font: 9 points, 12 pixels high at 96 DPI.
constexpr int reference_font_pixels = 12;

// The system's message font at the window's DPI, as the player set its size
// ("Text size" makes it larger at any DPI).
LOGFONTW message_font_at(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
        LOGFONTW fallback{};
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(fallback), &fallback);
        return fallback;
    }
    return metrics.lfMessageFont;
}

// The window grows with the larger of the display's scale and the text's:
// a message font larger than the design's at this DPI scales every length
// with it, so that each text still fits its control.
layout::scale scale_for(UINT dpi, const LOGFONTW& font) {
    const int font_pixels = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
    if (font_pixels * 96 > static_cast<int>(dpi) * reference_font_pixels) {
        return layout::scale(font_pixels, reference_font_pixels);
    }
    return layout::scale(static_cast<int>(dpi));
}

std::wstring text_of(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

win32_main_window::win32_main_window(HINSTANCE instance, app::user_dialogs& dialogs)
    : instance_(instance), controller_(dialogs) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    register_class(instance_, &win32_main_window::window_proc);
    // Its size comes once the window knows the DPI of its display.
    CreateWindowExW(0, window_class, system::to_wide(app::texts::app_name).c_str(), window_style,
                    CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance_, this);
}

win32_main_window::~win32_main_window() {
    if (hwnd_) {
        // Its controls and its tooltip go with it. The program is ending
        // already: no quit message is left for the thread's next loop.
        ended_by_owner_ = true;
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
    if (message == WM_NCDESTROY && self) {
        // The last message the window gets: from here on it is gone.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self->my_btn_ = self->my_btn1_ = self->my_btn2_ = self->restore_btn_ = nullptr;
        self->checkbox_backup_ = self->my_label_ = self->tooltip_ = self->focus_ = nullptr;
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }
    return self ? self->handle(message, wparam, lparam)
                : DefWindowProcW(hwnd, message, wparam, lparam);
}

LRESULT win32_main_window::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE:
            dpi_ = GetDpiForWindow(hwnd_);
            create_controls();
            lay_out(nullptr);
            SetFocus(my_btn_);
            return 0;
        case WM_ACTIVATE:
            // The focus leaves with the window and comes back where it was
            // (the select button at first), as in a dialog.
            if (LOWORD(wparam) == WA_INACTIVE) {
                HWND focused = GetFocus();
                focus_ = focused && IsChild(hwnd_, focused) ? focused : focus_;
            } else {
                SetFocus(focus_ ? focus_ : my_btn_);
            }
            return 0;
        case WM_DPICHANGED:
            dpi_ = HIWORD(wparam);
            lay_out(reinterpret_cast<const RECT*>(lparam));
            return 0;
        case WM_COMMAND:
            if (HIWORD(wparam) == BN_CLICKED) {
                clicked(LOWORD(wparam));
                return 0;
            }
            break;
        case WM_DESTROY:
            if (!ended_by_owner_) {
                PostQuitMessage(0);  // the user closed it
            }
            return 0;
    }
    return DefWindowProcW(hwnd_, message, wparam, lparam);
}

void win32_main_window::clicked(int id) {
    switch (id) {
        case IDOK: {
            // Return, as the dialog keys send it: it presses the focused button.
            HWND focused = GetFocus();
            if (focused == my_btn_ || focused == my_btn1_ || focused == my_btn2_ ||
                focused == restore_btn_) {
                SendMessageW(focused, BM_CLICK, 0, 0);
            }
            return;
        }
        case IDCANCEL:  // Escape: the main window stays
            return;
        case control_id::my_btn:
            search_exe();
            break;
        case control_id::my_btn1:
            controller_.create_map();
            break;
        case control_id::my_btn2:
            controller_.import_map();
            break;
        case control_id::restore_btn:
            controller_.restore_game();
            break;
        case control_id::checkbox_backup:
            controller_.set_backup_check(SendMessageW(checkbox_backup_, BM_GETCHECK, 0, 0) ==
                                         BST_CHECKED);
            return;
        default:
            return;
    }
    // The focus comes back to the button that opened a chooser or a box.
    if (hwnd_) {
        focus_ = GetDlgItem(hwnd_, id);
        SetFocus(focus_);
    }
}

void win32_main_window::create_controls() {
    auto add = [this](const char* text, DWORD style, int id) {
        return CreateWindowExW(0, L"BUTTON", system::to_wide(text).c_str(),
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0, 0, hwnd_,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_,
                               nullptr);
    };
    my_btn_ = add(app::texts::select_exe_button, BS_PUSHBUTTON, control_id::my_btn);
    checkbox_backup_ =
        add(app::texts::backup_checkbox, BS_AUTOCHECKBOX, control_id::checkbox_backup);
    my_btn2_ = add(app::texts::import_button, BS_PUSHBUTTON, control_id::my_btn2);
    my_btn1_ = add(app::texts::export_button, BS_PUSHBUTTON, control_id::my_btn1);
    restore_btn_ = add(app::texts::restore_button, BS_PUSHBUTTON, control_id::restore_btn);
    tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                               hwnd_, nullptr, instance_, nullptr);
}

// The client area's width: the design's at this scale, or wider where a
// control at its design corner would not hold its whole text with the room
// around it (a wider font than the design's).
int win32_main_window::client_width() const {
    const layout::scale at = scale();
    return layout::window_width_holding(
        {{button_size(my_btn_).cx, at.of(layout::right_margin)},
         {checkbox_size(checkbox_backup_).cx, at.of(layout::backup_checkbox.x)},
         {button_size(my_btn2_).cx, at.of(layout::import_button.x)},
         {button_size(restore_btn_).cx, at.of(layout::restore_button.x)},
         {button_size(my_btn1_).cx, at.of(layout::export_button.x)}},
        at);
}

// Sizes the window and places every control for the window's DPI and the
// message font: the client area is the design's 400 x 200 at that scale
// (wider where a text needs it), and each control takes its natural size in
// the message font of that DPI.
void win32_main_window::lay_out(const RECT* suggested) {
    HFONT previous = font_;
    const LOGFONTW font = message_font_at(dpi_);
    font_ = CreateFontIndirectW(&font);
    scale_ = scale_for(dpi_, font);
    for (HWND control : {my_btn_, checkbox_backup_, my_btn2_, my_btn1_, restore_btn_, my_label_}) {
        if (control) {
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        }
    }
    if (previous) {
        DeleteObject(previous);
    }
    width_ = client_width();
    RECT frame{0, 0, width_, scale().of(layout::window_height)};
    AdjustWindowRectExForDpi(&frame, window_style, FALSE, 0, dpi_);
    RECT now{};
    GetWindowRect(hwnd_, &now);
    const POINT at = suggested ? POINT{suggested->left, suggested->top} : POINT{now.left, now.top};
    SetWindowPos(hwnd_, nullptr, at.x, at.y, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The frame Windows draws may differ from the one reckoned for this DPI
    // (a caption still at the DPI of the display it came from): the client
    // area, not the frame, must have the design's size.
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int wider = width_ - client.right;
    const int taller = scale().of(layout::window_height) - client.bottom;
    if (wider != 0 || taller != 0) {
        SetWindowPos(hwnd_, nullptr, 0, 0, frame.right - frame.left + wider,
                     frame.bottom - frame.top + taller, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }

    const SIZE select = button_size(my_btn_);
    place(my_btn_, layout::centred_in(width_, select.cx, select.cy, scale()), select);
    place(checkbox_backup_, scale().of(layout::backup_checkbox), checkbox_size(checkbox_backup_));
    place(my_btn2_, scale().of(layout::import_button), button_size(my_btn2_));
    place(my_btn1_, scale().of(layout::export_button), button_size(my_btn1_));
    place(restore_btn_, scale().of(layout::restore_button), button_size(restore_btn_));
    if (my_label_) {
        place(my_label_, scale().of(layout::path_label), text_size(text_of(my_label_)));
    }
}

// Every control ends inside the window: one wider than the room left of its
// left edge (only the path's label, whose text is shortened) is narrowed to
// it.
void win32_main_window::place(HWND control, layout::point at, SIZE size) {
    const int widest = width_ - scale().of(layout::right_margin) - at.x;
    SetWindowPos(control, nullptr, at.x, at.y, std::min<int>(size.cx, widest), size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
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

SIZE win32_main_window::button_size(HWND button) const {
    const SIZE size = text_size(text_of(button));
    return {size.cx + 2 * scale().of(button_padding_x), size.cy + 2 * scale().of(button_padding_y)};
}

SIZE win32_main_window::checkbox_size(HWND box) const {
    const SIZE size = text_size(text_of(box));
    const int mark = GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi_);
    return {mark + scale().of(check_gap) + size.cx, std::max<LONG>(size.cy, mark) + scale().of(2)};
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
    select([this] { controller_.search_exe(); });
}

void win32_main_window::select_named(const std::filesystem::path& named) {
    select([&] { controller_.select_named(named); });
}

// The label shows what the selection is now, and nothing while it changes.
void win32_main_window::select(const std::function<void()>& selecting) {
    if (my_label_) {
        TTTOOLINFOW tool = path_tool();
        SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        DestroyWindow(my_label_);
        my_label_ = nullptr;
    }
    selecting();
    if (hwnd_) {
        show_path(controller_.filename().wstring());
    }
}

// A path too long for the window is drawn shortened in the middle
// (SS_PATHELLIPSIS keeps the drive and the file name); the label keeps the
// whole path as its text, and the tooltip shows it.
void win32_main_window::show_path(const std::wstring& path) {
    my_label_ = CreateWindowExW(
        0, L"STATIC", path.c_str(),
        WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS | SS_NOTIFY, 0, 0, 0, 0,
        hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id::my_label)), instance_,
        nullptr);
    SendMessageW(my_label_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    place(my_label_, scale().of(layout::path_label), text_size(path));
    TTTOOLINFOW tool = path_tool();
    std::wstring text = path;
    tool.lpszText = text.data();
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace tarvolo::ui
