#pragma once

#include <string>
#include <vector>

#include "tarvolo/app/game_copies.hpp"
#include "tarvolo/app/map_export.hpp"
#include "tarvolo/app/map_import.hpp"
#include "tarvolo/app/restore.hpp"
#include "tarvolo/app/results.hpp"
#include "tarvolo/app/user_dialogs.hpp"

namespace tarvolo::app {

// What the user is told of an outcome: a box of one kind, or nothing (a
// cancel, or a preview, whose front-end lists the changes itself).
struct message {
    enum class kind { information, error, none };
    kind shown_as;
    std::string text;
    // The file an information box tells of (the map written, the copy
    // kept, the game restored), whose folder the box offers to open.
    std::filesystem::path file = {};
};

// Who reads it: a window's box, whose buttons a remedy may name, or the
// command-line tool's lines, in full or (--quiet) without the entries an
// import changed.
enum class audience { window, command_line, summary };

// What the user is told of each operation's result: the box's text, and
// for an input/output failure, the line that names the step, the file and
// the cause (see failure_line); a success about a file written names it,
// for its folder.
message message_for(const export_result& ended, audience reader = audience::window);
message message_for(const check_result& ended, audience reader = audience::window);
message message_for(const import_result& ended, audience reader = audience::window);
message message_for(const restore_result& ended, audience reader = audience::window);

// no se pudo <step> "<file>": <cause>, in Spanish but for the system's own
// message where the cause is none that the tool names. A file in use is told
// by its part: the game's executable, a map a spreadsheet holds, another.
std::string failure_line(const system::io_failure& failure, file_role role);

// Why the table read in `exe` does not look like the game's.
std::string doubt_text(const std::filesystem::path& exe, const table::unlikely_table& doubt);

// What the import's check found, a line for each kind, in the order the map
// holds them: the executable, the header, the labels, the stop.
std::vector<std::string> findings_lines(const checked_import& checked);

// The preview's line for one entry that would change:
//   Team ID 3: 1003 x_text.afs -> 9 0_sound.afs
std::string change_line(const entry_change& change);

// The same for scripts: Team ID, then BIN ID and archive before, BIN ID and
// archive after, separated by tabs; an archive with no label by its index.
//   3<TAB>1003<TAB>x_text.afs<TAB>9<TAB>0_sound.afs
std::string change_fields(const entry_change& change);

// The question asked before a map that holds surprises is imported.
std::string question_for(const checked_import& checked);

// The question asked before a copy goes back over the game: the game, the
// copy and when it was made.
std::string restore_question(const std::filesystem::path& exe, const game_copy& copy);
// The same before a state the way back offers (see states_of).
std::string restore_question(const std::filesystem::path& exe, const offered_state& state);

// What an export would lose by replacing a map that holds edits, and the
// question asked before it does.
std::string edits_line(const map_edits& edits, const std::filesystem::path& exe);
std::string replace_question(const map_edits& edits, const std::filesystem::path& exe);

// The box of a window that could not settle in the player's folder: the
// failure, and the folder the files go to instead.
std::string work_folder_text(const system::io_failure& failure, const std::filesystem::path& here);

// Shows a message through the front-end's dialogs: a box of its kind, or
// nothing.
void show(const message& shown, user_dialogs& dialogs);

// Shows what an operation's result tells.
template <class result>
void report(const result& ended, user_dialogs& dialogs) {
    show(message_for(ended), dialogs);
}

}  // namespace tarvolo::app
