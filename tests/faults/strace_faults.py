#!/usr/bin/env python3
"""Fails, one at a time, every system call that the command-line tool makes
on its files, and kills it at each of them, then checks what it left.

    strace_faults.py CLI

For export, import and import with backup, a first run under strace lists
the calls on the tool's own files (the executable, the map, the backup and
its temporary file, the working folder). Then each of them, at each
occurrence (the export's row writes sampled), is failed with EIO and with
ENOSPC, and made to kill the tool with SIGKILL, through strace's fault
injection; each flush of a folder is failed with EINVAL too, as a file
system that cannot flush folders answers, which must not fail the run.
After every run:

  - the executable has its size and holds the first k rows of the map, for
    some k, and nothing else: never a torn entry; a failed entry write is
    never applied later;
  - an older backup is either kept byte for byte or replaced by a whole copy;
    the untouched game's copy, made in the player's folder the first time
    the game is written, is absent or whole, and in place before the
    executable changes;
  - a failed or killed export leaves the earlier map byte for byte or the
    new one whole (when only the folder's flush failed), never a part of it;
  - no file is left but a temporary backup or map after a kill, and the next
    run replaces it;
  - the exit status says what happened: 0 only with everything done, 1 with
    the operation's error and a line naming the file (never as "") and the
    cause; a failed close of a file the tool wrote is always 1, with its
    cause.

A restore leaves the executable old or the backup whole, never a part.

Last, the order that makes a backup survive a power loss is checked on the
trace of a plain run: each copy is flushed before it is renamed into place,
its folder after, all before the executable's first byte changes, and the
executable is flushed before the tool says it is done.

Each run's home is its own folder, so the player's folder is
Documents/Tarvolo Chants Tool inside it.
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_texts  # noqa: E402

CLI = os.path.abspath(sys.argv[1])
TEXTS = test_texts.load(os.path.abspath(sys.argv[2]))
SYSCALLS = ("openat,newfstatat,fstat,fcntl,pread64,pwrite64,read,write,copy_file_range,"
            "fsync,fdatasync,close,rename,renameat,renameat2,unlink,unlinkat,ftruncate,lseek")
EXE_SIZE = 22793413          # not the short build: the table lies at OFFSET
OFFSET = 7205160
TEAMS = 221
OLDER_BACKUP = b"an older backup\n"
EARLIER_MAP = b"Team ID,BIN ID,AFS FILE\r\n0,7,x_text.afs\r\n"
MAP_NAME = "Tarvolo chants map.csv"
LABELS = ["0_sound.afs", "0_text.afs", "x_sound.afs", "x_text.afs"]
ROWS = [(3, 300, 1), (17, 1700, 3), (0, 5, 2), (220, 65535, 0), (100, 1, 3), (42, 4242, 2)]
MAP = ("Team ID,BIN ID,AFS FILE\r\n" +
       "".join("%d,%d,%s\r\n" % (t, b, LABELS[a]) for t, b, a in ROWS)).encode()


def table_entry(team):
    return (1000 + team, team % 4)


def entry_bytes(bin_id, archive):
    return bytes([bin_id & 0xFF, bin_id >> 8, archive & 0xFF, archive >> 8])


def original_table():
    return b"".join(entry_bytes(*table_entry(t)) for t in range(TEAMS))


def table_after(rows_applied):
    table = bytearray(original_table())
    for team, bin_id, archive in ROWS[:rows_applied]:
        table[4 * team:4 * team + 4] = entry_bytes(bin_id, archive)
    return bytes(table)


def exported_map():
    lines = ["Team ID,BIN ID,AFS FILE"]
    for team in range(TEAMS):
        bin_id, archive = table_entry(team)
        lines.append("%d,%d,%s" % (team, bin_id, LABELS[archive]))
    return "".join(line + "\r\n" for line in lines).encode()


def make_fixture(folder):
    exe = os.path.join(folder, "Tarvolo.exe")
    with open(exe, "wb") as f:
        f.truncate(EXE_SIZE)
        f.seek(0)
        f.write(b"MZ header")
        f.seek(OFFSET)
        f.write(original_table())
    with open(os.path.join(folder, "edit.csv"), "wb") as f:
        f.write(MAP)
    # An older backup of this game, as an earlier import left it.
    with open(os.path.join(folder, "Tarvolo.bak"), "wb") as f:
        f.write(OLDER_BACKUP)
    with open(os.path.join(folder, "Tarvolo.bak.txt"), "wb") as f:
        f.write(("game=%s\r\nkind=backup\r\nsize=%d\r\nmade=0\r\n"
                 % (os.path.realpath(exe), len(OLDER_BACKUP))).encode())
    with open(os.path.join(folder, MAP_NAME), "wb") as f:
        f.write(EARLIER_MAP)
    with open(os.path.join(folder, RESTORED_NAME), "wb") as f:
        f.write(restored_exe())


def restored_exe():
    """The game with every row of the map applied: what the restore's
    backup holds."""
    exe = bytearray(EXE_SIZE)
    exe[0:9] = b"MZ header"
    exe[OFFSET:OFFSET + 4 * TEAMS] = table_after(len(ROWS))
    return bytes(exe)


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def table_of(folder):
    with open(os.path.join(folder, "Tarvolo.exe"), "rb") as f:
        f.seek(OFFSET)
        return f.read(4 * TEAMS)


def rows_applied(folder):
    """How many of the map's first rows the executable holds, or None when
    it holds anything else."""
    table = table_of(folder)
    for k in range(len(ROWS) + 1):
        if table == table_after(k):
            return k
    return None


SCENARIOS = {
    # The earlier map holds an edit: only --force replaces it.
    "export": ["export", "--force", "Tarvolo.exe"],
    "import": ["import", "Tarvolo.exe", "edit.csv"],
    "import_with_backup": ["import", "--backup", "Tarvolo.exe", "edit.csv"],
    "restore": ["restore", "Tarvolo.exe", "Restored.bak"],
}
RESTORED_NAME = "Restored.bak"
# Nothing goes to the player's documents: the untouched game is kept in its
# journal.
ALLOWED_FILES = {"Tarvolo.exe", "edit.csv", "Tarvolo.bak", "Tarvolo.bak.txt", MAP_NAME,
                 "Restored.bak", ".local"}
# Where each table the tool replaces is kept: a journal per game identity.
JOURNALS = os.path.join(".local", "share", "tarvolo-chants-tool")
# Beside them, what each game file's state is known by.
JOURNAL_NAME = re.compile(r"^(\d+-[0-9a-f]{32}\.journal|identities\.cache)$")
LEFT_BY_A_KILL = {"Tarvolo.bak.tmp", "Tarvolo.bak.txt.tmp", MAP_NAME + ".tmp", "Tarvolo.exe.tmp"}
LINE = re.compile(r"^\d+\s+(\w+)\(")


def run_tool(folder, args, inject=None, trace=None):
    command = ["strace", "-f", "-qq", "-y", "-e", "trace=" + SYSCALLS]
    if inject:
        command += ["-e", "inject=" + inject]
    command += ["-o", trace or os.devnull, CLI] + args
    env = {key: value for key, value in os.environ.items() if not key.startswith("XDG_")}
    env["HOME"] = folder
    result = subprocess.run(command, cwd=folder, capture_output=True, timeout=60, env=env)
    return result.returncode, result.stdout.decode(), without_the_name(result.stderr.decode())


def without_the_name(err):
    """Standard error's lines without the program's name that starts each;
    a line without it is left whole, for the checks to find."""
    name = "tarvolo-chants: "
    return "".join(line[len(name):] if line.startswith(name) else line
                   for line in err.splitlines(keepends=True))


OPENED = re.compile(r'^\d+\s+openat\(.*, (O_[A-Z_|]+)(?:, \d+)?\) = (\d+)<')
CLOSED = re.compile(r"^\d+\s+close\((\d+)<")


def calls_on_files(folder, args):
    """(name, occurrence among all calls of that name, line, closes a file
    the tool opened for writing) for each call that touches the tool's
    files, from a run that injects nothing."""
    trace = os.path.join(folder, "..", "baseline.trace")
    status, _, err = run_tool(folder, args, trace=trace)
    assert status == 0, err
    seen = {}
    calls = []
    writable = {}
    with open(trace) as f:
        for line in f:
            match = LINE.match(line)
            if not match:
                continue
            name = match.group(1)
            seen[name] = seen.get(name, 0) + 1
            opened = OPENED.match(line)
            if opened:
                writable[opened.group(2)] = bool(re.search(r"O_WRONLY|O_RDWR", opened.group(1)))
            closed = CLOSED.match(line)
            wrote = bool(closed) and writable.pop(closed.group(1), False)
            if folder in line or re.search(r'"(Tarvolo[^"]*|edit\.csv|\.)"', line):
                # The identities' memory is a shortcut: a write of it that is
                # lost only makes the next run read the game again.
                calls.append((name, seen[name], line.rstrip(),
                              wrote and "identities.cache" not in line))
    assert any(call[3] for call in calls), "no close of a written file was seen"
    return calls


FLUSHED = re.compile(r"^\d+\s+fsync\(\d+<([^>]*)>\)")


def flushes_a_folder(call):
    """Whether the call flushes a folder, which some file systems cannot do
    (EINVAL), from the baseline run's trace, whose folders are still there."""
    flushed = FLUSHED.match(call[2])
    return call[0] == "fsync" and bool(flushed) and os.path.isdir(flushed.group(1))


