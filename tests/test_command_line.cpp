/*
 * Checks the command line from its arguments down to the files it leaves. Tests either call
 * run_command_line in this process with string streams in place of the real ones, or, where
 * TARVOLO_CLI_PATH is defined, start the built program through a shell or by fork and exec,
 * because exit codes, pipes, signals and locks between processes need a real process. The usual
 * path is a scratch folder, a made-up game and a map written into it, one or more commands, and
 * then a comparison of the status, both texts and the bytes left on disk. Expected texts are put
 * together from the tool's own message functions, with placeholders for paths known only at run
 * time. The state that tests share is the process's working directory: relative names depend on
 * it, so the scratch folder has to come first, and a test that moves elsewhere comes back before
 * it ends.
 */
#include "tarvolo/cli/command_line.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/system/standard_stream.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <new>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#endif

#include <gtest/gtest.h>

#include <chrono>

#include <thread>

#include "tarvolo/app/messages.hpp"
#include "tarvolo/map/map_format.hpp"
#include "tarvolo/version.hpp"
#include "test_support.hpp"

namespace tarvolo {
namespace {

using namespace tarvolo::testing;

// What one command left behind when run in this process: its exit status and the two texts it
// wrote, kept apart so that a test can tell an answer from a complaint.
struct outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs one command inside the test process. The arguments leave out the program's name, as
// run_command_line expects them. Files are real and relative to the current directory; the words
// alone are captured.
outcome run(std::vector<std::string> args) {
    std::vector<argument> converted;
    for (const std::string& arg : args) {
        // The command line takes the platform's native string type, which is wide on Windows, and
        // going through a path does that conversion. There the narrow text is read in the narrow
        // encoding, so names with non-ASCII letters are passed natively in their own test instead
        // of through this helper.
        converted.push_back(std::filesystem::path(arg).native());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int status = run_command_line(converted, out, err);
    return {status, out.str(), err.str()};
}

// The expected text with "<journal>" standing for the journal that keeps
// game.exe's tables (`journal`; the journal of game.exe as it is now where
// empty).
std::string with_journal(std::string text, std::string journal = {}) {
    // The search starts again from the beginning after each replacement, and ends because the
    // journal's path does not hold the marker itself. The same shape is used below for the working
    // directory.
    const std::string marker = "<journal>";
    for (std::size_t at; (at = text.find(marker)) != std::string::npos;) {
        // Asked for only once a marker is found, so a text without one never needs a game.exe to
        // exist. The first answer is kept for any further markers in the same text.
        if (journal.empty()) {
            journal = system::utf8(journal_of_game("game.exe"));
        }
        text.replace(at, marker.size(), journal);
    }
    return text;
}

// One command over a prepared folder and everything it must answer. The expected texts may hold
// the placeholders for the working directory and the journal, except in the standard error of a
// usage error, which is compared as it stands.
struct cli_case {
    const char* name;
    std::vector<std::string> args;
    std::string map;  // written to edit.csv first
    int status;
    std::string out;
    std::string err;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name when a
// test fails. Without it the failure would show the struct as raw bytes. The other case types
// below have one for the same reason.
void PrintTo(const cli_case& c, std::ostream* os) {
    *os << c.name;
}

// Holds the folder in which a case runs and the journal's path taken before the command. The
// scratch folder is a member, so it exists before the test body writes its first file.
class CommandLine : public ::testing::TestWithParam<cli_case> {
  protected:
    // The expected text with "<here>/" standing for the working directory,
    // and "<journal>" for the journal of game.exe as the test made it.
    std::string in_here(std::string text) const {
        const std::string marker = "<here>/";
        for (std::size_t at; (at = text.find(marker)) != std::string::npos;) {
            // Joining the path with an empty name ends it in the platform's own separator, which
            // takes the place of the slash in the marker. On Windows "<here>/game.bak" therefore
            // becomes a path with a backslash before game.bak, as the tool tells it.
            text.replace(at, marker.size(), system::utf8(dir_.path() / ""));
        }
        return with_journal(text, journal_);
    }

    scratch_dir dir_;
    // Where the game's tables are kept, noted before the command. The helper answers for game.exe
    // as it is at the time of the call, and the restore_forced case turns that file into twelve
    // bytes of text, so asking afterwards would be asking about another file.
    std::string journal_;
};

// Each case gets the same small world: a game, an executable of two bytes, a folder that has a
// map's name, and edit.csv with the case's own text. Cases pick from these by name, and names such
// as gone.exe are left out on purpose, to be told as not found.
TEST_P(CommandLine, AnswersWithItsExitStatus) {
    const cli_case& c = GetParam();
    make_executable("game.exe");
    journal_ = system::utf8(journal_of_game("game.exe"));
    write_file("short.exe", "MZ");
    // A directory opens differently from an absent file, so it needs its own cause in the message.
    // The cases use it both as MAP and as EXE.
    std::filesystem::create_directory("folder.csv");
    write_file("edit.csv", c.map);
    const auto result = run(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, in_here(c.out));
    // A usage error says where help is on a line of its own; every other
    // line on standard error follows the program's name.
    EXPECT_EQ(result.err, c.status == exit_status::bad_usage ? c.err : on_stderr(in_here(c.err)));
}

// What the import's check finds, as it tells it.
std::string inexact(std::vector<std::size_t> first, std::size_t count) {
    return texts::findings::inexact_labels(texts::findings::lines(first, count), count,
                                           "0_sound.afs, 0_text.afs, x_sound.afs, x_text.afs",
                                           "0_sound.afs");
}

std::string inexact_at(std::size_t line) {
    return inexact({line}, 1);
}

std::string stop_at(std::size_t line, const std::string& problem, std::size_t above,
                    std::size_t below) {
    return texts::findings::stops_at(line, problem) + ' ' + texts::findings::rows_above(above) +
           texts::findings::rows_below(below);
}

// A usage error: what was wrong in one line, then where help is.
std::string usage_error(const std::string& what) {
    // The first line carries the program's name here already and the second has none, which is why
    // the test compares a usage error without passing it through on_stderr.
    return "tarvolo-chants: " + what +
           "\nPruebe 'tarvolo-chants --help' para m\u00e1s informaci\u00f3n.\n";
}
// The box's text without its kind.
const std::string write_error = write_error_box.substr(write_error_box.find(' ') + 1) + '\n';

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandLine,
    ::testing::Values(
        cli_case{"version",
                 {"--version"},
                 "",
                 0,
                 std::string("tarvolo-chants ") + release::version + "\n",
                 ""},
        cli_case{"export",
                 {"export", "game.exe"},
                 "",
                 0,
                 std::string(texts::map_created) + "\n<here>/game chants map.csv\n",
                 ""},
        cli_case{"short_options",
                 {"-V"},
                 "",
                 0,
                 std::string("tarvolo-chants ") + release::version + "\n",
                 ""},
        cli_case{"export_missing_executable",
                 {"export", "gone.exe"},
                 "",
                 1,
                 "",
                 std::string(texts::map_creation_failed) + '\n' +
                     failure(texts::steps::open, "<here>/gone.exe", texts::causes::not_found) +
                     '\n'},
        cli_case{"import",
                 {"import", "game.exe", "edit.csv"},
                 header + "1,2,0_sound.afs\r\n",
                 0,
                 imported_text({{1, {2, 0}}}) + '\n' + texts::untouched_kept_at + "<journal>\n" +
                     texts::way_back_in_command_line + '\n',
                 ""},
        cli_case{"import_with_backup",
                 {"import", "--backup", "game.exe", "edit.csv"},
                 header + "1,2,0_sound.afs\r\n",
                 0,
                 imported_text({{1, {2, 0}}}) + '\n' + texts::backup_at + "<here>/game.bak\n" +
                     texts::untouched_kept_at + "<journal>\n" + texts::way_back_in_command_line +
                     '\n',
                 ""},
        cli_case{"import_with_backup_of_no_change",
                 {"import", "--backup", "game.exe", "edit.csv"},
                 header,
                 0,
                 imported_text({}) + '\n' + texts::copies_as_they_were + '\n',
                 ""},
        cli_case{
            "import_unreadable_map",
            {"import", "game.exe", "folder.csv"},
            "",
            1,
            "",
            std::string(texts::map_reading_failed) + '\n' +
                failure(texts::steps::open, "<here>/folder.csv", texts::causes::not_regular_file) +
                '\n'},
        cli_case{"import_missing_map",
                 {"import", "game.exe", "gone.csv"},
                 "",
                 1,
                 "",
                 std::string(texts::map_reading_failed) + '\n' +
                     failure(texts::steps::open, "<here>/gone.csv", texts::causes::not_found) +
                     '\n'},
        cli_case{
            "import_into_a_folder",
            {"import", "folder.csv", "edit.csv"},
            header + "1,2,\r\n",
            1,
            "",
            write_error +
                failure(texts::steps::open, "<here>/folder.csv", texts::causes::not_regular_file) +
                '\n'},
        cli_case{
            "backup_of_a_folder",
            {"import", "--backup", "folder.csv", "edit.csv"},
            header + "1,2,\r\n",
            1,
            "",
            write_error +
                failure(texts::steps::open, "<here>/folder.csv", texts::causes::not_regular_file) +
                '\n'},
        cli_case{"import_short_executable",
                 {"import", "short.exe", "edit.csv"},
                 header + "1,2,\r\n",
                 1,
                 "",
                 texts::executable_too_short("short.exe") + '\n'},
        cli_case{"import_malformed",
                 {"import", "--force", "game.exe", "edit.csv"},
                 header + "1,2,\r\n2,65536,\r\n",
                 3,
                 "",
                 stopped_box(3, texts::rows::out_of_range("BIN ID", "65536", 65535), 1, 0) + '\n' +
                     texts::untouched_kept_at + "<journal>\n" + texts::way_back_in_command_line +
                     '\n'},
        cli_case{"import_empty_map",
                 {"import", "--force", "game.exe", "edit.csv"},
                 "",
                 3,
                 "",
                 stopped_box(1, texts::rows::empty_map, 0, 0) + '\n'},
        cli_case{"diff",
                 {"diff", "game.exe", "edit.csv"},
                 header + "1,1001,0_text.afs\r\n2,7,\r\n3,8,x_text.afs\r\n3,9,0_sound.afs\r\n",
                 exit_status::surprising_map,
                 "Team ID 2: 1002 x_sound.afs -> 7 0_sound.afs\n"
                 "Team ID 3: 1003 x_text.afs -> 9 0_sound.afs\n",
                 inexact_at(3) + '\n' + texts::entries_would_change(2) + '\n'},
        cli_case{"diff_stops_where_import_would",
                 {"diff", "game.exe", "edit.csv"},
                 header + "2,7,0_sound.afs\r\n\r\n3,9,\r\n",
                 exit_status::surprising_map,
                 "Team ID 2: 1002 x_sound.afs -> 7 0_sound.afs\n",
                 stop_at(3, texts::rows::blank_line, 1, 1) + '\n'},
        cli_case{"diff_no_change",
                 {"diff", "game.exe", "edit.csv"},
                 header + "4,1004,0_sound.afs\r\n",
                 exit_status::success,
                 "",
                 texts::entries_would_change(0) + '\n'},
        cli_case{"diff_short_executable",
                 {"diff", "short.exe", "edit.csv"},
                 header + "1,2,\r\n",
                 1,
                 "",
                 texts::executable_reading_failed("short.exe") + '\n' +
                     texts::table_missing_reason("short.exe") + '\n'},
        cli_case{"diff_one_change",
                 {"diff", "game.exe", "edit.csv"},
                 header + "4,4,0_sound.afs\r\n",
                 exit_status::would_change,
                 "Team ID 4: 1004 0_sound.afs -> 4 0_sound.afs\n",
                 texts::entries_would_change(1) + '\n'},
        cli_case{"diff_missing_executable",
                 {"diff", "gone.exe", "edit.csv"},
                 header,
                 1,
                 "",
                 texts::executable_reading_failed("gone.exe") + '\n' +
                     failure(texts::steps::open, "<here>/gone.exe", texts::causes::not_found) +
                     '\n'},
        cli_case{
            "diff_unreadable_map",
            {"diff", "game.exe", "folder.csv"},
            "",
            1,
            "",
            std::string(texts::map_reading_failed) + '\n' +
                failure(texts::steps::open, "<here>/folder.csv", texts::causes::not_regular_file) +
                '\n'},
        cli_case{"restore_without_a_backup",
                 {"restore", "game.exe"},
                 "",
                 1,
                 "",
                 std::string(texts::restore_failed) + '\n' +
                     failure(texts::steps::open, "<here>/game.bak", texts::causes::not_found) +
                     '\n'},
        cli_case{"restore_of_another_size",
                 {"restore", "game.exe", "edit.csv"},
                 "not the game",
                 4,
                 "",
                 texts::backup_size_differs("<here>/edit.csv", 12, "<here>/game.exe",
                                            short_build_size + 1) +
                     '\n' + texts::restore_refused + '\n'},
        cli_case{"restore_forced",
                 {"restore", "--force", "game.exe", "edit.csv"},
                 "not the game",
                 0,
                 std::string(texts::executable_restored) + "\n<here>/game.exe\n" +
                     texts::restored_from + "<here>/edit.csv\n" + texts::copy_without_record +
                     '\n' + texts::untouched_kept_at + "<journal>\n",
                 ""},
        cli_case{"restore_list_of_no_copies",
                 {"restore", "--list", "game.exe"},
                 "",
                 0,
                 texts::no_copies_of("<here>/game.exe") + '\n',
                 ""},
        cli_case{"restore_list_with_a_copy",
                 {"restore", "--list", "game.exe", "edit.csv"},
                 "",
                 2,
                 "",
                 usage_error("restore --list necesita solo EXE, sin COPIA ni --force")},
        cli_case{"restore_without_executable",
                 {"restore"},
                 "",
                 2,
                 "",
                 usage_error("restore necesita EXE y quiz\u00e1 COPIA, no 0 nombres de archivo")},
        cli_case{"restore_of_three_files",
                 {"restore", "game.exe", "a.bak", "b.bak"},
                 "",
                 2,
                 "",
                 usage_error("restore necesita EXE y quiz\u00e1 COPIA, no 3 nombres de archivo")},
        cli_case{"export_elsewhere",
                 {"export", "-o", "mine.csv", "game.exe"},
                 "",
                 0,
                 std::string(texts::map_created) + "\n<here>/mine.csv\n",
                 ""},
        cli_case{"export_over_the_executable",
                 {"export", "-o", "game.exe", "game.exe"},
                 "",
                 1,
                 "",
                 std::string(texts::map_creation_failed) + '\n' + texts::could_not +
                     texts::steps::write + " \"<here>/game.exe\": " + texts::causes::same_file +
                     '\n'},
        cli_case{"output_without_a_file",
                 {"export", "game.exe", "-o"},
                 "",
                 2,
                 "",
                 usage_error("-o necesita un archivo (o -, la salida est\u00e1ndar)")},
        cli_case{"output_is_for_export",
                 {"import", "-o", "x.exe", "game.exe", "edit.csv"},
                 "",
                 2,
                 "",
                 usage_error("opci\u00f3n desconocida \"-o\" para import")},
        cli_case{
            "standard_input_as_executable",
            {"import", "-", "edit.csv"},
            "",
            2,
            "",
            usage_error("\"-\" (la entrada est\u00e1ndar) solo vale como MAP de import o diff")},
        cli_case{"unknown_option_first",
                 {"--bogus"},
                 "",
                 2,
                 "",
                 usage_error("opci\u00f3n desconocida \"--bogus\"")},
        cli_case{"version_and_more",
                 {"--version", "extra"},
                 "",
                 2,
                 "",
                 usage_error("sobra \"extra\" tras --version")},
        cli_case{"no_arguments", {}, "", 2, "", usage_error("falta la orden")},
        cli_case{"unknown_command",
                 {"show", "game.exe"},
                 "",
                 2,
                 "",
                 usage_error("orden desconocida \"show\"")},
        cli_case{"export_without_executable",
                 {"export"},
                 "",
                 2,
                 "",
                 usage_error("export necesita EXE, no 0 nombres de archivo")},
        cli_case{"export_empty_executable",
                 {"export", ""},
                 "",
                 2,
                 "",
                 usage_error("un nombre de archivo vac\u00edo")},
        cli_case{"import_without_map",
                 {"import", "game.exe"},
                 "",
                 2,
                 "",
                 usage_error("import necesita EXE y MAP, no 1 nombre de archivo")},
        cli_case{"backup_is_for_import",
                 {"export", "--backup", "game.exe"},
                 "",
                 2,
                 "",
                 usage_error("opci\u00f3n desconocida \"--backup\" para export")},
        cli_case{"unknown_option",
                 {"import", "--silent", "game.exe", "edit.csv"},
                 "",
                 2,
                 "",
                 usage_error("opci\u00f3n desconocida \"--silent\" para import")},
        cli_case{"quiet_import",
                 {"import", "--quiet", "game.exe", "edit.csv"},
                 header + "1,2,0_sound.afs\r\n2,3,0_sound.afs\r\n",
                 0,
                 texts::map_imported + std::string("\n") + texts::entries_changed(2) + '\n' +
                     texts::untouched_kept_at + "<journal>\n" + texts::way_back_in_command_line +
                     '\n',
                 ""},
        cli_case{"force_is_for_import",
                 {"diff", "--force", "game.exe", "edit.csv"},
                 "",
                 2,
                 "",
                 usage_error("opci\u00f3n desconocida \"--force\" para diff")},
        cli_case{"too_many_files",
                 {"diff", "game.exe", "edit.csv", "x"},
                 "",
                 2,
                 "",
                 usage_error("diff necesita EXE y MAP, no 3 nombres de archivo")}),
    testing::case_name);

// Help as people ask for it: the whole help with the usage lines first, or
// one command's usage; in Spanish, the commands and options by their names.
struct help_case {
    // The test's name in GoogleTest's report, taken by case_name. GoogleTest accepts letters,
    // digits and underscores there, and names have to differ within one suite.
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* starts;  // what standard output starts with
    const char* holds;   // and holds
};

void PrintTo(const help_case& c, std::ostream* os) {
    *os << c.name;
}

// Has no scratch folder, so no game is made for these cases. Help has to be answered before any
// file is opened: asking with -h among the files of diff succeeds although the map is not even
// named.
class CommandLineHelp : public ::testing::TestWithParam<help_case> {};

TEST_P(CommandLineHelp, AnswersAsAskedAndEndsWell) {
    const help_case& c = GetParam();
    const auto result = run(c.args);
    EXPECT_EQ(result.status, c.status) << result.err;
    // Searching backwards from position 0 can match at the very start and nowhere else, which
    // makes this a test of the prefix without a scan of the whole text.
    EXPECT_EQ(result.out.rfind(c.starts, 0), 0u) << result.out;
    EXPECT_NE(result.out.find(c.holds), std::string::npos) << result.out;
    // Help that was asked for must leave standard error silent. The cases that fail may explain
    // themselves there, and their words are checked in other tests.
    if (c.status == 0) {
        EXPECT_EQ(result.err, "");
    }
}

// The whole help breaks the line after "Uso:", while the help of one command goes on in the same
// line. The two beginnings can therefore not be taken for each other.
const char* const whole_help = "Uso:\n  tarvolo-chants export [-f] [-o ARCHIVO] [--] EXE\n";
const char* const import_usage = "Uso: tarvolo-chants import [-b] [-f] [-q] [--] EXE MAP\n";

// After "--" the word --help is a file name, so the command goes looking for that file and ends
// with 1, an input failure, where a help option would end with 0. An unknown command or a second
// one after help is a usage error, 2.
INSTANTIATE_TEST_SUITE_P(
    Asked, CommandLineHelp,
    ::testing::Values(
        help_case{"long_option", {"--help"}, 0, whole_help, "Estado de salida: 0 bien"},
        help_case{"short_option", {"-h"}, 0, whole_help, "  -V, --version"},
        help_case{"help_command", {"help"}, 0, whole_help, "  help [ORDEN]"},
        help_case{"help_for_a_command", {"help", "import"}, 0, import_usage, "--force"},
        help_case{"command_then_help", {"import", "--help"}, 0, import_usage, "--backup"},
        help_case{"help_option_then_command",
                  {"--help", "export"},
                  0,
                  "Uso: tarvolo-chants export [-f] [-o ARCHIVO] [--] EXE\n",
                  "--output"},
        help_case{"help_among_files",
                  {"diff", "game.exe", "-h"},
                  0,
                  "Uso: tarvolo-chants diff [--format=tsv] [--] EXE MAP\n",
                  "  --format=tsv"},
        help_case{"help_after_two_dashes_is_a_file", {"export", "--", "--help"}, 1, "", ""},
        help_case{"help_for_an_unknown_command", {"help", "show"}, 2, "", ""},
        help_case{"help_for_two_commands", {"help", "import", "diff"}, 2, "", ""}),
    testing::case_name);

// Every help line fits a terminal of 80 columns.
TEST(CommandLineHelpLines, FitEightyColumns) {
    // The whole help and the four commands' own pages are asked for apart, since a command's page
    // has lines of its own.
    std::vector<std::vector<std::string>> asked = {{"--help"}};
    for (const char* command : {"export", "import", "diff", "restore"}) {
        asked.push_back({"help", command});
    }
    for (const auto& args : asked) {
        std::istringstream lines(run(args).out);
        for (std::string line; std::getline(lines, line);) {
            // Counts characters, not bytes, by leaving out UTF-8 continuation bytes, whose top two
            // bits are 10. An accented "ó" is the bytes C3 B3: the first counts, the second does
            // not, so the letter takes one column. This holds for letters one column wide, as the
            // Spanish text uses.
            const auto columns = std::count_if(line.begin(), line.end(), [](char c) {
                return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            });
            EXPECT_LE(columns, 80) << line;
        }
    }
}

// After "--" every argument is a file, even one that starts with "-".
TEST(CommandLineOptions, EndWithTwoDashes) {
    scratch_dir dir;
    make_executable("-x.exe");
    const std::string before = read_file("-x.exe");
    write_file("-edit.csv", header + "1,5,x_text.afs\r\n");
    // Without the two dashes the first name is read as options, and -x is none of import's, so the
    // command ends as a usage error before it touches the game.
    EXPECT_EQ(run({"import", "--backup", "-x.exe", "-edit.csv"}).status, 2);
    const auto result = run({"import", "--backup", "--", "-x.exe", "-edit.csv"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The backup takes the game's name with another extension, so it starts with a dash as well.
    // Comparing it with the bytes read at the start shows that the refused command above had
    // changed nothing.
    EXPECT_TRUE(read_file("-x.bak") == before);
    // The index 3 stands for x_text.afs, the label given in the map.
    EXPECT_EQ(entry_of("-x.exe", 1), (chant_entry{5, 3}));
    EXPECT_EQ(run({"export", "--", "-x.exe"}).status, 0);
    EXPECT_TRUE(std::filesystem::exists("-x chants map.csv"));
}

// Each short, bundled or attached form of the options does what its long
// form does: the same status, the same words, the same files left.
struct option_form_case {
    // Two spellings of one command. The second is the reference and is written with long options
    // in their plain order.
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> long_form;
};

void PrintTo(const option_form_case& c, std::ostream* os) {
    *os << c.name;
}

// The status, the words (the scratch folder's name taken out) and every
// file left, by name and contents, after one run over a fresh game, a map
// to review (blanks before a label) and an edited exported map.
struct run_and_files {
    // All that a user could notice after a run, in a form that can be compared between two folders
    // whose paths differ.
    outcome told;
    std::map<std::string, std::string> files;
};

// Runs one command over files that are the same on every call and returns what is left. The
// scratch folder lives as long as the call, so the files have to be read into memory before it
// returns.
run_and_files run_in_a_fresh_folder(const std::vector<std::string>& args) {
    scratch_dir dir;
    make_executable("game.exe");
    // The blank before the first label makes the import stop and ask. That way -f has something to
    // do: with it the map is written, without it nothing is, and a form that lost its -f would
    // leave other files.
    write_file("edit.csv", header + "1,5, x_text.afs\r\n2,7,0_sound.afs\r\n");
    // The export has to come first, as its map is what the next line edits. A further export to
    // the usual place then finds an extra row and keeps the file unless forced.
    EXPECT_EQ(run({"export", "game.exe"}).status, 0);
    write_file("game chants map.csv", read_file("game chants map.csv") + "note\r\n");
    // The files are gathered below, after the texts have been cleaned, so they start out empty
    // here.
    run_and_files after{run(args), {}};
    const std::filesystem::path journal = journal_of_game("game.exe");
    // The journal goes before the folder. Should its path lie inside the folder, replacing the
    // folder's name first would break the longer path up, and it would no longer be found.
    const std::pair<std::string, const char*> named[] = {{system::utf8(journal), "<journal>"},
                                                         {system::utf8(dir.path()), "<here>"}};
    for (std::string* text : {&after.told.out, &after.told.err}) {
        for (const auto& [name, marker] : named) {
            // An empty name is skipped because an empty search text is found at position 0 every
            // time, and the loop would insert markers without end.
            for (std::size_t at; !name.empty() && (at = text->find(name)) != std::string::npos;) {
                text->replace(at, name.size(), marker);
            }
        }
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        // A copy's record and a journal hold when they were made, the
        // identities' memory the file's times.
        if (entry.is_regular_file() && entry.path().extension() != ".txt" &&
            entry.path().extension() != ".journal" && entry.path().extension() != ".cache") {
            // Keyed by the path relative to the scratch folder, since its full path changes from
            // one call to the next and no two maps of files would be equal.
            after.files[system::utf8(entry.path().lexically_relative(dir.path()))] =
                read_file(entry.path());
        }
    }
    return after;
}

class CommandLineOptionForms : public ::testing::TestWithParam<option_form_case> {};

TEST_P(CommandLineOptionForms, DoWhatTheLongFormDoes) {
    const option_form_case& c = GetParam();
    const run_and_files given = run_in_a_fresh_folder(c.args);
    const run_and_files long_form = run_in_a_fresh_folder(c.long_form);
    // Two forms refused for the same reason would agree on everything that follows, so a spelling
    // the tool does not know has to be ruled out first.
    EXPECT_NE(given.told.status, exit_status::bad_usage) << given.told.err;
    EXPECT_EQ(given.told.status, long_form.told.status);
    EXPECT_EQ(given.told.out, long_form.told.out);
    EXPECT_EQ(given.told.err, long_form.told.err);
    // Compares names and contents together. An option that was accepted but ignored shows here,
    // for example as a game.bak that one side has and the other lacks.
    EXPECT_EQ(given.files, long_form.files);
}

// In "-bf" every letter is an option of its own, and "-fbq" shows that their order does not
// matter. "-oout.csv" is different: -o takes a value, so the rest of the word is the file. Options
// may also stand between or after the file names.
INSTANTIATE_TEST_SUITE_P(
    Spelled, CommandLineOptionForms,
    ::testing::Values(
        option_form_case{"output_attached",
                         {"export", "-oout.csv", "game.exe"},
                         {"export", "--output", "out.csv", "game.exe"}},
        option_form_case{"output_after_a_blank",
                         {"export", "-o", "out.csv", "game.exe"},
                         {"export", "--output", "out.csv", "game.exe"}},
        option_form_case{"output_with_equals",
                         {"export", "--output=out.csv", "game.exe"},
                         {"export", "--output", "out.csv", "game.exe"}},
        option_form_case{"output_after_the_file",
                         {"export", "game.exe", "-o", "out.csv"},
                         {"export", "--output", "out.csv", "game.exe"}},
        option_form_case{
            "export_forced", {"export", "-f", "game.exe"}, {"export", "--force", "game.exe"}},
        option_form_case{"bundled",
                         {"import", "-bf", "game.exe", "edit.csv"},
                         {"import", "--backup", "--force", "game.exe", "edit.csv"}},
        option_form_case{"bundled_the_other_way",
                         {"import", "-fbq", "game.exe", "edit.csv"},
                         {"import", "--backup", "--force", "--quiet", "game.exe", "edit.csv"}},
        option_form_case{"one_by_one",
                         {"import", "-b", "-f", "game.exe", "edit.csv"},
                         {"import", "--backup", "--force", "game.exe", "edit.csv"}},
        option_form_case{"backup_alone",
                         {"import", "-b", "game.exe", "edit.csv"},
                         {"import", "--backup", "game.exe", "edit.csv"}},
        option_form_case{"among_the_files",
                         {"import", "game.exe", "-f", "edit.csv"},
                         {"import", "--force", "game.exe", "edit.csv"}},
        option_form_case{"format_after_a_blank",
                         {"diff", "--format", "tsv", "game.exe", "edit.csv"},
                         {"diff", "--format=tsv", "game.exe", "edit.csv"}},
        option_form_case{"restore_forced",
                         {"restore", "-f", "game.exe", "edit.csv"},
                         {"restore", "--force", "game.exe", "edit.csv"}}),
    testing::case_name);

// Options written wrong are told by the name the user gave them.
TEST(CommandLineOptions, WrongOnesAreToldAsWritten) {
    scratch_dir dir;
    // The name in the message is the one the user typed: -o stays -o and is not told as --output.
    // Out of the bundle "-bx" just the letter that is wrong is named, and "--output=" counts as an
    // option whose file was left out.
    const std::pair<std::vector<std::string>, std::string> wrong[] = {
        {{"export", "-o"}, texts::command_line::needs_a_file("-o")},
        {{"export", "game.exe", "--output"}, texts::command_line::needs_a_file("--output")},
        {{"export", "--output=", "game.exe"}, texts::command_line::needs_a_file("--output")},
        {{"import", "-bx", "game.exe", "edit.csv"},
         texts::command_line::unknown_option_for("-x", "import")},
        {{"diff", "--format=csv", "game.exe", "edit.csv"},
         texts::command_line::unknown_format("csv")},
        {{"diff", "game.exe", "edit.csv", "--format"},
         texts::command_line::needs_a_format("--format")},
        // Before any command, a dash makes an option, never a command.
        {{"-x", "export", "game.exe"}, texts::command_line::unknown_option("-x")},
        {{"-x"}, texts::command_line::unknown_option("-x")},
    };
    for (const auto& [args, told] : wrong) {
        const auto result = run(args);
        // No game or map is made in this folder, so these answers have to come from the arguments
        // alone. A tool that opened the files first would end with a failure to read instead.
        EXPECT_EQ(result.status, exit_status::bad_usage);
        EXPECT_EQ(result.err,
                  "tarvolo-chants: " + told + '\n' + texts::command_line::try_help() + '\n');
    }
}

// export -o -: standard output holds the map and nothing else, whatever the
// tool doubts of the file; each doubt goes to standard error.
TEST(CommandLineExport, ToStandardOutputKeepsEveryDoubtOffIt) {
    // Two files the tool has doubts about are exported to standard output. The map must arrive
    // there byte for byte, because a doubt mixed into it would become a row for whoever reads the
    // stream.
    scratch_dir dir;
    write_file("short.exe", "12345");
    // One byte more than the short build, which makes the tool read the table at
    // other_build_offset, the place the expected doubt names below.
    make_sized_file("other.exe", short_build_size + 1);
    for (int t = 0; t < team_count; ++t) {
        // Index 9 belongs to none of the four archives, so every team of this file looks unlikely
        // and the export has no label to write for it.
        put_entry("other.exe", other_build_offset, t, static_cast<std::uint16_t>(t), 9);
    }
    std::string zeros = header;
    std::string nines = header;
    // Builds both expected maps. A file too short to hold the table exports as zeros, so team 5
    // reads "5,0,0_sound.afs". The other file has the team's own number and nothing after the last
    // comma: "5,5,".
    for (int t = 0; t < team_count; ++t) {
        zeros += std::to_string(t) + ",0,0_sound.afs\r\n";
        nines += std::to_string(t) + ',' + std::to_string(t) + ",\r\n";
    }
    const struct {
        const char* exe;
        // A reference to one of the two texts above, which therefore have to outlive this array.
        const std::string& map;
        std::string doubt;
    } files[] = {
        {"short.exe", zeros, texts::too_short_to_be_the_game("short.exe")},
        {"other.exe", nines,
         texts::findings::unlikely_table("other.exe", team_count, other_build_offset)},
    };
    for (const auto& file : files) {
        const auto result = run({"export", "-o", "-", file.exe});
        EXPECT_EQ(result.status, 0) << file.exe;
        EXPECT_EQ(result.out, file.map) << file.exe;
        // The doubt is looked for inside the text, not compared with all of it, so other lines may
        // stand beside it. The program's name must come right before it.
        EXPECT_NE(result.err.find("tarvolo-chants: " + file.doubt), std::string::npos)
            << file.exe << ": " << result.err;
    }
}

// export -o FILE is refused where FILE is the executable, however it is
// named: another spelling of its path, a link to it.
TEST(CommandLineExport, NeverWritesOverTheExecutableByAnyName) {
    scratch_dir dir;
    make_executable("game.exe");
    const std::string before = read_file("game.exe");
    std::vector<std::string> names = {"./game.exe", system::utf8(dir.path() / "game.exe"),
                                      "sub/../game.exe"};
    // The folder has to exist for "sub/../game.exe" to lead anywhere, since POSIX systems look up
    // each part of a path in turn.
    std::filesystem::create_directory("sub");
    std::error_code no_links;
    // Making a symbolic link can need a privilege that a Windows user lacks. The error code takes
    // the place of an exception, and the link's name is simply not tried where it could not be
    // made.
    std::filesystem::create_symlink("game.exe", "link.exe", no_links);
    if (!no_links) {
        names.push_back("link.exe");
    }
#ifdef _WIN32
    // Windows file names do not tell capitals from small letters, so this names the very same
    // file. On other systems it would be a new one, and the export would be right to write it.
    names.push_back("GAME.EXE");
#endif
    for (const std::string& name : names) {
        const auto result = run({"export", "-o", name, "game.exe"});
        // This is told as a failure to write, not as a usage error: the arguments are well formed,
        // and that both name one file comes out when the files are looked at.
        EXPECT_EQ(result.status, exit_status::io_failure) << name;
        EXPECT_EQ(result.out, "") << name;
        EXPECT_TRUE(read_file("game.exe") == before) << name;
    }
}

// export -o FILE over an edited FILE asks about FILE's edits, and an edited
// map in the usual place does not stop it writing FILE.
TEST(CommandLineExport, AsksAboutTheEditsOfTheFileItWrites) {
    // Two halves. First the file named by -o is the edited one and must be kept. Then the edited
    // map lies in the usual place while -o names a new file, which must be written without a
    // question.
    scratch_dir dir;
    make_executable("game.exe");
    ASSERT_EQ(run({"export", "game.exe"}).status, 0);
    const std::string exported = read_file("game chants map.csv");
    const std::string edited = header + "4,44,x_text.afs\r\n";
    write_file("mine.csv", edited);
    const auto refused = run({"export", "-o", "mine.csv", "game.exe"});
    EXPECT_EQ(refused.status, exit_status::surprising_map);
    EXPECT_NE(refused.err.find(full("mine.csv")), std::string::npos) << refused.err;
    // The usual map exists in this folder too, freshly exported. Naming it here would mean that
    // the question was asked about the wrong file.
    EXPECT_EQ(refused.err.find("game chants map.csv"), std::string::npos) << refused.err;
    EXPECT_EQ(read_file("mine.csv"), edited);

    write_file("game chants map.csv", edited);
    const auto written = run({"export", "-o", "fresh.csv", "game.exe"});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(read_file("fresh.csv"), exported);
    // The export to another name must neither be stopped by the usual map nor bring it up to date;
    // its edits stay.
    EXPECT_EQ(read_file("game chants map.csv"), edited);
}

// A header that names a column twice names no column: it is asked about as
// a row that is no header, and read by position, never by the last name.
TEST(CommandLineDiff, AHeaderNamingAColumnTwiceIsAskedAbout) {
    scratch_dir dir;
    make_executable("game.exe");
    // BIN ID is named twice in two of the headers and Team ID in the third, with the right names
    // also in other places than usual, so that reading by name and reading by position give
    // different results.
    const char* const headers[] = {"n,Team ID,BIN ID,AFS FILE,BIN ID",
                                   "BIN ID,Team ID,BIN ID,AFS FILE",
                                   "Team ID,Team ID,BIN ID,AFS FILE"};
    for (const char* named : headers) {
        write_file("edit.csv", std::string(named) + "\r\n1,5,x_text.afs,9,9\r\n");
        const auto result = run({"diff", "game.exe", "edit.csv"});
        EXPECT_EQ(result.status, exit_status::surprising_map) << named;
        // By position the row is team 1, number 5 and x_text.afs. A reader that let the last BIN
        // ID win would have taken a 9 from the end of the row in the first header.
        EXPECT_EQ(result.out, change_line({team(1), sample_entry(1), {5, 3}}) + '\n') << named;
        EXPECT_NE(result.err.find(texts::findings::header_unnamed), std::string::npos)
            << named << ": " << result.err;
    }
}

// diff --format=tsv: one line per change, five fields a script splits on
// tabs, an archive index with no label as its number; nothing else.
TEST(CommandLineDiff, WritesTabSeparatedFieldsForScripts) {
    scratch_dir dir;
    make_executable("game.exe");
    // Team 9 gets an index that has no label. Its row in the map leaves the label out, and the
    // result keeps index 7. So a row without a label that meets an unlabelled entry leaves the
    // index alone and raises no doubt, unlike the same row over an entry that has one.
    put_entry("game.exe", table_offset_of("game.exe"), 9, 1009, 7);
    write_file("edit.csv", header +
                               "1,1001,x_text.afs\r\n"   // the label alone
                               "2,7,x_sound.afs\r\n"     // BIN ID alone
                               "3,9,0_sound.afs\r\n"     // both
                               "4,1004,0_sound.afs\r\n"  // nothing
                               "9,5,\r\n");              // from an index with no label
    const auto result = run({"diff", "--format=tsv", "game.exe", "edit.csv"});
    EXPECT_EQ(result.status, exit_status::would_change);
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        // Split at tabs alone, as a script would do it. A label or number that brought a blank
        // along would stay in its field and fail the comparison.
        for (std::string field; std::getline(split, field, '\t');) {
            fields.push_back(field);
        }
        rows.push_back(fields);
    }
    // Team, then the old number and archive, then the new ones. Team 4 is absent because its row
    // repeats what the game has, so five rows give four lines, and the count on standard error is
    // 4.
    const std::vector<std::vector<std::string>> expected = {
        {"1", "1001", "0_text.afs", "1001", "x_text.afs"},
        {"2", "1002", "x_sound.afs", "7", "x_sound.afs"},
        {"3", "1003", "x_text.afs", "9", "0_sound.afs"},
        {"9", "1009", "7", "5", "7"},
    };
    EXPECT_EQ(rows, expected) << result.out;
    EXPECT_EQ(result.err, on_stderr(texts::entries_would_change(4) + '\n'));
}

// A diff must leave no trace: the game keeps its bytes, and the folder still holds just the game
// and the map, with no export, backup or journal beside them.
TEST(CommandLineDiff, WritesNothing) {
    scratch_dir dir;
    make_executable("game.exe");
    const std::string before = read_file("game.exe");
    write_file("edit.csv", header + "1,5,x_text.afs\r\n");
    EXPECT_EQ(run({"diff", "game.exe", "edit.csv"}).status, exit_status::would_change);
    EXPECT_TRUE(read_file("game.exe") == before);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) {
        ++files;
    }
    EXPECT_EQ(files, 2u);
}

// Export, edit a few rows of the map as a person would in a text editor,
// import it, and export again: the second map holds exactly the edits, and
// replaces the edited one without a question, since it holds the same.
TEST(CommandLineRoundTrip, EditedMapComesBackFromTheExecutable) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    ASSERT_EQ(run({"export", "Tarvolo.exe"}).status, 0);
    std::string map = read_file("Tarvolo chants map.csv");
    const std::string original = map;
    // Each edit must find its row. The assertion leaves the lambda and not the test, so a row that
    // is not there is reported while the test goes on with the text unchanged.
    auto replace = [&map](const std::string& from, const std::string& to) {
        const std::size_t at = map.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        map.replace(at, from.size(), to);
    };
    // The line ends around the pattern tie it to a whole row. The three edits take the first team,
    // one in the middle and the last, 220, with the numbers 1, 65535 and 0, the last two being the
    // ends of a 16-bit range.
    replace("\r\n0,1000,0_sound.afs\r\n", "\r\n0,1,x_text.afs\r\n");
    replace("\r\n100,1100,0_sound.afs\r\n", "\r\n100,65535,0_text.afs\r\n");
    replace("\r\n220,1220,0_sound.afs\r\n", "\r\n220,0,x_sound.afs\r\n");
    write_file("Tarvolo chants map.csv", map);
    const auto imported = run({"import", "--backup", "Tarvolo.exe", "Tarvolo chants map.csv"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // Ends with 0 without --force although the file in place was edited by hand: after the import
    // its rows say what the game's table says, so there is nothing to lose.
    ASSERT_EQ(run({"export", "Tarvolo.exe"}).status, 0);
    EXPECT_EQ(read_file("Tarvolo chants map.csv"), map);
    // The backup is exported as if it were the game, under a new name. That its map equals the
    // first export shows that it is a whole executable, taken before the edits went in.
    std::filesystem::rename("Tarvolo.bak", "Before.exe");
    ASSERT_EQ(run({"export", "Before.exe"}).status, 0);
    EXPECT_EQ(read_file("Before chants map.csv"), original);
}

// restore --undo and --original: the tables kept before each write, put
// back byte for byte, from another folder and after a rename; each told.
TEST(CommandLineRestore, UndoAndOriginalPutBackTheKeptTables) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    const std::string untouched = read_file("Tarvolo.exe");
    write_file("edit.csv", header + "1,5,x_text.afs\r\n");
    ASSERT_EQ(run({"import", "Tarvolo.exe", "edit.csv"}).status, 0);
    const std::string imported = read_file("Tarvolo.exe");
    std::filesystem::create_directory("juego");
    // The game moves into another folder and changes its name's capitals between two imports. The
    // tables kept for it must still be found, as undo and original are asked for under the new
    // path.
    std::filesystem::rename("Tarvolo.exe", "juego/tarvolo.EXE");
    write_file("again.csv", header + "2,6,x_text.afs\r\n");
    ASSERT_EQ(run({"import", "juego/tarvolo.EXE", "again.csv"}).status, 0);

    // Takes back the latest write alone. The file must equal what the first import left, and the
    // message names again.csv, the map of the import being undone.
    const auto undone = run({"restore", "--undo", "juego/tarvolo.EXE"});
    EXPECT_EQ(undone.status, 0) << undone.err;
    const std::string heading = std::string(texts::executable_restored) + '\n' +
                                full(std::filesystem::path("juego") / "tarvolo.EXE") + '\n';
    EXPECT_EQ(undone.out.substr(0, heading.size()), heading);
    EXPECT_NE(undone.out.find("\u00abagain.csv\u00bb"), std::string::npos) << undone.out;
    EXPECT_TRUE(read_file("juego/tarvolo.EXE") == imported);

    // Goes behind both imports, to the bytes from before the first one. It still works after an
    // undo, so the undo does not use up the earlier tables.
    EXPECT_EQ(run({"restore", "--original", "juego/tarvolo.EXE"}).status, 0);
    EXPECT_TRUE(read_file("juego/tarvolo.EXE") == untouched);

    // Combinations that contradict each other: undo with a copy to restore from, undo with
    // original, and a list with undo. They are refused as usage errors and not settled by picking
    // one.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"restore", "--undo", "juego/tarvolo.EXE", "Tarvolo.bak"},
             {"restore", "--undo", "--original", "juego/tarvolo.EXE"},
             {"restore", "--list", "--undo", "juego/tarvolo.EXE"}}) {
        EXPECT_EQ(run(args).status, exit_status::bad_usage) << args[2];
    }
    // A game of another size that nothing has been written to, so no tables are kept for it. The
    // journal of the game above must not be offered in its place.
    make_executable("other.exe", short_build_size);
    const auto none = run({"restore", "--undo", "other.exe"});
    EXPECT_EQ(none.err, on_stderr(texts::no_kept_tables_of(full("other.exe")) + '\n'));
}

// Windows paths reach the core as UTF-16 and never pass through a narrow
// code page: a folder and a file named with non-ASCII letters work.
TEST(CommandLineNonAsciiPaths, ExportImportAndBackup) {
    scratch_dir dir;
    const std::filesystem::path folder = std::filesystem::u8path(u8"Partidas \u00f1");
    std::filesystem::create_directory(folder);
    // The command now runs in a folder with a non-ASCII name, and the game lies one level below
    // it. The map and the backup are later found here, beside neither the game nor the scratch
    // root, so both are made where the tool is started.
    std::filesystem::current_path(folder);
    std::filesystem::create_directory(std::filesystem::u8path(u8"Juegos \u00e1\u00e9"));
    const std::filesystem::path exe =
        std::filesystem::u8path(u8"Juegos \u00e1\u00e9/Tarvolo \u00f1.exe");
    make_executable(exe);
    const std::string before = read_file(exe);
    const std::filesystem::path map = std::filesystem::u8path(u8"Tarvolo \u00f1 chants map.csv");

    // Takes the arguments as native strings with no narrow text in between, which is the
    // conversion that run() makes. The words are dropped; the status and the files are enough
    // here.
    auto run_native = [](std::vector<argument> args) {
        std::ostringstream out;
        std::ostringstream err;
        return run_command_line(args, out, err);
    };
    ASSERT_EQ(run_native({std::filesystem::path("export").native(), exe.native()}), 0);
    std::string text = read_file(map);
    const std::string first_row = "\r\n0,1000,0_sound.afs\r\n";
    // If the first row were not found, the position would be past the end of the text and replace
    // would throw, which fails the test.
    text.replace(text.find(first_row), first_row.size(), "\r\n0,7,x_text.afs\r\n");
    write_file(map, text);
    ASSERT_EQ(run_native({std::filesystem::path("import").native(),
                          std::filesystem::path("--backup").native(), exe.native(), map.native()}),
              0);
    EXPECT_TRUE(read_file(std::filesystem::u8path(u8"Tarvolo \u00f1.bak")) == before);
    EXPECT_EQ(entry_of(exe, 0), (chant_entry{7, 3}));
    // Goes back to the scratch root, as Windows does not delete a directory while a process has it
    // as its current one.
    std::filesystem::current_path(dir.path());
}

// A game deep in folders: a path of more than 300 characters works, as the
// programs' manifests declare.
TEST(CommandLineLongPaths, ExportAndImportThroughAPathOf300Characters) {
    scratch_dir dir;
    std::filesystem::path folder = dir.path();
    // Each turn adds a part of 46 characters, so no single name comes near the usual limit of 255
    // while the whole path grows past 300. The classic limit for a whole path on Windows is 260.
    while (folder.native().size() < 300) {
        folder /= std::string(40, 'c') + "arpeta";
    }
    std::filesystem::create_directories(folder);
    const std::filesystem::path exe = folder / "Tarvolo.exe";
    make_executable(exe);
    const std::filesystem::path map = folder / "edit.csv";
    write_file(map, header + "3,77,x_text.afs\r\n");
    EXPECT_GT(exe.native().size(), 300u);
    EXPECT_EQ(run_command_line({std::filesystem::path("export").native(), exe.native()}, std::cout,
                               std::cerr),
              0);
    // The map is written where the command runs, not in the deep folder. The import afterwards
    // reads its map from the long path and so covers that side as well.
    EXPECT_TRUE(std::filesystem::exists("Tarvolo chants map.csv"));
    EXPECT_EQ(
        run_command_line({std::filesystem::path("import").native(),
                          std::filesystem::path("--backup").native(), exe.native(), map.native()},
                         std::cout, std::cerr),
        0);
    EXPECT_EQ(entry_of(exe, 3), (chant_entry{77, 3}));
}

// Maps as people's own tools save them. Each holds the same two edits
// (Team ID 1 to 5 x_text.afs, Team ID 2 to 7 with no label); the import
// applies exactly what the map says, and says how many entries changed.
struct map_variant {
    // One way of saving a map. The bytes are written as they are, the expected text may hold the
    // journal's placeholder, and the changes say which teams differ from the sample game
    // afterwards.
    const char* name;
    std::string bytes;
    std::string out;
    std::vector<std::pair<int, chant_entry>> changes;
};

void PrintTo(const map_variant& v, std::ostream* os) {
    *os << v.name;
}

// The text as a UTF-16 file with its byte-order mark ("Unicode text").
std::string utf16(const std::string& ascii, bool big_endian) {
    // Works for ASCII text alone, where a character becomes one 16-bit unit with a zero byte
    // before or after it. "T" is 00 54 in big-endian order and 54 00 in little-endian order. The
    // braces build the string from a list of characters; a string literal would end at the zero.
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        bytes += big_endian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

const std::string bom = "\xEF\xBB\xBF";
const std::string two_edits = "1,5,x_text.afs\r\n2,7,0_sound.afs\r\n";
const std::string semicolons = "Team ID;BIN ID;AFS FILE\r\n1;5;x_text.afs\r\n2;7;0_sound.afs\r\n";
const std::string tabs = "Team ID\tBIN ID\tAFS FILE\r\n1\t5\tx_text.afs\r\n2\t7\t0_sound.afs\r\n";
// Both edits as table entries: 3 is the index of x_text.afs and 0 that of 0_sound.afs. The texts
// above say the same in three separators.
const std::vector<std::pair<int, chant_entry>> the_two_edits = {{1, {5, 3}}, {2, {7, 0}}};
// Built from the list above, so it has to stay below it: objects at namespace scope are
// initialised in the order in which a file defines them.
const std::string two_changed = imported_text(the_two_edits) + '\n' + texts::untouched_kept_at +
                                "<journal>\n" + texts::way_back_in_command_line + '\n';

class MapVariants : public ::testing::TestWithParam<map_variant> {
  protected:
    scratch_dir dir_;
};

// A way of saving the file must change nothing about its meaning and must not raise a question, so
// standard error has to stay silent without --force.
TEST_P(MapVariants, ImportWhatTheMapSays) {
    const map_variant& v = GetParam();
    make_executable("game.exe");
    write_file("edit.csv", v.bytes);
    const auto result = run({"import", "game.exe", "edit.csv"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, with_journal(v.out));
    EXPECT_EQ(result.err, "");
    // The whole table is compared, not just the two teams. It starts as the sample game's and
    // takes the expected changes on top, so a row that landed on another team fails as well.
    chant_table expected{};
    for (int t = 0; t < team_count; ++t) {
        expected[t] = sample_entry(t);
    }
    for (const auto& [t, entry] : v.changes) {
        expected[t] = entry;
    }
    EXPECT_EQ(table_of("game.exe"), expected);
}

// The separator has to be found by reading past quotes: the field ";" in a file with commas must
// not make it a file of semicolons. Blank lines and a Ctrl-Z, the old DOS end of text, are
// accepted at the end, though a blank line between rows stops the import. Numbers may have blanks
// around them and a plus sign; a label may not, as the cases further down show.
INSTANTIATE_TEST_SUITE_P(
    Saved, MapVariants,
    ::testing::Values(
        map_variant{"as_exported", header + two_edits, two_changed, the_two_edits},
        map_variant{"lf_only", "Team ID,BIN ID,AFS FILE\n1,5,x_text.afs\n2,7,0_sound.afs\n",
                    two_changed, the_two_edits},
        map_variant{"cr_only", "Team ID,BIN ID,AFS FILE\r1,5,x_text.afs\r2,7,0_sound.afs\r",
                    two_changed, the_two_edits},
        map_variant{"no_final_line_end", header + "1,5,x_text.afs\r\n2,7,0_sound.afs", two_changed,
                    the_two_edits},
        map_variant{"blank_last_line", header + two_edits + "\r\n", two_changed, the_two_edits},
        map_variant{"blanks_on_the_last_lines", header + two_edits + "   \r\n\t\r\n\r\n",
                    two_changed, the_two_edits},
        map_variant{"ctrl_z_at_the_end", header + two_edits + "\x1A", two_changed, the_two_edits},
        map_variant{"byte_order_mark", bom + header + two_edits, two_changed, the_two_edits},
        map_variant{"semicolons", semicolons, two_changed, the_two_edits},
        map_variant{"semicolons_with_byte_order_mark", bom + semicolons, two_changed,
                    the_two_edits},
        map_variant{"semicolons_quoted",
                    "\"Team ID\";\"BIN ID\";\"AFS FILE\"\r\n\"1\";\"5\";\"x_text.afs\"\r\n"
                    "\"2\";\"7\";\"0_sound.afs\"\r\n",
                    two_changed, the_two_edits},
        map_variant{"semicolon_inside_quotes_with_commas",
                    header + "1,5,\"x_text.afs\"\r\n\"2\",7,0_sound.afs,\";\"\r\n", two_changed,
                    the_two_edits},
        map_variant{"header_in_capitals_with_blanks", " TEAM ID , bin id,AFS File \r\n" + two_edits,
                    two_changed, the_two_edits},
        map_variant{"header_with_more_columns", "Team ID,BIN ID,AFS FILE,Notas\r\n" + two_edits,
                    two_changed, the_two_edits},
        map_variant{"tabs", tabs, two_changed, the_two_edits},
        map_variant{"utf16_little_endian_tabs", utf16(tabs, false), two_changed, the_two_edits},
        map_variant{"utf16_big_endian_tabs", utf16(tabs, true), two_changed, the_two_edits},
        map_variant{"utf16_commas", utf16(header + two_edits, false), two_changed, the_two_edits},
        map_variant{"all_fields_quoted",
                    "\"Team ID\",\"BIN ID\",\"AFS FILE\"\r\n\"1\",\"5\",\"x_text.afs\"\r\n"
                    "\"2\",\"7\",\"0_sound.afs\"\r\n",
                    two_changed, the_two_edits},
        map_variant{"trailing_empty_column",
                    "Team ID,BIN ID,AFS FILE,\r\n1,5,x_text.afs,\r\n2,7,0_sound.afs,\r\n",
                    two_changed, the_two_edits},
        map_variant{"blanks_around_numbers",
                    header + " 1 ,+5 ,x_text.afs\r\n\t2,7\t,0_sound.afs\r\n", two_changed,
                    the_two_edits},
        map_variant{"header_only", header, imported_text({}) + '\n', {}},
        map_variant{"unchanged_rows_are_not_counted", header + "0,1000,0_sound.afs\r\n" + two_edits,
                    two_changed, the_two_edits}),
    testing::case_name);

// Maps that would be written otherwise than they seem to say, each imported
// with the backup over an older one. Without --force the tool tells what it
// found, on standard error, and writes nothing: the older backup stays.
// With --force it imports as the map reads. A clean map is simply imported.
struct surprise_case {
    // A map and what becomes of it with and without --force. The forced status is malformed_map
    // where the map cannot be read to its end, and the forced changes then cover the rows above
    // the stop.
    const char* name;
    std::string map;
    std::vector<std::string> findings;  // none for a clean map
    int forced_status;
    std::vector<std::pair<int, chant_entry>> forced_changes;
};

void PrintTo(const surprise_case& c, std::ostream* os) {
    *os << c.name;
}

class SurprisingMaps : public ::testing::TestWithParam<surprise_case> {
  protected:
    // Runs after the members are made, so the scratch folder is there for the files. The older
    // backup has contents unlike any game's, which lets the test tell whether it was replaced.
    SurprisingMaps() {
        make_executable("game.exe");
        write_file("edit.csv", GetParam().map);
        make_older_backup("game.exe", "the original game");
    }
    scratch_dir dir_;
};

// Three commands in a fixed order over one folder: diff, then the import without --force, then
// with it. Each one relies on the earlier ones having left the game alone.
TEST_P(SurprisingMaps, AreToldAndLeftUnwrittenUnlessForced) {
    const surprise_case& c = GetParam();
    const std::string before = read_file("game.exe");
    // diff ends as the import without --force does; after an import that
    // went ahead, by whether it changed anything.
    const auto diff = run({"diff", "game.exe", "edit.csv"});
    const auto asked = run({"import", "--backup", "game.exe", "edit.csv"});
    // Read now, because the forced import further down changes the game whatever this one did.
    const bool changed = read_file("game.exe") != before;
    // Diff foretells the import. If the import refused, diff has the same status; if it went
    // ahead, diff says would_change or success according to whether the bytes moved.
    EXPECT_EQ(diff.status, asked.status != 0 ? asked.status
                           : changed         ? exit_status::would_change
                                             : exit_status::success);
    // A clean map is done here: it was imported at the first try and the older backup has given
    // way to the game as it was. Its list of forced changes is not looked at.
    if (c.findings.empty()) {
        EXPECT_EQ(asked.status, 0) << asked.err;
        EXPECT_TRUE(read_file("game.bak") == before);
        return;
    }
    std::string told = std::string(texts::findings::intro) + '\n';
    for (const std::string& line : c.findings) {
        told += line + '\n';
    }
    EXPECT_EQ(asked.status, exit_status::surprising_map);
    EXPECT_EQ(asked.out, "");
    EXPECT_EQ(asked.err, on_stderr(told + texts::findings::nothing_written + '\n'));
    EXPECT_TRUE(read_file("game.exe") == before);
    // The backup is part of writing, so a refused import must not replace it either. Otherwise the
    // user would lose the older copy and gain nothing.
    EXPECT_EQ(read_file("game.bak"), "the original game");
    // diff tells the same.
    const std::string would_change =
        c.forced_status == 0 ? texts::entries_would_change(c.forced_changes.size()) + '\n' : "";
    // The import opens with an introductory line that diff leaves out, so the text is taken from
    // after the first line end.
    EXPECT_EQ(diff.err, on_stderr(told.substr(told.find('\n') + 1) + would_change));

    const auto forced = run({"import", "--backup", "--force", "game.exe", "edit.csv"});
    EXPECT_EQ(forced.status, c.forced_status) << forced.err;
    // The game was still untouched when the forced import began, so the backup must hold the bytes
    // from the start of the test.
    EXPECT_TRUE(read_file("game.bak") == before);
    chant_table expected{};
    for (int t = 0; t < team_count; ++t) {
        expected[t] = sample_entry(t);
    }
    for (const auto& [t, entry] : c.forced_changes) {
        expected[t] = entry;
    }
    EXPECT_EQ(table_of("game.exe"), expected);
}

// A label that does not match exactly gives index 0: "X_TEXT.AFS" and " x_text.afs" both end as
// 0_sound. In no_header the first row is taken for the header and lost, so team 6 changes and team
// 5 does not. In index_column the names in the header decide, and columns 2, 3 and 4 are told as
// moved. In bad_row_part_way team 5 is written, and team 7, below the stop, is not.
INSTANTIATE_TEST_SUITE_P(
    Found, SurprisingMaps,
    ::testing::Values(
        // A data tool's own row numbers first: every row one column off.
        // Read where the header names the columns.
        surprise_case{"index_column",
                      ",Team ID,BIN ID,AFS FILE\r\n0,0,1234,0_sound.afs\r\n1,1,1235,0_text.afs\r\n",
                      {texts::findings::columns_moved("2, 3 y 4")},
                      0,
                      {{0, {1234, 0}}, {1, {1235, 1}}}},
        surprise_case{"blanks_before_labels",
                      header + "5, 111, x_text.afs\r\n6,112,x_text.afs\r\n",
                      {inexact({2}, 1)},
                      0,
                      {{5, {111, 0}}, {6, {112, 3}}}},
        surprise_case{"capital_labels",
                      header + "5,111,X_TEXT.AFS\r\n6,112,x_text.afs\r\n7,113,0_Text.afs\r\n",
                      {inexact({2, 4}, 2)},
                      0,
                      {{5, {111, 0}}, {6, {112, 3}}, {7, {113, 0}}}},
        surprise_case{"empty_labels",
                      header + "1,1,\r\n2,2,\r\n3,3,\r\n4,4,\r\n5,5,\r\n6,6,\r\n7,7,\r\n",
                      {inexact({2, 3, 4, 5, 6}, 7)},
                      0,
                      {{1, {1, 0}},
                       {2, {2, 0}},
                       {3, {3, 0}},
                       {4, {4, 0}},
                       {5, {5, 0}},
                       {6, {6, 0}},
                       {7, {7, 0}}}},
        surprise_case{"no_header",
                      "5,111,x_text.afs\r\n6,112,x_text.afs\r\n",
                      {texts::findings::header_unnamed},
                      0,
                      {{6, {112, 3}}}},
        surprise_case{"bad_row_part_way",
                      header + "5,111,x_text.afs\r\n6,70000,x_text.afs\r\n7,1,x_text.afs\r\n",
                      {stop_at(3, texts::rows::out_of_range("BIN ID", "70000", 65535), 1, 1)},
                      exit_status::malformed_map,
                      {{5, {111, 3}}}},
        surprise_case{"team_id_221",
                      header + "5,111,x_text.afs\r\n221,1,x_text.afs\r\n",
                      {stop_at(3, texts::rows::out_of_range("Team ID", "221", 220), 1, 0)},
                      exit_status::malformed_map,
                      {{5, {111, 3}}}},
        surprise_case{"clean_commas", header + "5,111,x_text.afs\r\n", {}, 0, {}},
        surprise_case{
            "clean_semicolons", "Team ID;BIN ID;AFS FILE\r\n5;111;x_text.afs\r\n", {}, 0, {}}),
    testing::case_name);

// An export over a map that holds edits keeps it, says which lines, and
// ends with the status of things to review; --force replaces it. A map that
// holds the table's own entries is replaced without a word.
TEST(CommandLineExport, KeepsAnEditedMapUnlessForced) {
    scratch_dir dir;
    make_executable("game.exe");
    ASSERT_EQ(run({"export", "game.exe"}).status, 0);
    const std::string exported = read_file("game chants map.csv");
    EXPECT_EQ(run({"export", "game.exe"}).status, 0) << "the same entries: no question";
    const std::string edited = header + "4,1004,0_sound.afs\r\n3,77,x_text.afs\r\n";
    write_file("game chants map.csv", edited);
    const auto kept = run({"export", "game.exe"});
    EXPECT_EQ(kept.status, exit_status::surprising_map);
    EXPECT_EQ(kept.out, "");
    line_list lines;
    // Line numbers count the header, as an editor shows them.
    lines.add(3);
    EXPECT_EQ(kept.err, on_stderr(edits_line({full("game chants map.csv"), lines}, "game.exe") +
                                  '\n' + texts::map_kept + '\n'));
    EXPECT_EQ(read_file("game chants map.csv"), edited);
    EXPECT_EQ(run({"export", "--force", "game.exe"}).status, 0);
    EXPECT_EQ(read_file("game chants map.csv"), exported);
}

// A file whose table does not look like the game's is refused without
// --force, as a map with surprises is; export and diff say the same.
// The game's backup named as the game: nothing is written into it, even
// forced, and the message says whose copy it is.
TEST(CommandLineImport, NeverWritesIntoOneOfTheToolsCopies) {
    scratch_dir dir;
    make_executable("game.exe");
    write_file("edit.csv", header + "1,5,x_text.afs\r\n");
    ASSERT_EQ(run({"import", "-b", "game.exe", "edit.csv"}).status, 0);
    const std::string backup = read_file("game.bak");
    // Built after the import, when game.bak exists. The message gives the full name of the copy
    // and the resolved path of the game it was taken from.
    const std::string told = on_stderr(
        texts::is_a_copy_of(full("game.bak"), system::utf8(system::real_path("game.exe"))) + '\n');
    // Force settles doubts about a map or a table, but not this: the status stays surprising_map
    // and the copy keeps its bytes. The same answer is expected from an undo aimed at the copy.
    const auto imported = run({"import", "--force", "game.bak", "edit.csv"});
    EXPECT_EQ(imported.status, exit_status::surprising_map);
    EXPECT_EQ(imported.err, told);
    const auto undone = run({"restore", "--undo", "game.bak"});
    EXPECT_EQ(undone.status, exit_status::surprising_map);
    EXPECT_EQ(undone.err, told);
    EXPECT_TRUE(read_file("game.bak") == backup);
}

TEST(CommandLineImport, RefusesAFileThatIsNotTheGameUnlessForced) {
    scratch_dir dir;
    make_executable("other.exe");
    for (int t = 0; t < team_count; ++t) {
        // Indices from 500 up belong to no archive, so all 221 entries at the place where this
        // size is read look wrong.
        put_entry("other.exe", other_build_offset, t, 1, static_cast<std::uint16_t>(500 + t));
    }
    write_file("edit.csv", header + "5,77,x_text.afs\r\n");
    const std::string before = read_file("other.exe");
    // Two findings in one line: the table that was read is unlikely, and a likely one stands at
    // short_build_offset. The second part tells the user that the file may be another build.
    const std::string doubt =
        texts::findings::unlikely_table("other.exe", 221, other_build_offset) +
        texts::findings::likely_table_at(short_build_offset);
    const auto refused = run({"import", "other.exe", "edit.csv"});
    EXPECT_EQ(refused.status, exit_status::surprising_map);
    EXPECT_EQ(refused.err, on_stderr(std::string(texts::findings::intro) + '\n' + doubt + '\n' +
                                     texts::findings::nothing_written + '\n'));
    EXPECT_TRUE(read_file("other.exe") == before);
    const auto diffed = run({"diff", "other.exe", "edit.csv"});
    EXPECT_EQ(diffed.status, refused.status);
    // Diff gives the same doubt without the import's introduction and still counts the one change
    // the map would make.
    EXPECT_EQ(diffed.err, on_stderr(doubt + '\n' + texts::entries_would_change(1) + '\n'));
    const auto exported = run({"export", "other.exe"});
    EXPECT_EQ(exported.status, 0);
    // The export writes its map all the same, because reading harms nothing, and tells the doubt
    // on standard output beside the map's path. With "-o -" that stream is the map's, and the
    // doubt moves to standard error.
    EXPECT_NE(exported.out.find(doubt), std::string::npos) << exported.out;
    EXPECT_EQ(run({"import", "--force", "other.exe", "edit.csv"}).status, 0);
    EXPECT_EQ(entry_of("other.exe", 5), (chant_entry{77, 3}));
}

// Whatever no operation expected is told as the windows tell it, in
// Spanish, with the status of a failure.
TEST(CommandLineGuard, TellsWhatNoOperationExpectedInTheUsersWords) {
    // A command that throws, and the cause the user is told for it.
    struct thrown_case {
        std::function<int()> command;
        std::string told;
    };
    // One exception of the standard library, the one for memory with its own words, and an int,
    // which does not derive from std::exception and is caught by a handler for it only if that
    // takes everything.
    const thrown_case cases[] = {
        {[]() -> int { throw std::out_of_range("index"); }, texts::internal_failure},
        {[]() -> int { throw std::bad_alloc(); }, texts::out_of_memory},
        {[]() -> int { throw 42; }, texts::internal_failure},
    };
    for (const thrown_case& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(guarded(c.command, err), exit_status::io_failure);
        EXPECT_EQ(err.str(),
                  on_stderr(std::string(texts::unexpected_failure) + '\n' + c.told + '\n'));
    }
    std::ostringstream quiet;
    // A command that returns normally passes through: its status comes back as it is and nothing
    // is written.
    EXPECT_EQ(guarded([] { return 3; }, quiet), 3);
    EXPECT_EQ(quiet.str(), "");
}

#ifdef _WIN32
// As Windows' own tools take it.
TEST(CommandLineHelpOnWindows, SlashQuestionMarkIsHelp) {
    const auto whole = run({"/?"});
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.out.rfind(whole_help, 0), 0u) << whole.out;
    const auto import = run({"import", "/?"});
    EXPECT_EQ(import.status, 0);
    EXPECT_EQ(import.out.rfind(import_usage, 0), 0u) << import.out;
}
#endif

#ifndef _WIN32
// Started where the user cannot write (an installation's folder), the
// export names that folder and says where to start instead.
TEST(CommandLineFolder, ThatTakesNoNewFilesIsNamed) {
    scratch_dir dir;
    make_executable("game.exe");
    std::filesystem::create_directory("locked");
    // Set outright so that the result does not depend on the umask. The owner may write in the
    // folder and others may only read and enter it, which is why the child has to become someone
    // else first.
    ASSERT_EQ(chmod("locked", 0755), 0);
    // A full path, since the child starts from the locked folder, where "game.exe" alone would not
    // be found.
    const std::string game = system::utf8(dir.path() / "game.exe");
    // The user is changed in a child process, because a process that has given its privileges up
    // cannot be relied on to get them back, and later tests run in this one.
    const child_result child = run_in_child(become_unprivileged, [&] {
        std::filesystem::current_path("locked");
        const auto result = run({"export", game});
        // Reading a map there writes nothing there: no word of the folder.
        const auto read = run({"import", game, "missing.csv"});
        // The child's results come back as a single text: the export's status, "|", its standard
        // error, "#", and the import's standard error. The parent cuts it at the first "#".
        return std::to_string(result.status) + "|" + result.err + "#" + read.err;
    });
    // Changing to another user takes privileges that an ordinary account does not have. The test
    // is then skipped, as nothing was learned about the tool.
    if (child.how == child_result::ended::could_not_prepare) {
        GTEST_SKIP() << "cannot drop privileges here";
    }
    ASSERT_EQ(child.how, child_result::ended::ran);
    const std::string folder = system::utf8(dir.path() / "locked");
    const std::string exported = child.text.substr(0, child.text.find('#'));
    EXPECT_EQ(exported.rfind("1|" + on_stderr(std::string(texts::map_creation_failed) + '\n'), 0),
              0u)
        << exported;
    const std::string last = on_stderr(texts::working_folder_takes_no_files(folder) + '\n');
    // Both sizes are unsigned, so a text shorter than the expected line would wrap round in the
    // subtraction below. Stopping here prevents that.
    ASSERT_GE(exported.size(), last.size());
    EXPECT_EQ(exported.substr(exported.size() - last.size()), last);
    // The failed read is told with the file's full path and nothing after it. The advice on where
    // to start belongs to writing into the folder.
    EXPECT_EQ(
        child.text.substr(child.text.find('#') + 1),
        on_stderr(std::string(texts::map_reading_failed) + '\n' +
                  failure(texts::steps::open, folder + "/missing.csv", texts::causes::not_found) +
                  '\n'));
}

// Started in a folder that has since been removed: the export names its map
// as it was given and says that the folder is gone, never names it "".
TEST(CommandLineFolder, ThatIsGoneIsSaidToBe) {
    scratch_dir dir;
    make_executable("game.exe");
    const std::string game = system::utf8(dir.path() / "game.exe");
    std::filesystem::create_directory("gone");
    std::filesystem::current_path("gone");
    // POSIX systems let a process remove the empty directory it stands in. Its relative names then
    // lead nowhere, while the full paths of the game and the map still work.
    std::filesystem::remove(dir.path() / "gone");
    const auto exported = run({"export", game});
    const auto imported = run({"import", "--backup", game, system::utf8(dir.path() / "edit.csv")});
    // Back to a folder that exists before anything else is done with relative names, and ahead of
    // the checks.
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(exported.status, exit_status::io_failure);
    EXPECT_EQ(exported.err, on_stderr(std::string(texts::map_creation_failed) + '\n' +
                                      failure(texts::steps::write, "game chants map.csv",
                                              texts::causes::not_found) +
                                      '\n' + texts::working_folder_gone + '\n'));
    // A path that could not be worked out must not end up in a message as a pair of quotes with
    // nothing in between.
    EXPECT_EQ(imported.err.find("\"\""), std::string::npos) << imported.err;
}
#endif

// A reader that has gone (`| head`, a closed pipe on Windows) is told by
// the system as its own cause, which is no failure of the tool's: the
// command's status stands, and nothing is said. A full disk is a failure.
TEST(CommandLineOutput, AReaderThatHasGoneIsNoFailure) {
    // Kept outside the block below, as it has to outlive the stream it is copied from and be
    // checked after the real output is back.
    std::optional<system::io_failure> failed;
#ifdef _WIN32
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
    CloseHandle(read_end);
    const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, write_end);
#else
    const int saved = dup(STDOUT_FILENO);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The reading end is closed before anything is written, so the first write fails for want of a
    // reader and does not depend on timing.
    close(ends[0]);
    dup2(ends[1], STDOUT_FILENO);
    close(ends[1]);
    // A write to a pipe without a reader raises SIGPIPE, which ends a process by default. It has
    // to be ignored here, or the test program itself would die before the error could be seen.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
#endif
    {
        system::standard_stream output(system::standard_stream::channel::output);
        std::ostream out(&output);
        // The flush makes the write happen now. A line left in a buffer would not have failed yet
        // when failure() is asked.
        out << "Team ID 4: 1004 0_sound.afs -> 4 0_sound.afs\n" << std::flush;
        failed = output.failure();
    }
#ifdef _WIN32
    SetStdHandle(STD_OUTPUT_HANDLE, saved);
    CloseHandle(write_end);
#else
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::signal(SIGPIPE, previous);
#endif
    // Placed after the real output has been put back, because this leaves the test when it fails,
    // and GoogleTest prints its reports on standard output.
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->cause(), system::failure_cause::reader_gone);
    std::ostringstream out;
    std::ostringstream err;
    // The status given is that of a diff that found changes. It has to come back unchanged, since
    // a script behind a closed pipe still wants that answer.
    EXPECT_EQ(finish_output(out, failed, err, exit_status::would_change),
              exit_status::would_change);
    EXPECT_EQ(err.str(), "");
    const system::io_failure full_disk(system::file_step::write, {},
                                       system::failure_cause::disk_full, 28);
    // Here the command itself succeeded, and the status must still become a failure: the user did
    // not get the text. The same err is used, which holds nothing so far, so the comparison below
    // sees this message alone.
    EXPECT_EQ(finish_output(out, full_disk, err, exit_status::success), exit_status::io_failure);
    EXPECT_EQ(err.str(),
              on_stderr(std::string(texts::could_not) + texts::steps::write + ' ' +
                        texts::standard_output + ": " + texts::causes::disk_full + '\n'));
}

