#!/usr/bin/env python3
"""Drives the command-line tool over many generated executables and chants
maps and compares what it does with a small model of the tool's rules, read
with Python's own csv module (the default dialect the map reader follows).

usage: check_against_model.py TOOL TEXTS [CASES] [SEED] [RUNNER]

TEXTS is the program that prints the user's texts (texts_for_tests).

RUNNER runs the tool, for example wine for the Windows build. The files
have non-ASCII names and lie in a folder with a non-ASCII name. The tool's
messages are read in the encoding it writes to a file: UTF-8, or on Windows
the console's code page (the system's OEM one when there is no console).
"""
import csv
import filecmp
import io
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_texts  # noqa: E402

SHORT_BUILD_SIZE = 22793412
LABELS = ["0_sound.afs", "0_text.afs", "x_sound.afs", "x_text.afs"]
NUMBER = re.compile(r"[ \t]*[+-]?[0-9]+[ \t]*\Z")


def table_offset(size):
    return 7196376 if size == SHORT_BUILD_SIZE else 7205160


def field(exe, pos):
    """A 16-bit field; bytes past the end of the file are absent."""
    present = max(0, min(2, exe.size - pos))
    return int.from_bytes(exe.bytes_at(pos, present), "little") if present else 0


def model_export(exe):
    offset = table_offset(exe.size)
    lines = ["Team ID,BIN ID,AFS FILE"]
    for team in range(221):
        pos = offset + 4 * team
        index = field(exe, pos + 2)
        lines.append("%d,%d,%s" % (team, field(exe, pos), LABELS[index] if index < 4 else ""))
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def map_text(map_bytes):
    """The map's text: a UTF-8 byte-order mark passed over, UTF-16 with its
    mark decoded, any other bytes taken one for one."""
    if map_bytes.startswith(b"\xef\xbb\xbf"):
        return map_bytes[3:].decode("latin-1")
    if map_bytes[:2] in (b"\xff\xfe", b"\xfe\xff"):
        return map_bytes.decode("utf-16")
    return map_bytes.decode("latin-1")


def map_rows(text):
    """The rows, split by the separator that the header row shows."""
    rows = list(csv.reader(io.StringIO(text, newline="")))
    if rows and len(rows[0]) == 1 and (";" in rows[0][0] or "\t" in rows[0][0]):
        separator = ";" if ";" in rows[0][0] else "\t"
        rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=separator))
    return rows


def blank(row):
    return all(not field.strip(" \t\x1a") for field in row)


COLUMNS = ["team id", "bin id", "afs file"]


def columns_of(header):
    """Where the header names the columns (blanks and case aside): its first
    three fields, or else each name once anywhere; None where it does not."""
    names = [field.strip(" \t").lower() for field in header]
    if names[:3] == COLUMNS:
        return (0, 1, 2)
    found = [[i for i, name in enumerate(names) if name == column] for column in COLUMNS]
    return tuple(f[0] for f in found) if all(len(f) == 1 for f in found) else None


def table_of(exe):
    offset = table_offset(exe.size)
    return [(field(exe, offset + 4 * t), field(exe, offset + 4 * t + 2)) for t in range(221)]


def looks_like_the_game(table):
    return sum(index > 3 for _, index in table) * 10 <= 221


def model_plan(exe, map_bytes):
    """What the import reads from the map against the executable's table:
    (the table after the rows up to any stop, whether a row stopped, whether
    the map holds surprises other than a stop)."""
    before = table_of(exe)
    after = list(before)
    rows = map_rows(map_text(map_bytes))
    if not rows:
        return after, True, False
    columns = columns_of(rows[0])
    team_at, bin_at, label_at = columns or (0, 1, 2)
    surprising = columns != (0, 1, 2) or not looks_like_the_game(before)
    for number, row in enumerate(rows[1:], 1):
        if blank(row) and all(blank(later) for later in rows[number + 1:]):
            break
        if blank(row) or len(row) <= max(team_at, bin_at, label_at):
            return after, True, surprising
        if not NUMBER.match(row[team_at]) or not NUMBER.match(row[bin_at]):
            return after, True, surprising
        team, bin_id = int(row[team_at]), int(row[bin_at])
        if not 0 <= team <= 220 or not 0 <= bin_id <= 65535:
            return after, True, surprising
        label = row[label_at]
        if label in LABELS:
            index = LABELS.index(label)
        elif label == "" and before[team][1] > 3:
            index = before[team][1]  # as the export wrote it
        else:
            index = 0
            surprising = True
        after[team] = (bin_id, index)
    return after, False, surprising


