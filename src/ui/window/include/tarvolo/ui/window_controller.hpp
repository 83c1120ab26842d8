#pragma once

#include <filesystem>

#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo::ui {

// What the window does, whatever draws it: it holds the selected executable
// (`filename`) and the backup choice (`backup_check`), and runs the four
// actions through the front-end's dialogs. Nothing thrown leaves an action,
// so each can be called straight from an event handler.
class window_controller {
  public:
    explicit window_controller(app::user_dialogs& dialogs) : dialogs_(dialogs) {}

    // Asks for the executable, in the folder of the last one chosen in this
    // run, else in the games folder; a cancel clears the selection.
    void search_exe();
    // Where the chooser first looks for a game: the work folder unless a
    // front-end knows a better one (the home folder, started from a menu).
    void set_games_folder(const std::filesystem::path& folder) { games_folder_ = folder; }
    // Selects a file named when the window starts, as if it were chosen; one
    // that cannot be read is told and leaves nothing selected.
    void select_named(const std::filesystem::path& named);
    void create_map();
    void import_map();
    // Offers the selected game's copies and puts the one chosen back.
    void restore_game();

    const std::filesystem::path& filename() const { return filename_; }
    // 0 unticked, 1 ticked.
    int backup_check() const { return backup_check_ ? 1 : 0; }
    void set_backup_check(bool ticked) { backup_check_ = ticked; }

  private:
    app::user_dialogs& dialogs_;
    void select(const std::filesystem::path& game);

    std::filesystem::path filename_;
    std::filesystem::path games_folder_ = ".";
    std::filesystem::path last_game_folder_;
    bool backup_check_ = false;
};

}  // namespace tarvolo::ui
