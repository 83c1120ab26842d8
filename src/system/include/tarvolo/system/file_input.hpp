#pragma once

#include <array>
#include <streambuf>

#include "tarvolo/system/file.hpp"

namespace tarvolo::system {

// Reads an open file from its start as a stream buffer, a block at a time.
// A failed read throws io_failure out of the reading call.
class file_input : public std::streambuf {
  public:
    explicit file_input(file source) : source_(std::move(source)) {}

  protected:
    int_type underflow() override;

  private:
    file source_;
    std::uint64_t next_ = 0;
    std::array<char, 1 << 16> buffer_{};
};

}  // namespace tarvolo::system
