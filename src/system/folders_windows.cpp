#include <windows.h>

#include <string>

#include "tarvolo/system/folders.hpp"

namespace tarvolo::system {

bool takes_new_files(const std::filesystem::path& folder) {
    const std::filesystem::path trial =
        folder / (L"tarvolo-chants-tool.write-test." + std::to_wstring(GetCurrentProcessId()));
    const HANDLE handle =
        CreateFileW(trial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(handle);
    return true;
}

}  // namespace tarvolo::system
