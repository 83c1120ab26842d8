/*
 * Serves a map as bytes of text, whatever encoding its byte order mark announces. The first read
 * looks at up to three bytes, settles the encoding and puts what follows the mark into looked_at_,
 * which read_raw empties before it asks the source again. Unmarked and UTF-8 maps then pass
 * straight through. UTF-16 is decoded a block at a time into decoded_, and reads are served from
 * there; a split unit or surrogate pair is carried to the next block.
 */
#include "tarvolo/map/map_text.hpp"

#include <algorithm>

namespace tarvolo::map {

namespace {

constexpr std::size_t block_size = 1 << 16;
constexpr std::uint32_t replacement = 0xFFFD;

// The count is tested first: a file shorter than the mark leaves the rest of the caller's array
// unset.
bool starts_with(const char* bytes, std::size_t count, std::string_view mark) {
    return count >= mark.size() && std::string_view(bytes, mark.size()) == mark;
}

// A file's bytes from its first, by positioned reads.
class file_bytes final : public byte_source {
  public:
    explicit file_bytes(system::file file) : file_(std::move(file)) {}

    std::size_t read(char* into, std::size_t count) override {
        const std::size_t got = file_.read_at(next_, into, count);
        next_ += got;
        return got;
    }

  private:
    system::file file_;
    std::uint64_t next_ = 0;
};

class stream_bytes final : public byte_source {
  public:
    explicit stream_bytes(system::input_stream stream) : stream_(std::move(stream)) {}

    std::size_t read(char* into, std::size_t count) override { return stream_.read(into, count); }

  private:
    system::input_stream stream_;
};

}  // namespace

map_text::map_text(std::unique_ptr<byte_source> raw) : raw_(std::move(raw)) {}

map_text::map_text(system::file file) : map_text(std::make_unique<file_bytes>(std::move(file))) {}

map_text::map_text(system::input_stream stream)
    : map_text(std::make_unique<stream_bytes>(std::move(stream))) {}

// As many bytes as asked, fewer only at the end: a pipe gives what it holds
// at the time.
std::size_t map_text::read_raw(char* into, std::size_t count) {
    // Bytes put back by the encoding check come before anything new from the source.
    std::size_t got = std::min(count, looked_at_.size());
    looked_at_.copy(into, got);
    looked_at_.erase(0, got);
    while (got < count) {
        const std::size_t more = raw_->read(into + got, count - got);
        if (more == 0) {
            break;
        }
        got += more;
    }
    return got;
}

std::size_t map_text::read(char* into, std::size_t count) {
    // Runs once, since each branch settles the encoding. An empty map counts as plain bytes.
    if (encoding_ == encoding::unknown) {
        char mark[3];
        const std::size_t got = read_raw(mark, sizeof(mark));
        std::size_t text_from = 0;
        if (starts_with(mark, got, "\xEF\xBB\xBF")) {
            text_from = 3;
            encoding_ = encoding::bytes;
        } else if (starts_with(mark, got, "\xFF\xFE") || starts_with(mark, got, "\xFE\xFF")) {
            text_from = 2;
            encoding_ = mark[0] == '\xFF' ? encoding::utf16_little : encoding::utf16_big;
        } else {
            encoding_ = encoding::bytes;
        }
        // A UTF-16 mark is one byte shorter than what was read, so the third byte is half of the
        // first unit. From FF FE 41 00, the 41 is put back and meets its 00 in the first block.
        looked_at_.assign(mark + text_from, got - text_from);
    }
    if (encoding_ == encoding::bytes) {
        return read_raw(into, count);
    }
    // A loop, because a block holding only a high surrogate decodes to nothing, and returning 0
    // then would look like the end.
    while (decoded_taken_ == decoded_.size() && !at_end_) {
        decode_next_block();
    }
    const std::size_t taken = std::min(count, decoded_.size() - decoded_taken_);
    decoded_.copy(into, taken, decoded_taken_);
    decoded_taken_ += taken;
    return taken;
}

// Decodes the next block of UTF-16 into UTF-8; an unpaired surrogate, or a
// last odd byte, becomes U+FFFD.
void map_text::decode_next_block() {
    block_.resize(block_size);  // only a UTF-16 map needs it
    decoded_.clear();
    decoded_taken_ = 0;
    std::size_t got = 0;
    if (odd_byte_waiting_) {
        // Goes in front, so that units again start at even positions in the block.
        block_[0] = odd_byte_;
        got = 1;
        odd_byte_waiting_ = false;
    }
    got += read_raw(block_.data() + got, block_.size() - got);
    // read_raw comes up short only at the end, so no whole unit is left. A waiting surrogate and a
    // stray byte each give their own U+FFFD.
    if (got < 2) {
        at_end_ = true;
        if (high_surrogate_ != 0) {
            append_utf8(replacement);
        }
        if (got == 1) {
            append_utf8(replacement);
        }
        return;
    }
    std::size_t i = 0;
    for (; i + 1 < got; i += 2) {
        const auto first = static_cast<std::uint8_t>(block_[i]);
        const auto second = static_cast<std::uint8_t>(block_[i + 1]);
        const auto unit = static_cast<std::uint16_t>(
            encoding_ == encoding::utf16_little ? first | (second << 8) : (first << 8) | second);
        // Zero means none is waiting; a real high surrogate is at least 0xD800.
        if (high_surrogate_ != 0) {
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                // D83D then DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                append_utf8(0x10000 + ((high_surrogate_ - 0xD800u) << 10) + (unit - 0xDC00u));
                high_surrogate_ = 0;
                continue;
            }
            // Only the waiting surrogate is replaced; the current unit is still handled below, so
            // D83D then 0041 gives U+FFFD and "A".
            append_utf8(replacement);
            high_surrogate_ = 0;
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            high_surrogate_ = unit;
        } else {
            append_utf8(unit >= 0xDC00 && unit <= 0xDFFF ? replacement : unit);
        }
    }
    if (i < got) {
        odd_byte_ = block_[i];
        odd_byte_waiting_ = true;
    }
}

// Surrogates are paired or replaced before they get here. U+20AC takes the three-byte branch and
// becomes E2 82 AC.
void map_text::append_utf8(std::uint32_t code_point) {
    if (code_point < 0x80) {
        decoded_ += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        decoded_ += static_cast<char>(0xC0 | (code_point >> 6));
        decoded_ += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        decoded_ += static_cast<char>(0xE0 | (code_point >> 12));
        decoded_ += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        decoded_ += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        decoded_ += static_cast<char>(0xF0 | (code_point >> 18));
        decoded_ += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        decoded_ += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        decoded_ += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

}  // namespace tarvolo::map
