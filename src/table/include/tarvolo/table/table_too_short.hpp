#pragma once

#include <filesystem>
#include <stdexcept>

namespace tarvolo {

// The executable ends before its chant table does, so writing an entry would
// lengthen it. No system call failed: the file is simply not one that holds
// the table.
class table_too_short : public std::runtime_error {
  public:
    explicit table_too_short(const std::filesystem::path& exe)
        : std::runtime_error("\"" + exe.u8string() + "\" ends before its chant table"), exe_(exe) {}

    const std::filesystem::path& exe() const { return exe_; }

  private:
    std::filesystem::path exe_;
};

}  // namespace tarvolo
