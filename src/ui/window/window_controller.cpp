/*
 * Runs every window action through app::run_guarded, handing it the same dialogs the action itself
 * uses. Choosing or naming a game goes through select, and the filename_ it leaves is what the map
 * and restore actions work on.
 */
#include "tarvolo/ui/window_controller.hpp"

#include "tarvolo/app/map_export.hpp"
#include "tarvolo/app/map_import.hpp"
#include "tarvolo/app/restore.hpp"
#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo::ui {

void window_controller::select(const std::filesystem::path& game) {
    filename_ = game;
    // A cancel clears the selection but keeps the last folder. A bare name such as game.exe has an
    // empty parent, so the next search starts from games_folder_.
    if (!game.empty()) {
        last_game_folder_ = game.parent_path();
    }
}

void window_controller::search_exe() {
    app::run_guarded(
        [this] {
            const std::filesystem::path& start =
                last_game_folder_.empty() ? games_folder_ : last_game_folder_;
            select(dialogs_.choose_file(app::executable_chooser(start)));
        },
        dialogs_);
}

void window_controller::select_named(const std::filesystem::path& named) {
    app::run_guarded([&] { select(app::named_executable(named, dialogs_)); }, dialogs_);
}

void window_controller::create_map() {
    app::run_guarded([this] { app::create_map(filename_, dialogs_); }, dialogs_);
}

void window_controller::import_map() {
    app::run_guarded([this] { app::import_map(filename_, backup_check_, dialogs_); }, dialogs_);
}

void window_controller::restore_game() {
    app::run_guarded([this] { app::restore_game(filename_, dialogs_); }, dialogs_);
}

}  // namespace tarvolo::ui
