/*
 * Builds the one-line message for a map row that cannot be used, and keeps its parts beside it.
 * The constructor passes the parts to describe, puts the line number in front and gives the result
 * to std::runtime_error.
 */
#include "tarvolo/map/malformed_data.hpp"

namespace tarvolo {

namespace {

// The meaning of `limit` depends on the problem: the byte limit, the number of fields found, or
// the highest value allowed. With too_few_fields, 1 gives "the row has 1 field" and 2 gives "2
// fields".
std::string describe(malformed_data::problem wrong, long long limit, const std::string& field,
                     const std::string& text) {
    using problem = malformed_data::problem;
    const std::string quoted = field + " \"" + text + "\"";
    switch (wrong) {
        case problem::empty_map:
            return "the map is empty, it has no header row";
        case problem::row_too_long:
            return "the row is longer than " + std::to_string(limit) + " bytes";
        case problem::blank_line:
            return "a blank line stands before further rows";
        case problem::too_few_fields:
            return "the row has " + std::to_string(limit) + (limit == 1 ? " field" : " fields") +
                   ", it needs Team ID, BIN ID and AFS FILE";
        case problem::not_a_number:
            return quoted + " is not a whole decimal number";
        case problem::out_of_range:
            return quoted + " is outside 0-" + std::to_string(limit);
    }
    return "the row cannot be used";
}

}  // namespace

// The base class is initialised first, so the message is built before `field` and `text` are moved
// from.
malformed_data::malformed_data(std::size_t line, problem wrong, long long limit, std::string field,
                               std::string text)
    : std::runtime_error("map line " + std::to_string(line) + ": " +
                         describe(wrong, limit, field, text)),
      line_(line),
      wrong_(wrong),
      limit_(limit),
      field_(std::move(field)),
      text_(std::move(text)) {}

}  // namespace tarvolo
