#pragma once

// What the system layer's files share, each system implementing its own.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tarvolo/system/file.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::system {

// What the system's error code (errno, or a Windows error) on `path` means
// to the user: one mapping for every step on every file.
failure_cause cause_of(int error, const std::filesystem::path& path);
[[noreturn]] void fail(file_step step, const std::filesystem::path& path, int error);

// Copies `from` into `to` from `pos` up to `size` through a large buffer:
// where the kernel cannot copy, and what is left after it stopped.
void copy_through_buffer(const file& from, file& to, std::uint64_t pos, std::uint64_t size);

// Tells the waiting notice, if one is set (see set_waiting_notice).
void notice_waiting(const std::filesystem::path& path);

// Writes UTF-8 text to standard output (or error) whole; the failure, if
// any.
std::optional<io_failure> write_to_standard(bool error, const std::string& text);

}  // namespace tarvolo::system