def sampled(calls):
    """Every call, but of a long run of one kind (the export's row writes)
    its first and last few and every tenth."""
    by_name = {}
    for call in calls:
        by_name.setdefault(call[0], []).append(call)
    chosen = []
    for name, group in by_name.items():
        if len(group) <= 20:
            chosen += group
        else:
            chosen += [c for i, c in enumerate(group)
                       if i < 4 or i >= len(group) - 4 or i % 10 == 0]
    return chosen


def check(scenario, folder, status, out, err, fault, closes_written_file):
    problems = []
    stray = set(os.listdir(folder)) - ALLOWED_FILES - (LEFT_BY_A_KILL if fault == "SIGKILL" else set())
    journals = os.path.join(folder, JOURNALS)
    kept = [os.path.join(journals, name) for name in
            (os.listdir(journals) if os.path.isdir(journals) else [])]
    stray |= {name for name in kept if not JOURNAL_NAME.match(os.path.basename(name))}
    if stray:
        problems.append("stray files %s" % sorted(stray))
    exe = os.path.join(folder, "Tarvolo.exe")
    if os.path.getsize(exe) != EXE_SIZE:
        problems.append("the executable changed its size")
    if fault == "SIGKILL":
        if status not in (0, -9, 137):
            problems.append("status %d after a kill" % status)
    elif status not in (0, 1):
        problems.append("status %d" % status)
    if status == 1 and ("\n" + TEXTS["could_not"] not in err or err.count("\n") < 2):
        problems.append("no cause on standard error: %r" % err)
    if status == 1 and '""' in err:
        problems.append("a failure that names no file: %r" % err)
    # A file system that cannot flush a folder is no failure of the tool's.
    if fault == "EINVAL" and status != 0:
        problems.append("a folder that cannot be flushed failed the run: %r" % err)
    # What a failed close reports may be the only word of a lost write.
    if closes_written_file and fault != "SIGKILL" and status != 1:
        problems.append("a failed close of a written file ended with status %d" % status)
    if closes_written_file and fault != "SIGKILL" and "\n%s%s " % (TEXTS["could_not"], TEXTS["close"]) not in err:
        problems.append("a failed close of a written file was not told: %r" % err)

    if scenario == "export":
        if table_of(folder) != original_table():
            problems.append("the export changed the executable")
        expected = exported_map()
        made = read(folder, MAP_NAME)
        if status == 0 and (made != expected or not out.startswith(TEXTS["map_created"] + "\n")):
            problems.append("reported success without the whole map")
        if status != 0 and made not in (EARLIER_MAP, expected):
            problems.append("the failed export left neither the earlier map nor the whole one")
        if status == 1 and not err.startswith(TEXTS["map_creation_failed"] + "\n"):
            problems.append("wrong message %r" % err)
        return problems

    if scenario == "restore":
        now = read(folder, "Tarvolo.exe")
        if now != ORIGINAL_EXE and not any(original_table() in open(name, "rb").read()
                                           for name in kept):
            problems.append("the executable changed before its table was kept in the journal")
        if now not in (ORIGINAL_EXE, restored_exe()):
            problems.append("the executable is neither the old one nor the backup whole")
        if status == 0 and (now != restored_exe() or not out.startswith(TEXTS["executable_restored"] + "\n")):
            problems.append("reported success without the backup in place")
        if read(folder, RESTORED_NAME) != restored_exe():
            problems.append("the restore changed the backup")
        return problems

    applied = rows_applied(folder)
    if applied is None:
        problems.append("the executable holds a torn or foreign entry")
    if status == 0 and (applied != len(ROWS) or not out.startswith(TEXTS["map_imported"] + "\n")):
        problems.append("reported success with %s rows applied" % applied)
    if applied and not any(original_table() in open(name, "rb").read() for name in kept):
        problems.append("the executable changed before its table was kept in the journal")
    if scenario == "import_with_backup":
        backup = read(folder, "Tarvolo.bak")
        if backup != OLDER_BACKUP and backup != ORIGINAL_EXE:
            problems.append("the backup is neither the older one nor a whole copy")
        if applied and backup != ORIGINAL_EXE:
            problems.append("the executable changed before its backup was in place")
    elif read(folder, "Tarvolo.bak") != OLDER_BACKUP:
        problems.append("an import without backup touched the backup")
    return problems


