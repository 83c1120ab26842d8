#include "tarvolo/map/map_reader.hpp"

#include "tarvolo/map/map_rows.hpp"
#include "tarvolo/table/io_failure.hpp"

namespace tarvolo {

map_reader::map_reader(const std::filesystem::path& map)
    : file_(map, std::ios::binary), reader_(file_) {
    if (!file_) {
        throw io_failure("cannot open the chants map");
    }
    if (!reader_.next_row()) {
        throw_empty_map();
    }
}

}  // namespace tarvolo