#ifdef TARVOLO_CLI_PATH

// Runs a shell command and gives its exit code. On POSIX std::system returns a wait status, in
// which an exit code of 3 is not the number 3, so it is unpacked; a command ended by a signal
// gives -1, which no expected status equals. On Windows the code comes as it is.
int exit_status_of(const std::string& command) {
    const int raw = std::system(command.c_str());
#ifdef _WIN32
    return raw;
#else
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
#endif
}

TEST(CommandLineProgram, ReturnsTheStatusToTheShell) {
    scratch_dir dir;
    make_executable("game.exe");
    write_file("bad.csv", header + "x,1,\r\n");
    // Quoted, so that a path with blanks stays one word in the shell.
    const std::string tool = std::string("\"") + TARVOLO_CLI_PATH + "\"";
    EXPECT_EQ(exit_status_of(tool + " --version > out.txt"), 0);
    EXPECT_EQ(read_file("out.txt").rfind("tarvolo-chants ", 0), 0u);
    EXPECT_EQ(exit_status_of(tool + " export game.exe > out.txt"), 0);
    EXPECT_TRUE(std::filesystem::exists("game chants map.csv"));
    EXPECT_EQ(exit_status_of(tool + " import game.exe bad.csv 2> err.txt"), 4);
    EXPECT_EQ(read_file("err.txt").rfind(on_stderr(std::string(texts::findings::intro) + "\n"), 0),
              0u);
    EXPECT_EQ(exit_status_of(tool + " import --force game.exe bad.csv 2> err.txt"), 3);
    EXPECT_EQ(
        read_file("err.txt").rfind(
            on_stderr(stopped_box(2, texts::rows::not_a_number("Team ID", "x"), 0, 0) + '\n'), 0),
        0u);
    EXPECT_EQ(exit_status_of(tool + " export 2> err.txt"), 2);
    EXPECT_EQ(exit_status_of(tool + " export gone.exe 2> err.txt"), 1);
}

