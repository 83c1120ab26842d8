#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/restore.hpp"
#include "tarvolo/system/wide_text.hpp"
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

// The message font's height in pixels at 96 DPI that the runner set (the
// player's "Text size"), or 0 for the system's own.
int expected_font() {
    wchar_t value[16] = {};
    return GetEnvironmentVariableW(L"TARVOLO_EXPECTED_FONT", value, 16) ? _wtoi(value) : 0;
}

// The message font's face that the runner set, or empty for the system's.
std::wstring expected_face() {
    wchar_t value[64] = {};
    return GetEnvironmentVariableW(L"TARVOLO_EXPECTED_FACE", value, 64) ? value : L"";
}

// The window's scale at a DPI: the display's, or the text's where that is
// larger, against the design's message font of 12 pixels at 96 DPI.
struct ratio {
    int dots;
    int per;
};
ratio expected_scale(int dpi) {
    const int font_at_dpi = (expected_font() * dpi + 48) / 96;
    if (font_at_dpi * 96 > dpi * 12) {
        return {font_at_dpi, 12};
    }
    return {dpi, 96};
}

// A length of the design in pixels at a DPI, and at this run's.
int px_at(int logical, int dpi) {
    const ratio scale = expected_scale(dpi);
    return (logical * scale.dots + scale.per / 2) / scale.per;
}
int px(int logical) {
    return px_at(logical, expected_dpi());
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
// The way back, beyond the design's five controls, in its empty corner.
const POINT restore_button_at{px(10), px(10)};

std::wstring wide(const std::string& text) {
    return system::to_wide(text);
}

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

// The face the system draws a control's text in, after any substitution.
std::wstring drawn_face(HWND control) {
    HDC dc = GetDC(control);
    HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return face;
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
    // The client area's width as shown: the design's, or wider for a font.
    int shown_width() const {
        RECT client{};
        GetClientRect(window_.hwnd(), &client);
        return client.right;
    }

    recording_dialogs dialogs_;
    win32_main_window window_;
};

// The design's size, but wider where a font needs more room for a control's
// text (see EveryControlWholeAndApartAtTheDisplaysScale).
TEST_F(Win32Window, HasItsTitleAndAFixedClientArea) {
    ASSERT_TRUE(window_.hwnd());
    EXPECT_EQ(text_of(window_.hwnd()), system::to_wide(texts::app_name));
    RECT client;
    GetClientRect(window_.hwnd(), &client);
    EXPECT_GE(client.right - client.left, window_width);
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
    EXPECT_LE(rect.right, shown_width()) << "the control runs past the window's edge";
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
    if (!expected_face().empty()) {
        EXPECT_EQ(drawn_face(button), expected_face()) << "the font is not on this system";
    }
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

// At every scale and text size: the window is laid out for the display's
// DPI, every text is whole inside its control with at least 4 pixels on each
// side of a button's, no two controls overlap, and nothing leaves the client
// area, which is the design's size unless a text needs more, and then only
// as wide as that text needs.
TEST_F(Win32Window, EveryControlWholeAndApartAtTheDisplaysScale) {
    EXPECT_EQ(window_.dpi(), static_cast<UINT>(expected_dpi()));
    dialogs_.answers = {L"C:\\Juegos\\Tarvolo.exe"};
    click(control_id::my_btn);
    RECT client;
    GetClientRect(window_.hwnd(), &client);
    ASSERT_GE(client.right, window_width);
    const int margin = px(4);
    int rightmost = 0;
    std::vector<RECT> placed;
    for (int id : {control_id::my_btn, control_id::my_label, control_id::checkbox_backup,
                   control_id::my_btn2, control_id::my_btn1, control_id::restore_btn}) {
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
        const bool button = id == control_id::my_btn || id == control_id::my_btn1 ||
                            id == control_id::my_btn2 || id == control_id::restore_btn;
        EXPECT_LE(text_extent(shown).cx + (button ? 8 : 0), room)
            << "the text of control " << id << " is cut, or touches its frame";
        if (id != control_id::my_label) {
            rightmost = std::max<int>(rightmost, rect.right);
        }
        for (const RECT& other : placed) {
            RECT both{};
            EXPECT_FALSE(IntersectRect(&both, &rect, &other)) << "control " << id << " overlaps";
        }
        placed.push_back(rect);
    }
    if (client.right > window_width) {
        EXPECT_EQ(client.right, rightmost + margin) << "wider than a text needs";
    }
}

// Moved to a display of another scale, the window lays itself out again
// there, at the size and place that Windows suggests.
TEST_F(Win32Window, FollowsTheScaleOfTheDisplayItMovesTo) {
    const UINT other = window_.dpi() == 144 ? 192 : 144;
    const int at = static_cast<int>(other);
    RECT frame{0, 0, px_at(400, at), px_at(200, at)};
    AdjustWindowRectExForDpi(&frame, GetWindowLongW(window_.hwnd(), GWL_STYLE), FALSE, 0, other);
    RECT suggested{30, 40, 30 + frame.right - frame.left, 40 + frame.bottom - frame.top};
    SendMessageW(window_.hwnd(), WM_DPICHANGED, MAKEWPARAM(other, other),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(window_.dpi(), other);
    RECT client;
    GetClientRect(window_.hwnd(), &client);
    EXPECT_GE(client.right, px_at(400, at));
    EXPECT_EQ(client.bottom, px_at(200, at));
    const RECT export_button = client_rect_of(control(control_id::my_btn1));
    EXPECT_EQ(export_button.left, px_at(250, at));
    EXPECT_EQ(export_button.top, px_at(160, at));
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
                       backup_checkbox_at},
        placed_control{control_id::restore_btn, L"Restaurar el juego\u2026", restore_button_at}));

TEST_F(Win32Window, SelectButtonIsCentred) {
    HWND button = control(control_id::my_btn);
    EXPECT_EQ(text_of(button), L"Selecciona el ejecutable Tarvolo.exe");
    const RECT rect = client_rect_of(button);
    EXPECT_LE(std::abs((rect.left + rect.right) - shown_width()), 1);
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

// A file named when the program starts ("Open with", a file dropped on it)
// is selected as if chosen; a folder is told in a box and selects nothing.
TEST_F(Win32Window, FileNamedAtStartIsSelected) {
    testing::scratch_dir here;
    testing::make_executable("Tarvolo.exe");
    window_.select_named(here.path() / L"Tarvolo.exe");
    EXPECT_EQ(window_.filename(), here.path() / L"Tarvolo.exe");
    EXPECT_EQ(text_of(control(control_id::my_label)), (here.path() / L"Tarvolo.exe").wstring());
    EXPECT_TRUE(dialogs_.boxes.empty());

    window_.select_named(here.path());
    EXPECT_TRUE(window_.filename().empty());
    EXPECT_EQ(text_of(control(control_id::my_label)), L"");
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].rfind("error: " + std::string(texts::named_file_not_selected), 0),
              0u)
        << dialogs_.boxes[0];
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
    EXPECT_GT(text_extent(label).cx, shown_width() - path_label_at.x);
    const RECT rect = client_rect_of(label);
    EXPECT_EQ(rect.left, path_label_at.x);
    EXPECT_LE(rect.right, shown_width());
    EXPECT_TRUE(GetWindowLongW(label, GWL_STYLE) & SS_PATHELLIPSIS);
    EXPECT_EQ(text_of(label), long_path);
    EXPECT_EQ(tooltip_text(window_.path_tooltip(), window_.hwnd(), label), long_path);
}

