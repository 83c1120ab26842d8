#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "tarvolo/system/content_hash.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/table/chant_table.hpp"

namespace tarvolo::table {

// A table that does not look like the game's: so many of its entries name no
// archive that the file is another one, or a build whose table lies
// elsewhere.
struct unlikely_table {
    std::size_t entries_without_archive;
    std::uint64_t offset;
    // The other known offset, where the file holds a whole table that does
    // look like the game's.
    std::optional<std::uint64_t> likely_offset;
};

// What a game is known by, whatever its path or name: its size and the hash
// of every byte but its chant table's. The tool writes only the table, so
// its own writes never change it; an update of the game does.
struct game_identity {
    std::uint64_t size = 0;
    system::content_hash outside_table;

    // Size and hash as one name: "22793413-<32 hexadecimal digits>".
    std::string text() const;
    bool operator==(const game_identity& other) const {
        return size == other.size && outside_table == other.outside_table;
    }
    bool operator!=(const game_identity& other) const { return !(*this == other); }
};

// The table's bytes as they stand in the file, zeros past its end.
using table_bytes = std::array<std::uint8_t, table_size>;

// How long a writer of the game (an import, a restore) waits for another one
// that writes it before it gives up.
inline constexpr std::chrono::seconds wait_for_another_writer{10};

// The game's executable, open for reading or for update (held against
// another writer for as long as it is open, see wait_for_another_writer): where its table
// lies (from the size the file had when it was opened), the table, and its
// entries. Every failure of the system throws system::io_failure. Closed
// when destroyed; close() reports a failure to close.
class executable {
  public:
    enum class access { read, update };

    static executable open(const std::filesystem::path& path, access mode);

    const std::filesystem::path& path() const { return file_.path(); }
    const table_location& location() const { return location_; }
    // Whether it is held against another writer: opened for update on a
    // file system that has locks.
    bool held() const { return !file_.unheld(); }

    // The whole table, in one read.
    chant_table read_table() const;
    // Why the table read at its offset does not look like the game's, if it
    // does not.
    std::optional<unlikely_table> doubt_about(const chant_table& read) const;

    // The entries of teams that follow one another from `first`, four bytes
    // each, in one positioned write. Only for a file that holds its whole
    // table (location().holds_whole_table()), and only within the table:
    // anything else throws std::logic_error before anything is written, so
    // the file's size never changes.
    void write_entries(team_id first, const std::vector<chant_entry>& entries);
    // Waits until what was written is on the disk.
    void flush();
    void close();

    // The open file, for a whole copy of it.
    const system::file& file() const { return file_; }
    system::file& file() { return file_; }

  private:
    explicit executable(system::file file);
    chant_table read_table_at(std::uint64_t offset) const;

    system::file file_;
    table_location location_;
};

// An executable's table as an operation reads it: whole, through one
// opening that ends with it, where it lies, and why it does not look like
// the game's, if it does not.
struct table_read {
    chant_table table;
    table_location location;
    std::optional<unlikely_table> unlikely;
};
table_read read_table_of(const std::filesystem::path& exe);

// The identity of the game open in `game`, and its table's bytes, for a file
// another step opened (a restore's).
game_identity identity_of(const system::file& game);
table_bytes table_bytes_of(const system::file& game);

}  // namespace tarvolo::table
