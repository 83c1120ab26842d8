/*
 * Puts an earlier chant table back into a game executable, either by copying a whole saved file
 * over it or by writing one table kept in its build's journal. Both ways first turn down a path
 * that is itself one of the tool's copies, and both keep the table being replaced in the journal
 * before the game is written, so a restore can itself be taken back. The dialog path lists the
 * states, asks, and hands the chosen one to restore_state, which picks between the two ways.
 * Running file work under in_role lets a failure say whether the backup or the executable was at
 * fault.
 */
#include "tarvolo/app/restore.hpp"

#include <functional>
#include <optional>

#include "tarvolo/app/identity_memory.hpp"
#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/table_journal.hpp"
#include "tarvolo/app/texts.hpp"
#include "tarvolo/system/durable_replace.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo::app {

namespace {

// Equal paths settle it at once; the second test lets a game reached by another spelling or a link
// still count as the recorded one.
bool of_the_game(const copy_record& record, const std::filesystem::path& game) {
    return record.game == game || system::same_file(record.game, game);
}

// Whether a copy and a game both holding a whole table are of one build:
// their bytes outside the table alike. Files too short for a table are
// judged by their sizes alone.
bool of_another_build(const system::file& copy, const system::file& game,
                      const std::function<table::game_identity()>& game_identity,
                      const std::filesystem::path& folder) {
    // agrees calls this after finding the sizes equal, so a game too short for the table means the
    // copy is too short as well, and neither identity is asked for.
    if (!table::table_location::for_size(game.size_when_opened()).holds_whole_table()) {
        return false;
    }
    // The copy is read in the backup's role, while the callback charges its own failures to the
    // executable, so the two reads cannot share one in_role.
    return in_role(file_role::backup, [&] { return known_identity(copy, folder); }) !=
           game_identity();
}

// Whether the copy may go back over the game: the record's game, the sizes,
// and the bytes outside the table, told in `result` where they disagree.
bool agrees(const std::optional<copy_record>& record, const std::filesystem::path& game,
            const system::file& copy, const system::file& old,
            const std::function<table::game_identity()>& old_identity, const copy_places& places,
            bool force, restore_result& result) {
    // The first disagreement returns, so `result` carries one reason at most, and `force` turns
    // that reason from a refusal into a note. With `force` and another recorded game, sizes and
    // builds are not compared. A copy without a record skips this test and is judged by the other
    // two.
    if (record && !of_the_game(*record, game)) {
        result.other_game = record->game;
        return force;
    }
    // A copy of 1000 bytes against a game of 1200 leaves `sizes` as {1000, 1200} and refuses
    // unless forced.
    if (copy.size_when_opened() != old.size_when_opened()) {
        result.sizes = size_mismatch{copy.size_when_opened(), old.size_when_opened()};
        return force;
    }
    if (of_another_build(copy, old, old_identity, places.journals)) {
        result.other_build = true;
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

// Puts the copy back, keeping the table it replaces first: the copy and the
// journal are the backup's part, the rest the game's.
void copy_back(const std::filesystem::path& exe, bool force, const copy_places& places,
               restore_result& result) {
    // Read before the copying starts, so a record that cannot be read ends the restore while the
    // game is still as it was. An absent record is no failure; it is reported as unrecorded_copy.
    const std::optional<copy_record> record =
        in_role(file_role::backup, [&] { return read_record(result.copy); });
    const std::filesystem::path game = game_file_of(exe);
    result.unrecorded_copy = !record;
    // The game's identity, read once for the check and the journal.
    std::optional<table::game_identity> old_identity;
    // Read on first demand, since `agree` may not ask for it: with `force` and unequal sizes it
    // returns early, and `before` is then the first to need the identity.
    const auto identity_of_old = [&](const system::file& old) {
        if (!old_identity) {
            old_identity = in_role(file_role::executable,
                                   [&] { return known_identity(old, places.journals); });
        }
        return *old_identity;
    };
    system::copy_back_checks checks;
    checks.wait = table::wait_for_another_writer;
    checks.agree = [&](const system::file& copy, const system::file& old) {
        return agrees(
            record, game, copy, old, [&] { return identity_of_old(old); }, places, force, result);
    };
    checks.before = [&](const system::file& old) {
        result.unlocked = old.unheld();
        const table::game_identity identity = identity_of_old(old);
        // The journal entry gets the copy's file name as its source, which state_description later
        // uses for its text. `first` is true when the journal held no whole entry before, so this
        // table became entry 0, the one offered as untouched.
        const kept_table_entry kept = in_role(file_role::backup, [&] {
            return keep_table_of(old, identity, journal_step::restore,
                                 system::utf8(result.copy.filename()), places.journals);
        });
        result.journal = kept.journal;
        result.untouched_kept = kept.first;
    };
    try {
        // The order of the handlers matters: a source_failure is the copy's, a file_failure from
        // the hooks already has its role and passes through as it is, and what remains is put down
        // to the executable.
        result.how = ended_as(system::copy_back(exe, result.copy, checks));
    } catch (const system::source_failure& failed) {
        throw file_failure::of(failed, file_role::backup);
    } catch (const file_failure&) {
        throw;
    } catch (const system::io_failure& failed) {
        throw file_failure::of(failed, file_role::executable);
    }
}

// The identity of the game at `exe`, opened to read; the executable's
// failure where it cannot be.
table::game_identity identity_of_file(const std::filesystem::path& exe, const copy_places& places) {
    // The opened file is a temporary that lives until known_identity has returned, and the one
    // in_role covers both opening and reading.
    return in_role(file_role::executable, [&] {
        return known_identity(system::file::open_existing(exe, system::file::access::read),
                              places.journals);
    });
}

// Whether the file named as the game is one of the tool's copies: the
// restore is then refused, and `result` says whose copy it is.
bool named_a_copy(const std::filesystem::path& exe, const copy_places& places,
                  restore_result& result) {
    // `how` is changed only when the file is a copy. A caller that gets true must return before
    // the executable is opened for writing, because a restore into a copy would destroy the state
    // it keeps.
    result.game_is_a_copy_of =
        in_role(file_role::executable, [&] { return copy_of_which_game(exe, places); });
    if (result.game_is_a_copy_of) {
        result.how = restore_result::ended::refused;
    }
    return result.game_is_a_copy_of.has_value();
}

// What the way back offers for the game at `exe`, of `identity` (see
// states_of).
std::vector<offered_state> states_for(const std::filesystem::path& exe,
                                      const table::game_identity& identity,
                                      const copy_places& places) {
    const std::vector<journal_entry> entries = in_role(
        file_role::backup, [&] { return read_journal(journal_of(places.journals, identity)); });
    const std::filesystem::path game =
        in_role(file_role::executable, [&] { return system::real_path(exe); });
    std::vector<offered_state> states;
    // Goes from the newest entry down to entry 1: the test sees `i` before the decrement, the body
    // after it. With three entries the body runs for 2 and 1, leaving entry 0 for the step below;
    // with one entry or none it does not run.
    for (std::size_t i = entries.size(); i-- > 1;) {
        if (entries[i].game == game) {
            states.push_back({i, entries[i]});
        }
    }
    // Entry 0 is offered whatever path it was made under, since the journal belongs to the build
    // and not to one installation. If entries 0 and 1 came from another folder and 2 from this
    // game, the offer is 2, then 0.
    if (!entries.empty()) {
        states.push_back({0, entries.front()});
    }
    for (game_copy& copy : in_role(file_role::backup, [&] { return copies_of(exe, places); })) {
        // The missing entry index marks a whole-file copy; state_description and restore_state
        // test for it first.
        states.push_back({std::nullopt, {}, std::move(copy)});
    }
    return states;
}

// The game's states offered, and the one chosen put back after a Yes.
restore_result offer_states(const std::filesystem::path& exe, user_dialogs& dialogs,
                            const copy_places& places) {
    restore_result refused{restore_result::ended::refused, system::full_path(exe)};
    if (named_a_copy(exe, places, refused)) {
        return refused;
    }
    const table::game_identity identity = identity_of_file(exe, places);
    const std::vector<offered_state> states = states_for(exe, identity, places);
    if (states.empty()) {
        restore_result none{restore_result::ended::no_copies, exe};
        // Having no state for this build can mean the game was updated since. A journal of another
        // build that names this path then gives the date.
        none.updated_since = last_written_as_another_build(exe, identity, places.journals);
        return none;
    }
    // Texts and states must stay in the same order, since the dialog's answer is an index into
    // both.
    std::vector<std::string> offered;
    for (const offered_state& state : states) {
        offered.push_back(state_description(state));
    }
    const std::optional<std::size_t> chosen = dialogs.choose_one(offered);
    // Tested left to right: no choice, then an index past the list, and only a usable index
    // reaches the question. A No ends like no choice, with the game unwritten.
    if (!chosen || *chosen >= states.size() ||
        !dialogs.ask(restore_question(exe, states[*chosen]))) {
        return {restore_result::ended::cancelled, exe};
    }
    return restore_state(exe, states[*chosen], places);
}

// The place of the entry that `which` names among a journal's, oldest
// first.
std::optional<std::size_t> entry_for(const std::vector<journal_entry>& entries, kept_table which,
                                     const std::filesystem::path& game) {
    // An empty journal has to leave here, or the last return would compute 0 - 1 and name a place
    // far past the end.
    if (entries.empty()) {
        return std::nullopt;
    }
    if (which == kept_table::original) {
        return 0;
    }
    // The newest entry of this very game wins; failing that, the newest of the build. With entries
    // made for A, B and B, game A gives 0, B gives 2, and an unknown C also gives 2 through the
    // return below.
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (entries[i].game == game) {
            return i;
        }
    }
    return entries.size() - 1;
}

// The table is compared along with the labels, because times are whole seconds and two entries
// could agree in all the rest.
bool same_entry(const journal_entry& a, const journal_entry& b) {
    return a.when == b.when && a.step == b.step && a.game == b.game && a.source == b.source &&
           a.table == b.table;
}

// Which of the journal's entries a restore puts back, if any, for the game
// by its full path with links resolved.
using entry_pick = std::function<std::optional<std::size_t>(
    const std::vector<journal_entry>& entries, const std::filesystem::path& game)>;

// Keeping comes before writing: if the journal cannot take the present table, the exception leaves
// before the game is changed. The new entry carries on the source name of the entry put back.
void put_back(table::executable& game, const table::game_identity& identity,
              const journal_entry& kept, const copy_places& places, restore_result& result) {
    const kept_table_entry replaced = in_role(file_role::backup, [&] {
        return keep_table_of(game.file(), identity, journal_step::restore, kept.source,
                             places.journals);
    });
    result.journal = replaced.journal;
    in_role(file_role::executable, [&] {
        const table::chant_table table = table::decode_table(kept.table.data(), kept.table.size());
        game.write_entries(*table::team_id::from(0),
                           std::vector<table::chant_entry>(table.begin(), table.end()));
        game.flush();
        // The identity is about the bytes outside the table, so the one read before still holds
        // after the write. It is remembered after the flush and before the close, while the file
        // is still open.
        remember_identity(game.file(), identity, places.journals);
        game.close();
    });
}

// Puts back the table `pick` chooses among those the game's journal holds,
// read while the game is held.
restore_result restore_picked(const std::filesystem::path& exe, const entry_pick& pick,
                              const copy_places& places) {
    // Set to restored in advance: the early ways out and the handler change `how`, and reaching
    // the end leaves it standing.
    restore_result result{restore_result::ended::restored, system::full_path(exe)};
    try {
        if (named_a_copy(exe, places, result)) {
            return result;
        }
        table::executable game = in_role(file_role::executable, [&] {
            return table::executable::open(exe, table::executable::access::update);
        });
        result.unlocked = !game.held();
        const table::game_identity identity = in_role(
            file_role::executable, [&] { return known_identity(game.file(), places.journals); });
        const std::vector<journal_entry> entries = in_role(
            file_role::backup, [&] { return read_journal(journal_of(places.journals, identity)); });
        const std::filesystem::path file =
            in_role(file_role::executable, [&] { return system::real_path(exe); });
        const std::optional<std::size_t> picked = pick(entries, file);
        // `pick` gives nothing when the journal is empty or an offered entry is no longer in its
        // place; a game too short for the table ends the same way. Only an empty journal leads to
        // the search for another build.
        if (!picked || !game.location().holds_whole_table()) {
            result.how = restore_result::ended::no_kept_tables;
            if (entries.empty()) {
                result.updated_since =
                    last_written_as_another_build(exe, identity, places.journals);
            }
            return result;
        }
        // A reference into `entries`, which must stay unchanged until put_back is done. The state
        // is noted before the write, so a failed result still says which table was meant.
        const journal_entry& kept = entries[*picked];
        result.state = {*picked == 0, kept.when, kept.source};
        put_back(game, identity, kept, places, result);
    } catch (const file_failure& failed) {
        result.how = restore_result::ended::failed;
        result.failure = failed;
    }
    return result;
}

}  // namespace

restore_result restore_kept_table(const std::filesystem::path& exe, kept_table which,
                                  const copy_places& places) {
    // entry_for runs inside restore_picked, on entries read after the game was opened, so the
    // newest entry is judged then and not at the time of the call.
    return restore_picked(
        exe,
        [which](const std::vector<journal_entry>& entries, const std::filesystem::path& game) {
            return entry_for(entries, which, game);
        },
        places);
}

// Nothing is caught here, so a file_failure reaches the caller. The indices are a snapshot, which
// restore_state checks again.
std::vector<offered_state> states_of(const std::filesystem::path& exe, const copy_places& places) {
    return states_for(exe, identity_of_file(exe, places), places);
}

std::string state_description(const offered_state& state) {
    if (!state.entry) {
        return copy_description(state.copy);
    }
    const std::string date = texts::date_text(state.kept.when);
    // A later entry holds the table as it stood before its step, so its text is made from that
    // step and its source.
    if (*state.entry == 0) {
        return texts::untouched_state_item(date);
    }
    return texts::state_before_item(state.kept.step == journal_step::restore, state.kept.source,
                                    date);
}

restore_result restore_state(const std::filesystem::path& exe, const offered_state& state,
                             const copy_places& places) {
    if (!state.entry) {
        // `force` is false, so a chosen copy still has to agree in game, size and build.
        return restore_executable(exe, state.copy.file, false, places);
    }
    return restore_picked(
        exe,
        [&state](const std::vector<journal_entry>& entries,
                 const std::filesystem::path&) -> std::optional<std::size_t> {
            // The journal may have changed since the states were listed, and the index alone could
            // then name another table. The entry must still equal the one shown; otherwise nothing
            // is picked and the restore ends as no_kept_tables.
            const std::size_t at = *state.entry;
            if (at < entries.size() && same_entry(entries[at], state.kept)) {
                return at;
            }
            return std::nullopt;
        },
        places);
}

std::filesystem::path default_copy(const std::filesystem::path& exe, const copy_places& places) {
    // A copy without a record is passed over, whatever its kind. With no match the path is merely
    // composed, without checking that it exists: play.exe gives play.bak in the last_backups
    // folder.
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
        if (named_a_copy(exe, places, result)) {
            return result;
        }
        // copy_back takes the copy from `result`, so this has to be set first. An empty `copy`
        // asks for the default one.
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
    // Without a record there is no date to show, so the file name takes its place.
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
            // An exception leaves the assignment undone, so `result` still has the file name given
            // when the handler marks it failed. Each of these ways, and an empty name too, leads
            // to the one report below.
            result = offer_states(filename, dialogs, places);
        } catch (const file_failure& failed) {
            result.how = restore_result::ended::failed;  // copies whose records cannot be read
            result.failure = failed;
        }
    }
    report(result, dialogs);
    return result;
}

}  // namespace tarvolo::app
