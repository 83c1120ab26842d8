#pragma once

#include "tarvolo/system/io_failure.hpp"

namespace tarvolo {

// The executable ends before the chant table does, so writing an entry would
// lengthen it. Reported like a write failure, with its own second line.
class table_too_short : public io_failure {
  public:
    using io_failure::io_failure;
};

}  // namespace tarvolo
