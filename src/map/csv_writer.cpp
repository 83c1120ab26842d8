/*
 * Joins fields into one comma-separated line, quoting a field only when its content would
 * otherwise be misread. csv_line places the separators and the line end, and append_field writes
 * each field.
 */
#include "tarvolo/map/csv_writer.hpp"

namespace tarvolo {

namespace {

bool needs_quotes(std::string_view field) {
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

// The field say "hi" comes out as "say ""hi""", while an empty field adds nothing and shows only
// as two adjacent commas.
void append_field(std::string& line, std::string_view field) {
    if (!needs_quotes(field)) {
        line += field;
        return;
    }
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

}  // namespace tarvolo