def pwrite_number(calls, name, occurrence):
    """Which entry write (1 for the first) a failed pwrite64 was, or None."""
    writes = [c for c in calls if c[0] == "pwrite64" and "Tarvolo.exe" in c[2]]
    for number, call in enumerate(writes, 1):
        if call[1] == occurrence and name == "pwrite64":
            return number
    return None


def next_backup_replaces_leftovers(folder):
    """After any run, an import with backup succeeds and leaves no temporary
    file; its backup is the executable as it then was."""
    before = read(folder, "Tarvolo.exe")
    status, _, err = run_tool(folder, SCENARIOS["import_with_backup"])
    if status != 0:
        return ["the next import with backup failed: %r" % err]
    problems = []
    for temporary in ("Tarvolo.bak.tmp", "Tarvolo.bak.txt.tmp"):
        if os.path.exists(os.path.join(folder, temporary)):
            problems.append("the next import left %s" % temporary)
    if read(folder, "Tarvolo.bak") != before:
        problems.append("the next backup is not the executable")
    return problems


def next_export_replaces_leftovers(folder):
    """After a killed export, the next one succeeds and leaves no temporary
    map."""
    status, _, err = run_tool(folder, SCENARIOS["export"])
    if status != 0:
        return ["the next export failed: %r" % err]
    problems = []
    if os.path.exists(os.path.join(folder, MAP_NAME + ".tmp")):
        problems.append("the next export left the temporary map")
    if read(folder, MAP_NAME) != exported_map():
        problems.append("the next export is not the whole map")
    return problems