// The real window with the system's own message boxes: a second thread
// reads each box once it is up, as "info: ", "error: " or "question: " after
// its icon, and closes it: a question with Yes, or with Return when `yes`
// is false (so No must be its default), any other box with OK. A click
// returns only when its last box has closed, so the thread looks until the
// click has returned.
struct box_log {
    HWND owner;
    bool yes = true;
    // How No is given: Return (the default button) or Escape.
    WPARAM no_key = VK_RETURN;
    std::vector<std::wstring> boxes;
    std::vector<std::wstring> titles;
    std::atomic<bool> click_returned{false};
};

// A key as a person presses it: Return answers with the box's default
// button, Escape as the box takes it.
void press_in_box(HWND box, WPARAM key) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info);
    HWND focused = info.hwndFocus ? info.hwndFocus : box;
    PostMessageW(focused, WM_KEYDOWN, key, 1);
    PostMessageW(focused, WM_KEYUP, key, 0xC0000001);
}

// The box's icon, from its icon control (whose ID differs between systems).
HICON icon_of(HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            return reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        }
    }
    return nullptr;
}

std::wstring kind_of(HWND box) {
    const HICON icon = icon_of(box);
    if (icon == LoadIconW(nullptr, IDI_ERROR)) {
        return L"error: ";
    }
    if (icon == LoadIconW(nullptr, IDI_WARNING)) {
        return L"question: ";
    }
    return icon == LoadIconW(nullptr, IDI_INFORMATION) ? L"info: " : L"?: ";
}

