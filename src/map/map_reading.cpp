/*
 * Turns a chants map into checked entries, one row at a time, and tells where and why reading
 * stopped. Text flows from a file or stream through the text decoder into the CSV reader. The
 * constructor takes the header row, which settles the separator and the column positions before
 * any data row is read. Each later step yields an entry, a stop with its cause and row counts, or
 * nothing at the end. The first stop is final, because counting the rows behind it uses up the
 * input.
 */
#include "tarvolo/map/map_reading.hpp"

#include <algorithm>
#include <limits>

#include "tarvolo/map/map_format.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::map {

namespace {

// A field as it may stand in a one-line message: control bytes escaped, and
// cut short when long.
std::string printable(std::string_view text) {
    // The limit counts bytes of the field, not of the result: an escaped byte takes four
    // characters, so forty control bytes and the closing dots give 163.
    constexpr std::size_t longest = 40;
    std::string shown;
    for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
        // Taken as unsigned, since with a signed char the bytes of UTF-8 letters would be negative
        // and fall under the test for control bytes.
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

// A field read as a number in 0 to `highest`, or what is wrong with it.
std::variant<long long, malformed_data> number_in(const csv_row& row, std::size_t index,
                                                  std::string_view name, long long highest) {
    // The index must lie within the row; entry_of_row compares the field count with needed()
    // before it calls here.
    const std::string& text = row.fields[index];
    const std::optional<long long> value = parse_whole_number(text);
    // A number too big for long long also ends here, as not_a_number; 70000 for a highest of 65535
    // parses and is refused below as out_of_range.
    if (!value) {
        return malformed_data(row.line, malformed_data::problem::not_a_number, 0, std::string(name),
                              printable(text));
    }
    if (*value < 0 || *value > highest) {
        return malformed_data(row.line, malformed_data::problem::out_of_range, highest,
                              std::string(name), printable(text));
    }
    return *value;
}

// An unknown label does not stop the row. Its index is then 0, which is also a number, so the flag
// beside it has to be looked at first.
archive_field archive_of(const std::string& label) {
    const std::optional<std::uint16_t> exact = exact_archive_index(label);
    return {exact.value_or(0), exact.has_value(), label.empty()};
}

// The header row's fields by the map's own separator: read with commas, a
// header that shows another separator came as one field.
csv_row header_by(const csv_row& header, char separator) {
    if (separator == ',' || header.fields.empty()) {
        return header;
    }
    // The first field holds the whole line here, such as "Team ID;BIN ID;AFS FILE", and is split
    // again into three.
    string_source text(header.fields.front());
    csv_reader fields(text, separator);
    return fields.next_row().value_or(csv_row{});
}

// Folds only A to Z, whatever the locale. The sizes are compared first because std::equal reads as
// many characters of b as a has.
bool same_letters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

bool names(const std::string& field, std::string_view column) {
    return same_letters(without_blanks(field), column);
}

// Fields after the first three are not looked at, so an added column may even repeat one of the
// names.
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
            if (found) {
                // Two fields with the same name leave no way to tell which one is meant, so
                // neither is taken.
                return std::nullopt;
            }
            found = i;
        }
    }
    return found;
}

// A line of nothing but blanks, or the Ctrl-Z that old editors put last.
// A row too long to read, told as the map's data that it is.
malformed_data too_long(const csv_row& row) {
    return malformed_data(row.line, malformed_data::problem::row_too_long,
                          static_cast<long long>(csv_reader::longest_row));
}

// A row of empty fields, such as ",,", is blank too, and so is a row without fields.
bool is_blank(const csv_row& row) {
    for (const std::string& field : row.fields) {
        if (field.find_first_not_of(" \t\x1a") != std::string::npos) {
            return false;
        }
    }
    return true;
}

map_text text_of(const map_source& map) {
    if (map.is_standard_input()) {
        return map_text(system::input_stream::standard_input());
    }
    if (map.is_stream()) {
        return map_text(system::input_stream::open(map.path()));
    }
    return map_text(system::file::open_existing(map.path(), system::file::access::read));
}

}  // namespace

std::string_view without_blanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Blanks are trimmed before the sign is taken, so " -12 " gives -12, while "- 12", "+-12" and a
// lone sign give nothing.
std::optional<long long> parse_whole_number(std::string_view text) {
    text = without_blanks(text);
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
        // Tested before multiplying, so the magnitude never passes the limit 9223372036854775807:
        // after 922337203685477580 a 7 is still taken and an 8 is refused. The lowest number read
        // is therefore -9223372036854775807, and negating cannot overflow.
        if (magnitude > (limit - digit) / 10) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + digit;
    }
    const auto value = static_cast<long long>(magnitude);
    return negative ? -value : value;
}

// The fewest fields a row must have: with the columns at positions 4, 0 and 2 that is 5.
std::size_t map_columns::needed() const {
    return std::max({team, bin_id, label}) + 1;
}