def model_import(exe, map_bytes, force):
    """Returns (exit status, executable afterwards). A map that changes
    entries of a file too short for its table ends with status 1; without
    `force`, a map that holds surprises (a first row that does not name the
    columns or names them elsewhere, a label that is none of the four, a row
    that stops the import, a table that does not look like the game's) is
    left unwritten, with status 4."""
    after, stopped, surprising = model_plan(exe, map_bytes)
    before = table_of(exe)
    changed = [t for t in range(221) if after[t] != before[t]]
    offset = table_offset(exe.size)
    if changed and exe.size < offset + 884:
        return 1, exe
    if (stopped or surprising) and not force:
        return 4, exe
    window = bytearray(exe.window)
    for team in changed:
        pos = offset + 4 * team - exe.start
        window[pos:pos + 4] = after[team][0].to_bytes(2, "little") + after[team][1].to_bytes(2, "little")
    return (3 if stopped else 0), Exe(exe.size, window)


def model_keeps_map(exe, map_bytes):
    """Whether an export keeps the map already in its place: it holds what
    the executable's table does not, read as the import reads it."""
    after, stopped, _ = model_plan(exe, map_bytes)
    return stopped or after != table_of(exe)


class Exe:
    """A sparse executable: its size and the bytes around the table; every
    other byte is zero."""

    def __init__(self, size, window):
        self.size = size
        self.start = max(0, min(size, table_offset(size) - 8))
        self.window = bytes(window)

    def bytes_at(self, pos, count):
        data = bytearray(count)
        for i in range(count):
            if self.start <= pos + i < self.start + len(self.window):
                data[i] = self.window[pos + i - self.start]
        return bytes(data)

    def write(self, path):
        with open(path, "wb") as f:
            f.truncate(self.size)
            f.seek(self.start)
            f.write(self.window)

    @staticmethod
    def read(path):
        size = os.path.getsize(path)
        exe = Exe(size, b"")
        with open(path, "rb") as f:
            f.seek(exe.start)
            exe.window = f.read(min(size - exe.start, 900))
        exe.blocks = os.stat(path).st_blocks
        return exe

    def __eq__(self, other):
        return (self.size, self.start, self.window) == (other.size, other.start, other.window)


def random_exe(rng):
    kind = rng.choice(["short_build", "other_build", "other_build", "tiny", "cut_in_table"])
    size = {
        "short_build": SHORT_BUILD_SIZE,
        "other_build": rng.choice([SHORT_BUILD_SIZE - 1, SHORT_BUILD_SIZE + 1, 7205160 + 884]),
        "tiny": rng.randrange(0, 64),
        "cut_in_table": 7205160 + rng.randrange(0, 884),
    }[kind]
    start = max(0, min(size, table_offset(size) - 8))
    length = min(size - start, 900)
    if rng.random() < 0.3:
        # Not the game: random bytes where its table should be.
        return Exe(size, bytes(rng.randrange(256) for _ in range(length)))
    # A table as the game's: archives 0 to 3, a few entries with none.
    window = bytearray(rng.randrange(256) for _ in range(length))
    for pos in range(table_offset(size) - start + 2, length - 1, 4):
        index = rng.choice([5, 65535]) if rng.random() < 0.05 else rng.randrange(4)
        window[pos:pos + 2] = index.to_bytes(2, "little")
    return Exe(size, bytes(window))


def random_field(rng, column):
    choice = rng.random()
    if column < 2 and choice < 0.75:
        limit = 220 if column == 0 else 65535
        value = str(rng.randrange(0, limit + 1))
    elif column == 2 and choice < 0.75:
        value = rng.choice(LABELS + [""])
    else:
        value = rng.choice(["", " 12 ", "\t7", "+5", "-0", "007", "-1", "221", "65536",
                            "12.5", "1e3", "0x10", "abc", "X_TEXT.AFS", " x_text.afs",
                            "x_text.afs ", "99999999999999999999", "a,b", 'say "hi"',
                            "line\r\nbreak", "semi;colon", "\u00f1".encode().decode("latin-1")])
    if rng.random() < 0.15 or any(c in value for c in ',"\r\n'):
        value = '"' + value.replace('"', '""') + '"'
    return value


