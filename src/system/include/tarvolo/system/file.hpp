#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "tarvolo/system/io_failure.hpp"

namespace tarvolo::system {

// Told once per opening, with the file's path, when file::open_exclusive()
// must wait for another run of the tool that holds a file any program may
// open (a game): set by a front-end that can say so at once, cleared by
// setting an empty one.
void set_waiting_notice(std::function<void(const std::filesystem::path&)> notice);

// One open regular file, used through positioned, unbuffered reads and
// writes: what a call reports is what the file holds, and nothing is written
// later on its own. Every failure throws io_failure naming the step, the file
// and the cause. Closed when destroyed; close() reports a failure to close,
// which for a file that was written may be the only word of a lost write.
class file {
  public:
    enum class access { read, read_write };

    // An existing regular file. Anything else (a FIFO, a device, a socket, a
    // directory) is refused at once, never waited on.
    static file open_existing(const std::filesystem::path& path, access mode);
    // The same, held against a second writer for as long as it is open: no
    // other run of the tool that opens it so holds it at once (an advisory
    // lock on POSIX, taken on the file its name leads to when the lock is
    // had; on Windows a sharing that lets no other program write it). One
    // that holds it is waited for, up to `wait`; then the opening fails as
    // `locked`, or on Windows as `in_use`, where a program that only reads
    // it (a running game) is not waited for, unless `opened_by` says only
    // the tool opens the file (its own journals). Where the file system
    // refuses advisory locks (some network and user-space ones), the file
    // is opened all the same, unheld: see unheld().
    enum class opened_by { any_program, the_tool_only };
    static file open_exclusive(const std::filesystem::path& path, access mode,
                               std::chrono::milliseconds wait,
                               opened_by others = opened_by::any_program);
    // A regular file that does not exist yet; an existing one is refused.
    static file create_new(const std::filesystem::path& path);

    file(file&& other) noexcept;
    file& operator=(file&& other) noexcept;
    file(const file&) = delete;
    file& operator=(const file&) = delete;
    ~file();

    std::uint64_t size() const;
    // What tells this file's present contents from any other's without
    // reading them: the file itself (its device and number), its size,
    // and the times the system sets at every change, to the nanosecond
    // (on Windows the volume, the file index, and the last write and change
    // times). None where the file system keeps no change time (FAT).
    struct state {
        std::uint64_t volume = 0;
        std::uint64_t index = 0;
        std::uint64_t size = 0;
        std::int64_t modified = 0;
        std::int64_t changed = 0;
    };
    std::optional<state> current_state() const;
    // The present time as a state's times count it, and how many of its
    // units make a second.
    static std::int64_t state_time_now();
    static std::int64_t state_time_per_second();
    // After the tool wrote the file: its modification time set to now, to
    // the finest the clock tells. A system stamps each write with a coarser
    // clock, so no later write, however soon, leaves the file in a state
    // that looks like this one.
    void mark_written();
    // The size the file had when it was opened, from the query the opening
    // itself made: no second call for it.
    std::uint64_t size_when_opened() const { return size_when_opened_; }
    // Up to `count` bytes from `pos`; fewer only where the file ends.
    std::size_t read_at(std::uint64_t pos, void* bytes, std::size_t count) const;
    // All `count` bytes at `pos`, or io_failure.
    void write_at(std::uint64_t pos, const void* bytes, std::size_t count);
    // Waits until what was written is on the disk, with the file's size and
    // name; sync_data() for a file whose size has not changed, where the
    // data alone is enough.
    void sync();
    void sync_data();
    void close();

    const std::filesystem::path& path() const { return path_; }
    // Whether open_exclusive() opened it without holding it: its file
    // system has no locks.
    bool unheld() const { return unheld_; }

    // What the system's open call gives: the handle and the size it saw.
    struct opened {
        std::intptr_t handle;
        std::uint64_t size;
    };

  private:
    file(opened handle, std::filesystem::path path);
    friend void copy_contents(const file& from, file& to);
    friend void copy_attributes(const file& from, file& to);
    friend void copy_permissions(const file& from, file& to);

    std::intptr_t handle_;
    std::filesystem::path path_;
    std::uint64_t size_when_opened_;
    bool unheld_ = false;
};

// Copies all of `from` into `to` (an empty file) by the system's fastest
// means: in the kernel where it can, which may share the blocks where the
// file system allows; through a large buffer where it cannot.
void copy_contents(const file& from, file& to);

// Gives `to` the permissions and the modification time of `from` (on
// Windows its times; its attributes follow with replace_file), so that a
// copy put back restores the file as it was. Call it after the last write.
void copy_attributes(const file& from, file& to);

// Gives `to` the permissions of `from`: its mode, and its owner and group
// where this process may give them (root may; a user keeps what it can).
// Nothing on Windows, where replace_file carries the attributes.
void copy_permissions(const file& from, file& to);

// Lets go of a file that is about to be replaced, where the system replaces
// no open file (Windows); elsewhere it stays open, and its lock held, until
// the replace is done and the file goes.
void let_go_before_replace(file& going);

// Puts `from` in the place of `to`, replacing a file there, in one step.
// With `attributes_of` set, `to` then takes the attributes that file had
// before the replace (Windows' read-only, hidden, system and archive flags;
// nothing elsewhere), `to` itself included.
void replace_file(const std::filesystem::path& from, const std::filesystem::path& to,
                  const std::filesystem::path& attributes_of = {});

// The same for a name that must stay as it is where it exists: false, and
// `from` left where it was, when `to` exists by then.
bool place_new_file(const std::filesystem::path& from, const std::filesystem::path& to,
                    const std::filesystem::path& attributes_of = {});

// Whether anything stands at `path`: a file, a folder, a link (whether or
// not it leads anywhere). Throws io_failure when the system cannot tell.
bool name_taken(const std::filesystem::path& path);

// Removes a file; a name that does not exist is no failure.
void remove_file(const std::filesystem::path& path);

// Whether both names lead to one existing file, by any spelling or link.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// This process's number.
unsigned long process_id();

// Makes a rename or a new name in `folder` durable. Does nothing where the
// system has no such step.
void sync_folder(const std::filesystem::path& folder);

}  // namespace tarvolo::system
