/*
 * Opens a chants map and learns its layout from the header row, which is first read with commas.
 * That row shows the separator for the rows that follow; it is then split again by that separator,
 * so that its fields can be matched to the three column names. An empty map ends in
 * throw_empty_map, while a header that names no columns only leaves named_ empty.
 */
#include "tarvolo/map/map_reader.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace tarvolo {

namespace {

constexpr std::array<std::string_view, 3> column_names = {"Team ID", "BIN ID", "AFS FILE"};

// The header row's fields by the map's own separator: read with commas, a
// header that shows another separator came as one field.
csv_row header_by(const csv_row& header, char separator) {
    // With any other separator the header came as a single field, so the first field holds all its
    // text.
    if (separator == ',' || header.fields.empty()) {
        return header;
    }
    string_source text(header.fields.front());
    csv_reader fields(text, separator);
    return fields.next_row().value_or(csv_row{});
}

bool same_letters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool names(const std::string& field, std::string_view column) {
    return same_letters(without_blanks(field), column);
}

bool names_the_first_three(const csv_row& header) {
    if (header.fields.size() < column_names.size()) {
        return false;
    }
    for (std::size_t i = 0; i < column_names.size(); ++i) {
        if (!names(header.fields[i], column_names[i])) {
            return false;
        }
    }
    return true;
}

// The one field that names `column`, if exactly one does.
std::optional<std::size_t> only_field_naming(const csv_row& header, std::string_view column) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        if (names(header.fields[i], column)) {
            // A second match makes the column ambiguous, so neither field is taken.
            if (found) {
                return std::nullopt;
            }
            found = i;
        }
    }
    return found;
}

}  // namespace

map_reader::map_reader(const std::filesystem::path& map)
    : text_(system::file::open_existing(map, system::file::access::read)), reader_(text_) {
    const std::optional<csv_row> header = reader_.next_row();
    if (!header) {
        throw_empty_map();
    }
    // The separator must be set before the next row is read, and header_by takes it from the
    // reader.
    reader_.use_separator(separator_of_header(*header));
    named_ = columns_named_by(header_by(*header, reader_.separator()));
}

char separator_of_header(const csv_row& header) {
    // More than one field means that a comma already split the header, so semicolons inside its
    // fields do not count.
    if (header.fields.size() != 1) {
        return ',';
    }
    const std::string& text = header.fields.front();
    if (text.find(';') != std::string::npos) {
        return ';';
    }
    return text.find('\t') != std::string::npos ? '\t' : ',';
}

std::optional<map_columns> columns_named_by(const csv_row& header) {
    // Tried first, so that a repeated "Team ID" in a fourth field does not make the header
    // ambiguous.
    if (names_the_first_three(header)) {
        return map_columns{};
    }
    const std::optional<std::size_t> team = only_field_naming(header, column_names[0]);
    const std::optional<std::size_t> bin_id = only_field_naming(header, column_names[1]);
    const std::optional<std::size_t> label = only_field_naming(header, column_names[2]);
    if (!team || !bin_id || !label) {
        return std::nullopt;
    }
    return map_columns{*team, *bin_id, *label};
}

}  // namespace tarvolo
