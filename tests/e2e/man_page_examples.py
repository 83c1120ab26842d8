#!/usr/bin/env python3
"""The command-line tool's manual page as man shows it: the program's name
never broken across lines, at any width, and its example session run for
real, each command's output as the page shows it.
    man_page_examples.py MAN_PAGE TOOL
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

SHORT_BUILD_SIZE = 22793412
SHORT_BUILD_OFFSET = 7196376
TEAMS = 221
HOME_IN_PAGE = "/home/ana"


def rendered(page, width):
    return subprocess.run(
        ["groff", "-man", "-Tutf8", "-P-cbou", "-rLL=%dn" % width, page],
        check=True, capture_output=True, text=True).stdout


def broken_names(text):
    """Lines where the program's name does not stand whole."""
    return [line for line in text.splitlines()
            if re.search(r"\btarvolo(?!-chants)", line)]


def example_session(text):
    """The example's commands, each with the lines it prints."""
    lines = text.splitlines()
    start = lines.index("EXAMPLE") + 1
    session = []
    for line in lines[start:]:
        if not line.strip():
            break
        line = line.strip()
        if line.startswith("$ "):
            session.append((line[2:], []))
        else:
            session[-1][1].append(line)
    return session


def make_game(path):
    """A game of the common build: BIN ID 1000 + t, archive t % 4."""
    with open(path, "wb") as f:
        f.truncate(SHORT_BUILD_SIZE)
        f.seek(SHORT_BUILD_OFFSET)
        for t in range(TEAMS):
            f.write(struct.pack("<HBB", 1000 + t, t % 4, 0))


def main():
    page, tool = sys.argv[1], sys.argv[2]
    failures = []
    for width in (40, 50, 64, 80, 100, 132):
        for line in broken_names(rendered(page, width)):
            failures.append("at %d columns the name is broken: %r" % (width, line))

    session = example_session(rendered(page, 200))
    if len(session) < 4:
        failures.append("the example holds %d commands" % len(session))
    work = tempfile.mkdtemp(prefix="tarvolo-man-")
    try:
        home = os.path.join(work, "ana")
        os.makedirs(os.path.join(home, "games"))
        make_game(os.path.join(home, "games", "Tarvolo.exe"))
        environment = dict(os.environ, HOME=home, LC_ALL="C.UTF-8",
                           PATH=os.path.dirname(os.path.abspath(tool)) + os.pathsep +
                           os.environ["PATH"])
        environment.pop("XDG_CONFIG_HOME", None)
        for command, shown in session:
            ran = subprocess.run(["bash", "-c", command], cwd=home, env=environment,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            expected = [line.replace(HOME_IN_PAGE, home) for line in shown]
            if ran.stdout.splitlines() != expected:
                failures.append("$ %s\nprinted:\n%s\nthe page shows:\n%s" %
                                (command, ran.stdout, "\n".join(expected)))
    finally:
        shutil.rmtree(work)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
