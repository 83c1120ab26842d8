#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>

#include "user_dialogs.hpp"

namespace tarvolo {

// Control identifiers, so that the window's controls can be found.
namespace control_id {
inline constexpr int my_btn = 101;
inline constexpr int my_btn1 = 102;
inline constexpr int my_btn2 = 103;
inline constexpr int checkbox_backup = 104;
inline constexpr int my_label = 105;
}  // namespace control_id

// The tool's one window in plain Win32: a client area of 400 x 200 that
// cannot be resized, the executable's chooser, the path label, the backup
// box, and the import and export buttons.
class win32_main_window {
  public:
    // With `dialogs` null the window uses the system's own boxes and chooser.
    explicit win32_main_window(HINSTANCE instance, user_dialogs* dialogs = nullptr);
    ~win32_main_window();
    win32_main_window(const win32_main_window&) = delete;
    win32_main_window& operator=(const win32_main_window&) = delete;

    HWND hwnd() const { return hwnd_; }
    const std::filesystem::path& filename() const { return filename_; }
    int backup_check() const;

    void search_exe();
    void create_map();
    void import_map();

  private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    void create_controls();
    HWND add_control(const wchar_t* kind, const std::wstring& text, DWORD style, int id, int x,
                     int y, SIZE size);
    SIZE text_size(const std::wstring& text) const;
    SIZE button_size(const std::wstring& text) const;
    SIZE checkbox_size(const std::wstring& text) const;
    void place_label(const std::wstring& text);
    // Nothing thrown leaves the window procedure.
    void run_command(void (win32_main_window::*operation)());

    HINSTANCE instance_;
    std::unique_ptr<user_dialogs> own_dialogs_;
    user_dialogs* dialogs_;
    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    HWND checkbox_backup_ = nullptr;
    HWND my_label_ = nullptr;
    std::filesystem::path filename_;
};

}  // namespace tarvolo
