#pragma once

// Every chant table the tool replaces, kept before it is replaced: one
// small journal per game identity, in the player's local data folder, so
// that any state the tool ever left a game in, and the game as it was
// before the tool first wrote it, can be put back, whatever the game's
// path, name or folder since.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tarvolo/system/file.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo::app {

// What wrote over the table a journal entry keeps.
enum class journal_step : std::uint8_t { import = 1, restore = 2 };

struct journal_entry {
    std::int64_t when = 0;  // seconds since 1970-01-01, UTC
    journal_step step = journal_step::import;
    // The game written, by its full path with links resolved.
    std::filesystem::path game;
    // The map imported, or the state a restore put back, as the player
    // named it.
    std::string source;
    // The table as it was before that write.
    table::table_bytes table{};
};

// The folder of the journals: the local data folder's
// `tarvolo-chants-tool` (`Tarvolo Chants Tool` on Windows); empty where the
// player has none.
std::filesystem::path journal_folder();

// The journal of one game identity in `folder`.
std::filesystem::path journal_of(const std::filesystem::path& folder,
                                 const table::game_identity& identity);

// Appends `entry` to `journal`, made with its folder where missing, and
// waits until it is on the disk. Held against another run of the tool that
// appends to it. Whether it is the journal's first entry, the untouched
// game's. Throws system::io_failure; on failure the entries already there
// stay as they were.
bool keep_table(const std::filesystem::path& journal, const journal_entry& entry);

// Where keep_table_of kept a table, and whether it was the untouched game's.
struct kept_table_entry {
    std::filesystem::path journal;
    bool first = false;
};

// Keeps the table of the game open in `game`, of `identity`, in that
// identity's journal in `folder`, before `step` writes it. Throws
// system::io_failure.
kept_table_entry keep_table_of(const system::file& game, const table::game_identity& identity,
                               journal_step step, const std::string& source,
                               const std::filesystem::path& folder);

// When the tool last wrote the file at `game` while it was of another
// identity than `identity`, by the journals in `folder`: the game has
// changed outside its table since (an update, a patch). None where no
// other journal names it, or the journals cannot be read.
std::optional<std::int64_t> last_written_as_another_build(const std::filesystem::path& game,
                                                          const table::game_identity& identity,
                                                          const std::filesystem::path& folder);

// The entries of `journal`, oldest first; none where there is no journal.
// An entry cut short by a crash, and anything after it, is no entry. Throws
// system::io_failure where the journal cannot be read.
std::vector<journal_entry> read_journal(const std::filesystem::path& journal);

}  // namespace tarvolo::app
