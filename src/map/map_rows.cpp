#include "tarvolo/map/map_rows.hpp"

#include <limits>
#include <string>

#include "tarvolo/map/archive_labels.hpp"
#include "tarvolo/map/malformed_data.hpp"

namespace tarvolo {

namespace {

constexpr std::size_t fields_used = 3;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A field as it may stand in a one-line diagnostic: control bytes escaped,
// and cut short when long.
std::string printable(std::string_view text) {
    constexpr std::size_t longest = 40;
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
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

const std::string& field_of(const csv_row& row, std::size_t index) {
    if (row.fields.size() < fields_used) {
        throw malformed_data(row.line, malformed_data::problem::too_few_fields,
                             static_cast<long long>(row.fields.size()));
    }
    return row.fields[index];
}

long long whole_number(const csv_row& row, std::size_t index, const char* name) {
    const std::string& text = field_of(row, index);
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

}  // namespace

std::optional<long long> parse_whole_number(std::string_view text) {
    text = trim_blanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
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
        if (magnitude > (limit - digit) / 10) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + digit;
    }
    const auto value = static_cast<long long>(magnitude);
    return negative ? -value : value;
}

archive_field archive_index_of_row(const csv_row& row) {
    const std::optional<std::uint16_t> exact = exact_archive_index(field_of(row, 2));
    return {exact.value_or(0), exact.has_value()};
}

map_entry entry_of_row(const csv_row& row, archive_field archive) {
    const std::optional<team_id> team = team_id::from(whole_number(row, 0, "Team ID"));
    if (!team) {
        throw_out_of_range(row, 0, "Team ID", last_team_id);
    }
    const long long bin_id = whole_number(row, 1, "BIN ID");
    if (bin_id < 0 || bin_id > 0xFFFF) {
        throw_out_of_range(row, 1, "BIN ID", 0xFFFF);
    }
    return {*team, {static_cast<std::uint16_t>(bin_id), archive.index}, archive.exact, row.line};
}

void throw_empty_map() {
    throw malformed_data(1, malformed_data::problem::empty_map);
}

}  // namespace tarvolo
