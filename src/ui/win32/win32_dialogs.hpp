/*
 * Holds the window handle that the dialogs are shown over.
 */
#pragma once

#include <windows.h>

#include "user_dialogs.hpp"

namespace tarvolo {

// MessageBoxW and GetOpenFileNameW, modal over the owning window.
class win32_dialogs : public user_dialogs {
  public:
    explicit win32_dialogs(HWND owner = nullptr) : owner_(owner) {}
    // Lets the dialogs be made before their window exists, with a null owner until then.
    void set_owner(HWND owner) { owner_ = owner; }

    void show_information(const std::string& text) override;
    void show_error(const std::string& text) override;
    std::filesystem::path choose_file(const open_file_request& request) override;

  private:
    HWND owner_;
};

}  // namespace tarvolo
