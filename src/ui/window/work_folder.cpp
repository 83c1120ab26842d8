/*
 * Picks the folder the window works in, moves the process there and reports a failure later.
 * settle_in_work_folder gathers the facts, choose_work_folder decides from them alone, and
 * tell_where_files_go shows the stored failure once there are dialogs to show it.
 */
#include "tarvolo/ui/work_folder.hpp"

#include <system_error>

#include "tarvolo/app/messages.hpp"
#include "tarvolo/system/folders.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::ui {

std::filesystem::path choose_work_folder(const std::filesystem::path& here, bool by_launcher,
                                         bool here_takes_new_files,
                                         const std::filesystem::path& player_folder) {
    // An empty player folder outweighs the rest: even a launcher's start then stays here.
    if (player_folder.empty() || (!by_launcher && here_takes_new_files)) {
        return here;
    }
    return player_folder;
}

settled_folder settle_in_work_folder(bool by_launcher, const std::filesystem::path& player_folder) {
    std::error_code unknown;
    // With the error code, an unreadable working directory does not throw; it counts as one that
    // takes no new files.
    const std::filesystem::path here = std::filesystem::current_path(unknown);
    // The trial file is made only where the answer counts: a launcher's
    // folder is left whatever it takes.
    const bool takes_new_files = !by_launcher && !unknown && system::takes_new_files(here);
    const std::filesystem::path chosen =
        choose_work_folder(here, by_launcher, takes_new_files, player_folder);
    if (chosen == here) {
        return {here, std::nullopt};
    }
    try {
        // Made before it is entered, since a missing folder cannot become the working directory.
        system::make_folders(chosen);
        system::enter_folder(chosen);
    } catch (const system::io_failure& e) {
        return {here, e};  // the folder it was started in is all there is
    }
    return {chosen, std::nullopt};
}

void tell_where_files_go(const settled_folder& settled, app::user_dialogs& dialogs) {
    if (settled.failure) {
        app::run_guarded(
            [&] { dialogs.show_error(app::work_folder_text(*settled.failure, settled.folder)); },
            dialogs);
    }
}

}  // namespace tarvolo::ui
