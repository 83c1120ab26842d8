#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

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

// The same for a file the player may have set up: where `target` is a link,
// the file it leads to is replaced and the link stays; where a file stands
// there, the new one takes its permissions (its owner and group too, where
// this process may give them; its attributes on Windows).
void replace_keeping_settings(const std::filesystem::path& target,
                              const std::function<void(file&)>& fill);

// The same for a file that is made once and never replaced: where `target`
// exists by the time the new file is complete, it stays as it is, the new
// one is removed, and the result is false.
bool create_durably(const std::filesystem::path& target, const std::function<void(file&)>& fill,
                    const std::filesystem::path& attributes_of = {});

// Makes a small file that does not exist yet, with `contents`, whole and on
// the disk with its name before it returns: false, and nothing written,
// where the name is taken already (another writer had it first). It is
// written under a temporary name of this process's own (target + "." + the
// process's number + ".tmp"), which a run killed part-way may leave.
// Throws io_failure.
bool write_new_file(const std::filesystem::path& target, const std::string& contents);

// A small file's contents, at most `most` bytes of them. Throws io_failure.
std::string read_small_file(const std::filesystem::path& source, std::size_t most);

// A failure on the copy that copy_back puts back (opening or reading it),
// told apart from one on the file it replaces.
class source_failure : public io_failure {
  public:
    explicit source_failure(const io_failure& failed) : io_failure(failed) {}
};

// What a copy put back waits for and asks before it replaces anything.
struct copy_back_checks {
    // How long another run of the tool that writes the target is waited for.
    std::chrono::milliseconds wait;
    // Given both, opened: false leaves everything as it was.
    std::function<bool(const file& source, const file& target)> agree;
    // Done with the target held, just before it is replaced (a copy of it
    // kept, say); what it throws leaves the target as it was.
    std::function<void(const file& target)> before;
};

// Puts a copy of `source` in the place of `target`, durably as above, and
// in the file itself where `target` is a link to it: the file keeps its
// permissions (its owner and group too, where this process may give them;
// its attributes on Windows) and takes the times of `source`, the file as it
// was. The file is held against another run of the tool for the whole
// step (see file::open_exclusive). Nothing is written where both names lead
// to one file (`same_file`), or where the checks decline. Throws io_failure,
// as source_failure where the copy failed.
enum class copied_back { done, declined, same_file };
copied_back copy_back(const std::filesystem::path& target, const std::filesystem::path& source,
                      const copy_back_checks& checks);

}  // namespace tarvolo::system
