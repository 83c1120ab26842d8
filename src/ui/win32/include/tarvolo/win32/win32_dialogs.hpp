#pragma once

#include <windows.h>

#include <functional>

#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo::ui {

// MessageBoxW, a popup menu and the file-open dialog, modal over the window that owns them
// once set_owner has named it. A window program has no standard error, so
// diagnostics go to OutputDebugStringW, where a debugger sees them.
class win32_dialogs : public app::user_dialogs {
  public:
    void set_owner(HWND owner) { owner_ = owner; }

    void show_information(const std::string& text) override;
    void show_file_information(const std::string& text, const std::filesystem::path& file) override;
    void show_error(const std::string& text) override;
    bool ask(const std::string& text) override;
    void show_diagnostic(const std::string& text) override;
    std::optional<std::size_t> choose_one(const std::vector<std::string>& items) override;
    std::filesystem::path choose_file(const app::open_file_request& request) override;
    std::filesystem::path choose_save_file(const app::save_file_request& request) override;

    // What "Abrir carpeta" does with the file: show it selected in its
    // folder, in Explorer.
    std::function<void(const std::filesystem::path&)> open_folder = show_in_explorer;
    static void show_in_explorer(const std::filesystem::path& file);

  private:
    HWND owner_ = nullptr;
};

}  // namespace tarvolo::ui
