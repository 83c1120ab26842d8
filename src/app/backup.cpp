/*
 * Makes copies of an executable and puts one back. make_backup replaces the latest backup each
 * time but creates the original copy only while its name is free, so the first state kept outlives
 * later backups. The copy names carry no folder and so resolve against the working folder, where
 * restore_executable looks too when it is given no backup path.
 */
#include "tarvolo/app/backup.hpp"

#include "tarvolo/system/durable_replace.hpp"
#include "tarvolo/system/paths.hpp"

namespace tarvolo::app {

namespace {

std::filesystem::path stem_and(const std::filesystem::path& exe, const char* ending) {
    std::filesystem::path name = exe.stem();
    name += ending;
    return name;
}

std::function<void(system::file&)> copy_of(const system::file& exe) {
    return [&exe](system::file& copy) {
        system::copy_contents(exe, copy);
        system::copy_attributes(exe, copy);
    };
}

}  // namespace

std::filesystem::path backup_file_name(const std::filesystem::path& exe) {
    return stem_and(exe, ".bak");
}

std::filesystem::path original_file_name(const std::filesystem::path& exe) {
    return stem_and(exe, " original.bak");
}

std::optional<backup_copies> make_backup(const system::file& exe) {
    backup_copies made{backup_file_name(exe.path()), {}};
    // Checked before anything is written: an executable that itself bears the backup's name, say
    // Tarvolo.bak in the working folder, would otherwise be the target of its own copy.
    if (system::same_file(exe.path(), made.backup)) {
        return std::nullopt;
    }
    system::replace_durably(made.backup, copy_of(exe), exe.path());
    const std::filesystem::path original = original_file_name(exe.path());
    if (!system::name_taken(original) &&
        system::create_durably(original, copy_of(exe), exe.path())) {
        made.original = original;
    }
    return made;
}

outcome restore_executable(const std::filesystem::path& exe, const std::filesystem::path& backup,
                           bool any_size) {
    const std::filesystem::path copy = backup.empty() ? backup_file_name(exe) : backup;
    outcome ended{operation::restore, result::executable_restored, exe};
    ended.backup = system::full_path(copy);
    ended.written = system::full_path(exe);
    try {
        const system::copied_back done =
            system::copy_back(exe, copy, [&](std::uint64_t backup_size, std::uint64_t exe_size) {
                // Noted before the answer, so the outcome carries both sizes whether the copying
                // goes on or is declined.
                ended.sizes = size_mismatch{backup_size, exe_size};
                return any_size || backup_size == exe_size;
            });
        ended.what = done == system::copied_back::done       ? result::executable_restored
                     : done == system::copied_back::declined ? result::restore_declined
                                                             : result::is_the_executable;
    } catch (const system::io_failure& e) {
        // The failure names one path: when its full form equals the backup's, the backup is
        // blamed, otherwise the executable.
        ended.fail(
            system::full_path(e.path()) == ended.backup ? file_role::backup : file_role::executable,
            e);
    }
    return ended;
}

}  // namespace tarvolo::app
