#include "tarvolo/app/backup.hpp"

#include "tarvolo/system/durable_replace.hpp"

namespace tarvolo {

namespace {

std::filesystem::path stem_and(const std::filesystem::path& exe, const char* ending) {
    std::filesystem::path name = exe.stem();
    name += ending;
    return name;
}

std::function<void(system::file&)> copy_of(const system::file& exe) {
    return [&exe](system::file& copy) {
        system::copy_contents(exe, copy);
        system::copy_attributes(exe, copy);
    };
}

}  // namespace

std::filesystem::path backup_file_name(const std::filesystem::path& exe) {
    return stem_and(exe, ".bak");
}

std::filesystem::path original_file_name(const std::filesystem::path& exe) {
    return stem_and(exe, " original.bak");
}

std::optional<backup_copies> make_backup(const system::file& exe) {
    backup_copies made{backup_file_name(exe.path()), {}};
    if (system::same_file(exe.path(), made.backup)) {
        return std::nullopt;
    }
    system::replace_durably(made.backup, copy_of(exe), exe.path());
    const std::filesystem::path original = original_file_name(exe.path());
    if (!system::name_taken(original) &&
        system::create_durably(original, copy_of(exe), exe.path())) {
        made.original = original;
    }
    return made;
}

}  // namespace tarvolo
