#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "platform.hpp"
#include "tarvolo/system/folders.hpp"

namespace tarvolo::system {

bool takes_new_files(const std::filesystem::path& folder) {
    const std::filesystem::path trial =
        folder / (L".write-test." + std::to_wstring(GetCurrentProcessId()));
    // FILE_FLAG_DELETE_ON_CLOSE removes the trial file with its handle, so none stays behind even
    // if the process ends early.
    const HANDLE handle =
        CreateFileW(trial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(handle);
    return true;
}

void make_folders(const std::filesystem::path& folder) {
    std::filesystem::path made;
    for (const std::filesystem::path& part : folder) {
        made /= part;
        // For C:\a\b the first two steps are C: and C:\, which have no relative part; creation
        // starts at C:\a.
        if (!made.has_relative_path()) {
            continue;  // the drive or the root: there already
        }
        // ERROR_ALREADY_EXISTS also comes back for a plain file of that name, so the attributes
        // are checked afterwards.
        if (!CreateDirectoryW(made.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            fail(file_step::make_folder, made, static_cast<int>(GetLastError()));
        }
        const DWORD attributes = GetFileAttributesW(made.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            fail(file_step::make_folder, made,
                 attributes == INVALID_FILE_ATTRIBUTES ? static_cast<int>(GetLastError())
                                                       : ERROR_DIRECTORY);
        }
    }
}

void enter_folder(const std::filesystem::path& folder) {
    if (!SetCurrentDirectoryW(folder.c_str())) {
        fail(file_step::open, folder, static_cast<int>(GetLastError()));
    }
}

namespace {

std::filesystem::path known_folder(REFKNOWNFOLDERID which) {
    PWSTR found = nullptr;
    std::filesystem::path folder;
    if (SUCCEEDED(SHGetKnownFolderPath(which, 0, nullptr, &found))) {
        folder = found;
    }
    CoTaskMemFree(found);
    return folder;
}

}  // namespace

std::filesystem::path documents_folder() {
    return known_folder(FOLDERID_Documents);
}

// LOCALAPPDATA names the known folder on every Windows; where it has been
// set otherwise (a portable setup, a test's own folder), it is followed.
std::filesystem::path local_data_folder() {
    wchar_t value[32768];
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", value, 32768);
    if (length > 0 && length < 32768) {
        const std::filesystem::path named(std::wstring(value, length));
        if (named.is_absolute()) {
            return named;
        }
    }
    return known_folder(FOLDERID_LocalAppData);
}

std::vector<std::filesystem::path> names_in(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> names;
    WIN32_FIND_DATAW found{};
    // The search takes a pattern, not a folder, hence the added *; an empty path lists the current
    // folder.
    const HANDLE listing = FindFirstFileW(
        (folder.empty() ? std::filesystem::path(L"*") : folder / L"*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return names;
        }
        fail(file_step::open, folder, static_cast<int>(error));
    }
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.emplace_back(name);
        }
    } while (FindNextFileW(listing, &found));
    // Read before FindClose can change it: the loop ends the same way at the last name and on a
    // failure, and only this code tells which.
    const DWORD error = GetLastError();
    FindClose(listing);
    if (error != ERROR_NO_MORE_FILES) {
        fail(file_step::read, folder, static_cast<int>(error));
    }
    return names;
}

}  // namespace tarvolo::system
