#!/usr/bin/env python3
"""The command-line tool's text through a pipe and into a file, read back as
a Spanish player's console reads it: in its code page (850 here, and UTF-8's
65001), with CR LF line ends, as `more`, `type` and PowerShell expect.

    console_code_page.py CLI

Runs in the test run's Wine session: a batch file in a real console
(wineconsole), where chcp sets the code page, writes the help to a file and
through `more` into another (a command's help short enough for one page:
`more` stops at each page for a key). In the same console, a map comes in
through a pipe (`type map | tarvolo-chants diff EXE -`) and the export goes
out to standard output (`export -o - EXE > file`), byte for byte the map
file.
"""
import os
import subprocess
import sys
import tempfile

CLI = os.path.abspath(sys.argv[1])
# What each output holds: words with letters that differ between code pages.
WORDS = {"file.txt": ["\u00d3rdenes:", "importaci\u00f3n", "versi\u00f3n"],
         "piped.txt": ["importaci\u00f3n", "detendr\u00eda"],
         "diff.txt": ["Team ID 4: ", " -> 4 0_sound.afs"]}
GAME_SIZE = 22793412 + 1


def write_game(path):
    """A sparse executable of the longer build, its table all zero."""
    with open(path, "wb") as f:
        f.truncate(GAME_SIZE)


def windows_path(path):
    return subprocess.run(["winepath", "-w", path], capture_output=True, text=True,
                          check=True).stdout.strip()


def run_in_console(folder, code_page):
    cli = windows_path(CLI)
    batch = os.path.join(folder, "help.bat")
    with open(batch, "w", newline="") as f:
        f.write("@echo off\r\nchcp %d >nul\r\n\"%s\" /? > file.txt\r\n"
                "\"%s\" help import | more > piped.txt\r\n"
                "type edit.csv | \"%s\" diff game.exe - > diff.txt\r\n"
                "\"%s\" export -o - game.exe > out.csv\r\n"
                "\"%s\" export game.exe > nul\r\n" % (code_page, cli, cli, cli, cli, cli))
    write_game(os.path.join(folder, "game.exe"))
    with open(os.path.join(folder, "edit.csv"), "wb") as f:
        f.write(b"Team ID,BIN ID,AFS FILE\r\n4,4,0_sound.afs\r\n")
    env = dict(os.environ)
    display_file = os.environ.get("TARVOLO_DISPLAY_FILE")
    if display_file and os.path.exists(display_file):
        env["DISPLAY"] = open(display_file).read().strip()
    subprocess.run(["wineconsole", "cmd", "/c", windows_path(batch)], cwd=folder, env=env,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120)


def check(folder, code_page, encoding):
    problems = []
    for name, words in WORDS.items():
        path = os.path.join(folder, name)
        if not os.path.exists(path):
            problems.append("%d: no %s" % (code_page, name))
            continue
        data = open(path, "rb").read()
        if data.count(b"\n") == 0 or data.count(b"\n") != data.count(b"\r\n"):
            problems.append("%d: %s has line ends other than CR LF" % (code_page, name))
        text = data.decode(encoding, errors="replace")
        for word in words:
            if word not in text:
                problems.append("%d: %s lacks %r" % (code_page, name, word))
    map_file = os.path.join(folder, "game chants map.csv")
    out = os.path.join(folder, "out.csv")
    if not (os.path.exists(out) and os.path.exists(map_file) and
            open(out, "rb").read() == open(map_file, "rb").read()):
        problems.append("%d: export -o - is not the map file" % code_page)
    return problems


def main():
    problems = []
    for code_page, encoding in ((850, "cp850"), (65001, "utf-8")):
        with tempfile.TemporaryDirectory() as folder:
            run_in_console(folder, code_page)
            problems += check(folder, code_page, encoding)
    for problem in problems:
        print("FAIL:", problem)
    if not problems:
        print("the help reads right in code pages 850 and 65001, through a file and a pipe; "
              "a map comes in by a pipe and goes out to standard output")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
