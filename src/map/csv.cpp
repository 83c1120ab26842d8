/*
 * Reads CSV rows from a byte source through a block buffer, and writes single rows. next_row wraps
 * read_row, a state machine that takes bytes through get and hands longer stretches of text to
 * take_run. Both count towards the row's length, and going over the limit throws row_overflow,
 * which next_row turns into a final row marked too_long. Writing keeps no state and uses a comma
 * whatever separator a reader has.
 */
#include "tarvolo/map/csv.hpp"

namespace tarvolo::map {

namespace {

enum class state { start_field, in_field, in_quoted_field, quote_in_quoted_field };

// A row grown past the longest a row may be, from deep in its reading to
// next_row, which tells it.
struct row_overflow {};

bool is_line_end(int c) {
    return c == '\r' || c == '\n';
}

}  // namespace

csv_reader::csv_reader(byte_source& in, char separator) : in_(in), buffer_(new char[buffer_size]) {
    use_separator(separator);
}

void csv_reader::use_separator(char separator) {
    separator_ = separator;
}

// Overwrites the whole buffer, so it may run only once pos_ has reached end_.
bool csv_reader::fill() {
    pos_ = 0;
    end_ = in_.read(buffer_.get(), buffer_size);
    return end_ > 0;
}

int csv_reader::peek() {
    if (pos_ == end_ && !fill()) {
        return end_of_input;
    }
    // Through unsigned char, byte 0xFF comes back as 255 and cannot be mistaken for end_of_input,
    // which is -1.
    return static_cast<unsigned char>(buffer_[pos_]);
}

void csv_reader::count_row_bytes(std::size_t count) {
    row_bytes_ += count;
    // A row of exactly 4096 bytes passes; byte 4097 throws.
    if (row_bytes_ > longest_row) {
        throw row_overflow{};
    }
}

int csv_reader::get() {
    const int c = peek();
    if (c != end_of_input) {
        ++pos_;
        count_row_bytes(1);
    }
    return c;
}

// The bytes up to the next `stop` or line end that the buffer already
// holds, taken at once: the common case of a field's text, without a call
// per byte.
void csv_reader::take_run(std::string& field, char stop_at) {
    const char* begin = buffer_.get() + pos_;
    const char* end = buffer_.get() + end_;
    const char* stop = begin;
    while (stop != end && *stop != stop_at && !is_line_end(*stop)) {
        ++stop;
    }
    const auto count = static_cast<std::size_t>(stop - begin);
    // Counted before the append, so an overlong run is never copied: 4000 bytes plus a run of 200
    // throws here.
    count_row_bytes(count);
    field.append(begin, count);
    pos_ += count;
}

// A CR followed by LF is one line end.
void csv_reader::finish_line_end(int c) {
    // peek may refill the buffer, so a CR that ends one block still pairs with an LF that starts
    // the next.
    if (c == '\r' && peek() == '\n') {
        get();
    }
    if (is_line_end(c)) {
        ++line_;
    }
}

void csv_reader::count_break_inside_quotes(int c) {
    // A CR before an LF is left for the LF to count, so CR LF adds one line.
    if (c == '\n' || (c == '\r' && peek() != '\n')) {
        ++line_;
    }
}

std::optional<csv_row> csv_reader::next_row() {
    if (too_long_) {
        return std::nullopt;
    }
    try {
        return read_row();
    } catch (const row_overflow&) {
        too_long_ = true;
        csv_row row;
        // The partly read row was lost in the throw; row_line_ kept its starting line.
        row.line = row_line_;
        row.too_long = true;
        return row;
    }
}

std::optional<csv_row> csv_reader::read_row() {
    row_bytes_ = 0;
    row_line_ = line_;
    int c = get();
    if (c == end_of_input) {
        return std::nullopt;
    }
    csv_row row;
    row.line = line_;
    if (is_line_end(c)) {
        finish_line_end(c);
        return row;
    }
    std::string field;
    row.fields.reserve(4);
    // A moved-from string has no specified content, so it is cleared before the next field.
    auto end_field = [&] { row.fields.push_back(std::move(field)), field.clear(); };
    state s = state::start_field;
    for (;; c = get()) {
        switch (s) {
            case state::start_field:
            case state::in_field:
            case state::quote_in_quoted_field:
                // Ending a row also ends its current field, even an empty one: "a," gives "a" and
                // "".
                if (c == end_of_input || is_line_end(c)) {
                    end_field();
                    finish_line_end(c);
                    return row;
                }
                if (c == static_cast<unsigned char>(separator_)) {
                    end_field();
                    s = state::start_field;
                } else if (c == '"' && s == state::start_field) {
                    s = state::in_quoted_field;
                } else if (c == '"' && s == state::quote_in_quoted_field) {
                    field += '"';
                    s = state::in_quoted_field;
                } else {
                    // Also reached by a quote inside an unquoted field, kept as text, and by text
                    // after a closing quote, which joins the field.
                    field += static_cast<char>(c);
                    take_run(field, separator_);
                    s = state::in_field;
                }
                break;
            case state::in_quoted_field:
                if (c == end_of_input) {
                    end_field();
                    return row;
                }
                if (c == '"') {
                    s = state::quote_in_quoted_field;
                } else {
                    count_break_inside_quotes(c);
                    field += static_cast<char>(c);
                    take_run(field, '"');
                }
                break;
        }
    }
}

namespace {

bool needs_quotes(std::string_view field) {
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

void append_field(std::string& line, std::string_view field) {
    if (!needs_quotes(field)) {
        line += field;
        return;
    }
    // Quotes are doubled as they are copied: a"b is written as "a""b".
    line += '"';
    for (char c : field) {
        line += c;
        if (c == '"') {
            line += '"';
        }
    }
    line += '"';
}

}  // namespace

std::string csv_line(std::initializer_list<std::string_view> fields) {
    std::string line;
    bool first = true;
    for (std::string_view field : fields) {
        if (!first) {
            line += ',';
        }
        first = false;
        append_field(line, field);
    }
    line += "\r\n";
    return line;
}

}  // namespace tarvolo::map
