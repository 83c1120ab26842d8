#pragma once

#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tarvolo/app/user_dialogs.hpp"
#include "tarvolo/ui/layout.hpp"
#include "tarvolo/ui/window_controller.hpp"

namespace tarvolo::ui {

// Control identifiers, so that the window's controls can be found; by the
// design's names: my_btn selects the executable, my_btn1 exports ("Crear
// mapa de canticos"), my_btn2 imports.
namespace control_id {
inline constexpr int my_btn = 101;
inline constexpr int my_btn1 = 102;
inline constexpr int my_btn2 = 103;
inline constexpr int checkbox_backup = 104;
inline constexpr int my_label = 105;
inline constexpr int restore_btn = 106;
}  // namespace control_id

// The tool's one window in plain Win32: it builds the controls where the
// layout puts them, at the scale of the display it stands on (and again when
// it moves to another) or of the player's text size, whichever is larger,
// in a client area that cannot be resized (wider than the design's only
// where a font needs it for a control's whole text), and forwards their
// clicks to the controller. The keyboard works as in a
// dialog: Tab moves, Return and Space press the button that has the focus,
// Escape does nothing.
class win32_main_window {
  public:
    win32_main_window(HINSTANCE instance, app::user_dialogs& dialogs);
    ~win32_main_window();
    win32_main_window(const win32_main_window&) = delete;
    win32_main_window& operator=(const win32_main_window&) = delete;

    HWND hwnd() const { return hwnd_; }
    // A file named at the start, shown as if chosen (or told why not).
    void select_named(const std::filesystem::path& named);
    // The tooltip that shows the whole selected path.
    HWND path_tooltip() const { return tooltip_; }
    const std::filesystem::path& filename() const { return controller_.filename(); }
    int backup_check() const { return controller_.backup_check(); }
    // The dots per inch the window is laid out for.
    UINT dpi() const { return dpi_; }

  private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    void clicked(int id);
    void create_controls();
    int client_width() const;
    void lay_out(const RECT* suggested);
    void place(HWND control, layout::point at, SIZE size);
    SIZE text_size(const std::wstring& text) const;
    SIZE button_size(HWND button) const;
    SIZE checkbox_size(HWND box) const;
    void search_exe();
    void select(const std::function<void()>& selecting);
    void show_path(const std::wstring& path);
    TTTOOLINFOW path_tool() const;
    layout::scale scale() const { return scale_; }

    HINSTANCE instance_;
    window_controller controller_;
    HWND hwnd_ = nullptr;
    UINT dpi_ = 96;
    layout::scale scale_;
    // The client area's width at this scale, the design's or wider.
    int width_ = 0;
    HFONT font_ = nullptr;
    HWND my_btn_ = nullptr;
    HWND my_btn1_ = nullptr;
    HWND my_btn2_ = nullptr;
    HWND restore_btn_ = nullptr;
    HWND checkbox_backup_ = nullptr;
    HWND my_label_ = nullptr;
    HWND tooltip_ = nullptr;
    HWND focus_ = nullptr;
    bool ended_by_owner_ = false;
};

}  // namespace tarvolo::ui