// A box shown over this window, not a window of another program.
HWND box_owned_by(HWND owner) {
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, L"#32770", nullptr))) {
        if (GetWindow(window, GW_OWNER) == owner && IsWindowVisible(window)) {
            return window;
        }
    }
    return nullptr;
}

DWORD WINAPI read_boxes_until_click_returns(void* parameter) {
    auto* log = static_cast<box_log*>(parameter);
    while (!log->click_returned) {
        if (HWND box = box_owned_by(log->owner)) {
            wchar_t text[1024] = {};
            GetDlgItemTextW(box, 0xFFFF, text, 1024);
            const std::wstring kind = kind_of(box);
            log->boxes.push_back(kind + text);
            log->titles.push_back(text_of(box));
            if (kind == L"question: " && !log->yes) {
                press_in_box(box, log->no_key);
            } else {
                PostMessageW(box, WM_COMMAND, kind == L"question: " ? IDYES : IDOK, 0);
            }
            while (IsWindow(box) && !log->click_returned) {
                Sleep(5);
            }
        }
        Sleep(5);
    }
    return 0;
}

using real_boxes = testing::scripted_chooser<win32_dialogs>;

class Win32WindowBoxes : public ::testing::Test {
  protected:
    Win32WindowBoxes() : window_(GetModuleHandleW(nullptr), dialogs_) {
        dialogs_.set_owner(window_.hwnd());
        ShowWindow(window_.hwnd(), SW_SHOW);
    }
    HWND control(int id) const { return GetDlgItem(window_.hwnd(), id); }

    // Clicks the button and answers the boxes it showed.
    std::vector<std::wstring> click_and_read_boxes(int id, bool yes = true,
                                                   WPARAM no_key = VK_RETURN) {
        box_log log;
        log.owner = window_.hwnd();
        log.yes = yes;
        log.no_key = no_key;
        HANDLE reader = CreateThread(nullptr, 0, read_boxes_until_click_returns, &log, 0, nullptr);
        SendMessageW(control(id), BM_CLICK, 0, 0);
        log.click_returned = true;
        WaitForSingleObject(reader, INFINITE);
        CloseHandle(reader);
        for (std::size_t i = 0; i < log.titles.size(); ++i) {
            // A chooser, shown between boxes, bears its own title.
            const bool chooser = log.boxes[i].rfind(L"?: ", 0) == 0;
            EXPECT_EQ(log.titles[i],
                      system::to_wide(chooser ? texts::other_map_chooser_title : texts::app_name));
        }
        return log.boxes;
    }

    testing::scratch_dir dir_;
    real_boxes dialogs_;
    win32_main_window window_;
};

TEST_F(Win32WindowBoxes, ExportWithNothingSelectedShowsTheInformationBox) {
    EXPECT_EQ(
        click_and_read_boxes(control_id::my_btn1),
        std::vector<std::wstring>{wide("info: " + std::string(texts::select_executable_first))});
    EXPECT_EQ(GetFocus(), control(control_id::my_btn1))
        << "the focus comes back to the button that opened the box";
}

// An export over a map that holds edits asks first, in the system's box: No,
// by Return (the default) or by Escape, keeps every byte of the map; Yes
// replaces it.
struct replace_answer {
    const char* name;
    bool yes;
    WPARAM no_key;
};

