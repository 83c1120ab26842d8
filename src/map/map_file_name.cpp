/*
 * Names the map after the executable: "games/play.exe" gives "play chants map.csv", without its
 * folder.
 */
#include "tarvolo/map/map_file_name.hpp"

namespace tarvolo {

std::filesystem::path map_file_name(const std::filesystem::path& exe) {
    std::filesystem::path name = exe.stem();
    name += " chants map.csv";
    return name;
}

}  // namespace tarvolo
