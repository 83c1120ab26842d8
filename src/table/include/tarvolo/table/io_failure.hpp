#pragma once

#include <stdexcept>

namespace tarvolo {

// The operating system refused or failed to open, examine, position, read or
// write a file.
class io_failure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The executable ends before the chant table does, so writing an entry would
// lengthen it. Reported like a write failure, with its own second line.
class table_too_short : public io_failure {
  public:
    using io_failure::io_failure;
};

}  // namespace tarvolo
