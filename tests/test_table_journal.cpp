#include "tarvolo/app/table_journal.hpp"

#include <gtest/gtest.h>

#include <thread>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tarvolo/app/map_import.hpp"
#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/restore.hpp"
#include "tarvolo/table/executable.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

journal_entry entry_with(int first_byte, const std::string& source) {
    journal_entry entry;
    entry.when = 1767225600 + first_byte;
    entry.step = first_byte % 2 == 0 ? journal_step::import : journal_step::restore;
    entry.game = system::full_path("Juegos/Tárvolo.exe");
    entry.source = source;
    for (std::size_t i = 0; i < entry.table.size(); ++i) {
        entry.table[i] = static_cast<std::uint8_t>(first_byte + i);
    }
    return entry;
}

void expect_same(const journal_entry& read, const journal_entry& kept) {
    EXPECT_EQ(read.when, kept.when);
    EXPECT_EQ(read.step, kept.step);
    EXPECT_EQ(read.game, kept.game);
    EXPECT_EQ(read.source, kept.source);
    EXPECT_TRUE(read.table == kept.table);
}

game_identity identity_of_file(const std::filesystem::path& exe) {
    return table::identity_of(system::file::open_existing(exe, system::file::access::read));
}

TEST(TableJournal, KeepsEachEntryInItsOrder) {
    scratch_dir dir;
    const std::filesystem::path journal = system::full_path("data/1-ab.journal");
    EXPECT_TRUE(read_journal(journal).empty()) << "no journal, no entries";
    const journal_entry first = entry_with(0, "Tarvolo chants map.csv");
    const journal_entry second = entry_with(7, "");
    keep_table(journal, first);
    keep_table(journal, second);
    const std::vector<journal_entry> read = read_journal(journal);
    ASSERT_EQ(read.size(), 2u);
    expect_same(read[0], first);
    expect_same(read[1], second);
    EXPECT_LE(std::filesystem::file_size(journal), 2u * 1024u) << "about a kilobyte an entry";
}

// What a crash leaves cut short, or bytes changed on the disk, is no entry;
// the next entry goes where the whole ones end.
TEST(TableJournal, AnEntryCutShortOrDamagedIsNone) {
    scratch_dir dir;
    const std::filesystem::path journal = system::full_path("kept.journal");
    keep_table(journal, entry_with(0, "a.csv"));
    const std::uint64_t whole = std::filesystem::file_size(journal);
    keep_table(journal, entry_with(1, "b.csv"));
    std::filesystem::resize_file(journal, whole + 100);
    ASSERT_EQ(read_journal(journal).size(), 1u);
    keep_table(journal, entry_with(2, "c.csv"));
    std::vector<journal_entry> read = read_journal(journal);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].source, "c.csv");

    put_bytes(journal, whole + 40, {0xEE});
    read = read_journal(journal);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].source, "a.csv");
}

