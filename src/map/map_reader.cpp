#include "tarvolo/map/map_reader.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "tarvolo/map/map_rows.hpp"

namespace tarvolo {

namespace {

// The header row's fields by the map's own separator: read with commas, a
// header that shows another separator came as one field.
csv_row header_by(const csv_row& header, char separator) {
    if (separator == ',' || header.fields.empty()) {
        return header;
    }
    string_source text(header.fields.front());
    csv_reader fields(text, separator);
    return fields.next_row().value_or(csv_row{});
}

std::string_view without_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool same_letters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

map_reader::map_reader(const std::filesystem::path& map)
    : text_(system::file::open_existing(map, system::file::access::read)), reader_(text_) {
    const std::optional<csv_row> header = reader_.next_row();
    if (!header) {
        throw_empty_map();
    }
    reader_.use_separator(separator_of_header(*header));
    header_named_ = names_the_columns(header_by(*header, reader_.separator()));
}

char separator_of_header(const csv_row& header) {
    if (header.fields.size() != 1) {
        return ',';
    }
    const std::string& text = header.fields.front();
    if (text.find(';') != std::string::npos) {
        return ';';
    }
    return text.find('\t') != std::string::npos ? '\t' : ',';
}

bool names_the_columns(const csv_row& row) {
    static constexpr std::array<std::string_view, 3> columns = {"Team ID", "BIN ID", "AFS FILE"};
    if (row.fields.size() < columns.size()) {
        return false;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!same_letters(without_blanks(row.fields[i]), columns[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace tarvolo
