/*
 * Builds the disposable world the tests run in and works out what the tool should say and keep
 * there. A scratch_dir comes first, since relative paths and the per-run copy places resolve
 * against the working directory and home it sets. Fake executables are then written as zero bytes
 * plus a table of predictable entries, and the text builders derive the expected box lines from
 * those same entries. On POSIX, a second group of helpers breaks the environment itself; those
 * changes cannot be taken back within a process, so they belong in the forked child of
 * run_in_child.
 */
#include "test_support.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

#ifndef _WIN32
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#endif
#ifdef __linux__
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#endif

#include "tarvolo/app/messages.hpp"
#include "tarvolo/app/table_journal.hpp"
#include "tarvolo/table/executable.hpp"

namespace tarvolo::testing {

scratch_dir::scratch_dir() : previous_(std::filesystem::current_path()) {
    std::random_device seed;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        dir_ = base / ("tarvolo-test-" + std::to_string(seed()));
        // create_directory returns false when the name already exists, so a clash draws another
        // number; any other failure throws and ends the loop.
        if (std::filesystem::create_directory(dir_)) {
            break;
        }
    }
    std::filesystem::current_path(dir_);
#ifndef _WIN32
    const char* home = std::getenv("HOME");
    // Kept apart from the value, because an unset HOME and an empty one both leave previous_home_
    // empty, yet must be restored differently.
    had_home_ = home != nullptr;
    previous_home_ = home ? home : "";
    setenv("HOME", dir_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");  // the documents folder is the home's own
    unsetenv("XDG_DATA_HOME");    // and so is the data folder
#else
    // The journals in a folder of the test's own, never the prefix's.
    const wchar_t* data = _wgetenv(L"LOCALAPPDATA");
    had_home_ = data != nullptr;
    previous_data_ = data ? data : L"";
    _wputenv_s(L"LOCALAPPDATA", (dir_ / L"AppData").c_str());
#endif
}

scratch_dir::~scratch_dir() {
    std::error_code ignored;
    // Leave the folder before deleting it, as Windows refuses to remove a process's working
    // directory. The error_code overloads keep a failed cleanup from throwing out of the
    // destructor.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(dir_, ignored);
#ifndef _WIN32
    if (had_home_) {
        setenv("HOME", previous_home_.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
#else
    // On Windows, setting a variable to an empty string removes it, which covers the case where it
    // was not set before.
    _wputenv_s(L"LOCALAPPDATA", had_home_ ? previous_data_.c_str() : L"");
#endif
}

std::string imported_text(const changed_entries& changes) {
    std::vector<entry_change> listed;
    for (const auto& [team_number, after] : changes) {
        listed.push_back({team(team_number), sample_entry(team_number), after});
    }
    // Tests may list their changes in any order; the expected text goes by ascending team number.
    std::sort(listed.begin(), listed.end(), [](const entry_change& a, const entry_change& b) {
        return a.team.value() < b.team.value();
    });
    std::string text =
        std::string(texts::map_imported) + '\n' + texts::entries_changed(listed.size());
    for (std::size_t i = 0; i < listed.size() && i < texts::changes_listed; ++i) {
        text += '\n' + change_line(listed[i]);
    }
    // The count above covers every change while the list is capped: were the cap 10, 12 changes
    // would give ten lines and a closing line for the other 2.
    if (listed.size() > texts::changes_listed) {
        text += '\n' + texts::more_changes(listed.size() - texts::changes_listed);
    }
    return text;
}

// Looks up the real copies on disk, so call it after the import whose box is expected, with the
// game still at `exe`. The way back is told once, even when both kinds of copy are named.
std::string copies_lines(const std::filesystem::path& exe, bool backup, bool first, bool window) {
    std::string lines;
    if (backup) {
        lines += '\n' + std::string(texts::backup_at) +
                 system::utf8(copy_of_game(exe, copy_kind::last_backup));
    }
    if (first) {
        lines += '\n' + std::string(texts::untouched_kept_at) + system::utf8(journal_of_game(exe));
    }
    if (backup || first) {
        lines += '\n' +
                 std::string(window ? texts::way_back_in_window : texts::way_back_in_command_line);
    }
    return lines;
}

void make_older_backup(const std::filesystem::path& exe, const std::string& bytes) {
    // keep_backup chooses the place and name; just the contents are then replaced, so the backup
    // can differ from the game it belongs to.
    const std::filesystem::path made = keep_backup(
        system::file::open_existing(exe, system::file::access::read), copy_places::for_this_run());
    write_file(made, bytes);
}

void make_earlier_untouched_copy(const std::filesystem::path& exe,
                                 const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::path copy = folder / exe.stem();
    // `+=` joins without a separator, unlike `/`: game.exe gives "game original.bak" inside the
    // folder.
    copy += " original.bak";
    std::filesystem::copy_file(exe, copy);
    const std::string game = system::utf8(system::real_path(exe));
    write_file(record_file(copy),
               "Juego sin cambios\r\ngame=" + game + "\r\nkind=untouched\r\nsize=" +
                   std::to_string(std::filesystem::file_size(exe)) + "\r\nmade=1700000000\r\n");
}

std::filesystem::path untouched_folder() {
    return copy_places::for_this_run().untouched;
}

// The journal is found by the game's contents outside its table, not by its path, so a moved or
// renamed game leads to the same one. The file must exist, as it is opened to compute that
// identity.
std::filesystem::path journal_of_game(const std::filesystem::path& exe) {
    return journal_of(
        copy_places::for_this_run().journals,
        table::identity_of(system::file::open_existing(exe, system::file::access::read)));
}

std::filesystem::path copy_of_game(const std::filesystem::path& exe, copy_kind kind) {
    for (const game_copy& found : copies_of(exe, copy_places::for_this_run())) {
        // A copy without a record is passed over even if its kind matches.
        if (found.record && found.kind == kind) {
            return found.file;
        }
    }
    return {};
}

void write_file(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Small writes sit in the stream's buffer until flushed, so the check comes after the flush.
    // It also catches a file that never opened.
    if (!out.flush()) {
        throw std::runtime_error("test could not write " + file.string());
    }
}

std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("test could not read " + file.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void make_sized_file(const std::filesystem::path& file, std::uint64_t size) {
    // Emptying the file first means growing it yields zeros throughout, with no bytes surviving
    // from an earlier file of that name.
    write_file(file, "");
    std::filesystem::resize_file(file, size);
}

void put_bytes(const std::filesystem::path& file, std::uint64_t pos,
               const std::vector<std::uint8_t>& bytes) {
    // Opening for both reading and writing, without trunc, keeps the bytes around the patch. It
    // also requires the file to exist; a failed open surfaces at the flush check below.
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    io.seekp(static_cast<std::streamoff>(pos));
    io.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
    if (!io.flush()) {
        throw std::runtime_error("test could not patch " + file.string());
    }
}

void put_entry(const std::filesystem::path& file, std::uint64_t offset, int team_id,
               std::uint16_t bin_id, std::uint16_t archive_index) {
    // Entries are four bytes, two little-endian 16-bit values. Team 5 with BIN ID 1005 (0x03ED)
    // and archive 1 puts ED 03 01 00 at offset + 20.
    put_bytes(file, offset + 4 * static_cast<std::uint64_t>(team_id),
              {static_cast<std::uint8_t>(bin_id & 0xFF), static_cast<std::uint8_t>(bin_id >> 8),
               static_cast<std::uint8_t>(archive_index & 0xFF),
               static_cast<std::uint8_t>(archive_index >> 8)});
}

chant_entry sample_entry(int team_id) {
    // Team 7 gets BIN ID 1007 and archive 3. The BIN ID differs for each team, so an entry written
    // to the wrong slot shows up.
    return {static_cast<std::uint16_t>(1000 + team_id), static_cast<std::uint16_t>(team_id % 4)};
}

std::uint64_t table_offset_of(const std::filesystem::path& exe) {
    return executable::open(exe, executable::access::read).location().offset;
}

chant_table table_of(const std::filesystem::path& exe) {
    return executable::open(exe, executable::access::read).read_table();
}

// Reopens the file on each call, so it reflects the latest write. The index is not checked here:
// team_id must lie inside the table.
chant_entry entry_of(const std::filesystem::path& exe, int team_id) {
    return table_of(exe)[static_cast<std::size_t>(team_id)];
}

std::string bytes_at(const std::filesystem::path& file, std::uint64_t pos, std::size_t count) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(pos));
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    // A read that meets the end of the file returns what was there: asking for 4 bytes at position
    // 8 of a 10-byte file gives 2.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::filesystem::path make_executable(const std::filesystem::path& file, std::uint64_t size) {
    make_sized_file(file, size);
    const std::uint64_t offset = table_offset_for_size(size);
    std::vector<std::uint8_t> table;
    for (int t = 0; t < team_count; ++t) {
        const chant_entry e = sample_entry(t);
        // Same layout as put_entry. The archive's high byte can be a plain 0 because sample
        // archives run from 0 to 3.
        table.insert(table.end(), {static_cast<std::uint8_t>(e.bin_id & 0xFF),
                                   static_cast<std::uint8_t>(e.bin_id >> 8),
                                   static_cast<std::uint8_t>(e.archive_index), 0});
    }
    put_bytes(file, offset, table);
    return file;
}

#ifndef _WIN32
child_result run_in_child(const std::function<bool()>& prepare,
                          const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) {
        return {child_result::ended::failed, "no pipe"};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (!prepare()) {
            // _exit skips the exit handlers and stream buffers inherited from the test runner,
            // which would otherwise run or be flushed twice. Status 2 is reserved for a failed
            // `prepare`.
            _exit(2);
        }
        const std::string text = body();
        (void)!write(channel[1], text.data(), text.size());
        _exit(0);
    }
    // The parent must drop its own write end, or the loop below would never see end of file.
    close(channel[1]);
    std::string text;
    char chunk[256];
    // Drain the pipe before waiting: a child with more text than the pipe holds blocks in write,
    // and waiting first would deadlock.
    for (ssize_t got; (got = read(channel[0], chunk, sizeof(chunk))) > 0;) {
        text.append(chunk, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) {
        return {child_result::ended::could_not_prepare, text};
    }
    // Covers death by a signal as well as a non-zero exit; whatever text arrived before is still
    // returned.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {child_result::ended::failed, text};
    }
    return {child_result::ended::ran, text};
}

bool limit_file_size(std::uint64_t bytes) {
    // Passing the limit raises SIGXFSZ, which kills by default. Ignored, it lets the write fail
    // with EFBIG, so the code under test sees an ordinary error.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool become_unprivileged() {
    // The group goes first: once the user ID is given up, the process may no longer change its
    // group.
    return setgid(65534) == 0 && setuid(65534) == 0;
}

bool mount_here_read_only() {
#ifdef __linux__
    // A mount namespace of the child's own: the read-only mount goes with it.
    std::error_code unknown;
    const std::filesystem::path here = std::filesystem::current_path(unknown);
    // The order matters. Private propagation keeps these mounts from reaching the parent's
    // namespace, the bind turns the folder into a mount point of its own, and the remount makes it
    // read-only, since a first bind ignores that flag.
    return !unknown && unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(here.c_str(), here.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, here.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0 &&
           chdir(here.c_str()) == 0;  // into the mount, from the folder beneath it
#else
    return false;
#endif
}

namespace {

#if defined(__linux__) && defined(__x86_64__)
constexpr long kernel_copy_call = SYS_copy_file_range;
constexpr long positioned_read_call = SYS_pread64;
#else
// Placeholders so the callers below still compile; refuse_system_call returns false here without
// using them.
constexpr long kernel_copy_call = -1;
constexpr long positioned_read_call = -1;
#endif

// A seccomp filter: on this architecture, the system call `number` answers
// `error` without running; every other call runs as before.
bool refuse_system_call([[maybe_unused]] long number, [[maybe_unused]] int error) {
#if defined(__linux__) && defined(__x86_64__)
    // Jump operands count instructions to skip. A matching architecture skips the first ALLOW;
    // another falls into it, because call numbers mean different things there. A matching call
    // number then goes on to the ERRNO return, and any other skips to the last ALLOW.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(number), 0, 1),
        BPF_STMT(BPF_RET | BPF_K,
                 SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof(filter) / sizeof(filter[0])), filter};
    // Without CAP_SYS_ADMIN the kernel accepts a filter only after no_new_privs is set, so this
    // works after giving up root too. Neither setting can be undone.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    return false;
#endif
}

}  // namespace

bool refuse_kernel_copy(int error) {
    return refuse_system_call(kernel_copy_call, error);
}

bool refuse_positioned_reads(int error) {
    // Plain read is a separate system call and keeps working, including the parent-side pipe reads
    // of run_in_child.
    return refuse_system_call(positioned_read_call, error);
}
#endif

}  // namespace tarvolo::testing