// "-" as MAP reads the map from standard input, a file or a pipe; "-o -"
// writes the map to standard output, as the export writes its file.
TEST(CommandLineProgram, StandardStreamsStandForFiles) {
    scratch_dir dir;
    make_executable("game.exe");
    write_file("edit.csv", header + "4,4,0_sound.afs\r\n");
    const std::string tool = std::string("\"") + TARVOLO_CLI_PATH + "\"";
#ifdef _WIN32
    const std::string piped = "type edit.csv | ";
#else
    const std::string piped = "cat edit.csv | ";
#endif
    // Standard error has to be empty as well, for a game without doubts gives nothing to say
    // beside the map.
    EXPECT_EQ(exit_status_of(tool + " export -o - game.exe > piped.csv 2> err.txt"), 0);
    EXPECT_EQ(read_file("err.txt"), "");
    EXPECT_EQ(exit_status_of(tool + " export game.exe > out.txt"), 0);
    EXPECT_EQ(read_file("piped.csv"), read_file("game chants map.csv"));
    // The shell returns the status of the last command in a pipeline, which is the tool's and not
    // that of cat or type.
    EXPECT_EQ(exit_status_of(piped + tool + " diff game.exe - > out.txt"),
              exit_status::would_change);
    EXPECT_NE(read_file("out.txt").find("Team ID 4: 1004 0_sound.afs -> 4 0_sound.afs"),
              std::string::npos);
    EXPECT_EQ(exit_status_of(tool + " import game.exe - < edit.csv > out.txt"), 0);
    EXPECT_EQ(entry_of("game.exe", 4), (chant_entry{4, 0}));
#ifndef _WIN32
    // The shell can open a directory as standard input without complaint, so it is the tool that
    // finds it cannot be read as a file and has to say so.
    std::filesystem::create_directory("folder");
    EXPECT_EQ(exit_status_of(tool + " import game.exe - < folder 2> err.txt"), 1);
    EXPECT_NE(
        read_file("err.txt").find(std::string(texts::could_not) + texts::steps::read + ' ' +
                                  texts::standard_input + ": " + texts::causes::not_regular_file),
        std::string::npos)
        << read_file("err.txt");
#endif
}