class Win32WindowReplace : public Win32WindowBoxes,
                           public ::testing::WithParamInterface<replace_answer> {};

TEST_P(Win32WindowReplace, AsksBeforeAnEditedMapIsReplaced) {
    testing::make_executable("Tarvolo.exe");
    const std::string edited = "Team ID,BIN ID,AFS FILE\r\n0,1000,0_sound.afs\r\n3,77,\r\n";
    testing::write_file("Tarvolo chants map.csv", edited);
    dialogs_.answers.push_back(L"Tarvolo.exe");
    SendMessageW(control(control_id::my_btn), BM_CLICK, 0, 0);
    line_list lines;
    lines.add(3);
    const std::wstring question =
        wide("question: " +
             replace_question({testing::full("Tarvolo chants map.csv"), lines}, "Tarvolo.exe"));
    // After No, the real save chooser: the reader takes it as a box, and
    // its OK keeps the name proposed.
    dialogs_.real_save_chooser = true;
    const std::vector<std::wstring> boxes =
        click_and_read_boxes(control_id::my_btn1, GetParam().yes, GetParam().no_key);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], question);
    const std::wstring created = wide("info: " + std::string(texts::map_created) + '\n');
    if (GetParam().yes) {
        EXPECT_EQ(boxes.size(), 2u);
        EXPECT_NE(testing::read_file("Tarvolo chants map.csv"), edited);
    } else {
        ASSERT_EQ(boxes.size(), 3u) << "the question, the save chooser, the outcome";
        EXPECT_EQ(boxes[2], created + (dir_.path() / L"Tarvolo chants map 2.csv").native());
        EXPECT_EQ(testing::read_file("Tarvolo chants map.csv"), edited);
        EXPECT_NE(testing::read_file("Tarvolo chants map 2.csv"), edited);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, Win32WindowReplace,
                         ::testing::Values(replace_answer{"no_by_return", false, VK_RETURN},
                                           replace_answer{"no_by_escape", false, VK_ESCAPE},
                                           replace_answer{"yes", true, VK_RETURN}),
                         testing::case_name);

// The way back in the real window: its control offers the game's copies in
// the system's own popup menu, then asks in the system's box. No, by Return
// (the default) or by Escape, keeps every byte; Yes puts the chosen copy
// back.
struct menu_log {
    std::vector<std::wstring> items;
    std::atomic<bool> click_returned{false};
};

// Once the menu is up, reads its items and picks the second, by the
// keyboard as a person would.
DWORD WINAPI pick_the_second_item(void* parameter) {
    auto* log = static_cast<menu_log*>(parameter);
    while (!log->click_returned) {
        HWND menu = FindWindowW(L"#32768", nullptr);
        if (menu && IsWindowVisible(menu) && log->items.empty()) {
            const auto items = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
            for (int i = 0; i < GetMenuItemCount(items); ++i) {
                wchar_t text[256] = {};
                GetMenuStringW(items, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
                log->items.push_back(text);
            }
            for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
                PostMessageW(menu, WM_KEYDOWN, key, 1);
                PostMessageW(menu, WM_KEYUP, key, 0xC0000001);
            }
        }
        Sleep(5);
    }
    return 0;
}

class Win32WindowRestore : public Win32WindowBoxes,
                           public ::testing::WithParamInterface<replace_answer> {};

