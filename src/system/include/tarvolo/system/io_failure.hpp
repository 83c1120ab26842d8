#pragma once

#include <stdexcept>

namespace tarvolo {

// The operating system refused or failed to open, examine, position, read,
// write or flush a file. what() names the file and the system's reason, as
// in: cannot write "Tarvolo.bak": No space left on device
class io_failure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tarvolo
