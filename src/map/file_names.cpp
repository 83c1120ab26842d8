/*
 * Derives the map's and the backup's file names from the executable's path by dropping its folder
 * and last extension: dir/game.exe gives "game chants map.csv" and "game.bak".
 */
#include "tarvolo/map/file_names.hpp"

namespace tarvolo {

namespace {

std::filesystem::path stem_with(const std::filesystem::path& exe, const char* ending) {
    std::filesystem::path name = exe.stem();
    name += ending;
    return name;
}

}  // namespace

std::filesystem::path map_file_name(const std::filesystem::path& exe) {
    return stem_with(exe, " chants map.csv");
}

std::filesystem::path backup_file_name(const std::filesystem::path& exe) {
    return stem_with(exe, ".bak");
}

}  // namespace tarvolo
