#include "tarvolo/ui/window_controller.hpp"

#include "tarvolo/app/map_export.hpp"
#include "tarvolo/app/map_import.hpp"
#include "tarvolo/app/restore.hpp"
#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo::ui {

void window_controller::search_exe() {
    app::run_guarded([this] { filename_ = dialogs_.choose_file(app::executable_chooser()); },
                     dialogs_);
}

void window_controller::select_named(const std::filesystem::path& named) {
    app::run_guarded([&] { filename_ = app::named_executable(named, dialogs_); }, dialogs_);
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