// Offered: the state before the second import, the untouched game, the last
// backup; the second is picked.
TEST_P(Win32WindowRestore, OffersTheStatesAndAsksBeforeWriting) {
    testing::make_executable("Tarvolo.exe");
    const std::string untouched = testing::read_file("Tarvolo.exe");
    for (const char* map : {"h\r\n3,77,0_text.afs\r\n", "h\r\n4,78,0_text.afs\r\n"}) {
        testing::write_file("edit.csv", map);
        ASSERT_EQ(import_map_file("Tarvolo.exe", true, "edit.csv", testing::import_anyway).how,
                  import_result::ended::imported);
    }
    const std::string changed = testing::read_file("Tarvolo.exe");
    const std::vector<offered_state> states = states_of("Tarvolo.exe", copy_places::for_this_run());
    ASSERT_EQ(states.size(), 3u);
    dialogs_.answers.push_back(L"Tarvolo.exe");
    SendMessageW(control(control_id::my_btn), BM_CLICK, 0, 0);
    EXPECT_EQ(text_of(control(control_id::restore_btn)), wide(texts::restore_button));
    menu_log menu;
    HANDLE picker = CreateThread(nullptr, 0, pick_the_second_item, &menu, 0, nullptr);
    const std::vector<std::wstring> boxes =
        click_and_read_boxes(control_id::restore_btn, GetParam().yes, GetParam().no_key);
    menu.click_returned = true;
    WaitForSingleObject(picker, INFINITE);
    CloseHandle(picker);
    EXPECT_EQ(menu.items, (std::vector<std::wstring>{wide(state_description(states[0])),
                                                     wide(state_description(states[1])),
                                                     wide(state_description(states[2]))}));
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], wide("question: " + restore_question("Tarvolo.exe", states[1])));
    EXPECT_EQ(boxes.size(), GetParam().yes ? 2u : 1u);
    EXPECT_TRUE(testing::read_file("Tarvolo.exe") == (GetParam().yes ? untouched : changed));
}

INSTANTIATE_TEST_SUITE_P(Answers, Win32WindowRestore,
                         ::testing::Values(replace_answer{"no_by_return", false, VK_RETURN},
                                           replace_answer{"no_by_escape", false, VK_ESCAPE},
                                           replace_answer{"yes", true, VK_RETURN}),
                         testing::case_name);

// The real chooser, answered by a second thread once it is up: its title
// and filter are read, then a file name is typed into it as it stands (or it
// is cancelled), and Open pressed.
struct chooser_log {
    HWND owner;
    std::wstring typed;  // empty: cancel
    std::wstring title;
    std::wstring proposed;              // the name the chooser shows first
    std::vector<std::wstring> filters;  // as the file types' list shows them
};

std::vector<std::wstring> items_of(HWND list) {
    std::vector<std::wstring> items;
    const LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item) {
        std::wstring text(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, item, 0)),
                          L'\0');
        SendMessageW(list, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(text.data()));
        items.push_back(text);
    }
    return items;
}

DWORD WINAPI answer_chooser(void* parameter) {
    auto* log = static_cast<chooser_log*>(parameter);
    for (;;) {
        HWND dialog = box_owned_by(log->owner);
        HWND name = dialog ? GetDlgItem(dialog, 1152) : nullptr;  // the file name's edit
        if (name && IsWindowVisible(name)) {
            log->title = text_of(dialog);
            log->proposed = text_of(name);
            log->filters = items_of(GetDlgItem(dialog, 1136));  // the file types
            if (log->typed.empty()) {
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            } else {
                SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(log->typed.c_str()));
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            }
            return 0;
        }
        Sleep(5);
    }
}

class Win32Chooser : public Win32WindowBoxes {
  protected:
    std::filesystem::path choose(const open_file_request& request, chooser_log& log) {
        return answered(log, [&](win32_dialogs& real) { return real.choose_file(request); });
    }
    std::filesystem::path choose_save(const save_file_request& request, chooser_log& log) {
        return answered(log, [&](win32_dialogs& real) { return real.choose_save_file(request); });
    }

  private:
    template <class shown>
    std::filesystem::path answered(chooser_log& log, const shown& show) {
        log.owner = window_.hwnd();
        HANDLE answerer = CreateThread(nullptr, 0, answer_chooser, &log, 0, nullptr);
        win32_dialogs real;
        real.set_owner(window_.hwnd());
        const std::filesystem::path chosen = show(real);
        WaitForSingleObject(answerer, INFINITE);
        CloseHandle(answerer);
        return chosen;
    }
};

// The chooser that saves the new map under another name, where the player
// keeps the one in the export's place: in the working folder, the map's
// name with a number proposed, .csv added to a name typed without it.
TEST_F(Win32Chooser, SavesTheNewMapUnderTheNameTyped) {
    chooser_log log{};
    log.typed = L"nuevo";
    EXPECT_EQ(choose_save(other_map_chooser("game chants map 2.csv"), log),
              dir_.path() / L"nuevo.csv");
    EXPECT_EQ(log.title, system::to_wide(texts::other_map_chooser_title));
    EXPECT_EQ(log.proposed, L"game chants map 2.csv");
    EXPECT_EQ(log.filters.size(), 2u);
}

