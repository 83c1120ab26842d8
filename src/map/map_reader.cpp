#include "tarvolo/map/map_reader.hpp"

#include "tarvolo/map/map_rows.hpp"

namespace tarvolo {

map_reader::map_reader(const std::filesystem::path& map)
    : text_(system::file::open_existing(map, system::file::access::read)), reader_(text_) {
    const std::optional<csv_row> header = reader_.next_row();
    if (!header) {
        throw_empty_map();
    }
    reader_.use_separator(separator_of_header(*header));
}

char separator_of_header(const csv_row& header) {
    if (header.fields.size() != 1) {
        return ',';
    }
    const std::string& text = header.fields.front();
    if (text.find(';') != std::string::npos) {
        return ';';
    }
    return text.find('\t') != std::string::npos ? '\t' : ',';
}

}  // namespace tarvolo
