#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "tarvolo/system/file.hpp"

namespace tarvolo::system {

// Gives `target` new contents so that it is, at every moment, either the
// older file whole or the new one whole, even across a crash or a power loss:
//   - `fill` writes a new temporary file beside it (target + ".tmp"; one that
//     an interrupted run left behind is removed first, never written
//     through, whatever it links to);
//   - the temporary file is flushed to disk, renamed over `target` (taking
//     the attributes of `attributes_of`, where set), and the folder flushed.
// On failure the temporary file is removed, `target` stays as it was, and
// io_failure is thrown; a failure on the temporary file names `target`.
void replace_durably(const std::filesystem::path& target, const std::function<void(file&)>& fill,
                     const std::filesystem::path& attributes_of = {});

// The same for a file that is made once and never replaced: where `target`
// exists by the time the new file is complete, it stays as it is, the new
// one is removed, and the result is false.
bool create_durably(const std::filesystem::path& target, const std::function<void(file&)>& fill,
                    const std::filesystem::path& attributes_of = {});

// Puts a copy of `source` in the place of `target`, durably as above:
// `target` keeps its permissions (its attributes on Windows) and takes the
// times of `source`, the file as it was. Nothing is written where both
// names lead to one file (`same_file`), or where `agree`, given the sizes of
// both, declines. Throws io_failure.
enum class copied_back { done, declined, same_file };
copied_back copy_back(
    const std::filesystem::path& target, const std::filesystem::path& source,
    const std::function<bool(std::uint64_t source_size, std::uint64_t target_size)>& agree);

}  // namespace tarvolo::system
