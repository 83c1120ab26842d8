#!/usr/bin/env python3
"""A chants map that a spreadsheet program opened and saved again as CSV
imports back to the same executable, but for entries whose archive index was
above 3 (exported with an empty label, read back as index 0).

usage: spreadsheet_round_trip.py CLI_TOOL
Exits 77 (skipped) where no spreadsheet program (LibreOffice) is installed.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

OFFSET = 7196376
SIZE = 22793412


def main():
    cli = os.path.abspath(sys.argv[1])
    soffice = shutil.which("soffice")
    if not soffice:
        print("no spreadsheet program here: skipped")
        return 77
    rng = random.Random(11)
    entries = []
    for team in range(221):
        index = rng.choice([0, 1, 2, 3, 3, 2, 7, 65535]) if team % 10 else 0
        entries.append((rng.randrange(65536), index))
    work = tempfile.mkdtemp(prefix="tarvolo-sheet-")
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
        # Archive indexes above 3 are exported with no label, which the
        # import writes as 0: it says so and writes nothing unless forced.
        result = subprocess.run([cli, "import", "Tarvolo.exe", saved], cwd=work,
                                capture_output=True, text=True)
        assert result.returncode == 4 and "AFS FILE" in result.stderr, result.stderr
        result = subprocess.run([cli, "import", "--force", "Tarvolo.exe", saved], cwd=work,
                                capture_output=True, text=True)
        assert result.returncode == 0, result.stderr
        with open(exe, "rb") as f:
            f.seek(OFFSET)
            table = f.read(884)
        assert os.path.getsize(exe) == SIZE
        for team, (bin_id, index) in enumerate(entries):
            got = (int.from_bytes(table[4 * team:4 * team + 2], "little"),
                   int.from_bytes(table[4 * team + 2:4 * team + 4], "little"))
            assert got == (bin_id, index if index <= 3 else 0), (team, got, bin_id, index)
        print("the spreadsheet's map imports back to the same table")
        return 0
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
