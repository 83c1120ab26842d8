#include "tarvolo/system/durable_replace.hpp"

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
        throw io_failure(step, target, failed.cause(), failed.system_message());
    }
}

}  // namespace

void replace_durably(const std::filesystem::path& target, const std::function<void(file&)>& fill,
                     const std::filesystem::path& attributes_of) {
    write_durably(target, fill, attributes_of, when_present::replace);
}

bool create_durably(const std::filesystem::path& target, const std::function<void(file&)>& fill,
                    const std::filesystem::path& attributes_of) {
    return write_durably(target, fill, attributes_of, when_present::keep);
}

copied_back copy_back(const std::filesystem::path& target, const std::filesystem::path& source,
                      const std::function<bool(std::uint64_t, std::uint64_t)>& agree) {
    const file copy = file::open_existing(source, file::access::read);
    file old = file::open_existing(target, file::access::read);
    if (same_file(target, source)) {
        return copied_back::same_file;
    }
    if (!agree(copy.size_when_opened(), old.size_when_opened())) {
        return copied_back::declined;
    }
    replace_durably(
        target,
        [&](file& restored) {
            copy_contents(copy, restored);
            copy_attributes(copy, restored);
            copy_permissions(old, restored);
            // Windows replaces no file that is open.
            old.close();
        },
        target);
    return copied_back::done;
}

}  // namespace tarvolo::system
