/*
 * Moves ownership of a handle between streams, so that one object at most closes it.
 */
#include "tarvolo/system/input_stream.hpp"

#include <utility>

namespace tarvolo::system {

input_stream::input_stream(std::intptr_t handle, std::filesystem::path path, bool owned)
    : handle_(handle), path_(std::move(path)), owned_(owned) {}

input_stream::input_stream(input_stream&& other) noexcept
    : handle_(other.handle_),
      path_(std::move(other.path_)),
      owned_(std::exchange(other.owned_, false)) {}

// The swap leaves this stream's old handle with `other`, whose destructor closes it if owned.
input_stream& input_stream::operator=(input_stream&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(path_, other.path_);
    std::swap(owned_, other.owned_);
    return *this;
}

}  // namespace tarvolo::system
