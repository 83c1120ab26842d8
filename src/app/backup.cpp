#include "tarvolo/app/backup.hpp"

#include <system_error>

#include "tarvolo/map/file_names.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/table/io_failure.hpp"

namespace tarvolo {

namespace {

using system::file;

bool is_the_same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code unknown;
    return std::filesystem::equivalent(a, b, unknown);
}

void remove_or_fail(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) {
        throw io_failure(system::failure_text("remove", path, error.message()));
    }
}

void copy_durably(const file& source, const std::filesystem::path& partial) {
    file copy = file::create_new(partial);
    system::copy_contents(source, copy);
    copy.sync();
    copy.close();
}

}  // namespace

void make_backup(const std::filesystem::path& exe) {
    const std::filesystem::path backup = backup_file_name(exe);
    std::filesystem::path partial = backup;
    partial += ".tmp";
    const file source = file::open_existing(exe, file::access::read);
    if (is_the_same_file(exe, backup)) {
        throw io_failure(system::failure_text("write", backup, "it is the executable itself"));
    }
    // Removing the name first means a leftover that is a link to another
    // file (even the executable) is never written through.
    remove_or_fail(partial);
    try {
        copy_durably(source, partial);
        std::error_code error;
        std::filesystem::rename(partial, backup, error);
        if (error) {
            throw io_failure(system::failure_text("replace", backup, error.message()));
        }
        system::sync_folder(backup.parent_path());
    } catch (const io_failure&) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw;
    }
}

}  // namespace tarvolo