#ifndef _WIN32
// A map named by a file that is read once: a pipe, /dev/stdin, a FIFO, a
// shell's process substitution; each read as "-" is, and imported whole.
struct streamed_map_case {
    const char* name;
    // Put between single quotes further down, so the text must hold none of its own, and TOOL must
    // appear in it exactly once.
    const char* command;  // for bash, with TOOL for the program
};

void PrintTo(const streamed_map_case& c, std::ostream* os) {
    *os << c.name;
}

class MapsReadOnce : public ::testing::TestWithParam<streamed_map_case> {};

TEST_P(MapsReadOnce, AreImportedAsAFileIs) {
    scratch_dir dir;
    make_executable("game.exe");
    write_file("edit.csv", header + "1,5,x_text.afs\r\n2,7,0_sound.afs\r\n");
    // Made for every case, though just one reads it. Nothing blocks as long as no one opens it.
    ASSERT_EQ(::mkfifo("fifo.csv", 0600), 0);
    std::string command = GetParam().command;
    const std::string tool = std::string("\"") + TARVOLO_CLI_PATH + "\"";
    command.replace(command.find("TOOL"), 4, tool);
    // Named outright because std::system runs sh, which need not know the "<(...)" form. The
    // redirections stand outside the quotes, so they catch what everything in the command writes.
    const std::string quoted = "bash -c '" + command + "' > out.txt 2> err.txt";
    EXPECT_EQ(exit_status_of(quoted), 0) << read_file("err.txt");
    EXPECT_EQ(entry_of("game.exe", 1), (chant_entry{5, 3}));
    EXPECT_EQ(entry_of("game.exe", 2), (chant_entry{7, 0}));
    // Reading such a file twice would find it used up the second time, so both teams above must be
    // changed and no complaint made.
    EXPECT_EQ(read_file("err.txt"), "");
}

