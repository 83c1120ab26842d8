#include "tarvolo/system/durable_replace.hpp"

namespace tarvolo::system {

void replace_durably(const std::filesystem::path& target, const std::function<void(file&)>& fill,
                     const std::filesystem::path& attributes_of) {
    std::filesystem::path partial = target;
    partial += ".tmp";
    remove_file(partial);
    try {
        file written = file::create_new(partial);
        fill(written);
        written.sync();
        written.close();
        replace_file(partial, target, attributes_of);
        sync_folder(target.parent_path());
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
        const file_step step = failed.step() == file_step::open ? file_step::write : failed.step();
        throw io_failure(step, target, failed.cause(), failed.system_message());
    }
}

}  // namespace tarvolo::system