// A game's identity is every byte but its table's: the tool's own writes
// leave it, any other byte changes it, and so does the size.
#ifdef _WIN32
// Another run of the tool holds the journal in whatever way it holds it,
// here as one that only reads shares it, which a running game's hold looks
// like: the journal is waited for, not taken as in use.
TEST(TableJournal, ARunHoldingItLikeAReaderIsWaitedFor) {
    scratch_dir dir;
    const std::filesystem::path journal = system::full_path("kept.journal");
    keep_table(journal, entry_with(0, "a.csv"));
    HANDLE held = CreateFileW(journal.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread letting_go([held] {
        Sleep(300);
        CloseHandle(held);
    });
    EXPECT_NO_THROW(keep_table(journal, entry_with(1, "b.csv")));
    letting_go.join();
    EXPECT_EQ(read_journal(journal).size(), 2u);
}
#endif

TEST(GameIdentity, IsTheBytesOutsideTheTable) {
    scratch_dir dir;
    make_executable("game.exe");
    const game_identity first = identity_of_file("game.exe");
    const std::uint64_t offset = table_offset_of("game.exe");
    put_entry("game.exe", offset, 0, 1, 2);
    put_entry("game.exe", offset, 220, 3, 1);
    EXPECT_EQ(identity_of_file("game.exe"), first) << "the table is not the identity";
    for (const std::uint64_t pos : {std::uint64_t{0}, offset - 1, offset + table_size}) {
        write_file("other.exe", read_file("game.exe"));
        put_bytes("other.exe", pos, {0x5A});
        EXPECT_NE(identity_of_file("other.exe"), first) << "a byte changed at " << pos;
    }
    make_executable("longer.exe", short_build_size + 2);
    EXPECT_NE(identity_of_file("longer.exe").size, first.size);
    EXPECT_EQ(first.text().size(), std::to_string(first.size).size() + 1 + 32);
}

// Each import keeps the table it replaces, in the journal of the game's
// identity, wherever the game is moved to or whatever it is renamed.
TEST(ImportJournal, KeepsTheTableBeforeEachImport) {
    scratch_dir dir;
    make_executable("game.exe");
    const std::string untouched = bytes_at("game.exe", table_offset_of("game.exe"), table_size);
    const game_identity identity = identity_of_file("game.exe");
    write_file("edit.csv", header + "1,5,x_text.afs\r\n");
    import_map_file("game.exe", false, "edit.csv", import_anyway, places_here());
    std::filesystem::create_directory("moved");
    std::filesystem::rename("game.exe", "moved/Game.EXE");
    write_file("again.csv", header + "2,6,x_text.afs\r\n");
    import_map_file("moved/Game.EXE", false, "again.csv", import_anyway, places_here());

    const std::vector<journal_entry> kept =
        read_journal(journal_of(places_here().journals, identity));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(std::string(kept[0].table.begin(), kept[0].table.end()), untouched);
    EXPECT_EQ(kept[0].source, "edit.csv");
    EXPECT_EQ(kept[0].game, system::full_path("game.exe"));
    EXPECT_EQ(kept[1].source, "again.csv");
    EXPECT_EQ(kept[1].game, system::full_path("moved/Game.EXE"));
    EXPECT_EQ(kept[1].step, journal_step::import);
}

// Where the table cannot be kept, nothing is written to the game, and the
// failure is the copies'.
TEST(ImportJournal, NothingIsWrittenWhereTheTableCannotBeKept) {
    scratch_dir dir;
    make_executable("game.exe");
    const std::string before = read_file("game.exe");
    write_file("data", "a file where the journals' folder would be");
    write_file("edit.csv", header + "1,5,x_text.afs\r\n");
    const import_result ended =
        import_map_file("game.exe", false, "edit.csv", import_anyway, places_here());
    EXPECT_EQ(ended.how, import_result::ended::copy_failed);
    ASSERT_TRUE(ended.failure);
    EXPECT_TRUE(read_file("game.exe") == before);
}

// The way back by the journal: the game moved and renamed after its first
// import, imported again, comes back byte for byte to the state before each
// write, and to the untouched game; each restore is undone in turn.
TEST(RestoreKeptTable, PutsBackEachStateByteForByte) {
    scratch_dir dir;
    make_executable("game.exe");
    const std::string untouched = read_file("game.exe");
    write_file("edit.csv", header + "1,5,x_text.afs\r\n");
    import_map_file("game.exe", false, "edit.csv", import_anyway, places_here());
    const std::string first_import = read_file("game.exe");
    std::filesystem::create_directory("Otra carpeta");
    std::filesystem::rename("game.exe", "Otra carpeta/tarvolo.EXE");
    const std::filesystem::path moved = "Otra carpeta/tarvolo.EXE";
    write_file("again.csv", header + "2,6,x_text.afs\r\n");
    import_map_file(moved, false, "again.csv", import_anyway, places_here());
    const std::string second_import = read_file(moved);

    restore_result ended = restore_kept_table(moved, kept_table::before_last_write, places_here());
    EXPECT_EQ(ended.how, restore_result::ended::restored);
    ASSERT_TRUE(ended.state);
    EXPECT_EQ(ended.state->source, "again.csv");
    EXPECT_TRUE(read_file(moved) == first_import) << "the undo of the second import";

    ended = restore_kept_table(moved, kept_table::before_last_write, places_here());
    EXPECT_TRUE(read_file(moved) == second_import) << "the undo of the undo";

    ended = restore_kept_table(moved, kept_table::original, places_here());
    EXPECT_EQ(ended.how, restore_result::ended::restored);
    EXPECT_TRUE(ended.state && ended.state->original);
    EXPECT_TRUE(read_file(moved) == untouched) << "the untouched game, wherever it went";
}

// A game the tool never wrote, or one whose bytes outside the table have
// changed since (an update), has no state to go back to: nothing of the
// older build is put back.
TEST(RestoreKeptTable, AGameWithNoJournalIsToldSo) {
    scratch_dir dir;
    make_executable("game.exe");
    write_file("edit.csv", header + "1,5,x_text.afs\r\n");
    EXPECT_EQ(restore_kept_table("game.exe", kept_table::original, places_here()).how,
              restore_result::ended::no_kept_tables);
    import_map_file("game.exe", false, "edit.csv", import_anyway, places_here());
    put_bytes("game.exe", 10, {0x77});  // the publisher's update
    const std::string updated = read_file("game.exe");
    const restore_result ended =
        restore_kept_table("game.exe", kept_table::original, places_here());
    EXPECT_EQ(ended.how, restore_result::ended::no_kept_tables);
    EXPECT_TRUE(read_file("game.exe") == updated);
    // Told: the tool wrote this very file, then, as another build.
    ASSERT_TRUE(ended.updated_since);
    const std::string changed_line =
        texts::changed_outside_the_table("game.exe", texts::date_text(*ended.updated_since));
    EXPECT_NE(message_for(ended).text.find('\n' + changed_line), std::string::npos);
    // The next import keeps this build's untouched game, and says so too.
    write_file("edit.csv", header + "2,6,x_text.afs\r\n");
    const import_result imported =
        import_map_file("game.exe", false, "edit.csv", import_anyway, places_here());
    EXPECT_TRUE(imported.untouched_kept);
    EXPECT_NE(message_for(imported).text.find('\n' + changed_line), std::string::npos);
    EXPECT_EQ(restore_kept_table("game.exe", kept_table::original, places_here()).how,
              restore_result::ended::restored);
    EXPECT_TRUE(read_file("game.exe") == updated) << "the updated build, untouched";
}

}  // namespace
}  // namespace tarvolo