def random_map(rng):
    end = rng.choice(["\r\n", "\n", "\r"])
    separator = rng.choice([",", ",", ",", ";", "\t"])
    lines = []
    # A row number in front, as a data tool adds it, named in the header.
    numbered = rng.random() < 0.1
    if rng.random() < 0.9:
        lines.append(separator.join(["N\u00ba"] * numbered + ["Team ID", "BIN ID", "AFS FILE"]))
    for number in range(rng.randrange(0, 12)):
        roll = rng.random()
        if roll < 0.03:
            lines.append("")
        elif roll < 0.06:
            lines.append("%d;%d;x_text.afs" % (rng.randrange(221), rng.randrange(100)))
        else:
            count = rng.choice([3, 3, 3, 3, 3, 4, 5, 2, 1])
            fields = [str(number)] * numbered + [random_field(rng, min(i, 3)) for i in range(count)]
            lines.append(separator.join(fields))
    text = end.join(lines)
    ending = rng.random()
    if ending < 0.6:
        text += end
    elif ending < 0.7:
        text += end + end
    elif ending < 0.75:
        text += end + " \t" + end + "\x1a"
    elif ending < 0.8:
        text += ',"open'
    # As spreadsheets save them: with a byte-order mark, or as UTF-16.
    encoding = rng.random()
    if encoding < 0.05:
        return b"\xef\xbb\xbf" + text.encode("latin-1")
    if encoding < 0.1:
        return text.encode("utf-16")
    return text.encode("latin-1")


EXE = "Tarvolo \u00f1.exe"
MAP = "Tarvolo \u00f1 chants map.csv"
BACKUP = "Tarvolo \u00f1.bak"
RUNNER = []
PROGRAM = "tarvolo-chants: "
STREAM_ENCODING = ["utf-8"]


def windows_oem_encoding():
    key = r"HKLM\System\CurrentControlSet\Control\Nls\CodePage"
    found = subprocess.run(RUNNER + ["reg", "query", key, "/v", "OEMCP"],
                           capture_output=True, text=True, check=True).stdout
    return "cp" + re.search(r"OEMCP\s+REG_SZ\s+(\d+)", found).group(1)


def told(result):
    """The tool's messages, its line ends (CR LF on Windows) as "\\n", each
    line without the program's name that starts it."""
    text = result.stderr.decode(STREAM_ENCODING[0]).replace("\r\n", "\n")
    lines = text.splitlines(keepends=True)
    assert all(line.startswith(PROGRAM) for line in lines), text
    return "".join(line[len(PROGRAM):] for line in lines)


def as_written(text):
    """A text as the tool writes it: a letter its encoding lacks as "?"."""
    return text.encode(STREAM_ENCODING[0], errors="replace").decode(STREAM_ENCODING[0])
TEXTS = {}


def run(tool, args, cwd):
    # Files rather than pipes: helper processes that Wine leaves running
    # would hold a pipe open long after the tool has ended.
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        status = subprocess.run(RUNNER + [tool] + args, cwd=cwd, stdout=out, stderr=err,
                                timeout=120).returncode
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(args, status, out.read(), err.read())


def forget_copies(work):
    """Removes the backup and its record of the last case."""
    for name in (BACKUP, BACKUP + ".txt"):
        if os.path.exists(os.path.join(work, name)):
            os.remove(os.path.join(work, name))


