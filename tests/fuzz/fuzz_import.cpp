// Feeds arbitrary bytes as a chants map to the import, against a small
// executable that holds a whole table (or, by the first byte, one that ends
// inside it), and checks what the import may and may not do to the file.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tarvolo/app/map_import.hpp"
#include "tarvolo/map/csv.hpp"
#include "tarvolo/map/map_reading.hpp"
#include "tarvolo/table/chant_table.hpp"

namespace {

using namespace tarvolo::app;
using namespace tarvolo::map;
using namespace tarvolo::table;

// Bytes on either side of the table that the import must never touch.
constexpr std::uint64_t guard = 64;
// The files lie in a folder of their own; the working directory stays as it
// is, so the fuzzer's own relative paths keep working.
const std::filesystem::path& work_dir() {
    // Never destroyed, so the clean-up at exit can still use it.
    static const auto* const dir = [] {
        auto* made =
            new std::filesystem::path(std::filesystem::temp_directory_path() /
                                      ("tarvolo-fuzz-" + std::to_string(std::random_device()())));
        std::filesystem::create_directories(*made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(work_dir(), ignored);
        });
        return made;
    }();
    return *dir;
}
const std::filesystem::path exe_name = work_dir() / "fuzz.exe";
const std::filesystem::path map_name = work_dir() / "fuzz.csv";

void fail(const char* what) {
    std::fprintf(stderr, "fuzz_import: %s\n", what);
    std::abort();
}

std::string initial_window(std::uint64_t length) {
    std::string bytes(length, '\0');
    for (std::uint64_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    }
    return bytes;
}

struct fuzzed_exe {
    std::uint64_t size;
    std::uint64_t window_start;  // the guard before the table
    std::string window;          // guard, table, guard, as far as the file goes
};

fuzzed_exe make_executable(int kind) {
    const std::uint64_t sizes[] = {short_build_size, other_build_offset + table_size + guard,
                                   other_build_offset + table_size / 2};
    fuzzed_exe exe;
    exe.size = sizes[kind];
    exe.window_start = table_offset_for_size(exe.size) - guard;
    exe.window = initial_window(std::min(exe.size - exe.window_start, table_size + 2 * guard));
    std::fstream file(exe_name, std::ios::in | std::ios::out | std::ios::binary);
    if (!file) {
        std::ofstream(exe_name, std::ios::binary).flush();
        file.open(exe_name, std::ios::in | std::ios::out | std::ios::binary);
    }
    file.close();
    std::filesystem::resize_file(exe_name, exe.size);
    file.open(exe_name, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(exe.window_start));
    file.write(exe.window.data(), static_cast<std::streamsize>(exe.window.size()));
    if (!file.flush()) {
        fail("cannot prepare the executable");
    }
    return exe;
}

std::string read_window(const fuzzed_exe& exe) {
    std::ifstream file(exe_name, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(exe.window_start));
    std::string bytes(exe.window.size(), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The model's own reading of a number: optional sign, digits, blanks around.
std::optional<long long> number(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    std::size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::string core = text.substr(first, last - first + 1);
    const std::size_t sign = (core[0] == '+' || core[0] == '-') ? 1 : 0;
    if (sign == core.size() || core.find_first_not_of("0123456789", sign) != std::string::npos) {
        return std::nullopt;
    }
    // Leading zeros are allowed in any number; past them, 18 digits always
    // fit, and more are out of every range the map uses.
    const std::size_t significant = std::min(core.find_first_not_of('0', sign), core.size());
    if (core.size() - significant > 18) {
        return std::nullopt;
    }
    const long long magnitude =
        significant == core.size() ? 0 : std::strtoll(core.c_str() + significant, nullptr, 10);
    return core[0] == '-' ? -magnitude : magnitude;
}

void put16(std::string& bytes, std::uint64_t pos, long long value) {
    bytes[pos] = static_cast<char>(value & 0xFF);
    bytes[pos + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void append_utf8(std::string& text, std::uint32_t c) {
    const auto byte = [&text](std::uint32_t b) { text += static_cast<char>(b); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6)), byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12)), byte(0x80 | ((c >> 6) & 0x3F)), byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18)), byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F)), byte(0x80 | (c & 0x3F));
    }
}

