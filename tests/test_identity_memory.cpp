#include "tarvolo/app/identity_memory.hpp"

#include <gtest/gtest.h>

#include "tarvolo/app/map_import.hpp"
#include "tarvolo/app/restore.hpp"
#include "tarvolo/system/paths.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

system::file opened(const std::filesystem::path& exe) {
    return system::file::open_existing(exe, system::file::access::read_write);
}

game_identity read_whole(const std::filesystem::path& exe) {
    return table::identity_of(opened(exe));
}

// An identity no game has: only the memory can give it.
game_identity made_up(const game_identity& real) {
    game_identity other = real;
    other.outside_table.value[0] ^= 0x5A5A5A5A5A5A5A5Aull;
    return other;
}

// The game at `exe` remembered, as the tool leaves it after a write, as
// made_up(real).
void remember_made_up(const std::filesystem::path& exe, const game_identity& real) {
    system::file game = opened(exe);
    remember_identity(game, made_up(real), "data");
}

// The state the tool leaves after its write is remembered and trusted: the
// game is not read again while it stays in it.
TEST(IdentityMemory, TrustsTheStateTheToolLeft) {
    scratch_dir dir;
    make_executable("game.exe");
    const game_identity real = read_whole("game.exe");
    remember_made_up("game.exe", real);
    EXPECT_EQ(known_identity(opened("game.exe"), "data"), made_up(real));
}

// Any write after it, however soon and whatever it leaves the size, is
// another state: the game is read again.
TEST(IdentityMemory, AWriteRightAfterIsAnotherState) {
    scratch_dir dir;
    make_executable("game.exe");
    const game_identity real = read_whole("game.exe");
    remember_made_up("game.exe", real);
    put_bytes("game.exe", 10, {0x77});
    EXPECT_EQ(known_identity(opened("game.exe"), "data"), read_whole("game.exe"));
    EXPECT_NE(read_whole("game.exe"), real);
}

// A game read just after something wrote it is not remembered: a write in
// the same tick of the system's clock would leave it looking the same.
TEST(IdentityMemory, AStateJustStampedIsNotRemembered) {
    scratch_dir dir;
    make_executable("game.exe");
    EXPECT_EQ(known_identity(opened("game.exe"), "data"), read_whole("game.exe"));
    EXPECT_FALSE(std::filesystem::exists(identity_memory_in("data")));
}

// The memory is only a shortcut: damaged, or where it cannot be, the game
// is read, and an import goes on.
TEST(IdentityMemory, OneDamagedOrMissingIsTheGameRead) {
    scratch_dir dir;
    make_executable("game.exe");
    const game_identity real = read_whole("game.exe");
    remember_made_up("game.exe", real);
    const std::uint64_t size = std::filesystem::file_size(identity_memory_in("data"));
    write_file(identity_memory_in("data"), std::string(size, '\x01'));
    EXPECT_EQ(known_identity(opened("game.exe"), "data"), real);

    std::filesystem::remove_all("data");
    std::filesystem::create_directories(identity_memory_in("data"));  // a folder in its place
    write_file("edit.csv", header + "1,5,x_text.afs\r\n");
    const import_result ended =
        import_map_file("game.exe", false, "edit.csv", import_anyway, places_here());
    EXPECT_EQ(ended.how, import_result::ended::imported);
}

// An import leaves its state remembered: the next one, and a restore, find
// the same journal without reading the game, and undo gives it back.
TEST(IdentityMemory, AnImportRemembersWhatItLeft) {
    scratch_dir dir;
    make_executable("game.exe");
    const std::string before = read_file("game.exe");
    write_file("edit.csv", header + "1,5,x_text.afs\r\n");
    ASSERT_EQ(import_map_file("game.exe", false, "edit.csv", import_anyway, places_here()).how,
              import_result::ended::imported);
    EXPECT_TRUE(std::filesystem::exists(identity_memory_in(places_here().journals)));
    EXPECT_EQ(known_identity(opened("game.exe"), places_here().journals), read_whole("game.exe"));
    EXPECT_EQ(restore_kept_table("game.exe", kept_table::before_last_write, places_here()).how,
              restore_result::ended::restored);
    EXPECT_TRUE(read_file("game.exe") == before);
}

}  // namespace
}  // namespace tarvolo