def check_case(tool, rng, work):
    exe = random_exe(rng)
    map_bytes = random_map(rng)
    exe.write(os.path.join(work, EXE))
    with open(os.path.join(work, "edit.csv"), "wb") as f:
        f.write(map_bytes)

    if rng.random() < 0.3:
        backup = True
        exe.write(os.path.join(work, "Before.exe"))
    else:
        backup = False

    map_path = os.path.join(work, MAP)
    if rng.random() < 0.3 and os.path.exists(map_path):
        os.remove(map_path)
    if os.path.exists(map_path):
        with open(map_path, "rb") as f:
            earlier = f.read()
        result = run(tool, ["export", EXE], work)
        if model_keeps_map(exe, earlier):
            assert result.returncode == 4, (result.returncode, result.stderr)
            assert told(result).endswith(as_written(TEXTS["map_kept"]) + "\n"), result.stderr
            with open(map_path, "rb") as f:
                assert f.read() == earlier, "the kept map changed"
            result = run(tool, ["export", "--force", EXE], work)
    else:
        result = run(tool, ["export", EXE], work)
    assert result.returncode == 0, result.stderr
    with open(map_path, "rb") as f:
        assert f.read() == model_export(exe), "export differs"

    force = rng.random() < 0.5
    status, expected = model_import(exe, map_bytes, force)
    options = (["--backup"] if backup else []) + (["--force"] if force else [])
    result = run(tool, ["import"] + options + [EXE, "edit.csv"], work)
    assert result.returncode == status, (status, result.returncode, result.stderr, map_bytes)
    after = Exe.read(os.path.join(work, EXE))
    assert after == expected, ("import differs", map_bytes)
    assert after.blocks <= 64, "the import wrote outside the table"
    # Kept only where the game changes: the table replaced, in the journal
    # of the game's build, always; the last backup with --backup. Each gives
    # the game back as it was. Each case's game is a build of its own.
    changed = after != exe
    if status in (1, 4) or not changed:
        assert not os.path.exists(os.path.join(work, BACKUP)), "a backup where nothing changed"
        listed = run(tool, ["restore", "--list", EXE], work)
        assert as_written(TEXTS["state_before_import"]).encode(STREAM_ENCODING[0]) \
            not in listed.stdout, ("a table kept where nothing changed", listed.stdout)
    else:
        if backup:
            assert filecmp.cmp(os.path.join(work, BACKUP), os.path.join(work, "Before.exe"),
                               shallow=False), "the backup differs"
        undone = run(tool, ["restore", "--undo", EXE], work)
        assert undone.returncode == 0, undone.stderr
        assert Exe.read(os.path.join(work, EXE)) == exe, "the undone import differs"
    forget_copies(work)
    if status == 3:
        message = told(result)
        assert message.startswith(as_written(TEXTS["import_stopped"])), message
        # The backup, where the untouched game is kept (the first write to
        # this build; under Wine the prefix's journals may hold it from an
        # earlier run) and the way back.
        untouched = as_written(TEXTS["untouched_kept_at"]) in message
        assert untouched or RUNNER or not changed, message
        # Each case's game is another build at the same path: the tool says
        # it has changed outside its table since it last wrote it.
        updated = as_written(TEXTS["changed_outside_the_table"]) in message
        assert message.count("\n") == 2 + (backup + 1 + untouched + updated if changed else 0), \
            message
    if status == 4:
        message = told(result)
        assert message.startswith(as_written(TEXTS["findings_intro"]) + "\n"), message
    return status


def main():
    tool = os.path.abspath(sys.argv[1])
    cases = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 20261215
    rng = random.Random(seed)
    if len(sys.argv) > 5:
        RUNNER.append(sys.argv[5])
        STREAM_ENCODING[0] = windows_oem_encoding()
    TEXTS.update(test_texts.load(os.path.abspath(sys.argv[2]), RUNNER))
    top = tempfile.mkdtemp(prefix="tarvolo-model-")
    work = os.path.join(top, "Partidas \u00f1")
    os.mkdir(work)
    if not RUNNER:
        for key in [key for key in os.environ if key.startswith("XDG_")]:
            del os.environ[key]
        os.environ["HOME"] = top
    try:
        statuses = {}
        for case in range(cases):
            try:
                status = check_case(tool, rng, work)
                statuses[status] = statuses.get(status, 0) + 1
            except AssertionError as failure:
                print("case %d (seed %d) failed: %r" % (case, seed, failure.args))
                return 1
    finally:
        forget_copies(work)
        shutil.rmtree(top)
    print("%d cases agree with the model; exit statuses seen: %s" % (cases, dict(sorted(statuses.items()))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
