#include "tarvolo/app/restore.hpp"

#include <optional>

#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/texts.hpp"
#include "tarvolo/system/durable_replace.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo::app {

namespace {

bool of_the_game(const copy_record& record, const std::filesystem::path& game) {
    return record.game == game || system::same_file(record.game, game);
}

// Whether the copy may go back over the game: the record's game, and the
// sizes, told in `ended` where they disagree.
bool agrees(const std::optional<copy_record>& record, const std::filesystem::path& game,
            std::uint64_t copy_size, std::uint64_t game_size, bool force, outcome& ended) {
    if (record && !of_the_game(*record, game)) {
        ended.other_game = record->game;
        return force;
    }
    if (copy_size != game_size) {
        ended.sizes = size_mismatch{copy_size, game_size};
        return force;
    }
    return true;
}

// The part a failing file plays: the copy read, the untouched copy kept
// first, or the game.
file_role role_of(const system::io_failure& failed, const outcome& ended,
                  const copy_places& places) {
    const std::filesystem::path file = system::full_path(failed.path());
    if (file == ended.backup || file.parent_path() == places.untouched) {
        return file_role::backup;
    }
    return file_role::executable;
}

// The game's copies offered, and the one chosen put back after a Yes.
outcome offer_copies(const std::filesystem::path& exe, user_dialogs& dialogs,
                     const copy_places& places) {
    const std::vector<game_copy> copies = copies_of(exe, places);
    if (copies.empty()) {
        return {operation::restore, result::no_copies, exe};
    }
    std::vector<std::string> offered;
    for (const game_copy& found : copies) {
        offered.push_back(copy_description(found));
    }
    const std::optional<std::size_t> chosen = dialogs.choose_one(offered);
    if (!chosen || *chosen >= copies.size() ||
        !dialogs.ask(restore_question(exe, copies[*chosen]))) {
        return {operation::restore, result::cancelled, exe};
    }
    return restore_executable(exe, copies[*chosen].file, false, places);
}

}  // namespace

std::filesystem::path default_copy(const std::filesystem::path& exe, const copy_places& places) {
    for (const game_copy& found : copies_of(exe, places)) {
        if (found.record && found.kind == copy_kind::last_backup) {
            return found.file;
        }
    }
    std::filesystem::path usual = exe.stem();
    usual += ".bak";
    return places.last_backups / usual;
}

outcome restore_executable(const std::filesystem::path& exe, const std::filesystem::path& copy,
                           bool force, const copy_places& places) {
    outcome ended{operation::restore, result::executable_restored, exe};
    ended.written = system::full_path(exe);
    try {
        ended.backup = system::full_path(copy.empty() ? default_copy(exe, places) : copy);
        const std::optional<copy_record> record = read_record(ended.backup);
        const std::filesystem::path game = game_identity(exe);
        ended.unrecorded_copy = !record;
        system::copy_back_checks checks;
        checks.wait = table::wait_for_another_writer;
        checks.agree = [&](std::uint64_t copy_size, std::uint64_t game_size) {
            return agrees(record, game, copy_size, game_size, force, ended);
        };
        checks.before = [&](const system::file& old) {
            ended.original = keep_copies(old, false, places).untouched;
        };
        const system::copied_back done = system::copy_back(exe, ended.backup, checks);
        ended.what = done == system::copied_back::done       ? result::executable_restored
                     : done == system::copied_back::declined ? result::restore_declined
                                                             : result::is_the_executable;
    } catch (const system::io_failure& e) {
        ended.fail(role_of(e, ended, places), e);
    }
    return ended;
}

std::string copy_description(const game_copy& copy) {
    if (!copy.record) {
        return texts::unrecorded_item(system::utf8(copy.file.filename()));
    }
    const std::string date = texts::date_text(copy.record->made);
    return copy.kind == copy_kind::untouched ? texts::untouched_item(date)
                                             : texts::last_backup_item(date);
}

outcome restore_game(const std::filesystem::path& filename, user_dialogs& dialogs,
                     const copy_places& places) {
    outcome ended{operation::restore, result::no_executable_selected, filename};
    if (!filename.empty()) {
        try {
            ended = offer_copies(filename, dialogs, places);
        } catch (const system::io_failure& e) {
            ended.fail(file_role::backup, e);  // a record of the copies that cannot be read
        }
    }
    report(ended, dialogs);
    return ended;
}

}  // namespace tarvolo::app
