/*
 * Turns the results of exports, checks, imports and restores into messages: a kind that picks the
 * dialog, a text, and at times a file to offer. Each message_for() switches on how the work ended
 * and passes the result to small helpers, which build the text from strings held in texts. Extra
 * lines are appended with a leading line break, so a helper with nothing to say returns an empty
 * string and leaves no gap. A file failure goes through failure_line(), which joins step, path and
 * cause. show() then hands the finished message to the dialogs. Nothing here keeps state between
 * calls; the results are read and left unchanged.
 */
#include "tarvolo/app/messages.hpp"

#include "tarvolo/app/game_copies.hpp"
#include "tarvolo/app/import_plan.hpp"
#include "tarvolo/app/texts.hpp"
#include "tarvolo/map/map_format.hpp"
#include "tarvolo/system/paths.hpp"

namespace tarvolo::app {

namespace {

using system::failure_cause;
using system::file_step;

// Windows has administrators and file properties; a read-only file there is
// one flag away. Elsewhere read-only is said of the file system, a file the
// user may not write is a matter of permissions.
#ifdef _WIN32
constexpr bool on_windows = true;
#else
// A constant rather than an #ifdef at each use: both texts of a choice are compiled on each
// platform, so neither can go stale unnoticed.
constexpr bool on_windows = false;
#endif

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a step is added.
const char* step_text(file_step step) {
    switch (step) {
        case file_step::open:
            return texts::steps::open;
        case file_step::examine:
            return texts::steps::examine;
        case file_step::read:
            return texts::steps::read;
        case file_step::write:
            return texts::steps::write;
        case file_step::flush:
            return texts::steps::flush;
        case file_step::close:
            return texts::steps::close;
        case file_step::replace:
            return texts::steps::replace;
        case file_step::remove:
            return texts::steps::remove;
        case file_step::make_folder:
            return texts::steps::make_folder;
    }
    // Reached by a value outside the enumerators; the function must still return a text, since the
    // result is joined into a line without a null check.
    return texts::steps::open;
}

// Which file another program holds: the game's executable, a map (a
// spreadsheet's), or another.
const char* in_use_text(file_role role) {
    switch (role) {
        case file_role::executable:
            return texts::causes::in_use;
        case file_role::map:
            return texts::causes::map_in_use;
        default:
            return texts::causes::file_in_use;
    }
}

// The role matters for in_use alone, where the text depends on which file is held; the other
// causes read the same for each file.
std::string cause_text(const system::io_failure& failure, file_role role) {
    switch (failure.cause()) {
        case failure_cause::in_use:
            return in_use_text(role);
        case failure_cause::read_only:
            return on_windows ? texts::causes::read_only : texts::causes::read_only_file_system;
        case failure_cause::access_denied:
            return texts::causes::access_denied;
        case failure_cause::not_found:
            return texts::causes::not_found;
        case failure_cause::disk_full:
            return texts::causes::disk_full;
        case failure_cause::not_regular_file:
            return texts::causes::not_regular_file;
        case failure_cause::reader_gone:
            return texts::causes::reader_gone;
        case failure_cause::locked:
            return texts::causes::locked;
        case failure_cause::already_exists:
            return texts::causes::already_exists;
        case failure_cause::name_too_long:
            return texts::causes::name_too_long;
        case failure_cause::too_many_links:
            return texts::causes::too_many_links;
        case failure_cause::device_failure:
            return texts::causes::device_failure;
        case failure_cause::not_ready:
            return texts::causes::not_ready;
        case failure_cause::too_many_open_files:
            return texts::causes::too_many_open_files;
        case failure_cause::out_of_memory:
            return texts::causes::out_of_memory;
        case failure_cause::not_supported:
            return texts::causes::not_supported;
        case failure_cause::network_lost:
            return texts::causes::network_lost;
        // Leaves the switch for the text made from the system's own error, the one case where the
        // cause does not settle the wording.
        case failure_cause::other:
            break;
    }
    return texts::causes::system_error(failure.system_error());
}

// The line that says what fixes a failure to write the executable; none
// where the cause's own line says it already.
const char* write_advice(const std::optional<system::io_failure>& failure, audience reader) {
    // With no failure to look at, access_denied stands in and falls to the default branch, so the
    // reader still gets the advice on permissions.
    switch (failure ? failure->cause() : failure_cause::access_denied) {
        case failure_cause::in_use:
        case failure_cause::locked:  // another run held it: its cause says so
            // Null tells write_failed_text() to leave the advice line out.
            return nullptr;
        case failure_cause::read_only:
            return on_windows ? texts::write_advice::read_only
                              : texts::write_advice::read_only_file_system;
        case failure_cause::not_found:
            // Each audience but the window gets the advice to check the name.
            return reader == audience::window ? texts::write_advice::not_found
                                              : texts::write_advice::check_the_name;
        default:
            return on_windows ? texts::write_advice::permissions
                              : texts::write_advice::check_permissions;
    }
}

// The text ends with the advice; with_failure() puts the line of the failure below it, so the
// order shown is what failed, what to do, then step, file and cause.
std::string write_failed_text(const std::optional<file_failure>& failure, audience reader) {
    // The advice depends on the cause and not on the role, so the failure is passed on as a plain
    // io_failure; an empty one stays empty.
    const std::optional<system::io_failure> cause =
        failure ? std::optional<system::io_failure>(*failure) : std::nullopt;
    const char* advice = write_advice(cause, reader);
    // The brackets round the choice are needed: + binds tighter than ?:, and without them the
    // joined text would become part of the condition.
    return std::string(texts::executable_write_failed) + (advice ? '\n' + std::string(advice) : "");
}

// no se pudo <step> "<file>": <cause>
// A file by its path in quotes; a standard stream, which has no path, by
// its name: standard output for the output, else standard input.
std::string could_not_line(const char* step, const std::filesystem::path& file,
                           const std::string& cause, file_role role = file_role::other) {
    // Chosen in advance but used just where the path is empty. The default role, other, therefore
    // names standard input.
    const char* stream = role == file_role::output ? texts::standard_output : texts::standard_input;
    const std::string named = file.empty() ? stream : '"' + system::utf8(file) + '"';
    // Starting from a std::string makes each + after it join text; step is a char pointer, and
    // adding ' ' to it directly would move the pointer instead.
    return std::string(texts::could_not) + step + ' ' + named + ": " + cause;
}

// Which details of the row are read depends on the problem: field() and text() for the two number
// problems, limit() for length, field count and range. The separator comes from the stop, not from
// the row. No line break is added at the end, as the callers go on in their own way.
std::string row_problem(const import_stop& stop) {
    using problem = map::malformed_data::problem;
    const map::malformed_data& row = stop.row;
    switch (row.what_is_wrong()) {
        case problem::empty_map:
            return texts::rows::empty_map;
        case problem::row_too_long:
            return texts::rows::too_long(row.limit());
        case problem::blank_line:
            return texts::rows::blank_line;
        case problem::too_few_fields:
            return texts::rows::too_few_fields(row.limit(), stop.separator);
        case problem::not_a_number:
            return texts::rows::not_a_number(row.field(), row.text());
        case problem::out_of_range:
            return texts::rows::out_of_range(row.field(), row.text(), row.limit());
    }
    // For a problem outside the enumerators, so that the message still gives a reason after the
    // line number.
    return texts::rows::unusable;
}

std::string stopped_text(const import_stop& stop) {
    return texts::import_stopped_at(stop.row.line()) + row_problem(stop) + '\n' +
           texts::rows_above(stop.rows_applied) + texts::rows_below(stop.rows_left);
}

// The changed entries, as diff shows them: the first ten, then how many more.
std::string changes_text(const std::vector<entry_change>& changes) {
    // Each entry brings its own leading line break, so the result can be appended to a text as it
    // is, and no changes add nothing.
    std::string text;
    for (std::size_t i = 0; i < changes.size() && i < texts::changes_listed; ++i) {
        text += '\n' + change_line(changes[i]);
    }
    // Strictly greater: a list that just fits gets no closing line. With a limit of 10, 13 changes
    // give ten lines and then a line for the other 3.
    if (changes.size() > texts::changes_listed) {
        text += '\n' + texts::more_changes(changes.size() - texts::changes_listed);
    }
    return text;
}

// The number of changed entries is told to each reader, also when it is 0.
std::string imported_text(const import_result& ended, audience reader) {
    std::string text =
        std::string(texts::map_imported) + '\n' + texts::entries_changed(ended.changes.size());
    // A summary stops at the count; the other readers get the entries too.
    if (reader != audience::summary) {
        text += changes_text(ended.changes);
    }
    // Set by the import where a backup was asked for but no entry had to change; without that
    // request the line stays out.
    if (ended.backup_skipped) {
        text += '\n' + std::string(texts::copies_as_they_were);
    }
    return text;
}

// Collects labels from index 0 up to the first index that has none. This relies on the labelled
// indexes following one another: a gap would hide the labels after it, and without an unlabelled
// index the 16-bit counter would wrap round and the loop would not end.
std::string known_labels() {
    std::string text;
    for (std::uint16_t index = 0; !map::archive_label(index).empty(); ++index) {
        // The label is a string_view, which + does not join to a char pointer, hence the
        // std::string around it.
        text += (index == 0 ? "" : ", ") + std::string(map::archive_label(index));
    }
    return text;
}

// An entry as the preview shows it: BIN ID and archive label, or the index
// where it has none.
std::string entry_text(const table::chant_entry& entry) {
    // An empty label means the index has none; the number is then shown, so an odd entry in the
    // table can still be told from others.
    const std::string_view label = map::archive_label(entry.archive_index);
    return std::to_string(entry.bin_id) + ' ' +
           (label.empty() ? texts::archive_index_without_label(entry.archive_index)
                          : std::string(label));
}

// The same facts as stopped_text(), in the wording of a question asked beforehand and joined by a
// space, because it becomes one item among the findings.
std::string stop_finding(const import_stop& stop) {
    return texts::findings::stops_at(stop.row.line(), row_problem(stop)) + ' ' +
           texts::findings::rows_above(stop.rows_applied) +
           texts::findings::rows_below(stop.rows_left);
}

// Columns are counted from 0 in the code and from 1 for the reader: team at 1, BIN ID at 0 and
// label at 2 are told as 2, 1 and 3.
std::string columns_text(const map::map_columns& at) {
    return texts::findings::column_numbers(at.team + 1, at.bin_id + 1, at.label + 1);
}

std::string created_text(const export_result& ended) {
    std::string text = std::string(texts::map_created) + '\n' + system::utf8(ended.map);
    // A missing or doubtful table does not undo the export: the map was created, so these are
    // lines added to the good news, not errors.
    if (ended.table_missing) {
        text += '\n' + texts::too_short_to_be_the_game(system::utf8(ended.executable.filename()));
    }
    if (ended.unlikely) {
        text += '\n' + doubt_text(ended.executable, *ended.unlikely);
    }
    return text;
}

std::string restored_text(const restore_result& ended) {
    std::string text = std::string(texts::executable_restored) + '\n' + system::utf8(ended.game);
    // A state brings its own date and origin, so the function returns here and the lines about a
    // copy file below are left out.
    if (ended.state) {
        const std::string date = texts::date_text(ended.state->when);
        return text + '\n' +
               (ended.state->original ? texts::kept_original(date)
                                      : texts::kept_before(ended.state->source, date));
    }
    // Without a state the restore came from a copy, which is named by its path.
    text += '\n' + std::string(texts::restored_from) + system::utf8(ended.copy);
    if (ended.unrecorded_copy) {
        text += '\n' + std::string(texts::copy_without_record);
    }
    return text;
}

// The file named as the game is one of the tool's copies.
std::string not_the_game_text(const std::filesystem::path& file,
                              const std::filesystem::path& game) {
    // An empty path stands for a copy whose game cannot be named; the text then speaks of the copy
    // alone.
    return game.empty() ? texts::is_a_copy(system::utf8(file))
                        : texts::is_a_copy_of(system::utf8(file), system::utf8(game));
}

// The first reason that applies is told, and the rest are not looked at, so the order of the tests
// is the order of precedence.
std::string refused_text(const restore_result& ended) {
    // Tests whether the optional is set, not whether the path in it is empty: a set but empty path
    // is still a refusal.
    if (ended.game_is_a_copy_of) {
        return not_the_game_text(ended.game, *ended.game_is_a_copy_of);
    }
    if (ended.other_build) {
        return texts::copy_of_another_build(system::utf8(ended.copy), system::utf8(ended.game));
    }
    if (!ended.other_game.empty()) {
        return texts::copy_of_another_game(system::utf8(ended.copy), system::utf8(ended.other_game),
                                           system::utf8(ended.game));
    }
    // What remains is a difference in size. sizes is read without a test, so a refusal for none of
    // the reasons above must carry it.
    return texts::backup_size_differs(system::utf8(ended.copy), ended.sizes->copy,
                                      system::utf8(ended.game), ended.sizes->game);
}

using kind = message::kind;

// The text, then the line of the failure, if any.
message with_failure(kind shown_as, std::string text, const std::optional<file_failure>& failed) {
    // The failure carries its own role, so the caller need not say which file it was about.
    if (failed) {
        text += '\n' + failure_line(*failed, failed->role());
    }
    return {shown_as, std::move(text)};
}

// The copies an import made, and the way back to them.
std::string copies_text(const import_result& ended, audience reader) {
    // Built from what the result holds, whatever the ending. The import fills in backup and
    // journal as it makes them, so one that fails later, while writing, still tells where they
    // are.
    std::string text;
    if (!ended.backup.empty()) {
        text += '\n' + std::string(texts::backup_at) + system::utf8(ended.backup);
    }
    // The untouched table is kept in the journal, so it is the journal's path that is named.
    if (ended.untouched_kept) {
        text += '\n' + std::string(texts::untouched_kept_at) + system::utf8(ended.journal);
    }
    // The journal alone is enough for the way back, even when neither line above was added.
    if (!text.empty() || !ended.journal.empty()) {
        text += '\n' + std::string(reader == audience::window ? texts::way_back_in_window
                                                              : texts::way_back_in_command_line);
    }
    return text;
}

// Gives the main text for each ending; message_for() appends the lines on copies, updates and
// locking.
message import_box(const import_result& ended, audience reader) {
    using ended_as = import_result::ended;
    const std::string name = system::utf8(ended.executable.filename());
    switch (ended.how) {
        case ended_as::imported:
            return {kind::information, imported_text(ended, reader)};
        case ended_as::nothing_selected:
            return {kind::information, texts::select_executable_first};
        case ended_as::cancelled:
        case ended_as::declined:
            // The user ended it and knows so: kind none makes show() open no box.
            return {kind::none, ""};
        case ended_as::stopped:
            // stop is read without a test; import_map_file() sets it together with this ending.
            return {kind::error, stopped_text(*ended.stop)};
        case ended_as::map_unreadable:
            return with_failure(kind::error, texts::map_reading_failed, ended.failure);
        case ended_as::copy_failed:
            return with_failure(kind::error, texts::backup_failed, ended.failure);
        case ended_as::write_failed:
            // This ending covers reading and opening the executable as well: import_failed_on()
            // uses it for each role but map and backup.
            return with_failure(kind::error, write_failed_text(ended.failure, reader),
                                ended.failure);
        case ended_as::table_missing:
            return {kind::error, texts::executable_too_short(name)};
        case ended_as::not_the_game:
            // The full path here, since a bare file name would not tell a copy from the game in
            // another folder.
            return {kind::error,
                    not_the_game_text(system::full_path(ended.executable), ended.copy_of)};
    }
    return {kind::none, ""};
}

// As import_box(): the main text, to which message_for() adds. It takes no audience, as the
// wording is the same for each.
message restore_box(const restore_result& ended) {
    using ended_as = restore_result::ended;
    switch (ended.how) {
        case ended_as::restored:
            return {kind::information, restored_text(ended)};
        case ended_as::nothing_selected:
            return {kind::information, texts::select_executable_first};
        case ended_as::no_copies:
            return {kind::information, texts::no_copies_of(system::utf8(ended.game))};
        case ended_as::no_kept_tables:
            return {kind::information, texts::no_kept_tables_of(system::utf8(ended.game))};
        case ended_as::cancelled:
            return {kind::none, ""};
        case ended_as::refused:
            return {kind::error, refused_text(ended)};
        case ended_as::failed:
            return with_failure(kind::error, texts::restore_failed, ended.failure);
        // No file operation failed here, so there is no failure to pass on; the line is put
        // together by hand in the same form, with the shared file as its cause.
        case ended_as::copy_is_the_game:
            return {kind::error,
                    std::string(texts::restore_failed) + '\n' +
                        could_not_line(texts::steps::read, ended.copy, texts::causes::same_file)};
    }
    return {kind::none, ""};
}

}  // namespace

std::string doubt_text(const std::filesystem::path& exe, const table::unlikely_table& doubt) {
    std::string text = texts::findings::unlikely_table(system::utf8(exe.filename()),
                                                       doubt.entries_without_archive, doubt.offset);
    // Added to the same line, and just where a better place for the table was found.
    if (doubt.likely_offset) {
        text += texts::findings::likely_table_at(*doubt.likely_offset);
    }
    return text;
}

// The role does two jobs: it picks the text for a file in use, and it names the standard stream
// when the failure has no path.
std::string failure_line(const system::io_failure& failure, file_role role) {
    return could_not_line(step_text(failure.step()), failure.path(), cause_text(failure, role),
                          role);
}

message message_for(const export_result& ended, audience) {
    using ended_as = export_result::ended;
    switch (ended.how) {
        case ended_as::created:
            // The map is also given as the file, which makes show() use the box that offers it.
            return {kind::information, created_text(ended), ended.map};
        case ended_as::nothing_selected:
            return {kind::information, texts::select_executable_first};
        case ended_as::map_kept:
            // The existing map was left in place, which needs no message.
            return {kind::none, ""};
        case ended_as::failed:
            return with_failure(kind::error, texts::map_creation_failed, ended.failure);
        case ended_as::map_is_the_game:
            return {kind::error,
                    std::string(texts::map_creation_failed) + '\n' +
                        could_not_line(texts::steps::write, ended.map, texts::causes::same_file)};
    }
    return {kind::none, ""};
}

message message_for(const check_result& ended, audience) {
    using ended_as = check_result::ended;
    const std::string name = system::utf8(ended.executable.filename());
    switch (ended.how) {
        case ended_as::complete:
            // A check without trouble is silent; its findings go through findings_lines() instead.
            return {kind::none, ""};
        case ended_as::stopped:
            return {kind::error, stopped_text(*ended.stop)};
        case ended_as::map_unreadable:
            return with_failure(kind::error, texts::map_reading_failed, ended.failure);
        case ended_as::executable_unreadable:
            return with_failure(kind::error, texts::executable_reading_failed(name), ended.failure);
        case ended_as::table_missing:
            return {kind::error, texts::executable_reading_failed(name) + '\n' +
                                     texts::table_missing_reason(name)};
    }
    return {kind::none, ""};
}

// The line of a game updated since the tool last wrote it, if it was.
std::string updated_line(const std::filesystem::path& game, std::optional<std::int64_t> since) {
    // The time is optional: without one the line is empty and the message unchanged.
    return since ? '\n' + texts::changed_outside_the_table(system::utf8(game.filename()),
                                                           texts::date_text(*since))
                 : std::string();
}

// A box about the copies an import made offers the folder of the last
// backup, else of the journal.
message message_for(const import_result& ended, audience reader) {
    message told = import_box(ended, reader);
    // These lines are added for each ending and kind; show() passes over a message of kind none
    // whatever text it has.
    told.text += copies_text(ended, reader);
    told.text += updated_line(ended.executable, ended.updated_since);
    if (ended.unlocked) {
        told.text += '\n' + texts::not_held(system::utf8(system::full_path(ended.executable)));
    }
    // The kind alone would not do, as nothing_selected is information too. If the import changed
    // nothing, both paths are empty and the plain box is shown.
    if (told.shown_as == kind::information && ended.how == import_result::ended::imported) {
        told.file = !ended.backup.empty() ? ended.backup : ended.journal;
    }
    return told;
}

message message_for(const restore_result& ended, audience) {
    message told = restore_box(ended);
    told.text += updated_line(ended.game, ended.updated_since);
    if (ended.untouched_kept) {
        told.text += '\n' + std::string(texts::untouched_kept_at) + system::utf8(ended.journal);
    }
    if (ended.unlocked) {
        told.text += '\n' + texts::not_held(system::utf8(ended.game));
    }
    // The restored game is offered after a success alone; the lines above are added for each
    // ending.
    if (ended.how == restore_result::ended::restored) {
        told.file = ended.game;
    }
    return told;
}

// Follows the same five findings that holds_surprises() tests. Keep the two in step: a finding
// tested there and missing here would put a question to the user without its reason.
std::vector<std::string> findings_lines(const checked_import& checked) {
    std::vector<std::string> lines;
    const map_findings& found = checked.plan.findings;
    if (found.unlikely) {
        lines.push_back(doubt_text(checked.result.executable, *found.unlikely));
    }
    if (found.header_unnamed) {
        lines.emplace_back(texts::findings::header_unnamed);
    }
    if (found.columns_moved) {
        lines.push_back(texts::findings::columns_moved(columns_text(*found.columns_moved)));
    }
    // The list of lines is told with its count, then the known labels and, as a sample, the label
    // of index 0.
    if (!found.inexact_labels.empty()) {
        const line_list& at = found.inexact_labels;
        lines.push_back(texts::findings::inexact_labels(
            texts::findings::lines(at.first(), at.count()), at.count(), known_labels(),
            std::string(map::archive_label(0))));
    }
    if (checked.plan.stop) {
        lines.push_back(stop_finding(*checked.plan.stop));
    }
    return lines;
}

std::string change_line(const entry_change& change) {
    return texts::change_line(change.team.value(), entry_text(change.before),
                              entry_text(change.after));
}

// Five fields parted by tabs: team, BIN ID and archive before, BIN ID and archive after. Team 7
// going from BIN ID 300 with the unlabelled index 99 to 410 with a label L gives 7, 300, 99, 410,
// L.
std::string change_fields(const entry_change& change) {
    const auto archive = [](const table::chant_entry& entry) {
        const std::string_view label = map::archive_label(entry.archive_index);
        // A bare number here, unlike entry_text(), which words a missing label for a person to
        // read.
        return label.empty() ? std::to_string(entry.archive_index) : std::string(label);
    };
    return std::to_string(change.team.value()) + '\t' + std::to_string(change.before.bin_id) +
           '\t' + archive(change.before) + '\t' + std::to_string(change.after.bin_id) + '\t' +
           archive(change.after);
}

std::string edits_line(const map_edits& edits, const std::filesystem::path& exe) {
    // Tested first, since an unmatched map is told without any line numbers.
    if (edits.unmatched) {
        return texts::map_unmatched(system::utf8(edits.map));
    }
    return texts::map_has_edits(
        system::utf8(edits.map),
        texts::findings::line_numbers(edits.lines.first(), edits.lines.count()),
        system::utf8(exe.filename()));
}

std::string replace_question(const map_edits& edits, const std::filesystem::path& exe) {
    return edits_line(edits, exe) + ' ' + texts::replace_map(system::utf8(exe.filename()));
}

std::string restore_question(const std::filesystem::path& exe, const game_copy& copy) {
    // The date comes from the copy's record; a copy without one is described as made by an earlier
    // version.
    return texts::restore_question(system::utf8(exe), system::utf8(copy.file),
                                   copy.record ? texts::made_on(texts::date_text(copy.record->made))
                                               : texts::made_by_an_earlier_version);
}

std::string restore_question(const std::filesystem::path& exe, const offered_state& state) {
    // Without a journal entry the state is a copy file, and the question about copies is asked
    // instead.
    if (!state.entry) {
        return restore_question(exe, state.copy);
    }
    return texts::restore_state_question(system::utf8(exe), state_description(state));
}

// One line for each finding between the introduction and the question. import_map() asks this
// through the dialogs, and the answer decides whether the import goes on.
std::string question_for(const checked_import& checked) {
    std::string text = texts::findings::intro;
    for (const std::string& line : findings_lines(checked)) {
        text += '\n' + line;
    }
    return text + '\n' + texts::findings::question;
}

// Names the failure first, then the folder the files go to instead.
std::string work_folder_text(const system::io_failure& failure, const std::filesystem::path& here) {
    return std::string(texts::work_folder_failed) + '\n' +
           failure_line(failure, file_role::folder) + '\n' + texts::files_go_to(system::utf8(here));
}

// The file matters for information alone: an empty one gives the plain box, and an error is shown
// without it.
void show(const message& shown, user_dialogs& dialogs) {
    switch (shown.shown_as) {
        case message::kind::information:
            if (shown.file.empty()) {
                dialogs.show_information(shown.text);
            } else {
                dialogs.show_file_information(shown.text, shown.file);
            }
            break;
        case message::kind::error:
            dialogs.show_error(shown.text);
            break;
        case message::kind::none:
            break;
    }
}

}  // namespace tarvolo::app