def one_run(base, scenario, calls, call, fault):
    folder = tempfile.mkdtemp(dir=base)
    try:
        make_fixture(folder)
        name, occurrence, line, closes_written_file = call
        action = "signal=SIGKILL" if fault == "SIGKILL" else "error=" + fault
        status, out, err = run_tool(folder, SCENARIOS[scenario],
                                    inject="%s:%s:when=%d" % (name, action, occurrence))
        problems = check(scenario, folder, status, out, err, fault, closes_written_file)
        failed_write = pwrite_number(calls, name, occurrence)
        if failed_write and fault != "SIGKILL" and scenario != "export":
            if rows_applied(folder) != failed_write - 1:
                problems.append("the failed entry write %d shows in the file" % failed_write)
        if scenario != "export" and any(os.path.exists(os.path.join(folder, name + ".tmp"))
                                        for name in ("Tarvolo.bak", "Tarvolo.bak.txt")):
            problems += next_backup_replaces_leftovers(folder)
        if scenario == "export" and os.path.exists(os.path.join(folder, MAP_NAME + ".tmp")):
            problems += next_export_replaces_leftovers(folder)
        if scenario == "restore" and os.path.exists(os.path.join(folder, "Tarvolo.exe.tmp")):
            status, _, err = run_tool(folder, SCENARIOS["restore"])
            if status != 0 or os.path.exists(os.path.join(folder, "Tarvolo.exe.tmp")):
                problems.append("the next restore did not replace the leftover: %r" % err)
        return ["%s, %s at %s #%d (%s): %s" % (scenario, fault, name, occurrence, line[:90], p)
                for p in problems]
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def traced_steps(base, scenario):
    """The calls of a plain run, and two finders over them."""
    folder = tempfile.mkdtemp(dir=base)
    make_fixture(folder)
    trace = os.path.join(base, scenario + ".trace")
    status, _, err = run_tool(folder, SCENARIOS[scenario], trace=trace)
    assert status == 0, err
    with open(trace) as f:
        lines = [l for l in f if LINE.match(l)]

    def first(pattern, after=-1):
        for i, line in enumerate(lines):
            if i > after and re.search(pattern, line):
                return i
        return None

    def last(pattern):
        found = [i for i, line in enumerate(lines) if re.search(pattern, line)]
        return found[-1] if found else None

    return folder, first, last


def in_order(what, steps):
    missing = [name for name, index in steps if index is None]
    if missing:
        return ["%s: no step %s" % (what, ", ".join(missing))]
    order = [index for _, index in steps]
    if order != sorted(order):
        return ["%s: steps out of order: %s" % (what, steps)]
    return []


