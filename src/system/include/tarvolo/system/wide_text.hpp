#pragma once

#include <string>

namespace tarvolo::system {

// Between the UTF-8 texts of the core and the UTF-16 of Windows' wide API.
// Built on Windows only.
std::wstring to_wide(const std::string& utf8);
std::string to_utf8(const std::wstring& wide);

}  // namespace tarvolo::system
