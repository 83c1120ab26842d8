#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tarvolo/map/csv.hpp"
#include "tarvolo/system/file.hpp"

namespace tarvolo::map {

// The text of a chants map file, as UTF-8 bytes, whatever a spreadsheet
// saved it as: a UTF-8 byte-order mark is passed over; a file that starts
// with a UTF-16 byte-order mark (a spreadsheet's "Unicode text") is decoded
// from UTF-16, either byte order; any other file is read as it stands.
// Memory stays bounded: one block of the file at a time.
class map_text final : public byte_source {
  public:
    explicit map_text(system::file file);

    std::size_t read(char* into, std::size_t count) override;

  private:
    enum class encoding { unknown, bytes, utf16_little, utf16_big };

    std::size_t read_raw(char* into, std::size_t count);
    void decode_next_block();
    void append_utf8(std::uint32_t code_point);

    system::file file_;
    std::uint64_t next_ = 0;
    encoding encoding_ = encoding::unknown;
    std::vector<char> block_;
    std::string decoded_;
    std::size_t decoded_taken_ = 0;
    std::uint16_t high_surrogate_ = 0;
    bool odd_byte_waiting_ = false;
    char odd_byte_ = 0;
    bool at_end_ = false;
};

}  // namespace tarvolo::map
