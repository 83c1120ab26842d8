#include "tarvolo/app/game_copies.hpp"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <functional>

#include "tarvolo/app/table_journal.hpp"
#include "tarvolo/app/texts.hpp"
#include "tarvolo/system/durable_replace.hpp"
#include "tarvolo/system/folders.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/system/paths.hpp"

namespace tarvolo::app {

namespace {

constexpr const char* record_ending = ".txt";
// A record is a few lines; anything longer is no record of ours.
constexpr std::size_t record_most = 16 * 1024;
// How many names a copy of one game tries in one folder.
constexpr int names_tried = 100;

const char* kind_key(copy_kind kind) {
    return kind == copy_kind::untouched ? "untouched" : "backup";
}

std::filesystem::path with_ending(std::filesystem::path name, copy_kind kind) {
    name += kind == copy_kind::untouched ? " original.bak" : ".bak";
    return name;
}

// The names a copy of the game may take, in the order they are tried: the
// game's usual one, then with the name of its folder, then numbered.
std::filesystem::path candidate_name(const std::filesystem::path& game, copy_kind kind, int i) {
    // For Games/Tarvolo.exe and a backup, i = 0 gives "Tarvolo.bak", 1 gives "Tarvolo (Games).bak"
    // and 2 gives "Tarvolo (Games) 2.bak". With no folder name to add, the numbers start one step
    // earlier: i = 1 gives "Tarvolo 1.bak".
    std::filesystem::path name = game.stem();
    const std::filesystem::path folder = game.parent_path().filename();
    if (i > 0 && !folder.empty()) {
        name += " (";
        name += folder;
        name += ")";
    }
    if (i > 1 || (i > 0 && folder.empty())) {
        name += " " + std::to_string(i);
    }
    return with_ending(name, kind);
}

std::string record_text(const copy_record& record) {
    const std::string game = system::utf8(record.game);
    return texts::copy_record_heading(game, record.kind == copy_kind::untouched,
                                      texts::date_text(record.made)) +
           "\r\ngame=" + game + "\r\nkind=" + kind_key(record.kind) +
           "\r\nsize=" + std::to_string(record.size) + "\r\nmade=" + std::to_string(record.made) +
           "\r\n";
}

// The whole text has to be the number: "12x", an empty text or a value too large for the type is
// refused.
template <typename Number>
bool read_number(const std::string& text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// key=value lines, each key once; any other line is the player's to read.
std::optional<copy_record> parse_record(const std::string& text) {
    copy_record record;
    // One bit for each key read with a valid value: 1 game, 2 kind, 4 size, 8 made. Only their
    // sum, 15, makes a record, so one missing or malformed field discards the whole.
    int known = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t equals = line.find('=');
        // A line without an equals sign becomes all key with an empty value, which none of the
        // four keys accepts.
        const std::string key = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        if (key == "game" && !value.empty()) {
            record.game = std::filesystem::u8path(value);
            known |= 1;
        } else if (key == "kind" && (value == "backup" || value == "untouched")) {
            record.kind = value == "untouched" ? copy_kind::untouched : copy_kind::last_backup;
            known |= 2;
        } else if (key == "size" && read_number(value, record.size)) {
            known |= 4;
        } else if (key == "made" && read_number(value, record.made)) {
            known |= 8;
        }
    }
    return known == 15 ? std::optional<copy_record>(record) : std::nullopt;
}

bool ends_with(const std::string& text, const std::string& ending) {
    // The size test comes first because the subtraction after it would wrap around for a text
    // shorter than the ending.
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The copies in `folder` that have a record, whether or not the copy itself
// is there.
std::vector<game_copy> recorded_in(const std::filesystem::path& folder) {
    std::vector<game_copy> found;
    for (const std::filesystem::path& name : system::names_in(folder)) {
        if (!ends_with(system::utf8(name), std::string(".bak") + record_ending)) {
            continue;
        }
        std::filesystem::path copy = folder / name;
        // Drops only the last extension, so "Tarvolo.bak.txt" leads to "Tarvolo.bak"; read_record
        // puts the ending back to find the record.
        copy.replace_extension();
        if (const std::optional<copy_record> record = read_record(copy)) {
            found.push_back({copy, record->kind, record});
        }
    }
    return found;
}

// Equal paths settle it at once; same_file is asked only when the paths differ.
bool belongs_to(const copy_record& record, const std::filesystem::path& game) {
    return record.game == game || system::same_file(record.game, game);
}

// A folder that serves as both places is listed once, as when for_this_run finds no documents
// folder; otherwise copies_of would list its copies twice.
std::vector<std::filesystem::path> folders_of(const copy_places& places) {
    std::vector<std::filesystem::path> folders{places.last_backups};
    if (!system::same_file(places.untouched, places.last_backups) &&
        places.untouched != places.last_backups) {
        folders.push_back(places.untouched);
    }
    return folders;
}

// The name a copy of this kind of the game has in `folder`: the one its
// record names, or the first free one, which its record takes before anyone
// else can. `fresh` says which.
struct claimed_name {
    std::filesystem::path copy;
    bool fresh;
};

claimed_name claim_name(const std::filesystem::path& folder, const copy_record& record) {
    // Records are searched before free names: a game's earlier copy occupies its own name, so
    // going straight to the candidates would give each new backup another one. The kind has to
    // match too, since both kinds can share a folder. The copy itself may be gone; its recorded
    // name is still reused.
    for (const game_copy& found : recorded_in(folder)) {
        if (found.kind == record.kind && belongs_to(*found.record, record.game)) {
            return {found.file, false};
        }
    }
    for (int i = 0; i < names_tried; ++i) {
        const std::filesystem::path copy = folder / candidate_name(record.game, record.kind, i);
        if (system::name_taken(copy) || system::name_taken(record_file(copy))) {
            continue;  // another game's, an earlier version's, or the player's
        }
        // The record is what reserves the name, so a false result here moves on to the next
        // candidate.
        if (system::write_new_file(record_file(copy), record_text(record))) {
            return {copy, true};
        }
    }
    // All hundred candidates were passed over; the failure names the first, the game's usual one.
    throw system::io_failure(system::file_step::write,
                             folder / candidate_name(record.game, record.kind, 0),
                             system::failure_cause::already_exists);
}

// The returned function holds a reference, so the game's file must stay open and alive until the
// copying has ended.
std::function<void(system::file&)> copy_of(const system::file& game) {
    return [&game](system::file& copy) {
        system::copy_contents(game, copy);
        system::copy_attributes(game, copy);
    };
}

std::function<void(system::file&)> text_of(const std::string& text) {
    return [&text](system::file& written) { written.write_at(0, text.data(), text.size()); };
}

copy_record record_now(const system::file& game, const std::filesystem::path& identity,
                       copy_kind kind) {
    return {identity, kind, game.size_when_opened(), static_cast<std::int64_t>(std::time(nullptr))};
}

std::filesystem::path keep_last_backup(const system::file& game, const copy_record& record,
                                       const copy_places& places) {
    const claimed_name name = claim_name(places.last_backups, record);
    system::replace_durably(name.copy, copy_of(game), game.path());
    // A fresh name's record was just written with this same text. An older one still has the
    // previous size and time, and is rewritten only after the copy is in place, so a copy that
    // fails with an exception leaves it as it was.
    if (!name.fresh) {
        const std::string text = record_text(record);
        system::replace_durably(record_file(name.copy), text_of(text));
    }
    return name.copy;
}

}  // namespace

copy_places copy_places::for_this_run() {
    const std::filesystem::path here = system::working_folder();
    const std::filesystem::path documents = system::documents_folder();
    const std::filesystem::path untouched = documents.empty() ? here : documents / texts::app_name;
    const std::filesystem::path journals = journal_folder();
    return {here, untouched, journals.empty() ? untouched : journals};
}

std::filesystem::path game_file_of(const std::filesystem::path& exe) {
    return system::real_path(exe);
}

std::filesystem::path record_file(const std::filesystem::path& copy) {
    std::filesystem::path record = copy;
    record += record_ending;
    return record;
}

std::optional<copy_record> read_record(const std::filesystem::path& copy) {
    try {
        return parse_record(system::read_small_file(record_file(copy), record_most));
    } catch (const system::io_failure& failed) {
        if (failed.cause() == system::failure_cause::not_found ||
            failed.cause() == system::failure_cause::not_regular_file) {
            return std::nullopt;  // no record: a copy of no game known
        }
        throw;  // a record there that cannot be read may be the game's own
    }
}

std::optional<std::filesystem::path> copy_of_which_game(const std::filesystem::path& file,
                                                        const copy_places& places) {
    if (const std::optional<copy_record> record = read_record(file)) {
        return record->game;
    }
    const std::filesystem::path folder = system::full_path(file).parent_path();
    if (file.extension() == ".bak" && !places.untouched.empty() &&
        (folder == places.untouched || system::same_file(folder, places.untouched))) {
        return std::filesystem::path();
    }
    return std::nullopt;
}

std::vector<game_copy> copies_of(const std::filesystem::path& exe, const copy_places& places) {
    const std::filesystem::path game = game_file_of(exe);
    std::vector<game_copy> backups;
    std::vector<game_copy> untouched;
    std::vector<game_copy> unrecorded;
    for (const std::filesystem::path& folder : folders_of(places)) {
        for (game_copy& found : recorded_in(folder)) {
            if (belongs_to(*found.record, game) && system::name_taken(found.file)) {
                (found.kind == copy_kind::untouched ? untouched : backups).push_back(found);
            }
        }
        for (const copy_kind kind : {copy_kind::last_backup, copy_kind::untouched}) {
            const std::filesystem::path copy = folder / with_ending(exe.stem(), kind);
            if (system::name_taken(copy) && !system::name_taken(record_file(copy)) &&
                !system::same_file(copy, game)) {
                unrecorded.push_back({copy, kind, std::nullopt});
            }
        }
    }
    std::stable_sort(backups.begin(), backups.end(), [](const game_copy& a, const game_copy& b) {
        return a.record.value_or(copy_record{}).made > b.record.value_or(copy_record{}).made;
    });
    backups.insert(backups.end(), untouched.begin(), untouched.end());
    backups.insert(backups.end(), unrecorded.begin(), unrecorded.end());
    return backups;
}

std::filesystem::path keep_backup(const system::file& game, const copy_places& places) {
    return keep_last_backup(
        game, record_now(game, game_file_of(game.path()), copy_kind::last_backup), places);
}

}  // namespace tarvolo::app
