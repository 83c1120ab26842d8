#include "tarvolo/app/restore.hpp"

#include "tarvolo/app/backup.hpp"
#include "tarvolo/system/durable_replace.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/system/full_path.hpp"

namespace tarvolo {

outcome restore_executable(const std::filesystem::path& exe, const std::filesystem::path& backup,
                           bool any_size) {
    const std::filesystem::path copy_name = backup.empty() ? backup_file_name(exe) : backup;
    outcome ended{operation::restore, result::executable_restored, exe};
    ended.backup = system::full_path(copy_name);
    ended.written = system::full_path(exe);
    try {
        const system::file copy =
            system::file::open_existing(copy_name, system::file::access::read);
        system::file game = system::file::open_existing(exe, system::file::access::read);
        if (system::same_file(exe, copy_name)) {
            ended.what = result::backup_is_executable;
            return ended;
        }
        if (copy.size_when_opened() != game.size_when_opened() && !any_size) {
            ended.what = result::restore_declined;
            ended.sizes = size_mismatch{copy.size_when_opened(), game.size_when_opened()};
            return ended;
        }
        system::replace_durably(
            exe,
            [&](system::file& restored) {
                system::copy_contents(copy, restored);
                system::copy_attributes(copy, restored);
                system::copy_permissions(game, restored);
                // Windows replaces no file that is open.
                game.close();
            },
            exe);
    } catch (const system::io_failure& e) {
        ended.what = result::restore_failed;
        ended.failure = system::at_full_path(e);
    }
    return ended;
}

}  // namespace tarvolo
