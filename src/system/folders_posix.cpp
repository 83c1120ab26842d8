#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform.hpp"
#include "tarvolo/system/folders.hpp"

namespace tarvolo::system {

bool takes_new_files(const std::filesystem::path& folder) {
    const std::filesystem::path trial = folder / (".write-test." + std::to_string(::getpid()));
    const int fd = ::open(trial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(trial.c_str());
    return true;
}

void make_folders(const std::filesystem::path& folder) {
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        struct stat info {};
        if (::mkdir(made.c_str(), 0777) != 0 && errno != EEXIST) {
            fail(file_step::make_folder, made, errno);
        }
        if (::stat(made.c_str(), &info) != 0) {
            fail(file_step::make_folder, made, errno);
        }
        if (!S_ISDIR(info.st_mode)) {
            fail(file_step::make_folder, made, ENOTDIR);
        }
    }
}

void enter_folder(const std::filesystem::path& folder) {
    if (::chdir(folder.c_str()) != 0) {
        fail(file_step::open, folder, errno);
    }
}

}  // namespace tarvolo::system
