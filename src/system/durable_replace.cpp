#include "tarvolo/system/durable_replace.hpp"

#include <algorithm>
#include <optional>

#include "tarvolo/system/paths.hpp"

namespace tarvolo::system {

namespace {

enum class when_present { replace, keep };

bool write_durably(const std::filesystem::path& target, const std::function<void(file&)>& fill,
                   const std::filesystem::path& attributes_of, when_present existing) {
    std::filesystem::path partial = target;
    partial += ".tmp";
    try {
        remove_file(partial);
        file written = file::create_new(partial);
        fill(written);
        written.sync();
        written.close();
        bool placed = true;
        if (existing == when_present::replace) {
            replace_file(partial, target, attributes_of);
        } else if (!(placed = place_new_file(partial, target, attributes_of))) {
            remove_file(partial);
        }
        sync_folder(target.parent_path());
        return placed;
    } catch (const io_failure& failed) {
        try {
            remove_file(partial);
        } catch (const io_failure&) {
            // The first failure is the one to report.
        }
        if (failed.path() != partial) {
            throw;
        }
        // The temporary file is the tool's own affair: the user knows the
        // file it was to become, which could not be written.
        const file_step step =
            failed.step() == file_step::open || failed.step() == file_step::remove
                ? file_step::write
                : failed.step();
        throw io_failure(step, target, failed.cause(), failed.system_error());
    }
}

}  // namespace

void replace_durably(const std::filesystem::path& target, const std::function<void(file&)>& fill,
                     const std::filesystem::path& attributes_of) {
    write_durably(target, fill, attributes_of, when_present::replace);
}

void replace_keeping_settings(const std::filesystem::path& target,
                              const std::function<void(file&)>& fill) {
    const std::filesystem::path real = real_path(target);
    std::optional<file> old;
    try {
        old.emplace(file::open_existing(real, file::access::read));
    } catch (const io_failure&) {
        // None there, or none that can be read: nothing to keep, and the
        // replace tells what stands in its way.
    }
    replace_durably(
        real,
        [&](file& made) {
            fill(made);
            if (old) {
                copy_permissions(*old, made);
                let_go_before_replace(*old);  // Windows replaces no file that is open
            }
        },
        real);
}

bool create_durably(const std::filesystem::path& target, const std::function<void(file&)>& fill,
                    const std::filesystem::path& attributes_of) {
    return write_durably(target, fill, attributes_of, when_present::keep);
}

bool write_new_file(const std::filesystem::path& target, const std::string& contents) {
    // A name of this run's own: another writer making the same file at
    // once never touches it.
    std::filesystem::path partial = target;
    partial += "." + std::to_string(process_id()) + ".tmp";
    try {
        remove_file(partial);
        file made = file::create_new(partial);
        made.write_at(0, contents.data(), contents.size());
        made.sync();
        made.close();
        const bool placed = place_new_file(partial, target);
        if (!placed) {
            remove_file(partial);
        }
        sync_folder(target.parent_path());
        return placed;
    } catch (const io_failure&) {
        try {
            remove_file(partial);
        } catch (const io_failure&) {
            // The first failure is the one to report.
        }
        throw;
    }
}

std::string read_small_file(const std::filesystem::path& source, std::size_t most) {
    const file read = file::open_existing(source, file::access::read);
    std::string contents(
        static_cast<std::size_t>(std::min<std::uint64_t>(read.size_when_opened(), most)), '\0');
    contents.resize(read.read_at(0, contents.data(), contents.size()));
    return contents;
}

namespace {

file open_source(const std::filesystem::path& source) {
    try {
        return file::open_existing(source, file::access::read);
    } catch (const io_failure& failed) {
        throw source_failure(failed);
    }
}

// The copy's bytes into the new file: a read is of the copy, a write of
// the new file.
void copy_from_source(const file& source, file& made) {
    try {
        copy_contents(source, made);
    } catch (const io_failure& failed) {
        if (failed.step() == file_step::read) {
            throw source_failure(failed);
        }
        throw;
    }
}

}  // namespace

copied_back copy_back(const std::filesystem::path& target, const std::filesystem::path& source,
                      const copy_back_checks& checks) {
    const std::filesystem::path game = real_path(target);
    // The game first: a copy opened before another writer of the game is
    // done may be one it has replaced since.
    file old = file::open_exclusive(game, file::access::read, checks.wait);
    const file copy = open_source(source);
    if (same_file(game, source)) {
        return copied_back::same_file;
    }
    if (!checks.agree(copy, old)) {
        return copied_back::declined;
    }
    checks.before(old);
    replace_durably(
        game,
        [&](file& restored) {
            copy_from_source(copy, restored);
            copy_attributes(copy, restored);
            copy_permissions(old, restored);
            let_go_before_replace(old);
        },
        game);
    return copied_back::done;
}

}  // namespace tarvolo::system
