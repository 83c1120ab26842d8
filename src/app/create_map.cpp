#include "tarvolo/app/create_map.hpp"

#include "tarvolo/app/messages.hpp"
#include "tarvolo/map/map_file_name.hpp"
#include "tarvolo/map/map_writer.hpp"
#include "tarvolo/system/file.hpp"
#include "tarvolo/system/full_path.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/table/chant_table.hpp"

namespace tarvolo {

namespace {

// The executable is opened once, and read whole, before anything is written:
// a game that holds it open, or one that is gone, stops the export before
// the map is touched.
chant_table read_whole_table(const std::filesystem::path& exe) {
    const system::file file = system::file::open_existing(exe, system::file::access::read);
    return read_table(file, locate_table(file));
}

}  // namespace

outcome export_map(const std::filesystem::path& exe) {
    const std::filesystem::path map = map_file_name(exe);
    try {
        write_map(map, read_whole_table(exe));
    } catch (const system::io_failure& e) {
        return {operation::export_map, result::map_creation_failed, exe, system::at_full_path(e)};
    }
    outcome ended{operation::export_map, result::map_created, exe};
    ended.written = system::full_path(map);
    return ended;
}

outcome create_map(const std::filesystem::path& filename, user_dialogs& dialogs) {
    const outcome ended = filename.empty()
                              ? outcome{operation::export_map, result::no_executable_selected}
                              : export_map(filename);
    report(ended, dialogs);
    return ended;
}

}  // namespace tarvolo
