#include "tarvolo/app/restore.hpp"

#include <optional>

#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/texts.hpp"
#include "tarvolo/system/durable_replace.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo::app {

namespace {

bool of_the_game(const copy_record& record, const std::filesystem::path& game) {
    return record.game == game || system::same_file(record.game, game);
}

// Whether the copy may go back over the game: the record's game, and the
// sizes, told in `result` where they disagree.
bool agrees(const std::optional<copy_record>& record, const std::filesystem::path& game,
            std::uint64_t copy_size, std::uint64_t game_size, bool force, restore_result& result) {
    if (record && !of_the_game(*record, game)) {
        result.other_game = record->game;
        return force;
    }
    if (copy_size != game_size) {
        result.sizes = size_mismatch{copy_size, game_size};
        return force;
    }
    return true;
}

restore_result::ended ended_as(system::copied_back done) {
    switch (done) {
        case system::copied_back::done:
            return restore_result::ended::restored;
        case system::copied_back::declined:
            return restore_result::ended::refused;
        case system::copied_back::same_file:
            break;
    }
    return restore_result::ended::copy_is_the_game;
}

// Puts the copy back, keeping the untouched game first where the tool never
// did: the copy and the copies kept are the backup's part, the rest the
// game's.
void copy_back(const std::filesystem::path& exe, bool force, const copy_places& places,
               restore_result& result) {
    const std::optional<copy_record> record =
        in_role(file_role::backup, [&] { return read_record(result.copy); });
    const std::filesystem::path game = game_identity(exe);
    result.unrecorded_copy = !record;
    system::copy_back_checks checks;
    checks.wait = table::wait_for_another_writer;
    checks.agree = [&](std::uint64_t copy_size, std::uint64_t game_size) {
        return agrees(record, game, copy_size, game_size, force, result);
    };
    checks.before = [&](const system::file& old) {
        result.unlocked = old.unheld();
        result.original =
            in_role(file_role::backup, [&] { return keep_copies(old, false, places).untouched; });
    };
    try {
        result.how = ended_as(system::copy_back(exe, result.copy, checks));
    } catch (const system::source_failure& failed) {
        throw file_failure::of(failed, file_role::backup);
    } catch (const file_failure&) {
        throw;
    } catch (const system::io_failure& failed) {
        throw file_failure::of(failed, file_role::executable);
    }
}

// The game's copies offered, and the one chosen put back after a Yes.
restore_result offer_copies(const std::filesystem::path& exe, user_dialogs& dialogs,
                            const copy_places& places) {
    const std::vector<game_copy> copies =
        in_role(file_role::backup, [&] { return copies_of(exe, places); });
    if (copies.empty()) {
        return {restore_result::ended::no_copies, exe};
    }
    std::vector<std::string> offered;
    for (const game_copy& found : copies) {
        offered.push_back(copy_description(found));
    }
    const std::optional<std::size_t> chosen = dialogs.choose_one(offered);
    if (!chosen || *chosen >= copies.size() ||
        !dialogs.ask(restore_question(exe, copies[*chosen]))) {
        return {restore_result::ended::cancelled, exe};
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

restore_result restore_executable(const std::filesystem::path& exe,
                                  const std::filesystem::path& copy, bool force,
                                  const copy_places& places) {
    restore_result result{restore_result::ended::restored, system::full_path(exe)};
    try {
        result.copy = system::full_path(
            copy.empty() ? in_role(file_role::backup, [&] { return default_copy(exe, places); })
                         : copy);
        copy_back(exe, force, places, result);
    } catch (const file_failure& failed) {
        result.how = restore_result::ended::failed;
        result.failure = failed;
    }
    return result;
}

std::string copy_description(const game_copy& copy) {
    if (!copy.record) {
        return texts::unrecorded_item(system::utf8(copy.file.filename()));
    }
    const std::string date = texts::date_text(copy.record->made);
    return copy.kind == copy_kind::untouched ? texts::untouched_item(date)
                                             : texts::last_backup_item(date);
}

restore_result restore_game(const std::filesystem::path& filename, user_dialogs& dialogs,
                            const copy_places& places) {
    restore_result result{restore_result::ended::nothing_selected, filename};
    if (!filename.empty()) {
        try {
            result = offer_copies(filename, dialogs, places);
        } catch (const file_failure& failed) {
            result.how = restore_result::ended::failed;  // copies whose records cannot be read
            result.failure = failed;
        }
    }
    report(result, dialogs);
    return result;
}

}  // namespace tarvolo::app