// In the fifo case cat waits in the background until someone opens the other end. The tool's
// status is saved, then dd opens the FIFO without blocking and reads nothing, which frees a cat
// that is still waiting, and the saved status is what the command ends with.
INSTANTIATE_TEST_SUITE_P(
    Named, MapsReadOnce,
    ::testing::Values(
        streamed_map_case{"dev_stdin", "TOOL import game.exe /dev/stdin < edit.csv"},
        streamed_map_case{"pipe_as_dev_stdin", "cat edit.csv | TOOL import game.exe /dev/stdin"},
        streamed_map_case{"process_substitution", "TOOL import game.exe <(cat edit.csv)"},
        // Should the tool not open the FIFO, its writer is let go.
        streamed_map_case{"fifo",
                          "cat edit.csv > fifo.csv & TOOL import game.exe fifo.csv; "
                          "s=$?; dd if=fifo.csv iflag=nonblock count=0 2>/dev/null; "
                          "exit $s"}),
    testing::case_name);
#endif

// Standard output that cannot be written (a full disk) is a failure to
// write, told on standard error; a reader that has gone is not.
TEST(CommandLineProgram, OutputThatCannotBeWrittenIsAFailure) {
    scratch_dir dir;
    make_executable("game.exe");
    const std::string tool = std::string("\"") + TARVOLO_CLI_PATH + "\"";
    // Linux's /dev/full takes an open and then fails every write for lack of space, so the failure
    // comes when the text is written and not when the shell sets up the output.
    EXPECT_EQ(exit_status_of(tool + " --version > /dev/full 2> err.txt"), 1);
    EXPECT_EQ(read_file("err.txt"),
              on_stderr(std::string(texts::could_not) + texts::steps::write + ' ' +
                        texts::standard_output + ": " + texts::causes::disk_full + '\n'));
    // The map itself goes to the scratch folder and can be written. It is the message about it
    // that fails, and that alone must be enough for status 1.
    EXPECT_EQ(exit_status_of(tool + " export game.exe > /dev/full 2> err.txt"), 1);
#ifndef _WIN32
    // A pipe whose reader has gone before the tool starts: the tool ends
    // quietly, by SIGPIPE, as the system's own tools do, even started by a
    // program that ignores the signal (as Python and some shells do), which
    // its child inherits.
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    // Closed before the fork, so the child does not inherit a reading end either. A pipe with a
    // reader left anywhere would take the text without an error.
    close(pipe_ends[0]);
    const pid_t child = fork();
    if (child == 0) {
        // An ignored signal stays ignored across exec, so the tool starts as it would from a
        // parent of that kind and has to bring back the default action itself to end as expected.
        std::signal(SIGPIPE, SIG_IGN);
        dup2(pipe_ends[1], STDOUT_FILENO);
        freopen("err.txt", "w", stderr);
        execl(TARVOLO_CLI_PATH, TARVOLO_CLI_PATH, "--help", static_cast<char*>(nullptr));
        // Reached only when the program could not be started. _exit leaves at once, without
        // running the exit handlers or flushing the buffers copied from the test program.
        _exit(127);
    }
    close(pipe_ends[1]);
    int status = 0;
    waitpid(child, &status, 0);
    // The raw status is looked at, because an exit code could not show an end by signal. A tool
    // that noticed the error and returned normally would fail here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
    EXPECT_EQ(read_file("err.txt"), "");
#endif
}

