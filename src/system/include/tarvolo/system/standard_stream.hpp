#pragma once

#include <cstddef>
#include <optional>
#include <streambuf>
#include <string>

#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::system {

// The process's standard output or standard error as a stream buffer of
// UTF-8 text: written as it is to a pipe or a file, and as UTF-16 to a
// Windows console, so that accents read right whatever the console's code
// page. Text goes out at each flush. A failed write (a full disk, a closed
// pipe) is kept, not thrown: the first one is in failure(), and the stream
// that uses this buffer goes bad.
class standard_stream : public std::streambuf {
  public:
    enum class channel { output, error };

    explicit standard_stream(channel which);
    ~standard_stream() override;
    standard_stream(const standard_stream&) = delete;
    standard_stream& operator=(const standard_stream&) = delete;

    const std::optional<io_failure>& failure() const { return failure_; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    bool write_pending();

    channel which_;
    std::string pending_;
    std::optional<io_failure> failure_;
};

}  // namespace tarvolo::system