def check_durable_order(base):
    """The backup is on disk before the executable changes, and the
    executable before the tool says it is done; a new map is on disk before
    it takes the map's name."""
    folder, first, last = traced_steps(base, "import_with_backup")
    synced_copy = first(r"^\d+\s+f(data)?sync\(\d+<[^>]*Tarvolo\.bak\.tmp>")
    renamed = first(r'rename(at2?)?\(.*"[^"]*Tarvolo\.bak\.tmp".*"[^"]*Tarvolo\.bak"')
    synced_folder = first(r"^\d+\s+fsync\(\d+<%s>\)" % re.escape(folder), after=renamed or 0)
    synced_journal = first(r"^\d+\s+fsync\(\d+<[^>]*\.journal>\)", after=synced_folder or 0)
    first_write = first(r"pwrite64\(\d+<[^>]*Tarvolo\.exe>")
    last_write = last(r"pwrite64\(\d+<[^>]*Tarvolo\.exe>")
    synced_exe = first(r"^\d+\s+f(data)?sync\(\d+<[^>]*Tarvolo\.exe>", after=last_write or 0)
    told = first(r'write\(1<.*"' + re.escape(TEXTS["map_imported"]))
    problems = in_order("import order", [
        ("the copy flushed", synced_copy), ("renamed into place", renamed),
        ("the folder flushed", synced_folder), ("the table kept", synced_journal),
        ("the first entry written", first_write),
        ("the last entry written", last_write), ("the executable flushed", synced_exe),
        ("the user told", told)])

    folder, first, _ = traced_steps(base, "restore")
    kept = first(r"^\d+\s+fsync\(\d+<[^>]*\.journal>\)")
    copied = first(r"^\d+\s+f(data)?sync\(\d+<[^>]*Tarvolo\.exe\.tmp>")
    renamed = first(r'rename(at2?)?\(.*"[^"]*Tarvolo\.exe\.tmp".*"[^"]*Tarvolo\.exe"')
    synced_folder = first(r"^\d+\s+fsync\(\d+<%s>\)" % re.escape(folder), after=renamed or 0)
    told = first(r'write\(1<.*"' + re.escape(TEXTS["executable_restored"]))
    problems += in_order("restore order", [
        ("the table kept", kept), ("the copy flushed", copied),
        ("renamed over the executable", renamed),
        ("the folder flushed", synced_folder), ("the user told", told)])

    folder, first, _ = traced_steps(base, "export")
    written = first(r"pwrite64\(\d+<[^>]*Tarvolo chants map\.csv\.tmp>")
    synced_map = first(r"^\d+\s+f(data)?sync\(\d+<[^>]*Tarvolo chants map\.csv\.tmp>")
    renamed = first(r'rename(at2?)?\(.*"[^"]*Tarvolo chants map\.csv\.tmp".*"[^"]*Tarvolo chants map\.csv"')
    synced_folder = first(r"^\d+\s+fsync\(\d+<%s>\)" % re.escape(folder))
    told = first(r'write\(1<.*"' + re.escape(TEXTS["map_created"]))
    return problems + in_order("export order", [
        ("the map written", written), ("the map flushed", synced_map),
        ("renamed into place", renamed), ("the folder flushed", synced_folder),
        ("the user told", told)])


def main():
    base = tempfile.mkdtemp(prefix="tarvolo-faults-")
    try:
        global ORIGINAL_EXE
        probe = tempfile.mkdtemp(dir=base)
        make_fixture(probe)
        ORIGINAL_EXE = read(probe, "Tarvolo.exe")
        jobs = []
        for scenario, args in SCENARIOS.items():
            folder = tempfile.mkdtemp(dir=base)
            make_fixture(folder)
            calls = calls_on_files(folder, args)
            for call in sampled(calls):
                for fault in ("EIO", "ENOSPC", "SIGKILL"):
                    jobs.append((scenario, calls, call, fault))
                if flushes_a_folder(call):
                    jobs.append((scenario, calls, call, "EINVAL"))
        problems = check_durable_order(base)
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            for found in pool.map(lambda job: one_run(base, *job), jobs):
                problems += found
        failed = len(problems)
        for problem in problems[:50]:
            print("FAULT:", problem)
        print("%d injected faults and kills, %d broke an invariant" % (len(jobs), failed))
        print("faults: %d passed, %d failed" % (len(jobs) + 1 - min(failed, len(jobs) + 1),
                                                 min(failed, len(jobs) + 1)))
        return 1 if problems else 0
    finally:
        shutil.rmtree(base, ignore_errors=True)


ORIGINAL_EXE = b""

if __name__ == "__main__":
    sys.exit(main())