#ifndef _WIN32
// The real tool started with `args`, its standard error into `err_file`.
pid_t start_tool(const std::vector<std::string>& args, const std::string& err_file,
                 const std::string& out_file = "/dev/null") {
    const pid_t child = fork();
    if (child == 0) {
        // execv asks for pointers to non-const characters but does not change them. They point
        // into the arguments, which stay valid in the child's copy of memory until the program is
        // replaced, and a null pointer has to end the list.
        std::vector<char*> argv{const_cast<char*>(TARVOLO_CLI_PATH)};
        for (const std::string& arg : args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        argv.push_back(nullptr);
        freopen(out_file.c_str(), "w", stdout);
        freopen(err_file.c_str(), "w", stderr);
        execv(TARVOLO_CLI_PATH, argv.data());
        _exit(127);
    }
    // Returns while the tool may still be running, which is what lets two runs overlap. The caller
    // has to collect each child with status_of.
    return child;
}

// Waits for one child and gives its exit code, or -1 if a signal ended it, so that a crash cannot
// be taken for success.
int status_of(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two runs at once on one game, from one folder (a script's make -j2):
// the second waits for the first. Two imports both land, each backup the
// game whole as one of them found it; an import beside a restore ends as
// one after the other would. The untouched game stays the first one.
TEST(CommandLineTogether, TwoWritersOfOneGameNeverLoseAnything) {
    scratch_dir dir;
    // The file ends exactly where its table does, at other_build_offset plus the table's size.
    make_executable("Tarvolo.exe", other_build_offset + table_size);
    const std::string untouched = read_file("Tarvolo.exe");
    // Which process gets the game first is up to the system, so the race is run again and again
    // and each round accepts either order. The numbers change with the round, so a value left from
    // an earlier one cannot pass for a new one.
    for (int round = 0; round < 20; ++round) {
        const std::string before = read_file("Tarvolo.exe");
        write_file("a.csv", header + "1," + std::to_string(100 + round) + ",x_text.afs\r\n");
        write_file("b.csv", header + "2," + std::to_string(200 + round) + ",x_text.afs\r\n");
        const pid_t a = start_tool({"import", "--backup", "Tarvolo.exe", "a.csv"}, "a.err");
        const pid_t b = start_tool({"import", "--backup", "Tarvolo.exe", "b.csv"}, "b.err");
        ASSERT_EQ(status_of(a), 0) << read_file("a.err");
        ASSERT_EQ(status_of(b), 0) << read_file("b.err");
        EXPECT_EQ(entry_of("Tarvolo.exe", 1).bin_id, 100 + round);
        EXPECT_EQ(entry_of("Tarvolo.exe", 2).bin_id, 200 + round);
        const std::string backup = read_file("Tarvolo.bak");
        EXPECT_EQ(backup.size(), before.size());
        // Whichever import came second replaced the first one's backup, and the game it copied
        // already held the first one's entry. So one of the two new numbers has to be in the
        // backup; with neither, the second copied the game before its turn.
        EXPECT_TRUE(entry_of("Tarvolo.bak", 1).bin_id == 100 + round ||
                    entry_of("Tarvolo.bak", 2).bin_id == 200 + round)
            << "round " << round << ": the backup is not the game as the second import found it";

        const std::string game = read_file("Tarvolo.exe");
        write_file("c.csv", header + "3," + std::to_string(300 + round) + ",x_text.afs\r\n");
        const pid_t importing = start_tool({"import", "--backup", "Tarvolo.exe", "c.csv"}, "c.err");
        const pid_t restoring = start_tool({"restore", "Tarvolo.exe"}, "r.err");
        ASSERT_EQ(status_of(importing), 0) << read_file("c.err");
        ASSERT_EQ(status_of(restoring), 0) << read_file("r.err");
        // The end of the game shows the order. If the import went first, it saved the game and the
        // restore put that copy back, so the bytes equal those from before. Otherwise the restore
        // came first and the import's entry for team 3 is still there.
        const bool import_first = read_file("Tarvolo.exe") == game;
        if (import_first) {
            EXPECT_TRUE(read_file("Tarvolo.bak") == game) << "round " << round;
        } else {
            // After the restore the game equalled the old backup, and the import then copied it
            // again, so the backup has the same bytes as before.
            EXPECT_TRUE(read_file("Tarvolo.bak") == backup) << "round " << round;
            EXPECT_EQ(entry_of("Tarvolo.exe", 3).bin_id, 300 + round) << "round " << round;
            // Brings the backup level with the game, as it already is when the import went first,
            // so that the next round starts from the same footing in both cases.
            write_file("Tarvolo.bak", read_file("Tarvolo.exe"));
        }
    }
    // After all those writes the oldest tables kept must still be the untouched ones, not those of
    // a later round.
    EXPECT_EQ(run({"restore", "--original", "Tarvolo.exe"}).status, 0);
    EXPECT_TRUE(read_file("Tarvolo.exe") == untouched);
}

// A whole map, a row for every team, and the table it leaves.
struct whole_map {
    std::string text = header;
    chant_table table{};

    // Adds one row and records its entry. The index must be one that has a label, or the text
    // would not say the same as the table. A team set twice gets two rows, of which the later one
    // counts in both.
    void set(int t, chant_entry entry) {
        table[static_cast<std::size_t>(t)] = entry;
        text += std::to_string(t) + ',' + std::to_string(entry.bin_id) + ',' +
                std::string(archive_label(entry.archive_index)) + "\r\n";
    }
};

// Two imports of whole maps started together: the second decides what to
// write from the table it finds once the first is done, so the game ends
// as one of the two maps, never as a mix of both. The second map gives half
// the teams the entries the game starts with, which a plan made before the
// wait would leave out.
TEST(CommandLineTogether, TwoWholeMapsEndAsOneOfThem) {
    scratch_dir dir;
    make_executable("Tarvolo.exe", other_build_offset + table_size);
    const std::string untouched = read_file("Tarvolo.exe");
    for (int round = 0; round < 20; ++round) {
        whole_map a;
        whole_map b;
        for (int t = 0; t < team_count; ++t) {
            // Steps of 300 are wider than the 221 teams, so no two rounds share a number, and the
            // largest, 19 * 300 + 220 = 5920, fits in 16 bits.
            const auto bin = static_cast<std::uint16_t>(round * 300 + t);
            a.set(t, {bin, 3});
            // Even teams get what the untouched game has. An import that compared its map with the
            // table before waiting would leave those teams out as unchanged, and the other map's
            // entries would remain in them.
            b.set(t, t % 2 == 0 ? sample_entry(t) : chant_entry{bin, 1});
        }
        // Every round starts from the untouched game, as the even teams of the second map count as
        // unchanged only against that.
        write_file("Tarvolo.exe", untouched);
        write_file("a.csv", a.text);
        write_file("b.csv", b.text);
        const pid_t first = start_tool({"import", "Tarvolo.exe", "a.csv"}, "a.err");
        const pid_t second = start_tool({"import", "Tarvolo.exe", "b.csv"}, "b.err");
        ASSERT_EQ(status_of(first), 0) << read_file("a.err");
        ASSERT_EQ(status_of(second), 0) << read_file("b.err");
        const chant_table found = table_of("Tarvolo.exe");
        // Either map is a right result, as either import may come second. A table with rows of
        // both is what must not happen.
        EXPECT_TRUE(found == a.table || found == b.table)
            << "round " << round << ": the game is neither map";
    }
}

#ifdef TARVOLO_NO_FLOCK_PATH
// A file system that refuses advisory locks: the import and the restore
// write the game all the same, and say it could not be held.
TEST(CommandLineTogether, NoLocksOnTheFileSystemIsToldAndGoesOn) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    write_file("edit.csv", header + "1,5,x_text.afs\r\n");
    // Set in this process and inherited by the tools it starts. The loader reads it when a program
    // starts, so the test program already running is not affected.
    ASSERT_EQ(setenv("LD_PRELOAD", TARVOLO_NO_FLOCK_PATH, 1), 0);
    const pid_t importing =
        start_tool({"import", "--backup", "Tarvolo.exe", "edit.csv"}, "i.err", "i.out");
    const int imported = status_of(importing);
    // Started only after the import has ended, so the two runs cannot meet. What is tested is each
    // one alone without a lock.
    const pid_t restoring = start_tool({"restore", "Tarvolo.exe"}, "r.err", "r.out");
    const int restored = status_of(restoring);
    // Taken back before the checks, so that programs started by later tests run without it.
    unsetenv("LD_PRELOAD");
    const std::string line = texts::not_held(full("Tarvolo.exe")) + '\n';
    EXPECT_EQ(imported, 0) << read_file("i.err");
    EXPECT_NE(read_file("i.out").find(line), std::string::npos) << read_file("i.out");
    EXPECT_EQ(restored, 0) << read_file("r.err");
    EXPECT_NE(read_file("r.out").find(line), std::string::npos) << read_file("r.out");
    // The import wrote team 1 and the restore put it back, so both the game and its backup hold
    // the sample entry again.
    EXPECT_EQ(entry_of("Tarvolo.exe", 1), sample_entry(1));
    EXPECT_EQ(entry_of("Tarvolo.bak", 1), sample_entry(1));
}
#endif

// A writer that does not end in time: the import waits for it, then ends
// with a status of its own and a line that says so, having written nothing.
// A wait is said as it starts, not after it: the import waits while
// another run holds the game, then writes it once that lets go.
TEST(CommandLineTogether, AWaitIsToldAsItStarts) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    write_file("edit.csv", header + "1,5,x_text.afs\r\n");
    // Not inherited: the tool must not hold the lock it waits for.
    const int held = ::open("Tarvolo.exe", O_RDONLY | O_CLOEXEC);
    // Plays the other run by holding the same lock that the tool waits for.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const pid_t importing = start_tool({"import", "Tarvolo.exe", "edit.csv"}, "import.err");
    const std::string told =
        on_stderr(texts::waiting_for_another_writer(full("Tarvolo.exe")) + '\n');
    // A limit for the waiting below, on a clock that does not jump when the system's time is set.
    // Without it, a tool that stays silent would hang the test.
    const auto given_up = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    // The file comes into being when the child redirects its standard error, which may be after
    // the first look, so an absent file counts as nothing said yet.
    const auto so_far = [] {
        return std::filesystem::exists("import.err") ? read_file("import.err") : std::string();
    };
    while (so_far() != told && std::chrono::steady_clock::now() < given_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Checked while the lock is still held. A tool that told of the wait only when it was over
    // would pass if this came after the close.
    EXPECT_EQ(so_far(), told) << "not told while the game was held";
    // Closing the one descriptor that has the lock releases it, and the import can go on.
    close(held);
    EXPECT_EQ(status_of(importing), 0) << read_file("import.err");
    EXPECT_EQ(entry_of("Tarvolo.exe", 1).bin_id, 5);
}

TEST(CommandLineTogether, AGameHeldTooLongIsToldAndLeftAsItWas) {
    scratch_dir dir;
    make_executable("Tarvolo.exe");
    write_file("edit.csv", header + "1,5,x_text.afs\r\n");
    const std::string before = read_file("Tarvolo.exe");
    // An flock lock belongs to the opened file and not to the process. The command below runs in
    // this same process but opens the game for itself, so it is kept out as another program would
    // be.
    const int held = ::open("Tarvolo.exe", O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // Comes back when the tool's own patience ends, so this test takes as long as that limit.
    const auto waited = run({"import", "--backup", "Tarvolo.exe", "edit.csv"});
    close(held);
    EXPECT_EQ(waited.status, exit_status::busy);
    // The wait said at once; then the cause, and no advice about
    // permissions, which are not to blame.
    EXPECT_EQ(
        waited.err,
        on_stderr(texts::waiting_for_another_writer(full("Tarvolo.exe")) + '\n' +
                  texts::executable_write_failed + '\n' +
                  failure(texts::steps::open, full("Tarvolo.exe"), texts::causes::locked) + '\n'));
    EXPECT_TRUE(read_file("Tarvolo.exe") == before);
    // The backup is made after the game has been taken, so an import that never got its turn must
    // not leave one.
    EXPECT_FALSE(std::filesystem::exists("Tarvolo.bak"));
}
#endif
#endif

}  // namespace
}  // namespace tarvolo
