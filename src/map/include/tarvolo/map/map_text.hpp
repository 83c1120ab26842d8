#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tarvolo/map/csv.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/system/input_stream.hpp"

namespace tarvolo::map {

// The text of a chants map file, as UTF-8 bytes, whatever a spreadsheet
// saved it as: a UTF-8 byte-order mark is passed over; a file that starts
// with a UTF-16 byte-order mark (a spreadsheet's "Unicode text") is decoded
// from UTF-16, either byte order; any other file is read as it stands.
// Memory stays bounded: one block of the file at a time. The bytes are read
// once, in order, so standard input serves as well as a file.
class map_text final : public byte_source {
  public:
    explicit map_text(system::file file);
    // The text of the bytes `raw` gives, however few at a time.
    explicit map_text(std::unique_ptr<byte_source> raw);
    // The text of a stream: standard input, a pipe, a FIFO.
    explicit map_text(system::input_stream stream);

    std::size_t read(char* into, std::size_t count) override;

  private:
    enum class encoding { unknown, bytes, utf16_little, utf16_big };

    std::size_t read_raw(char* into, std::size_t count);
    void decode_next_block();
    void append_utf8(std::uint32_t code_point);

    std::unique_ptr<byte_source> raw_;
    // The first bytes, read to look for a byte-order mark, that are text.
    std::string looked_at_;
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
