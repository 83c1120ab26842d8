#include "tarvolo/win32/start_folder.hpp"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <system_error>

namespace tarvolo {

namespace {

std::filesystem::path program_folder() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return std::filesystem::path(path).parent_path();
}

// Whether the player may make a file there: a trial file, gone when closed.
bool writable(const std::filesystem::path& folder) {
    const std::filesystem::path trial = folder / L"tarvolo-chants-tool.write-test";
    const HANDLE handle =
        CreateFileW(trial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(handle);
    return true;
}

std::filesystem::path player_folder() {
    PWSTR documents = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &documents))) {
        return {};
    }
    const std::filesystem::path folder = std::filesystem::path(documents) / L"Tarvolo Chants Tool";
    CoTaskMemFree(documents);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return error ? std::filesystem::path() : folder;
}

}  // namespace

std::filesystem::path settle_in_start_folder() {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error || !std::filesystem::equivalent(here, program_folder(), error) || writable(here)) {
        return here;
    }
    const std::filesystem::path folder = player_folder();
    if (folder.empty() || !SetCurrentDirectoryW(folder.c_str())) {
        return here;
    }
    return folder;
}

}  // namespace tarvolo
