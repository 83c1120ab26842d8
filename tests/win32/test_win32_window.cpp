#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tarvolo/win32/main_window.hpp"
#include "tarvolo/win32/win32_dialogs.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using testing::recording_dialogs;

// The display's scale this run expects: LogPixels, which the test's runner
// sets before it starts the program (96 when it says nothing).
int expected_dpi() {
    wchar_t value[16] = {};
    return GetEnvironmentVariableW(L"TARVOLO_EXPECTED_DPI", value, 16) ? _wtoi(value) : 96;
}

// A length of the design in pixels at this run's scale.
int px(int logical) {
    return (logical * expected_dpi() + 48) / 96;
}

// The window as its users know it: a client area of 400 x 200 pixels at
// 96 DPI, the select button centred, the other controls' top-left corners
// here; at another DPI every length alike. Written out, not read from the
// code that places them.
const int window_width = px(400);
const int window_height = px(200);
const POINT path_label_at{px(60), px(115)};
const POINT backup_checkbox_at{px(60), px(135)};
const POINT import_button_at{px(10), px(160)};
const POINT export_button_at{px(250), px(160)};

std::wstring text_of(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

RECT client_rect_of(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

SIZE text_extent(HWND control) {
    const std::wstring text = text_of(control);
    HDC dc = GetDC(control);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return size;
}

int count_labels(HWND window) {
    int labels = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        labels += GetDlgCtrlID(child) == control_id::my_label ? 1 : 0;
    }
    return labels;
}

class Win32Window : public ::testing::Test {
  protected:
    Win32Window() : window_(GetModuleHandleW(nullptr), dialogs_) {
        ShowWindow(window_.hwnd(), SW_SHOW);
    }
    HWND control(int id) const { return GetDlgItem(window_.hwnd(), id); }
    void click(int id) { SendMessageW(control(id), BM_CLICK, 0, 0); }

    recording_dialogs dialogs_;
    win32_main_window window_;
};

TEST_F(Win32Window, HasItsTitleAndAFixedClientArea) {
    ASSERT_TRUE(window_.hwnd());
    EXPECT_EQ(text_of(window_.hwnd()), L"Tarvolo Chants Tool");
    RECT client;
    GetClientRect(window_.hwnd(), &client);
    EXPECT_EQ(client.right - client.left, window_width);
    EXPECT_EQ(client.bottom - client.top, window_height);
    const LONG style = GetWindowLongW(window_.hwnd(), GWL_STYLE);
    EXPECT_FALSE(style & WS_THICKFRAME) << "a sizing border lets the user resize";
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
}

struct placed_control {
    int id;
    const wchar_t* text;
    POINT top_left;
};

class Win32WindowControls : public Win32Window,
                            public ::testing::WithParamInterface<placed_control> {};

TEST_P(Win32WindowControls, StandAtTheirPlacesInTheMessageFont) {
    HWND button = control(GetParam().id);
    ASSERT_TRUE(button);
    EXPECT_EQ(text_of(button), GetParam().text);
    const RECT rect = client_rect_of(button);
    EXPECT_EQ(rect.left, GetParam().top_left.x);
    EXPECT_EQ(rect.top, GetParam().top_left.y);
    const SIZE text = text_extent(button);
    EXPECT_GT(rect.right - rect.left, text.cx) << "the text must fit its control";
    EXPECT_LE(rect.right, window_width) << "the control runs past the window's edge";
    EXPECT_GE(rect.bottom - rect.top, text.cy);
    EXPECT_TRUE(IsWindowVisible(button));

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0,
                               expected_dpi());
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    EXPECT_EQ(std::wstring(font.lfFaceName), std::wstring(metrics.lfMessageFont.lfFaceName));
    EXPECT_EQ(font.lfHeight, metrics.lfMessageFont.lfHeight) << "the font of another scale";
}

