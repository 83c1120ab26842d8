#pragma once

#include <string>

namespace tarvolo {

// UTF-8 texts of the core to the UTF-16 of the wide-character API.
std::wstring to_wide(const std::string& utf8);

}  // namespace tarvolo