std::variant<map_entry, malformed_data> entry_of_row(const csv_row& row,
                                                     const map_columns& columns) {
    // Must come before any field is read, as the column positions index the row directly below.
    if (row.fields.size() < columns.needed()) {
        return malformed_data(row.line, malformed_data::problem::too_few_fields,
                              static_cast<long long>(row.fields.size()));
    }
    const auto team = number_in(row, columns.team, column_names[0], table::last_team_id);
    if (const auto* wrong = std::get_if<malformed_data>(&team)) {
        return *wrong;
    }
    const auto bin_id = number_in(row, columns.bin_id, column_names[1], 0xFFFF);
    if (const auto* wrong = std::get_if<malformed_data>(&bin_id)) {
        return *wrong;
    }
    // number_in has already held the team to 0 through last_team_id and the BIN ID to 0xFFFF,
    // which the dereference and the narrowing cast rely on.
    return map_entry{*table::team_id::from(std::get<long long>(team)),
                     static_cast<std::uint16_t>(std::get<long long>(bin_id)),
                     archive_of(row.fields[columns.label]), row.line};
}

// Expects the header as read with commas: more than one field proves the comma. In a single field
// a semicolon wins over a tab, and with neither the comma stays.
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

std::optional<map_columns> columns_named_by(const csv_row& header) {
    // Tried first, so that "Team ID,BIN ID,AFS FILE,Team ID" is accepted; the search by name below
    // would find the team column twice and give up.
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

// A bad header does not throw; it is kept for the first call of next(). A failure to open or read
// the map does throw.
map_reader::map_reader(const map_source& map) : text_(text_of(map)), reader_(text_) {
    const std::optional<csv_row> header = reader_.next_row();
    if (!header) {
        header_stop_ = malformed_data(1, malformed_data::problem::empty_map);
    } else if (header->too_long) {
        header_stop_ = too_long(*header);
    } else {
        // Has to be set before the next row is read; the header itself was already split by
        // commas, so header_by splits it anew.
        reader_.use_separator(separator_of_header(*header));
        named_ = columns_named_by(header_by(*header, reader_.separator()));
    }
}

std::unique_ptr<map_reader> map_reader::open_if_any(const std::filesystem::path& path) {
    try {
        return std::make_unique<map_reader>(path);
    } catch (const system::io_failure& e) {
        // Only these two failures, and only while opening, count as having no map; others, such as
        // a failed read of the header, go on to the caller.
        const bool none = e.step() == system::file_step::open &&
                          (e.cause() == system::failure_cause::not_found ||
                           e.cause() == system::failure_cause::not_regular_file);
        if (!none) {
            throw;
        }
    }
    return nullptr;
}

// Hands out the row unchecked and without adding to rows_read_, and works after a stop too, which
// count_rows_left needs.
std::optional<csv_row> map_reader::next_row() {
    return reader_.next_row();
}

// A step with neither entry nor stop means the end.
map_step map_reader::next() {
    if (stopped_) {
        return {};
    }
    if (header_stop_) {
        // Nothing of a map whose header cannot be read is read further.
        stopped_ = true;
        return {std::nullopt, row_stop{*header_stop_, reader_.separator(), 0, 0}};
    }
    const std::optional<csv_row> row = next_row();
    if (!row) {
        return {};
    }
    if (row->too_long) {
        return stop_at(too_long(*row));
    }
    // Tested before entry_of_row, which would report an empty line as having too few fields.
    if (is_blank(*row)) {
        // Blank lines at the end are no stop; before further rows they are.
        map_step blank = stop_at(malformed_data(row->line, malformed_data::problem::blank_line));
        // A blank row followed by two more blanks and a filled row has three rows left and is a
        // stop; followed by blanks alone it has none and becomes the plain end.
        return blank.stop->rows_left == 0 ? map_step{} : blank;
    }
    std::variant<map_entry, malformed_data> checked = entry_of_row(*row, columns());
    if (auto* wrong = std::get_if<malformed_data>(&checked)) {
        return stop_at(*wrong);
    }
    ++rows_read_;
    return {std::get<map_entry>(checked), std::nullopt};
}

map_step map_reader::stop_at(malformed_data row) {
    stopped_ = true;
    // Reads the rest of the map, so stopped_ stays set even when the caller turns this stop into
    // an end. With five good rows, a bad one and four filled rows after it, the stop says 5 read
    // and 4 left.
    const std::size_t rows_left = count_rows_left();
    return {std::nullopt, row_stop{std::move(row), reader_.separator(), rows_read_, rows_left}};
}

// How many rows stand after the one read last, up to the last one that is
// not blank; a row that cannot be read ends the count.
std::size_t map_reader::count_rows_left() {
    std::size_t read = 0;
    std::size_t up_to_last_filled = 0;
    try {
        for (std::optional<csv_row> row; (row = next_row()) && !row->too_long;) {
            ++read;
            // For filled, blank, filled, blank, read reaches 4 but the result stays at 3: blanks
            // count only once a filled row follows them.
            up_to_last_filled = is_blank(*row) ? up_to_last_filled : read;
        }
    } catch (const system::io_failure&) {
        // Counting stops where reading does.
    }
    return up_to_last_filled;
}

}  // namespace tarvolo::map
