#!/usr/bin/env python3
"""Drives the real window on a virtual X server as a person would: mouse
clicks on its buttons, a path typed into Qt's own file chooser, Return on the
message boxes. Checks that it exports and imports exactly as the
command-line tool does, and that the window keeps its fixed geometry.

usage: drive_window.py WINDOW_TOOL CLI_TOOL
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

TITLE = "Tarvolo Chants Tool"
LAYOUT_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "ui",
                             "window", "include", "tarvolo", "window", "layout.hpp")


def read_layout():
    """The window size and the widgets' top-left corners, as both windows
    take them from the layout header."""
    import re
    text = open(LAYOUT_HEADER).read()
    points = {name: (int(x), int(y)) for name, x, y in
              re.findall(r"constexpr point (\w+)\{(\d+), (\d+)\};", text)}
    sizes = {name: int(value) for name, value in
             re.findall(r"constexpr int (window_\w+) = (\d+);", text)}
    return (sizes["window_width"], sizes["window_height"]), points


(WIDTH, HEIGHT), PLACES = read_layout()


def inside(widget):
    """A point a little inside the widget's top-left corner."""
    x, y = PLACES[widget]
    return x + 10, y + 12


def xdo(*args, check=True):
    result = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True,
                            timeout=30)
    if check and result.returncode != 0:
        raise RuntimeError("xdotool %s: %s" % (" ".join(map(str, args)), result.stderr))
    return result.stdout.strip()


def windows_named(name):
    out = xdo("search", "--onlyvisible", "--name", "^%s$" % name, check=False)
    return [int(w) for w in out.split()] if out else []


def wait_for(name, count=1, timeout=20.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = windows_named(name)
        if len(found) >= count:
            time.sleep(0.3)
            return found
        time.sleep(0.1)
    raise RuntimeError("no window named %r appeared" % name)


def wait_until_gone(name, count, timeout=20.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if len(windows_named(name)) <= count:
            return
        time.sleep(0.1)
    raise RuntimeError("window %r did not close" % name)


def click(window, x, y):
    xdo("mousemove", "--window", window, x, y)
    xdo("click", "1")


def geometry(window):
    values = dict(line.split("=") for line in xdo("getwindowgeometry", "--shell", window).split())
    return int(values["WIDTH"]), int(values["HEIGHT"])


def choose_file(title, path):
    dialog = wait_for(title)[0]
    xdo("mousemove", "--window", dialog, 20, 20)
    xdo("key", "--clearmodifiers", "ctrl+a")
    xdo("type", "--delay", "5", path)
    xdo("key", "Return")
    wait_until_gone(title, 0)


def close_message_box(main):
    """Return closes the one box; answers the text of nothing else."""
    boxes = [w for w in wait_for(TITLE, 2) if w != main]
    xdo("mousemove", "--window", boxes[0], 10, 10)
    xdo("key", "Return")
    wait_until_gone(TITLE, 1)


def write_sparse_exe(path, seed):
    rng = random.Random(seed)
    size = 22793412 + 1
    with open(path, "wb") as f:
        f.truncate(size)
        f.seek(7205160)
        f.write(bytes(rng.randrange(256) for _ in range(884)))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    window_tool, cli = (os.path.abspath(p) for p in sys.argv[1:3])
    work = tempfile.mkdtemp(prefix="tarvolo-window-")
    app = None
    try:
        os.makedirs(os.path.join(work, "ui", "games"))
        os.makedirs(os.path.join(work, "cli"))
        exe = os.path.join(work, "ui", "games", "Tarvolo.exe")
        write_sparse_exe(exe, 7)
        write_sparse_exe(os.path.join(work, "cli", "Tarvolo.exe"), 7)

        app = subprocess.Popen([window_tool], cwd=os.path.join(work, "ui"),
                               stderr=subprocess.DEVNULL)
        main_window = wait_for(TITLE)[0]
        assert geometry(main_window) == (WIDTH, HEIGHT), geometry(main_window)
        hints = subprocess.run(["xprop", "-id", str(main_window), "WM_NORMAL_HINTS"],
                               capture_output=True, text=True).stdout
        # The window manager holds the window to these; none runs here.
        assert "minimum size: %d by %d" % (WIDTH, HEIGHT) in hints, hints
        assert "maximum size: %d by %d" % (WIDTH, HEIGHT) in hints, hints

        # Choose the executable (its button is centred), then export.
        click(main_window, WIDTH // 2, HEIGHT // 2)
        choose_file("Select a file", exe)
        click(main_window, *inside("export_button"))
        close_message_box(main_window)
        subprocess.run([cli, "export", "Tarvolo.exe"], cwd=os.path.join(work, "cli"), check=True,
                       capture_output=True)
        exported = read(os.path.join(work, "ui", "Tarvolo chants map.csv"))
        assert exported == read(os.path.join(work, "cli", "Tarvolo chants map.csv")), "export differs"

        # Edit the map, tick the backup box, import.
        edited = exported.replace(b"\r\n5,", b"\r\n5,4242,x_text.afs\r\n5,", 1)
        edited += b"17,65535,0_text.afs\r\n"
        for side in ("ui", "cli"):
            with open(os.path.join(work, side, "edited.csv"), "wb") as f:
                f.write(edited)
        before = read(exe)
        click(main_window, *inside("backup_checkbox"))
        click(main_window, *inside("import_button"))
        choose_file("Select a CSV file", os.path.join(work, "ui", "edited.csv"))
        close_message_box(main_window)
        subprocess.run([cli, "import", "--backup", "Tarvolo.exe", "edited.csv"],
                       cwd=os.path.join(work, "cli"), check=True, capture_output=True)
        assert read(exe) == read(os.path.join(work, "cli", "Tarvolo.exe")), "import differs"
        assert read(exe) != before, "the import changed nothing"
        assert read(os.path.join(work, "ui", "Tarvolo.bak")) == before, "backup differs"
        assert app.poll() is None, "the window closed"
        print("the window exports and imports as the command-line tool does")
        return 0
    finally:
        if app:
            app.kill()
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
