#include "tarvolo/map/map_refresh.hpp"

#include <algorithm>
#include <array>

#include "tarvolo/map/map_format.hpp"
#include "tarvolo/system/durable_replace.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::map {

namespace {

// A map of 221 rows of the longest a row may be; anything larger is none
// the export made, and is never held whole.
constexpr std::size_t largest_map =
    (static_cast<std::size_t>(table::team_count) + 1) * csv_reader::longest_row;

using raw_row = std::vector<std::string>;

// The rows of `text`, each field as it stands in the file, quotes and all.
// A field that starts with a double quote runs to its closing quote, line
// breaks and separators included; outside quotes a line end (CR LF, LF or
// CR) ends the row.
std::vector<raw_row> raw_rows(const std::string& text, char separator) {
    std::vector<raw_row> rows;
    raw_row row;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            field += c;
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += text[++i];
            } else if (c == '"') {
                quoted = false;
            }
        } else if (c == '"' && field.empty()) {
            quoted = true;
            field += c;
        } else if (c == separator) {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\r' || c == '\n') {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            field += c;
        }
    }
    if (!field.empty() || !row.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

// A field's value: its text without the quotes around it, a doubled quote
// read as one.
std::string value_of(const std::string& raw) {
    if (raw.empty() || raw.front() != '"') {
        return raw;
    }
    std::string value;
    bool quoted = true;
    for (std::size_t i = 1; i < raw.size(); ++i) {
        if (quoted && raw[i] == '"' && i + 1 < raw.size() && raw[i + 1] == '"') {
            value += raw[++i];
        } else if (quoted && raw[i] == '"') {
            quoted = false;
        } else {
            value += raw[i];
        }
    }
    return value;
}

csv_row values_of(const raw_row& row) {
    csv_row values;
    for (const std::string& raw : row) {
        values.fields.push_back(value_of(raw));
    }
    return values;
}

// A line of nothing but blanks, or a spreadsheet's closing Ctrl-Z.
bool blank(const raw_row& row) {
    return row.size() == 1 && (without_blanks(row[0]).empty() || row[0] == "\x1a");
}

}  // namespace

existing_map existing_map::read(const std::filesystem::path& path) {
    existing_map found;
    if (!system::name_taken(path)) {
        return found;
    }
    std::string text;
    try {
        text = system::read_small_file(path, largest_map + 1);
    } catch (const system::io_failure& failed) {
        if (failed.cause() == system::failure_cause::not_regular_file) {
            return found;  // the map's writing tells what stands in its way
        }
        throw;
    }
    found.match(text);
    return found;
}

// A map that the export could have written, and the player may have added
// to: a text of UTF-8 (or ASCII), a header naming the three columns, and
// after it rows that each name a team of their own; blank lines only at the
// end. Columns the player added make it one to refresh.
void existing_map::match(const std::string& text) {
    found_ = kind::unmatched;
    std::string body = text;
    if (body.size() > largest_map) {
        return;
    }
    if (body.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        byte_order_mark_ = body.substr(0, 3);
        body.erase(0, 3);
    } else if (body.compare(0, 2, "\xFF\xFE") == 0 || body.compare(0, 2, "\xFE\xFF") == 0) {
        return;  // UTF-16: written again as the export writes, it would not be the player's
    }
    std::vector<raw_row> rows = raw_rows(body, ',');
    if (rows.empty()) {
        found_ = kind::none;  // an empty file holds nothing to keep
        return;
    }
    separator_ = separator_of_header(values_of(rows.front()));
    if (separator_ != ',') {
        rows = raw_rows(body, separator_);
    }
    while (rows.size() > 1 && blank(rows.back())) {
        rows.pop_back();
    }
    const std::optional<map_columns> named = columns_named_by(values_of(rows.front()));
    if (!named) {
        return;
    }
    columns_ = *named;
    std::array<bool, table::team_count> seen{};
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const raw_row& row = rows[i];
        const std::optional<long long> team = row.size() > columns_.team
                                                  ? parse_whole_number(value_of(row[columns_.team]))
                                                  : std::nullopt;
        if (!team || *team < 0 || *team > table::last_team_id ||
            seen[static_cast<std::size_t>(*team)]) {
            return;
        }
        seen[static_cast<std::size_t>(*team)] = true;
    }
    header_ = rows.front();
    rows_.assign(rows.begin() + 1, rows.end());
    const bool added =
        !columns_.in_order() || std::any_of(rows.begin(), rows.end(), [this](const raw_row& row) {
            return row.size() > columns_.needed();
        });
    found_ = added ? kind::matched : kind::plain;
}

std::string existing_map::line_of(const raw_row& row) const {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        line += (i == 0 ? "" : std::string(1, separator_)) + row[i];
    }
    return line + "\r\n";
}

existing_map::raw_row existing_map::new_row(std::size_t team,
                                            const table::chant_entry& entry) const {
    raw_row row(std::max(header_.size(), columns_.needed()));
    row[columns_.team] = std::to_string(team);
    row[columns_.bin_id] = std::to_string(entry.bin_id);
    row[columns_.label] = std::string(archive_label(entry.archive_index));
    return row;
}

std::string existing_map::refreshed(const table::chant_table& table) const {
    std::string text = byte_order_mark_ + line_of(header_);
    std::array<bool, table::team_count> written{};
    for (raw_row row : rows_) {
        const auto team =
            static_cast<std::size_t>(*parse_whole_number(value_of(row[columns_.team])));
        const raw_row fresh = new_row(team, table[team]);
        row.resize(std::max(row.size(), columns_.needed()));
        for (const std::size_t column : {columns_.team, columns_.bin_id, columns_.label}) {
            row[column] = fresh[column];
        }
        text += line_of(row);
        written[team] = true;
    }
    for (std::size_t team = 0; team < table::team_count; ++team) {
        if (!written[team]) {
            text += line_of(new_row(team, table[team]));
        }
    }
    return text;
}

}  // namespace tarvolo::map
