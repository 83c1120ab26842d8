/*
 * Turns a split CSV row into a checked map_entry. entry_of_row reads the team, then the BIN ID,
 * then the label, and the first check that fails throws malformed_data with the row's line. Both
 * numbers pass through whole_number, which gets its text from field_of; that call also proves the
 * row wide enough for the label.
 */
#include "tarvolo/map/map_rows.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "tarvolo/map/archive_labels.hpp"
#include "tarvolo/map/malformed_data.hpp"

namespace tarvolo {

namespace {

// A field as it may stand in a one-line diagnostic: control bytes escaped,
// and cut short when long.
std::string printable(std::string_view text) {
    // Counts bytes of the input, not of the result: forty control bytes print as 160 characters,
    // then the dots.
    constexpr std::size_t longest = 40;
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
        // Unsigned, or bytes from 0x80 up could compare as negative and be escaped as control
        // bytes.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            static const char hex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += hex[c >> 4];
            shown += hex[c & 0xF];
        } else {
            shown += static_cast<char>(c);
        }
    }
    if (text.size() > longest) {
        shown += "...";
    }
    return shown;
}

// Checks the row against the widest column needed, not just `index`, so one success proves all
// three columns present. With columns 0, 1 and 2, a row of two fields throws and reports 2. The
// reference points into `row`.
const std::string& field_of(const csv_row& row, std::size_t index, const map_columns& columns) {
    if (row.fields.size() < columns.needed()) {
        throw malformed_data(row.line, malformed_data::problem::too_few_fields,
                             static_cast<long long>(row.fields.size()));
    }
    return row.fields[index];
}

long long whole_number(const csv_row& row, std::size_t index, const map_columns& columns,
                       const char* name) {
    const std::string& text = field_of(row, index, columns);
    const std::optional<long long> value = parse_whole_number(text);
    if (!value) {
        throw malformed_data(row.line, malformed_data::problem::not_a_number, 0, name,
                             printable(text));
    }
    return *value;
}

[[noreturn]] void throw_out_of_range(const csv_row& row, std::size_t index, const char* name,
                                     long long highest) {
    throw malformed_data(row.line, malformed_data::problem::out_of_range, highest, name,
                         printable(row.fields[index]));
}

// An unmatched label gives index 0 with the flag false, so 0 means an archive only when the flag
// is true.
archive_field archive_of(const std::string& label) {
    const std::optional<std::uint16_t> exact = exact_archive_index(label);
    return {exact.value_or(0), exact.has_value(), label.empty()};
}

}  // namespace

std::string_view without_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<long long> parse_whole_number(std::string_view text) {
    text = without_blanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Blank text and a lone sign both end here.
    if (text.empty()) {
        return std::nullopt;
    }
    constexpr unsigned long long limit = std::numeric_limits<long long>::max();
    unsigned long long magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const auto digit = static_cast<unsigned>(c - '0');
        // Tests before multiplying, so nothing wraps. After 922337203685477580 a 7 still fits and
        // gives the limit exactly; an 8 is refused.
        if (magnitude > (limit - digit) / 10) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + digit;
    }
    const auto value = static_cast<long long>(magnitude);
    // The magnitude is at most the limit, so negating it cannot overflow.
    return negative ? -value : value;
}

std::size_t map_columns::needed() const {
    return std::max({team, bin_id, label}) + 1;
}

map_entry entry_of_row(const csv_row& row, const map_columns& columns) {
    const std::optional<team_id> team =
        team_id::from(whole_number(row, columns.team, columns, "Team ID"));
    if (!team) {
        throw_out_of_range(row, columns.team, "Team ID", last_team_id);
    }
    const long long bin_id = whole_number(row, columns.bin_id, columns, "BIN ID");
    // Must come before the narrowing below, which would turn 65536 into 0.
    if (bin_id < 0 || bin_id > 0xFFFF) {
        throw_out_of_range(row, columns.bin_id, "BIN ID", 0xFFFF);
    }
    return {*team, static_cast<std::uint16_t>(bin_id), archive_of(row.fields[columns.label]),
            row.line};
}

void throw_empty_map() {
    throw malformed_data(1, malformed_data::problem::empty_map);
}

}  // namespace tarvolo
