#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::system {

// Bytes read once, in order, from their first: standard input, or any file
// that is not a folder (a regular file, a pipe, a FIFO, a terminal, a
// device). Opening a FIFO waits for its writer, as reading standard input
// does. Every failure throws io_failure for its step; standard input's
// failures have an empty path, which names it.
class input_stream {
  public:
    static input_stream open(const std::filesystem::path& path);
    static input_stream standard_input();

    input_stream(input_stream&& other) noexcept;
    input_stream& operator=(input_stream&& other) noexcept;
    input_stream(const input_stream&) = delete;
    input_stream& operator=(const input_stream&) = delete;
    ~input_stream();

    // Up to `count` of the next bytes, as they come; 0 only at the end.
    std::size_t read(void* into, std::size_t count);

  private:
    input_stream(std::intptr_t handle, std::filesystem::path path, bool owned);

    std::intptr_t handle_;
    std::filesystem::path path_;
    bool owned_;
};

}  // namespace tarvolo::system
