#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "tarvolo/system/file.hpp"

namespace tarvolo {

// The chant table: 221 entries of 4 bytes, one per Team ID, back to back.
//   entry t at table offset + 4*t:
//     +0..+1  BIN ID         u16 little-endian
//     +2..+3  archive index  u16 little-endian
inline constexpr int team_count = 221;
inline constexpr int last_team_id = team_count - 1;
inline constexpr std::uint64_t entry_size = 4;
inline constexpr std::uint64_t table_size = entry_size * team_count;  // 884

// One build of the executable is exactly this long and keeps its table
// earlier than every other file.
inline constexpr std::uint64_t short_build_size = 22793412;   // 0x15BCCC4
inline constexpr std::uint64_t short_build_offset = 7196376;  // 0x6DCED8
inline constexpr std::uint64_t other_build_offset = 7205160;  // 0x6DF128

// A Team ID: a position in the table, 0 to 220. It is made only through
// from(), so a value of this type always names an entry inside the table.
class team_id {
  public:
    static std::optional<team_id> from(long long value) {
        if (value < 0 || value > last_team_id) {
            return std::nullopt;
        }
        return team_id(static_cast<int>(value));
    }
    int value() const { return value_; }

  private:
    explicit team_id(int value) : value_(value) {}
    int value_;
};

struct chant_entry {
    std::uint16_t bin_id = 0;
    std::uint16_t archive_index = 0;

    friend bool operator==(const chant_entry& a, const chant_entry& b) {
        return a.bin_id == b.bin_id && a.archive_index == b.archive_index;
    }
    friend bool operator!=(const chant_entry& a, const chant_entry& b) { return !(a == b); }
};

using chant_table = std::array<chant_entry, team_count>;

std::uint64_t table_offset_for_size(std::uint64_t file_size);

// Where the table lies in an open file, from the size the file had when it
// was opened (asked by the opening itself): the one way the tool finds it.
// The export and the preview open the executable once and read the table
// through that handle; the import opens it once for each row.
struct table_location {
    std::uint64_t file_size;
    std::uint64_t offset;

    bool holds_whole_table() const { return file_size >= offset + table_size; }
};
table_location locate_table(const system::file& exe);

// Throws table_too_short when the file `exe` ends before its table does:
// an entry written there would lengthen it.
void require_whole_table(const table_location& table, const std::filesystem::path& exe);

// The whole table through the open file. Bytes past the end of the file are
// absent: a field that starts on the last byte reads as that byte, one past
// the end as 0, so a file too short for its table reads as zeros.
chant_table read_table(const system::file& exe, const table_location& table);
// One entry through the open file, in one read of its four bytes.
chant_entry read_entry(const system::file& exe, const table_location& table, team_id team);

// Writes the entry of `team` through a handle that the caller opened for
// update and keeps closing, in one positioned write of the whole entry. A
// file that ends before the table does throws table_too_short before
// anything is written, so the file's size never changes. Other failures
// throw io_failure.
void write_entry(system::file& exe, const table_location& table, team_id team,
                 const chant_entry& entry);

}  // namespace tarvolo
