#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarvolo {

// One CSV row ended by CR LF. A field is quoted only when it holds a comma, a
// double quote or a line break; a double quote inside it is doubled.
std::string csv_line(std::initializer_list<std::string_view> fields);

}  // namespace tarvolo
