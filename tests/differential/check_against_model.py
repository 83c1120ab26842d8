#!/usr/bin/env python3
"""Drives the command-line tool over many generated executables and chants
maps and compares what it does with a small model of the tool's rules, read
with Python's own csv module (the default dialect the map reader follows).

usage: check_against_model.py TOOL TEXTS [CASES] [SEED] [RUNNER]

TEXTS is the program that prints the user's texts (texts_for_tests).

RUNNER runs the tool, for example wine for the Windows build. The files
have non-ASCII names and lie in a folder with a non-ASCII name.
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


def names_the_columns(row):
    return [field.strip(" \t").lower() for field in row[:3]] == ["team id", "bin id", "afs file"]


def model_import(exe, map_bytes, force):
    """Returns (exit status, executable afterwards). Without `force`, a map
    that holds surprises (a first row that does not name the columns, a
    label that is none of the four, a row that stops the import) is left
    unwritten, with status 4."""
    status, after, inexact_labels = model_forced_import(exe, map_bytes)
    rows = map_rows(map_text(map_bytes))
    surprising = status == 3 or inexact_labels or (rows and not names_the_columns(rows[0]))
    if status == 0 and surprising and not force:
        return 4, exe
    if status == 3 and not force:
        return 4, exe
    return status, after


def model_forced_import(exe, map_bytes):
    """The import as the map reads: (exit status, executable afterwards, how
    many rows written had a label that is none of the four)."""
    window = bytearray(exe.window)
    rows = map_rows(map_text(map_bytes))
    inexact = 0
    if not rows:
        return 3, Exe(exe.size, window), inexact
    for number, row in enumerate(rows[1:], 1):
        if blank(row) and all(blank(later) for later in rows[number + 1:]):
            break
        if len(row) < 3 or blank(row):
            return 3, Exe(exe.size, window), inexact
        index = LABELS.index(row[2]) if row[2] in LABELS else 0
        if not NUMBER.match(row[0]) or not NUMBER.match(row[1]):
            return 3, Exe(exe.size, window), inexact
        team, bin_id = int(row[0]), int(row[1])
        if not 0 <= team <= 220 or not 0 <= bin_id <= 65535:
            return 3, Exe(exe.size, window), inexact
        offset = table_offset(exe.size)
        if exe.size < offset + 884:
            return 1, Exe(exe.size, window), inexact
        inexact += row[2] not in LABELS
        pos = offset + 4 * team - exe.start
        window[pos:pos + 4] = bin_id.to_bytes(2, "little") + index.to_bytes(2, "little")
    return 0, Exe(exe.size, window), inexact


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
    window = bytes(rng.randrange(256) for _ in range(min(size - start, 900)))
    return Exe(size, window)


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
    if rng.random() < 0.9:
        lines.append(separator.join(["Team ID", "BIN ID", "AFS FILE"]))
    for _ in range(rng.randrange(0, 12)):
        roll = rng.random()
        if roll < 0.03:
            lines.append("")
        elif roll < 0.06:
            lines.append("%d;%d;x_text.afs" % (rng.randrange(221), rng.randrange(100)))
        else:
            count = rng.choice([3, 3, 3, 3, 3, 4, 5, 2, 1])
            lines.append(separator.join(random_field(rng, min(i, 3)) for i in range(count)))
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

    result = run(tool, ["export", EXE], work)
    assert result.returncode == 0, result.stderr
    with open(os.path.join(work, MAP), "rb") as f:
        assert f.read() == model_export(exe), "export differs"

    force = rng.random() < 0.5
    status, expected = model_import(exe, map_bytes, force)
    options = (["--backup"] if backup else []) + (["--force"] if force else [])
    result = run(tool, ["import"] + options + [EXE, "edit.csv"], work)
    assert result.returncode == status, (status, result.returncode, result.stderr, map_bytes)
    after = Exe.read(os.path.join(work, EXE))
    assert after == expected, ("import differs", map_bytes)
    assert after.blocks <= 64, "the import wrote outside the table"
    if backup and status in (1, 4):
        assert not os.path.exists(os.path.join(work, BACKUP)), "a refused import made a backup"
    elif backup:
        copy = Exe.read(os.path.join(work, BACKUP))
        assert copy == exe, "backup differs"
        assert filecmp.cmp(os.path.join(work, BACKUP), os.path.join(work, "Before.exe"),
                           shallow=False), "backup differs"
        os.remove(os.path.join(work, BACKUP))
    if status == 3:
        told = result.stderr.decode("utf-8")
        assert told.startswith(TEXTS["import_stopped"]), told
        assert told.count("\n") == 2 + backup, told
    if status == 4:
        told = result.stderr.decode("utf-8")
        assert told.startswith(TEXTS["findings_intro"] + "\n"), told
    return status


def main():
    tool = os.path.abspath(sys.argv[1])
    cases = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 20261215
    rng = random.Random(seed)
    if len(sys.argv) > 5:
        RUNNER.append(sys.argv[5])
    TEXTS.update(test_texts.load(os.path.abspath(sys.argv[2]), RUNNER))
    top = tempfile.mkdtemp(prefix="tarvolo-model-")
    work = os.path.join(top, "Partidas \u00f1")
    os.mkdir(work)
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
        shutil.rmtree(top)
    print("%d cases agree with the model; exit statuses seen: %s" % (cases, dict(sorted(statuses.items()))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
