#include "tarvolo/map/map_reader.hpp"

#include "tarvolo/map/map_rows.hpp"

namespace tarvolo {

map_reader::map_reader(const std::filesystem::path& map)
    : file_(system::file::open_existing(map, system::file::access::read)),
      stream_(&file_),
      reader_(stream_) {
    if (!reader_.next_row()) {
        throw_empty_map();
    }
}

}  // namespace tarvolo
