#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarvolo::table {

// The chant table: 221 entries of 4 bytes, one per Team ID, back to back.
//   entry t at table offset + 4*t:
//     +0..+1  BIN ID         u16 little-endian
//     +2..+3  archive index  u16 little-endian
inline constexpr int team_count = 221;
inline constexpr int last_team_id = team_count - 1;
inline constexpr std::uint64_t entry_size = 4;
inline constexpr std::uint64_t table_size = entry_size * team_count;  // 884

// Archive indexes 0 to 3 name the game's four AFS archives; any other value
// can stand in a file, but names none.
inline constexpr std::uint16_t archive_count = 4;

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

    bool names_an_archive() const { return archive_index < archive_count; }

    friend bool operator==(const chant_entry& a, const chant_entry& b) {
        return a.bin_id == b.bin_id && a.archive_index == b.archive_index;
    }
    friend bool operator!=(const chant_entry& a, const chant_entry& b) { return !(a == b); }
};

using chant_table = std::array<chant_entry, team_count>;

std::uint64_t table_offset_for_size(std::uint64_t file_size);
// The other of the two known offsets.
std::uint64_t other_known_offset(std::uint64_t offset);

// Where the table lies in a file of a given size.
struct table_location {
    std::uint64_t file_size;
    std::uint64_t offset;

    static table_location for_size(std::uint64_t file_size) {
        return {file_size, table_offset_for_size(file_size)};
    }
    bool holds_whole_table() const { return file_size >= offset + table_size; }
};

// How many entries name no archive. The game's table names one in each
// entry; random bytes or code, read as a table, give almost none in 0-3.
std::size_t entries_without_archive(const chant_table& table);
// Whether a table read from a file looks like the game's: at most a tenth of
// its entries (22 of 221) name no archive.
bool looks_like_the_games(const chant_table& table);

// The table held in `bytes`, read from its offset. Bytes past the end are
// absent: a field that starts on the last byte reads as that byte, one past
// the end as 0, so a file too short for its table reads as zeros.
chant_table decode_table(const std::uint8_t* bytes, std::size_t count);

// The 16-bit codec of the table's numbers.
using byte_string = std::vector<std::uint8_t>;

// The bytes read as one unsigned little-endian number, the first byte lowest.
// An empty string gives 0. Takes at most 8 bytes.
std::uint64_t to_dec(const std::uint8_t* first, std::size_t count);

// The value as an unsigned 16-bit little-endian pair, low byte first. Values
// outside 0-65535 are no BIN ID and no archive index: a map row that holds
// one stops before any of it is written.
std::array<std::uint8_t, 2> tobytes(std::uint16_t import_var);

}  // namespace tarvolo::table
