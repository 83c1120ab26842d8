// Feeds arbitrary bytes to the CSV reader, in memory, and checks every row
// against a reading of the same bytes written here from the dialect's rules
// alone: fields split by commas, a field that starts with a quote runs to
// the closing quote (a doubled quote stands for one, commas and line breaks
// belong to it) and goes on unquoted after it, CR LF, LF or CR end a row, a
// blank line is a row with no fields, and no row is longer than the limit.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tarvolo/map/csv.hpp"
#include "tarvolo/map/map_reading.hpp"

namespace {

using tarvolo::map::csv_reader;

bool is_break(char c) {
    return c == '\r' || c == '\n';
}

// The length of the line break at `i` (CR LF counts as one break of two).
std::size_t break_length(const std::string& text, std::size_t i) {
    return text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
}

// Reads the rows one at a time, by the rules above.
class rule_reader {
  public:
    explicit rule_reader(const std::string& text) : text_(text) {}

    enum class next { row, end, long_row };

    // The next row into `fields` and `line`.
    next read(std::vector<std::string>& fields, std::size_t& line) {
        fields.clear();
        if (i_ >= text_.size()) {
            return next::end;
        }
        const std::size_t start = i_;
        line = line_;
        if (is_break(text_[i_])) {
            i_ += break_length(text_, i_);
            ++line_;
        } else {
            read_fields(fields);
        }
        return i_ - start > csv_reader::longest_row ? next::long_row : next::row;
    }

  private:
    void read_fields(std::vector<std::string>& fields) {
        for (;;) {
            std::string field;
            if (i_ < text_.size() && text_[i_] == '"') {
                ++i_;
                read_quoted(field);
            }
            const std::size_t plain_end = std::min(text_.find_first_of(",\r\n", i_), text_.size());
            field.append(text_, i_, plain_end - i_);
            i_ = plain_end;
            fields.push_back(std::move(field));
            if (i_ < text_.size() && text_[i_] == ',') {
                ++i_;
                continue;
            }
            if (i_ < text_.size()) {
                i_ += break_length(text_, i_);
                ++line_;
            }
            return;
        }
    }

    void read_quoted(std::string& field) {
        while (i_ < text_.size()) {
            if (text_[i_] == '"' && i_ + 1 < text_.size() && text_[i_ + 1] == '"') {
                field += '"';
                i_ += 2;
            } else if (text_[i_] == '"') {
                ++i_;
                return;
            } else if (is_break(text_[i_])) {
                const std::size_t length = break_length(text_, i_);
                field.append(text_, i_, length);
                i_ += length;
                ++line_;
            } else {
                const std::size_t run_end =
                    std::min(text_.find_first_of("\"\r\n", i_), text_.size());
                field.append(text_, i_, run_end - i_);
                i_ = run_end;
            }
        }
    }

    const std::string& text_;
    std::size_t i_ = 0;
    std::size_t line_ = 1;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_csv_reader: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    rule_reader rules(text);
    tarvolo::map::string_source in(text);
    csv_reader reader(in);
    std::vector<std::string> fields;
    std::size_t line = 0;
    for (;;) {
        const rule_reader::next expected = rules.read(fields, line);
        const auto row = reader.next_row();
        if (expected == rule_reader::next::end) {
            if (row) {
                fail("the reader found a row the rules do not");
            }
            return 0;
        }
        if (row && row->too_long) {
            if (expected != rule_reader::next::long_row || row->line != line) {
                fail("the reader refused a row the rules accept");
            }
            return 0;
        }
        if (!row || expected == rule_reader::next::long_row) {
            fail("the reader missed a row, or read a row too long to hold");
        }
        if (row->fields != fields || row->line != line) {
            fail("a row differs from the rules' reading");
        }
    }
}
