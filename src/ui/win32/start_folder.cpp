#include "tarvolo/win32/start_folder.hpp"

#include <windows.h>

#include <system_error>

#include "tarvolo/app/texts.hpp"
#include "tarvolo/system/folders.hpp"
#include "tarvolo/system/wide_text.hpp"
#include "tarvolo/ui/work_folder.hpp"
#include "tarvolo/version.hpp"

namespace tarvolo::ui {

namespace {

std::filesystem::path program_folder() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return std::filesystem::path(path).parent_path();
}

// Documents\Tarvolo Chants Tool: where earlier versions kept the untouched
// games' copies.
std::filesystem::path player_folder() {
    const std::filesystem::path documents = system::documents_folder();
    return documents.empty() ? documents : documents / system::to_wide(app::texts::app_name);
}

// Started in its own folder, by whatever launched it there.
bool started_in(const std::filesystem::path& folder) {
    std::error_code unknown;
    return std::filesystem::equivalent(std::filesystem::current_path(unknown), folder, unknown);
}

bool installed(const std::filesystem::path& folder) {
    std::error_code unknown;
    return std::filesystem::is_regular_file(folder / release::uninstaller, unknown);
}

}  // namespace

// A player never chose the folder Windows starts a window program in: an
// elevated one starts in the Windows folder, one opened on a game ("Open
// with", a file dropped on it) in the game's folder, one from a shortcut in
// whatever folder the shortcut names. Only an unpacked copy started in its
// own folder keeps it (where it may write there).
settled_folder settle_in_start_folder(const std::filesystem::path& program_folder) {
    const bool own_unpacked_folder = started_in(program_folder) && !installed(program_folder);
    return settle_in_work_folder(!own_unpacked_folder, player_folder());
}

settled_folder settle_in_start_folder() {
    return settle_in_start_folder(program_folder());
}

}  // namespace tarvolo::ui
