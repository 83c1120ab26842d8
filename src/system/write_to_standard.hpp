#pragma once

#include <optional>
#include <string>

#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::system {

// Writes UTF-8 text to standard output (or error) whole; the failure, if
// any. Each system has its own.
std::optional<io_failure> write_to_standard(bool error, const std::string& text);

}  // namespace tarvolo::system