// A box about a file written has "Abrir carpeta" beside "Aceptar": it shows
// the file in its folder, and closes the box.
struct open_folder_log {
    HWND owner;
    std::wstring button;
    std::atomic<bool> click_returned{false};
};

DWORD WINAPI press_open_folder(void* parameter) {
    auto* log = static_cast<open_folder_log*>(parameter);
    while (!log->click_returned) {
        if (HWND box = box_owned_by(log->owner); box && log->button.empty()) {
            log->button = text_of(GetDlgItem(box, IDHELP));
            PostMessageW(box, WM_COMMAND, IDHELP, 0);
        }
        Sleep(5);
    }
    return 0;
}

TEST_F(Win32WindowBoxes, OpenFolderShowsTheMapInItsFolder) {
    testing::make_executable("Tarvolo.exe");
    dialogs_.answers.push_back(L"Tarvolo.exe");
    SendMessageW(control(control_id::my_btn), BM_CLICK, 0, 0);
    std::vector<std::filesystem::path> shown;
    dialogs_.open_folder = [&shown](const std::filesystem::path& file) { shown.push_back(file); };
    open_folder_log log;
    log.owner = window_.hwnd();
    HANDLE presser = CreateThread(nullptr, 0, press_open_folder, &log, 0, nullptr);
    SendMessageW(control(control_id::my_btn1), BM_CLICK, 0, 0);
    log.click_returned = true;
    WaitForSingleObject(presser, INFINITE);
    CloseHandle(presser);
    EXPECT_EQ(log.button, wide(texts::open_folder));
    EXPECT_EQ(shown, std::vector<std::filesystem::path>{dir_.path() / L"Tarvolo chants map.csv"});
    EXPECT_FALSE(box_owned_by(window_.hwnd()));
}

// It opens in the working folder, where a name typed as it stands is found,
// with the request's title and filter, and a second one for any file.
TEST_F(Win32Chooser, OpensInTheWorkingFolder) {
    testing::make_executable("TARVOLO.EXE");
    chooser_log log{};
    log.typed = L"TARVOLO.EXE";
    EXPECT_EQ(choose(executable_chooser(), log), dir_.path() / L"TARVOLO.EXE");
    EXPECT_EQ(log.title, system::to_wide(texts::executable_chooser_title));
    EXPECT_EQ(log.filters, (std::vector<std::wstring>{
                               system::to_wide(std::string(texts::executable_filter) + " (*.exe)"),
                               system::to_wide(std::string(texts::all_files_filter) + " (*.*)")}));
}

// A map a spreadsheet saved as .txt can be picked.
TEST_F(Win32Chooser, FindsAMapOfAnyName) {
    testing::write_file("mapa.txt", "Team ID,BIN ID,AFS FILE\r\n");
    chooser_log log{};
    log.typed = L"mapa.txt";
    EXPECT_EQ(choose(chants_map_chooser(), log), dir_.path() / L"mapa.txt");
    EXPECT_EQ(log.filters.size(), 2u);
}

TEST_F(Win32Chooser, CancelledGivesNothing) {
    chooser_log log{};
    EXPECT_EQ(choose(chants_map_chooser(), log), std::filesystem::path());
    EXPECT_EQ(log.title, system::to_wide(texts::map_chooser_title));
}

// What each outcome tells, read back from the real boxes.
struct told_outcome {
    const char* name;
    int button;
    std::vector<std::wstring> answers;
    bool backup;
    std::string map;
    std::vector<std::wstring> boxes;  // "<here>" stands for the working folder
    bool backup_written;
    bool yes = true;  // the answer to a question
};

void PrintTo(const told_outcome& c, std::ostream* os) {
    *os << c.name;
}

class Win32WindowOutcomes : public Win32WindowBoxes,
                            public ::testing::WithParamInterface<told_outcome> {};

