#include "tarvolo/app/backup.hpp"

#include <array>
#include <fstream>
#include <system_error>

#include "tarvolo/map/file_names.hpp"
#include "tarvolo/table/io_failure.hpp"

namespace tarvolo {

namespace {

void copy_in_chunks(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        throw io_failure("cannot open the executable for the backup");
    }
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw io_failure("cannot create the backup");
    }
    std::array<char, chunk_size> chunk;
    for (;;) {
        in.read(chunk.data(), chunk.size());
        if (in.bad()) {
            throw io_failure("cannot read the executable for the backup");
        }
        const std::streamsize got = in.gcount();
        if (got == 0) {
            break;
        }
        if (!out.write(chunk.data(), got)) {
            throw io_failure("cannot write the backup");
        }
    }
    out.close();
    if (!out) {
        throw io_failure("cannot write the backup");
    }
}

}  // namespace

void make_backup(const std::filesystem::path& exe) {
    const std::filesystem::path backup = backup_file_name(exe);
    std::filesystem::path partial = backup;
    partial += ".tmp";
    try {
        copy_in_chunks(exe, partial);
        std::error_code error;
        std::filesystem::rename(partial, backup, error);
        if (error) {
            throw io_failure("cannot replace the backup: " + error.message());
        }
    } catch (const io_failure&) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw;
    }
}

}  // namespace tarvolo
