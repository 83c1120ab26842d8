#!/usr/bin/env python3
"""A chants map that a spreadsheet program opened and saved again as CSV
imports back to the same executable, entries whose archive index is above 3
(exported with an empty label) included: nothing to ask about, nothing
changed, nothing written.

usage: spreadsheet_round_trip.py CLI_TOOL TEXTS
Exits 77 (skipped) where no spreadsheet program (LibreOffice) is installed.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_texts  # noqa: E402

TEXTS = {}

OFFSET = 7196376
SIZE = 22793412


def main():
    cli = os.path.abspath(sys.argv[1])
    TEXTS.update(test_texts.load(os.path.abspath(sys.argv[2])))
    soffice = shutil.which("soffice")
    if not soffice:
        print("no spreadsheet program here: skipped")
        return 77
    rng = random.Random(11)
    entries = []
    for team in range(221):
        index = rng.choice([7, 65535]) if team % 20 == 7 else rng.choice([0, 1, 2, 3])
        entries.append((rng.randrange(65536), index))
    work = tempfile.mkdtemp(prefix="tarvolo-sheet-")
    # A home of the test's own, for the player's folder and the spreadsheet.
    for key in [key for key in os.environ if key.startswith("XDG_")]:
        del os.environ[key]
    os.environ["HOME"] = work
    try:
        exe = os.path.join(work, "Tarvolo.exe")
        with open(exe, "wb") as f:
            f.truncate(SIZE)
            f.seek(OFFSET)
            for bin_id, index in entries:
                f.write(bin_id.to_bytes(2, "little") + index.to_bytes(2, "little"))
        subprocess.run([cli, "export", "Tarvolo.exe"], cwd=work, check=True, capture_output=True)
        profile = "file://" + os.path.join(work, "profile")
        subprocess.run([soffice, "-env:UserInstallation=" + profile, "--headless",
                        "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1",
                        "--outdir", os.path.join(work, "saved"), "Tarvolo chants map.csv"],
                       cwd=work, check=True, capture_output=True, timeout=300)
        saved = os.path.join(work, "saved", "Tarvolo chants map.csv")
        before = os.stat(exe).st_mtime_ns
        result = subprocess.run([cli, "import", "Tarvolo.exe", saved], cwd=work,
                                capture_output=True, text=True)
        assert result.returncode == 0, result.stderr
        assert result.stdout.splitlines()[1] == TEXTS["no_entry_changed"], result.stdout
        assert os.stat(exe).st_mtime_ns == before, "the executable was written"
        with open(exe, "rb") as f:
            f.seek(OFFSET)
            table = f.read(884)
        assert os.path.getsize(exe) == SIZE
        for team, (bin_id, index) in enumerate(entries):
            got = (int.from_bytes(table[4 * team:4 * team + 2], "little"),
                   int.from_bytes(table[4 * team + 2:4 * team + 4], "little"))
            assert got == (bin_id, index), (team, got, bin_id, index)
        print("the spreadsheet's map imports back to the same table")
        return 0
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