TEST_P(Win32WindowOutcomes, AreToldInTheSystemsBoxes) {
    const told_outcome& c = GetParam();
    testing::make_executable("Tarvolo.exe");
    testing::write_file("edit.csv", c.map);
    for (const std::wstring& answer : c.answers) {
        dialogs_.answers.push_back(answer);
    }
    SendMessageW(control(control_id::my_btn), BM_CLICK, 0, 0);
    if (c.backup) {
        SendMessageW(control(control_id::checkbox_backup), BM_CLICK, 0, 0);
    }
    const std::vector<std::wstring> read = click_and_read_boxes(c.button, c.yes);
    std::vector<std::wstring> expected = c.boxes;
    const std::pair<std::wstring, std::wstring> markers[] = {
        {L"<here>", (dir_.path() / "").native()},
        {L"<backed-up>", wide(testing::copies_lines("Tarvolo.exe", true, true))},
        {L"<first-write>", wide(testing::copies_lines("Tarvolo.exe", false, true))}};
    for (std::wstring& box : expected) {
        for (const auto& [marker, text] : markers) {
            for (std::size_t at; (at = box.find(marker)) != std::wstring::npos;) {
                box.replace(at, marker.size(), text);
            }
        }
    }
    EXPECT_EQ(read, expected);
    EXPECT_EQ(std::filesystem::exists("Tarvolo.bak"), c.backup_written);
}

const std::string edit = "Team ID,BIN ID,AFS FILE\r\n3,77,0_text.afs\r\n";

// The question before the map `edit` with a Team ID of 70000 at line 3.
std::wstring question_of_a_stop() {
    return system::to_wide(
        "question: " + std::string(texts::findings::intro) + '\n' +
        texts::findings::stops_at(3, texts::rows::out_of_range("Team ID", "70000", 220)) + ' ' +
        texts::findings::rows_above(1) + texts::findings::rows_below(1) + '\n' +
        texts::findings::question);
}

INSTANTIATE_TEST_SUITE_P(
    Told, Win32WindowOutcomes,
    ::testing::Values(
        told_outcome{
            "export",
            control_id::my_btn1,
            {L"Tarvolo.exe"},
            false,
            "",
            {wide("info: " + std::string(texts::map_created) + "\n<here>Tarvolo chants map.csv")},
            false},
        told_outcome{"export_of_a_missing_executable",
                     control_id::my_btn1,
                     {L"gone.exe"},
                     false,
                     "",
                     {wide("error: " + std::string(texts::map_creation_failed) + '\n' +
                           testing::failure(texts::steps::open, "<here>gone.exe",
                                            texts::causes::not_found))},
                     false},
        told_outcome{"import_with_backup",
                     control_id::my_btn2,
                     {L"Tarvolo.exe", L"edit.csv"},
                     true,
                     edit,
                     {wide(testing::imported_box({{3, {77, 1}}})) + L"<backed-up>"},
                     true},
        told_outcome{"import_from_a_semicolon_map",
                     control_id::my_btn2,
                     {L"Tarvolo.exe", L"edit.csv"},
                     false,
                     "Team ID;BIN ID;AFS FILE\r\n3;77;0_text.afs\r\n\r\n",
                     {wide(testing::imported_box({{3, {77, 1}}})) + L"<first-write>"},
                     false},
        told_outcome{
            "stopped_import",
            control_id::my_btn2,
            {L"Tarvolo.exe", L"edit.csv"},
            true,
            edit + "70000,1,\r\n4,1,\r\n",
            {question_of_a_stop(),
             wide("error: " + testing::stopped_box(
                                  3, texts::rows::out_of_range("Team ID", "70000", 220), 1, 1)) +
                 L"<backed-up>"},
            true},
        told_outcome{"surprising_map_declined",
                     control_id::my_btn2,
                     {L"Tarvolo.exe", L"edit.csv"},
                     true,
                     edit + "70000,1,\r\n4,1,\r\n",
                     {question_of_a_stop()},
                     false,
                     false},
        told_outcome{"cancelled_map_chooser",
                     control_id::my_btn2,
                     {L"Tarvolo.exe", L""},
                     true,
                     edit,
                     {},
                     false}),
    testing::case_name);

}  // namespace
}  // namespace tarvolo
