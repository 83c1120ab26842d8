#include "tarvolo/window/window_controller.hpp"

#include "tarvolo/app/create_map.hpp"
#include "tarvolo/app/guarded_operation.hpp"
#include "tarvolo/app/import_map.hpp"

namespace tarvolo {

void window_controller::search_exe() {
    run_guarded([this] { filename_ = dialogs_.choose_file(executable_chooser()); }, dialogs_);
}

void window_controller::create_map() {
    run_guarded([this] { tarvolo::create_map(filename_, dialogs_); }, dialogs_);
}

void window_controller::import_map() {
    run_guarded([this] { tarvolo::import_map(filename_, backup_check_, dialogs_); }, dialogs_);
}

}  // namespace tarvolo
