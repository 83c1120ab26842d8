#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform.hpp"
#include "tarvolo/system/folders.hpp"

namespace tarvolo::system {

bool takes_new_files(const std::filesystem::path& folder) {
    const std::filesystem::path trial = folder / (".write-test." + std::to_string(::getpid()));
    // O_EXCL keeps the trial from opening a file that already has this name, so the unlink below
    // removes only what was made here.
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
        // Each level is made first and examined afterwards: EEXIST also comes back for a plain
        // file, which the S_ISDIR test refuses. stat follows links, so a link to a folder passes.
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

namespace {

std::filesystem::path home_folder() {
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return home;
    }
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir && *user->pw_dir ? user->pw_dir : "";
}

// The XDG_DOCUMENTS_DIR line of user-dirs.dirs: "$HOME/Documentos" or an
// absolute path, in double quotes; empty where it says none.
std::filesystem::path documents_set_in(const std::filesystem::path& config,
                                       const std::filesystem::path& home) {
    std::ifstream dirs(config / "user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
        // The length test skips a line that is the 19-character key alone: its last quote is the
        // opening one, and the length computed below would wrap around.
        if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 ||
            line.back() != '"') {
            continue;
        }
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // With home /home/me, "$HOME/Documentos" gives /home/me/Documentos. The first well-formed
        // line decides, even when its value is unusable and the result is empty.
        if (value.compare(0, 6, "$HOME/") == 0) {
            return home / value.substr(6);
        }
        return !value.empty() && value.front() == '/' ? std::filesystem::path(value) : "";
    }
    return {};
}

}  // namespace

std::filesystem::path local_data_folder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') {
        return data;
    }
    const std::filesystem::path home = home_folder();
    return home.empty() ? home : home / ".local" / "share";
}

std::filesystem::path documents_folder() {
    const std::filesystem::path home = home_folder();
    if (home.empty()) {
        return {};
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path set = documents_set_in(
        config && *config == '/' ? std::filesystem::path(config) : home / ".config", home);
    return set.empty() ? home / "Documents" : set;
}

std::vector<std::filesystem::path> names_in(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> names;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) {
        if (errno == ENOENT) {
            return names;
        }
        fail(file_step::open, folder, errno);
    }
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
        // readdir returns null both at the end and on failure, and only errno tells them apart, so
        // it is cleared before each call.
        errno = 0;
    }
    const int error = errno;
    ::closedir(listing);
    if (error != 0) {
        fail(file_step::read, folder, error);
    }
    return names;
}

}  // namespace tarvolo::system
