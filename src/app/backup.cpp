#include "tarvolo/app/backup.hpp"

#include "tarvolo/system/durable_replace.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/system/io_failure.hpp"

namespace tarvolo {

std::filesystem::path backup_file_name(const std::filesystem::path& exe) {
    std::filesystem::path name = exe.stem();
    name += ".bak";
    return name;
}

std::filesystem::path make_backup(const std::filesystem::path& exe) {
    const std::filesystem::path backup = backup_file_name(exe);
    const system::file source = system::file::open_existing(exe, system::file::access::read);
    if (system::same_file(exe, backup)) {
        throw backup_is_the_executable();
    }
    system::replace_durably(
        backup,
        [&source](system::file& copy) {
            system::copy_contents(source, copy);
            system::copy_attributes(source, copy);
        },
        exe);
    return backup;
}

}  // namespace tarvolo
