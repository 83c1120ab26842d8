/*
 * Keeps the tables that imports and restores replace, in one journal file for each build of the
 * game. keep_table_of gathers an entry from the open game, and keep_table holds the journal, finds
 * its end, writes there and syncs before returning, so a caller may change the game afterwards.
 * Reading walks from the start and stops at the first entry that is not whole, so an append cut
 * short costs that entry and none before it. Lengths and hash are checked before an entry's fields
 * are decoded.
 */
#include "tarvolo/app/table_journal.hpp"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "tarvolo/app/byte_order.hpp"
#include "tarvolo/system/content_hash.hpp"
#include "tarvolo/system/folders.hpp"
#include "tarvolo/system/io_failure.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/version.hpp"

namespace tarvolo::app {

namespace {

// An entry on the disk: "TCJ2", the payload's length (32 bits), the
// payload, the payload's hash (128 bits), and the whole entry's length (32
// bits), numbers little-endian; the last lets a new entry find the end from
// the last one alone. The payload: when (64 bits), the step (8), the game's
// path and the source (16-bit length, UTF-8 bytes), the table's 884 bytes.
constexpr char magic[4] = {'T', 'C', 'J', '2'};
constexpr std::size_t head_size = 8;
constexpr std::size_t hash_size = 16;
constexpr std::size_t tail_size = 4;
// A path or a name of more is no entry of ours.
constexpr std::size_t text_most = 0xFFFF;
// Comes to 8 + 1 + 2 * (2 + 65535) + 884 = 131967 bytes. entry_at refuses a larger length before
// making its buffer, so a damaged length cannot ask for gigabytes.
constexpr std::size_t payload_most = 8 + 1 + 2 * (2 + text_most) + table::table_size;

using bytes = std::vector<std::uint8_t>;

void put_number(bytes& out, std::uint64_t value, int size) {
    out.resize(out.size() + static_cast<std::size_t>(size));
    // The address is taken after the resize, which may have moved the buffer.
    put_number_at(out.data() + out.size() - static_cast<std::size_t>(size), value, size);
}

// A text over 65535 bytes is cut, so that its length fits the 16-bit field and matches the bytes
// that follow.
void put_text(bytes& out, const std::string& text) {
    const std::size_t size = std::min(text.size(), text_most);
    put_number(out, size, 2);
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(size));
}

// Both encoded and entry_at use this, so the two halves have the same order when written and when
// checked.
void put_hash(bytes& out, const std::uint8_t* payload, std::size_t size) {
    const system::content_hash hash = system::hash_of(payload, size);
    put_number(out, hash.value[0], 8);
    put_number(out, hash.value[1], 8);
}

bytes encoded(const journal_entry& entry) {
    bytes payload;
    put_number(payload, static_cast<std::uint64_t>(entry.when), 8);
    put_number(payload, static_cast<std::uint8_t>(entry.step), 1);
    put_text(payload, system::utf8(entry.game));
    put_text(payload, entry.source);
    payload.insert(payload.end(), entry.table.begin(), entry.table.end());
    bytes out(magic, magic + sizeof magic);
    put_number(out, payload.size(), 4);
    out.insert(out.end(), payload.begin(), payload.end());
    put_hash(out, payload.data(), payload.size());
    // `out` has the head, payload and hash by now, so adding the tail gives the whole length. A
    // game path of 10 bytes and a source of 4 make a payload of 8 + 1 + 12 + 6 + 884 = 911 and an
    // entry of 8 + 911 + 16 + 4 = 939.
    put_number(out, out.size() + tail_size, 4);
    return out;
}

// Reads the payload's fields in turn; false once one runs past its end.
class payload_reader {
  public:
    explicit payload_reader(const bytes& payload) : payload_(payload) {}
    bool number(std::uint64_t& value, int size) {
        if (left() < static_cast<std::size_t>(size)) {
            return false;
        }
        value = number_at(payload_.data() + at_, size);
        at_ += static_cast<std::size_t>(size);
        return true;
    }
    bool text(std::string& value) {
        std::uint64_t size = 0;
        // A refused text may already have moved past its length field, so the reader is of no use
        // after a false.
        if (!number(size, 2) || left() < size) {
            return false;
        }
        value.assign(payload_.begin() + static_cast<std::ptrdiff_t>(at_),
                     payload_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
        at_ += size;
        return true;
    }
    bool table(table::table_bytes& value) {
        // Equality, not a minimum: the table comes last, and bytes left over make the payload
        // invalid.
        if (left() != value.size()) {
            return false;
        }
        std::memcpy(value.data(), payload_.data() + at_, value.size());
        at_ += value.size();
        return true;
    }

  private:
    std::size_t left() const { return payload_.size() - at_; }
    // Not a copy, so the buffer must outlive the reader. Each read tests left() before moving
    // `at_`, which keeps the subtraction there from wrapping.
    const bytes& payload_;
    std::size_t at_ = 0;
};

bool decode(const bytes& payload, journal_entry& entry) {
    payload_reader read(payload);
    std::uint64_t when = 0;
    std::uint64_t step = 0;
    std::string game;
    // The reads follow the order in which encoded writes, and stop at the first that fails. Parts
    // of `entry` may be filled by then, so it counts only when true is returned.
    if (!read.number(when, 8) || !read.number(step, 1) || !read.text(game) ||
        !read.text(entry.source) || !read.table(entry.table)) {
        return false;
    }
    // Checked as a number before the cast, so no value but these two steps becomes a journal_step.
    if (step != static_cast<std::uint8_t>(journal_step::import) &&
        step != static_cast<std::uint8_t>(journal_step::restore)) {
        return false;
    }
    entry.when = static_cast<std::int64_t>(when);
    entry.step = static_cast<journal_step>(step);
    entry.game = std::filesystem::u8path(game);
    return true;
}

// The entry at `pos`, and where the next one starts; false where none
// whole stands there.
bool entry_at(const system::file& journal, std::uint64_t& pos, journal_entry& entry) {
    std::uint8_t head[head_size];
    if (journal.read_at(pos, head, head_size) != head_size ||
        std::memcmp(head, magic, sizeof magic) != 0) {
        return false;
    }
    const std::uint64_t size = number_at(head + 4, 4);
    if (size > payload_most) {
        return false;
    }
    const std::uint64_t whole = head_size + size + hash_size + tail_size;
    bytes payload(size + hash_size + tail_size);
    // One read takes payload, hash and tail; a short one means the entry was cut off. The tail
    // must repeat the length worked out from the head, since end_of steps back by it.
    if (journal.read_at(pos + head_size, payload.data(), payload.size()) != payload.size() ||
        number_at(payload.data() + size + hash_size, 4) != whole) {
        return false;
    }
    bytes hash;
    put_hash(hash, payload.data(), size);
    if (!std::equal(hash.begin(), hash.end(),
                    payload.begin() + static_cast<std::ptrdiff_t>(size))) {
        return false;
    }
    // Hash and tail are dropped here because the reader wants the table to end the payload.
    payload.resize(size);
    if (!decode(payload, entry)) {
        return false;
    }
    // `pos` moves only past a whole, decoded entry; after a false it still marks where a new one
    // can go.
    pos += whole;
    return true;
}

// Where the journal's whole entries end: a new one goes there, over what a
// crash left cut short.
template <typename Each>
std::uint64_t read_entries(const system::file& journal, Each&& each) {
    std::uint64_t pos = 0;
    // One object serves the whole walk and is overwritten by the next entry, so `each` must copy
    // what it wants to keep.
    for (journal_entry entry; entry_at(journal, pos, entry);) {
        each(entry);
    }
    return pos;
}

// Where a new entry goes: the journal's end, where its last entry is whole
// (found from its length at the end, one read); else where the whole ones
// end, over what a crash left cut short.
std::uint64_t end_of(const system::file& journal) {
    const std::uint64_t size = journal.size();
    std::uint8_t tail[tail_size];
    if (size >= tail_size && journal.read_at(size - tail_size, tail, tail_size) == tail_size) {
        const std::uint64_t last = number_at(tail, 4);
        // With two entries of 939 bytes, the size is 1878, `pos` starts at 939 and entry_at moves
        // it to 1878, which confirms the end. A tail value larger than the file is held down to
        // the size, so the subtraction cannot wrap, and the test below turns it away.
        std::uint64_t pos = size - std::min(last, size);
        journal_entry entry;
        if (last <= size && entry_at(journal, pos, entry) && pos == size) {
            return size;
        }
    }
    return read_entries(journal, [](const journal_entry&) {});
}

// Makes an empty file and lets go of it; held_journal opens it again to hold it. already_exists is
// no failure, since another run may have made the journal meanwhile and its entries must stay. The
// folder is synced so that the new name, too, outlasts a crash.
void make_journal(const std::filesystem::path& journal) {
    system::make_folders(journal.parent_path());
    try {
        system::file made = system::file::create_new(journal);
        made.close();
        system::sync_folder(journal.parent_path());
    } catch (const system::io_failure& failed) {
        if (failed.cause() != system::failure_cause::already_exists) {
            throw;
        }
    }
}

// The journal held for appending, made (with its folder) where it is not
// there yet.
system::file held_journal(const std::filesystem::path& journal) {
    const auto held = [&journal] {
        return system::file::open_exclusive(journal, system::file::access::read_write,
                                            table::wait_for_another_writer,
                                            system::file::opened_by::the_tool_only);
    };
    try {
        return held();
    } catch (const system::io_failure& failed) {
        // Only a missing journal leads to making one; other failures go out, as does any failure
        // of the second try.
        if (failed.cause() != system::failure_cause::not_found) {
            throw;
        }
    }
    make_journal(journal);
    return held();
}

}  // namespace

std::filesystem::path journal_folder() {
    const std::filesystem::path data = system::local_data_folder();
    // An empty folder stays empty, because joining the name to it would give a path relative to
    // the working directory.
    return data.empty() ? data : data / release::data_folder_name;
}

std::filesystem::path journal_of(const std::filesystem::path& folder,
                                 const table::game_identity& identity) {
    return folder / (identity.text() + ".journal");
}

bool keep_table(const std::filesystem::path& journal, const journal_entry& entry) {
    // Held before the end is looked for; otherwise two writers could find the same end and one
    // would overwrite the other's entry.
    system::file kept = held_journal(journal);
    const std::uint64_t end = end_of(kept);
    const bytes out = encoded(entry);
    kept.write_at(end, out.data(), out.size());
    kept.sync();
    kept.close();
    // The end is 0 for a new journal and for one with no whole entry at its start; the entry just
    // written is then the first.
    return end == 0;
}

kept_table_entry keep_table_of(const system::file& game, const table::game_identity& identity,
                               journal_step step, const std::string& source,
                               const std::filesystem::path& folder) {
    journal_entry entry;
    entry.when = static_cast<std::int64_t>(std::time(nullptr));
    entry.step = step;
    // Links are resolved so that restores can find the game's entries by plain equality with its
    // real_path.
    entry.game = system::real_path(game.path());
    entry.source = source;
    entry.table = table::table_bytes_of(game);
    const std::filesystem::path journal = journal_of(folder, identity);
    return {journal, keep_table(journal, entry)};
}

std::vector<journal_entry> read_journal(const std::filesystem::path& journal) {
    std::vector<journal_entry> entries;
    // A journal not made yet means no entries rather than a failure.
    if (!system::name_taken(journal)) {
        return entries;
    }
    const system::file kept = system::file::open_existing(journal, system::file::access::read);
    read_entries(kept, [&entries](const journal_entry& entry) { entries.push_back(entry); });
    return entries;
}

std::optional<std::int64_t> last_written_as_another_build(const std::filesystem::path& game,
                                                          const table::game_identity& identity,
                                                          const std::filesystem::path& folder) {
    const std::string own = identity.text() + ".journal";
    std::optional<std::int64_t> last;
    // One journal that cannot be read discards a date already found in another, so the answer is
    // either drawn from all of them or absent.
    try {
        const std::filesystem::path file = system::real_path(game);
        for (const std::filesystem::path& name : system::names_in(folder)) {
            if (system::utf8(name) == own || name.extension() != ".journal") {
                continue;
            }
            for (const journal_entry& entry : read_journal(folder / name)) {
                // The latest time wins across the other builds: entries of this game at 100, 300
                // and 200 give 300.
                if (entry.game == file && (!last || entry.when > *last)) {
                    last = entry.when;
                }
            }
        }
    } catch (const system::io_failure&) {
        return std::nullopt;  // what could not be read tells nothing
    }
    return last;
}

}  // namespace tarvolo::app
