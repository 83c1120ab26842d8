#pragma once

#include <filesystem>

#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo {

// What the window does, whatever draws it: it holds the selected executable
// (`filename`) and the backup choice (`backup_check`), and runs the three
// actions through the front-end's dialogs. Nothing thrown leaves an action,
// so each can be called straight from an event handler.
class window_controller {
  public:
    explicit window_controller(user_dialogs& dialogs) : dialogs_(dialogs) {}

    // Asks for the executable; a cancel clears the selection.
    void search_exe();
    void create_map();
    void import_map();

    const std::filesystem::path& filename() const { return filename_; }
    int backup_check() const { return backup_check_; }
    void set_backup_check(int checked) { backup_check_ = checked ? 1 : 0; }

  private:
    user_dialogs& dialogs_;
    std::filesystem::path filename_;
    int backup_check_ = 0;
};

}  // namespace tarvolo
