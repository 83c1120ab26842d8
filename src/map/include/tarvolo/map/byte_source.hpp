#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace tarvolo {

// Where a reader takes its bytes from, a block at a time.
class byte_source {
  public:
    virtual ~byte_source() = default;
    // Up to `count` bytes into `into`; 0 only at the end. A failure to read
    // throws (system::io_failure for a file).
    virtual std::size_t read(char* into, std::size_t count) = 0;
};

// Bytes held in memory, which the source does not own.
class string_source final : public byte_source {
  public:
    explicit string_source(std::string_view text) : text_(text) {}

    std::size_t read(char* into, std::size_t count) override {
        const std::size_t taken = std::min(count, text_.size());
        std::memcpy(into, text_.data(), taken);
        text_.remove_prefix(taken);
        return taken;
    }

  private:
    std::string_view text_;
};

}  // namespace tarvolo