// A key as the message loop hands it to the dialog keys: down, then up.
void press(HWND window, WPARAM key) {
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        MSG msg{GetFocus(), message, key, 0, 0, {}};
        if (!IsDialogMessageW(window, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

TEST_F(Win32Window, StartsWithTheFocusOnTheSelectButton) {
    EXPECT_EQ(GetFocus(), control(control_id::my_btn));
}

// Return and Space press the button that has the focus; the focus stays on
// the button that opened a chooser or a box; Escape leaves the window open.
TEST_F(Win32Window, KeysPressTheFocusedButton) {
    dialogs_.answers = {L"C:\\Juegos\\Tarvolo.exe", L""};
    press(window_.hwnd(), VK_RETURN);
    EXPECT_EQ(window_.filename(), std::filesystem::path(L"C:\\Juegos\\Tarvolo.exe"));
    EXPECT_EQ(GetFocus(), control(control_id::my_btn));
    press(window_.hwnd(), VK_TAB);
    EXPECT_EQ(GetFocus(), control(control_id::checkbox_backup));
    press(window_.hwnd(), VK_SPACE);
    EXPECT_EQ(window_.backup_check(), 1);
    SetFocus(control(control_id::my_btn1));
    press(window_.hwnd(), VK_SPACE);
    press(window_.hwnd(), VK_RETURN);
    EXPECT_EQ(dialogs_.boxes.size(), 2u) << "each key exports once";
    EXPECT_EQ(GetFocus(), control(control_id::my_btn1));
    press(window_.hwnd(), VK_ESCAPE);
    EXPECT_TRUE(IsWindow(window_.hwnd()));
}

// At every scale: the window is laid out for the display's DPI, every text
// is whole inside its control, no two controls overlap, and nothing leaves
// the client area.
TEST_F(Win32Window, EveryControlWholeAndApartAtTheDisplaysScale) {
    EXPECT_EQ(window_.dpi(), static_cast<UINT>(expected_dpi()));
    dialogs_.answers = {L"C:\\Juegos\\Tarvolo.exe"};
    click(control_id::my_btn);
    const RECT client{0, 0, window_width, window_height};
    std::vector<RECT> placed;
    for (int id : {control_id::my_btn, control_id::my_label, control_id::checkbox_backup,
                   control_id::my_btn2, control_id::my_btn1}) {
        HWND shown = control(id);
        ASSERT_TRUE(shown) << id;
        const RECT rect = client_rect_of(shown);
        RECT inside{};
        IntersectRect(&inside, &rect, &client);
        EXPECT_TRUE(EqualRect(&inside, &rect)) << "control " << id << " leaves the window";
        int room = rect.right - rect.left;
        if (id == control_id::checkbox_backup) {
            room -= GetSystemMetricsForDpi(SM_CXMENUCHECK, expected_dpi());
        }
        EXPECT_LE(text_extent(shown).cx, room) << "the text of control " << id << " is cut";
        for (const RECT& other : placed) {
            RECT both{};
            EXPECT_FALSE(IntersectRect(&both, &rect, &other)) << "control " << id << " overlaps";
        }
        placed.push_back(rect);
    }
}

// Moved to a display of another scale, the window lays itself out again
// there, at the size and place that Windows suggests.
TEST_F(Win32Window, FollowsTheScaleOfTheDisplayItMovesTo) {
    const UINT other = window_.dpi() == 144 ? 192 : 144;
    RECT frame{0, 0, static_cast<LONG>(400 * other / 96), static_cast<LONG>(200 * other / 96)};
    AdjustWindowRectExForDpi(&frame, GetWindowLongW(window_.hwnd(), GWL_STYLE), FALSE, 0, other);
    RECT suggested{30, 40, 30 + frame.right - frame.left, 40 + frame.bottom - frame.top};
    SendMessageW(window_.hwnd(), WM_DPICHANGED, MAKEWPARAM(other, other),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(window_.dpi(), other);
    RECT client;
    GetClientRect(window_.hwnd(), &client);
    EXPECT_EQ(client.right, static_cast<LONG>(400 * other / 96));
    EXPECT_EQ(client.bottom, static_cast<LONG>(200 * other / 96));
    const RECT export_button = client_rect_of(control(control_id::my_btn1));
    EXPECT_EQ(export_button.left, static_cast<LONG>(250 * other / 96));
    EXPECT_EQ(export_button.top, static_cast<LONG>(160 * other / 96));
    EXPECT_LE(text_extent(control(control_id::my_btn1)).cx,
              export_button.right - export_button.left);
    RECT now;
    GetWindowRect(window_.hwnd(), &now);
    EXPECT_EQ(now.left, 30);
    EXPECT_EQ(now.top, 40);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Win32WindowControls,
    ::testing::Values(
        placed_control{control_id::my_btn2, L"Importar mapa de canticos", import_button_at},
        placed_control{control_id::my_btn1, L"Crear mapa de canticos", export_button_at},
        placed_control{control_id::checkbox_backup, L"Hacer backup de Tarvolo.exe",
                       backup_checkbox_at}));

TEST_F(Win32Window, SelectButtonIsCentred) {
    HWND button = control(control_id::my_btn);
    EXPECT_EQ(text_of(button), L"Selecciona el ejecutable Tarvolo.exe");
    const RECT rect = client_rect_of(button);
    EXPECT_LE(std::abs((rect.left + rect.right) - window_width), 1);
    EXPECT_LE(std::abs((rect.top + rect.bottom) - window_height), 1);
}

TEST_F(Win32Window, StartsWithNothingSelectedAndTheBoxUnticked) {
    EXPECT_TRUE(window_.filename().empty());
    EXPECT_EQ(window_.backup_check(), 0);
    EXPECT_EQ(count_labels(window_.hwnd()), 0);
    click(control_id::checkbox_backup);
    EXPECT_EQ(window_.backup_check(), 1);
}

TEST_F(Win32Window, ChoosingReplacesThePathLabel) {
    dialogs_.answers = {L"C:\\games\\first\\Tarvolo.exe", L"C:\\Partidas \u00f1\\Tarvolo.exe", L""};
    click(control_id::my_btn);
    click(control_id::my_btn);
    EXPECT_EQ(count_labels(window_.hwnd()), 1);
    HWND label = control(control_id::my_label);
    EXPECT_EQ(text_of(label), L"C:\\Partidas \u00f1\\Tarvolo.exe");
    const RECT rect = client_rect_of(label);
    EXPECT_EQ(rect.left, path_label_at.x);
    EXPECT_EQ(rect.top, path_label_at.y);
    click(control_id::my_btn);
    EXPECT_EQ(count_labels(window_.hwnd()), 1);
    EXPECT_EQ(text_of(control(control_id::my_label)), L"");
    EXPECT_TRUE(window_.filename().empty());
}

std::wstring tooltip_text(HWND tooltip, HWND owner, HWND label) {
    wchar_t text[512] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(label);
    tool.lpszText = text;
    SendMessageW(tooltip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// A path too long for the window stays inside it, drawn shortened in the
// middle by the system; the label keeps the whole path, and so does its
// tooltip.
TEST_F(Win32Window, LongPathIsShortenedInsideTheWindow) {
    const std::wstring long_path =
        L"C:\\Program Files (x86)\\Tarvolo Games\\Tarvolo Deluxe Edition\\Campeonatos y "
        L"Temporadas\\Instalacion Principal\\Tarvolo.exe";
    dialogs_.answers = {long_path};
    click(control_id::my_btn);
    HWND label = control(control_id::my_label);
    ASSERT_TRUE(label);
    EXPECT_GT(text_extent(label).cx, window_width - path_label_at.x);
    const RECT rect = client_rect_of(label);
    EXPECT_EQ(rect.left, path_label_at.x);
    EXPECT_LE(rect.right, window_width);
    EXPECT_TRUE(GetWindowLongW(label, GWL_STYLE) & SS_PATHELLIPSIS);
    EXPECT_EQ(text_of(label), long_path);
    EXPECT_EQ(tooltip_text(window_.path_tooltip(), window_.hwnd(), label), long_path);
}

// The real window with the system's own message box: pressing the export
// button with nothing selected shows the information box, closed here by a
// second thread once it is up. The click returns only when the box has
// closed, so the thread looks until it has found the box or the click has
// returned without one.
struct seen_box {
    std::wstring title;
    std::wstring text;
    std::atomic<bool> found{false};
    std::atomic<bool> click_returned{false};
};

DWORD WINAPI close_box_when_shown(void* parameter) {
    auto* seen = static_cast<seen_box*>(parameter);
    while (!seen->found && !seen->click_returned) {
        if (HWND box = FindWindowW(L"#32770", L"Tarvolo Chants Tool")) {
            seen->title = text_of(box);
            wchar_t text[256] = {};
            GetDlgItemTextW(box, 0xFFFF, text, 256);
            seen->text = text;
            seen->found = true;
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        Sleep(20);
    }
    return 0;
}

TEST(Win32WindowSystemBoxes, ExportWithNothingSelectedShowsTheInformationBox) {
    win32_dialogs dialogs;
    win32_main_window window(GetModuleHandleW(nullptr), dialogs);
    dialogs.set_owner(window.hwnd());
    ShowWindow(window.hwnd(), SW_SHOW);
    seen_box seen;
    HANDLE closer = CreateThread(nullptr, 0, close_box_when_shown, &seen, 0, nullptr);
    SendMessageW(GetDlgItem(window.hwnd(), control_id::my_btn1), BM_CLICK, 0, 0);
    seen.click_returned = true;
    WaitForSingleObject(closer, INFINITE);
    CloseHandle(closer);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, L"Tarvolo Chants Tool");
    EXPECT_EQ(seen.text, L"Seleccione primero el ejecutable de Tarvolo");
    EXPECT_EQ(GetFocus(), GetDlgItem(window.hwnd(), control_id::my_btn1))
        << "the focus comes back to the button that opened the box";
}

}  // namespace
}  // namespace tarvolo