// The model's own reading of the map's text: a UTF-8 mark dropped, UTF-16
// with its mark decoded (unpaired halves and a last odd byte as U+FFFD).
std::string text_of(const std::string& map) {
    if (map.rfind("\xEF\xBB\xBF", 0) == 0) {
        return map.substr(3);
    }
    const bool little = map.rfind("\xFF\xFE", 0) == 0;
    if (!little && map.rfind("\xFE\xFF", 0) != 0) {
        return map;
    }
    std::vector<std::uint32_t> units;
    for (std::size_t i = 2; i + 1 < map.size(); i += 2) {
        const auto a = static_cast<std::uint8_t>(map[i]);
        const auto b = static_cast<std::uint8_t>(map[i + 1]);
        units.push_back(little ? a | (b << 8) : (a << 8) | b);
    }
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t u = units[i];
        const bool high = u >= 0xD800 && u <= 0xDBFF;
        const bool next_low =
            i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (high && next_low) {
            append_utf8(text, 0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
        } else {
            append_utf8(text, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
        }
    }
    if (map.size() % 2 == 1) {
        append_utf8(text, 0xFFFD);
    }
    return text;
}

// The model's own reading of where a header names the columns: its first
// three fields, or else each name once; the first three where it does not.
std::array<std::size_t, 3> columns_of(const std::vector<std::string>& header) {
    const char* names[] = {"team id", "bin id", "afs file"};
    std::vector<std::string> plain;
    for (const std::string& field : header) {
        const std::size_t first = field.find_first_not_of(" \t");
        std::string name = first == std::string::npos
                               ? ""
                               : field.substr(first, field.find_last_not_of(" \t") - first + 1);
        for (char& c : name) {
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
        plain.push_back(name);
    }
    if (plain.size() >= 3 && plain[0] == names[0] && plain[1] == names[1] && plain[2] == names[2]) {
        return {0, 1, 2};
    }
    std::array<std::size_t, 3> at{};
    for (std::size_t n = 0; n < 3; ++n) {
        if (std::count(plain.begin(), plain.end(), names[n]) != 1) {
            return {0, 1, 2};
        }
        at[n] = static_cast<std::size_t>(std::find(plain.begin(), plain.end(), names[n]) -
                                         plain.begin());
    }
    return at;
}

// What the import must leave in the window: rows applied in order up to the
// first one it cannot use; an empty label keeps an index that has no label.
std::string expected_window(const fuzzed_exe& exe, const std::string& map) {
    std::string window = exe.window;
    const bool whole_table = exe.size >= exe.window_start + guard + table_size;
    const std::string text = text_of(map);
    string_source in(text);
    csv_reader reader(in);
    try {
        const auto header = reader.next_row();
        if (!header) {
            return window;
        }
        std::vector<std::string> named = header->fields;
        if (header->fields.size() == 1) {
            const std::string& h = header->fields[0];
            const char separator = h.find(';') != std::string::npos    ? ';'
                                   : h.find('\t') != std::string::npos ? '\t'
                                                                       : ',';
            reader.use_separator(separator);
            string_source header_text(h);
            csv_reader fields(header_text, separator);
            named = fields.next_row().value_or(csv_row{}).fields;
        }
        const std::array<std::size_t, 3> at = columns_of(named);
        while (const auto row = reader.next_row()) {
            if (row->fields.size() <= *std::max_element(at.begin(), at.end())) {
                break;
            }
            const auto team = number(row->fields[at[0]]);
            const auto bin = number(row->fields[at[1]]);
            if (!team || !bin || *team < 0 || *team > 220 || *bin < 0 || *bin > 65535 ||
                !whole_table) {
                break;
            }
            const char* labels[] = {"0_sound.afs", "0_text.afs", "x_sound.afs", "x_text.afs"};
            const std::string& label = row->fields[at[2]];
            const std::uint64_t index_at = guard + 4 * static_cast<std::uint64_t>(*team) + 2;
            const long long found = static_cast<std::uint8_t>(exe.window[index_at]) |
                                    static_cast<std::uint8_t>(exe.window[index_at + 1]) << 8;
            long long index = label.empty() && found > 3 ? found : 0;
            for (int i = 0; i < 4; ++i) {
                index = label == labels[i] ? i : index;
            }
            put16(window, guard + 4 * static_cast<std::uint64_t>(*team), *bin);
            put16(window, guard + 4 * static_cast<std::uint64_t>(*team) + 2, index);
        }
    } catch (const malformed_data&) {
        // A row too long to read ends the import there, like any other.
    }
    return window;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const fuzzed_exe exe = make_executable(data[0] % 3);
    const std::string map(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::ofstream(map_name, std::ios::binary | std::ios::trunc) << map;

    // The journals go to the fuzzer's own folder,
    // never the home's; a journal of every run would only grow.
    import_map_file(exe_name, false, map_name, [](const checked_import&) { return true; },
                    {work_dir(), work_dir() / "player", work_dir() / "journals"});
    std::filesystem::remove_all(work_dir() / "journals");
    if (std::filesystem::file_size(exe_name) != exe.size) {
        fail("the executable changed its size");
    }
    if (read_window(exe) != expected_window(exe, map)) {
        fail("the table does not hold what the map's rows say");
    }
    return 0;
}
