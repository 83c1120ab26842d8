#pragma once

#include <stdexcept>

namespace tarvolo {

// A chants map value that cannot be used: a missing field, a number that is
// not one or lies outside its range. what() names the map's line.
class malformed_data : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tarvolo
