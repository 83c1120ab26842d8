#!/usr/bin/env python3
"""Drives the real window on a virtual X server of its own as a person would:
mouse clicks on its buttons, a path typed into Qt's own file chooser, Return
on the message boxes. Checks that it exports and imports exactly as the
command-line tool does, and that the window keeps its fixed geometry.

Every step waits for a state of the program, never for a time: a window of
the program shown, focused or gone, the chosen path drawn in the window. The
deadlines only bound a wait that something has broken.

usage: drive_window.py WINDOW_TOOL CLI_TOOL TEXTS_TOOL
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

import screen_pixels

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import test_texts  # noqa: E402
from x_display import virtual_display, window_geometry as geometry  # noqa: E402

# The window's and the choosers' titles, from texts.hpp (see main).
TEXTS = {}
# The window as its users know it: a client area of 400 x 200 pixels (wider
# only where a text needs it), the select button centred, the other widgets'
# top-left corners here.
WIDTH, HEIGHT = 400, 200
PATH_LABEL = (60, 115)
BACKUP_CHECKBOX = (60, 135)
IMPORT_BUTTON = (10, 160)
EXPORT_BUTTON = (250, 160)
DEADLINE = 60.0


class program:
    """The window program, and the windows it shows."""

    def __init__(self, tool, folder, args=(), env=None):
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen([tool, *args], cwd=folder, stderr=self.stderr,
                                        env={**(env or os.environ), "QT_QPA_PLATFORM": "xcb"})
        self.main = None

    def alive(self):
        if self.process.poll() is not None:
            self.stderr.seek(0)
            raise RuntimeError("the window program ended with status %d: %s" %
                               (self.process.returncode, self.stderr.read().decode()))
        return True

    def windows(self, name=None):
        """Its visible windows (chooser, box, popup, main), oldest first."""
        args = ["search", "--onlyvisible", "--pid", self.process.pid]
        if name is not None:
            args += ["--all", "--name", "^%s$" % name]
        out = xdo(*args, check=False)
        return [int(w) for w in out.split()] if out else []

    def wait(self, what, condition):
        deadline = time.monotonic() + DEADLINE
        while self.alive() and time.monotonic() < deadline:
            found = condition()
            if found:
                return found
            time.sleep(0.05)
        raise RuntimeError("waited in vain for %s; windows shown: %s" %
                           (what, [xdo("getwindowname", w, check=False)
                                   for w in self.windows()]))

    def wait_for_window(self, name):
        """A new window of that name, shown and holding the keyboard focus."""
        def shown_and_focused():
            found = [w for w in self.windows(name) if w != self.main]
            return found and focused() == found[-1] and found[-1]
        return self.wait("a window named %r with the focus" % name, shown_and_focused)

    def wait_until_only_the_main_window(self):
        """Every chooser, box and popup gone: a click reaches the main window."""
        self.wait("the main window alone", lambda: self.windows() == [self.main])

    def click(self, x, y):
        self.wait_until_only_the_main_window()
        xdo("mousemove", "--window", self.main, "--sync", x, y, "click", "1")

    def kill(self):
        self.process.kill()
        self.process.wait()


def xdo(*args, check=True):
    result = subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True,
                            timeout=30)
    if check and result.returncode != 0:
        raise RuntimeError("xdotool %s: %s" % (" ".join(map(str, args)), result.stderr))
    return result.stdout.strip()


def focused():
    out = xdo("getwindowfocus", check=False)
    return int(out) if out.isdigit() else None


def colours_in(window, left, top, right, bottom):
    """How many colours the window shows in that rectangle of it, read from
    the screen in one request on the root window (see screen_pixels)."""
    x, y, _, _ = geometry(window)
    return screen_pixels.colours(x + left, y + top, right - left, bottom - top)


def path_is_drawn(app):
    """The chosen path shows in the label: the program has handled the choice."""
    x, y = PATH_LABEL
    return colours_in(app.main, x, y, WIDTH, BACKUP_CHECKBOX[1]) > 1


def choose_file(app, title, path):
    dialog = app.wait_for_window(title)
    xdo("key", "--clearmodifiers", "ctrl+a")
    xdo("type", "--delay", "5", path)
    xdo("key", "Return")
    app.wait("the chooser %r to close" % title, lambda: not app.windows(title))


def close_message_box(app, *keys):
    """Return closes a message box (and answers No to a question, whose
    default No is); "s" (Sí) and "n" answer a question, and leave a message box
    open, so that a box of the wrong kind stops the drive; Tab then space
    press a box's second button."""
    box = app.wait_for_window(TEXTS["app_name"])
    xdo("key", *(keys or ["Return"]))
    app.wait("the box to close", lambda: box not in app.windows())


def write_sparse_exe(path, seed):
    """A table as the game's: random BIN IDs, archives 0 to 3 but for a few
    entries whose index names none."""
    rng = random.Random(seed)
    size = 22793412 + 1
    with open(path, "wb") as f:
        f.truncate(size)
        f.seek(7205160)
        for team in range(221):
            index = rng.choice([7, 65535]) if team % 20 == 5 else rng.randrange(4)
            f.write(rng.randrange(65536).to_bytes(2, "little") + index.to_bytes(2, "little"))


def read(path):
    with open(path, "rb") as f:
        return f.read()


def inside(top_left):
    """A point a little inside a widget's top-left corner."""
    return top_left[0] + 10, top_left[1] + 12


def drive(window_tool, cli, work):
    os.makedirs(os.path.join(work, "ui", "games"))
    os.makedirs(os.path.join(work, "cli"))
    exe = os.path.join(work, "ui", "games", "Tarvolo.exe")
    write_sparse_exe(exe, 7)
    write_sparse_exe(os.path.join(work, "cli", "Tarvolo.exe"), 7)

    app = program(window_tool, os.path.join(work, "ui"))
    try:
        app.main = app.wait("the main window", lambda: app.windows(TEXTS["app_name"]))[0]
        # The design's size, wider only where a text needs it, and fixed.
        width, height = geometry(app.main)[2:]
        assert height == HEIGHT and WIDTH <= width <= WIDTH + 20, geometry(app.main)
        hints = subprocess.run(["xprop", "-id", str(app.main), "WM_NORMAL_HINTS"],
                               capture_output=True, text=True).stdout
        # The window manager holds the window to these; none runs here.
        assert "minimum size: %d by %d" % (width, height) in hints, hints
        assert "maximum size: %d by %d" % (width, height) in hints, hints
        assert not path_is_drawn(app), "a path label shows before any choice"

        # Choose the executable (its button is centred), then export.
        app.click(width // 2, HEIGHT // 2)
        choose_file(app, TEXTS["executable_chooser_title"], exe)
        app.wait("the chosen path drawn at %s" % (PATH_LABEL,), lambda: path_is_drawn(app))
        app.click(*inside(EXPORT_BUTTON))
        # "Abrir carpeta", beside "Aceptar", gives the desktop's file manager
        # the map's folder: here a stand-in on PATH that writes down what it
        # was given.
        close_message_box(app, "Tab", "space")
        opened = os.path.join(work, "opened.txt")
        app.wait("the file manager to be started", lambda: os.path.exists(opened) and
                 read(opened).strip() == b"file://" + os.path.join(work, "ui").encode())
        subprocess.run([cli, "export", "Tarvolo.exe"], cwd=os.path.join(work, "cli"), check=True,
                       capture_output=True)
        exported = read(os.path.join(work, "ui", "Tarvolo chants map.csv"))
        assert exported == read(os.path.join(work, "cli", "Tarvolo chants map.csv")), \
            "export differs"

        # Edit the map, tick the backup box, import. Archive indexes above 3,
        # exported with no label, come back as they were; a label written in
        # capitals is none of the four, and the window asks first.
        assert b",\r\n" in exported
        edited = exported.replace(b"\r\n5,", b"\r\n5,4242,x_text.afs\r\n5,", 1)
        edited += b"17,65535,0_text.afs\r\n18,7,X_TEXT.AFS\r\n"
        clean = b"Team ID,BIN ID,AFS FILE\r\n3,777,x_sound.afs\r\n4,65535,0_text.afs\r\n"
        for side in ("ui", "cli"):
            for name, text in (("edited.csv", edited), ("clean.csv", clean)):
                with open(os.path.join(work, side, name), "wb") as f:
                    f.write(text)
        before = read(exe)
        app.click(*inside(BACKUP_CHECKBOX))

        # No: nothing written, not even the backup.
        app.click(*inside(IMPORT_BUTTON))
        choose_file(app, TEXTS["map_chooser_title"], os.path.join(work, "ui", "edited.csv"))
        close_message_box(app, "n")
        assert read(exe) == before, "the import wrote after No"
        assert not os.path.exists(os.path.join(work, "ui", "Tarvolo.bak")), "backup after No"

        # Yes: imported as the map reads, as the command-line tool's --force.
        app.click(*inside(IMPORT_BUTTON))
        choose_file(app, TEXTS["map_chooser_title"], os.path.join(work, "ui", "edited.csv"))
        close_message_box(app, "s")
        close_message_box(app)
        subprocess.run([cli, "import", "--backup", "--force", "Tarvolo.exe", "edited.csv"],
                       cwd=os.path.join(work, "cli"), check=True, capture_output=True)
        assert read(exe) == read(os.path.join(work, "cli", "Tarvolo.exe")), "import differs"
        assert read(exe) != before, "the import changed nothing"
        assert read(os.path.join(work, "ui", "Tarvolo.bak")) == before, "backup differs"

        # A clean map asks nothing: its one box is the outcome's.
        app.click(*inside(IMPORT_BUTTON))
        choose_file(app, TEXTS["map_chooser_title"], os.path.join(work, "ui", "clean.csv"))
        close_message_box(app)
        subprocess.run([cli, "import", "Tarvolo.exe", "clean.csv"],
                       cwd=os.path.join(work, "cli"), check=True, capture_output=True)
        assert read(exe) == read(os.path.join(work, "cli", "Tarvolo.exe")), "clean import differs"
        app.alive()
    finally:
        app.kill()


def home_of_its_own(work, name):
    """A home folder with no desktop settings, and an executable NAME.exe
    beside it: the home, the executable, and the environment to start in."""
    home = os.path.join(work, "home-" + name)
    os.makedirs(home)
    exe = os.path.join(work, name + ".exe")
    write_sparse_exe(exe, len(name))
    env = {key: value for key, value in os.environ.items() if not key.startswith("XDG_")}
    env["HOME"] = home
    return home, exe, env


def menu_start(window_tool, work):
    """Started from the desktop's menu (its entry passes --from-menu) in the
    folder a launcher gives (this run's own, which root may write, as "/"),
    with a home of its own: the export lands in ~/Documents/Tarvolo Chants
    Tool, made for it, and nothing in the launcher's folder."""
    home, exe, env = home_of_its_own(work, "menu")
    launcher = os.path.join(work, "launcher")
    os.makedirs(launcher)
    app = program(window_tool, launcher, ["--from-menu"], env)
    try:
        app.main = app.wait("the main window", lambda: app.windows(TEXTS["app_name"]))[0]
        app.click(WIDTH // 2, HEIGHT // 2)
        choose_file(app, TEXTS["executable_chooser_title"], exe)
        app.wait("the chosen path drawn at %s" % (PATH_LABEL,), lambda: path_is_drawn(app))
        app.click(*inside(EXPORT_BUTTON))
        close_message_box(app)
        mine = os.path.join(home, "Documents", "Tarvolo Chants Tool")
        assert os.path.isfile(os.path.join(mine, "menu chants map.csv")), os.listdir(home)
        assert os.listdir(launcher) == [], "files landed in the launcher's folder: %s" % (
            os.listdir(launcher),)
        app.alive()
    finally:
        app.kill()


def opened_with(window_tool, work):
    """Opened on a file from a file manager (the desktop entry passes
    --from-menu and the file, here by a name relative to the folder it is
    started in): it starts with that file selected, though it moves to its
    work folder, and exports it without a chooser. A folder named instead
    is told in an error box, and nothing is selected."""
    home, exe, env = home_of_its_own(work, "opened")
    app = program(window_tool, work, ["--from-menu", os.path.basename(exe)], env)
    try:
        app.main = app.wait("the main window", lambda: app.windows(TEXTS["app_name"]))[0]
        app.wait("the named path drawn at %s" % (PATH_LABEL,), lambda: path_is_drawn(app))
        app.click(*inside(EXPORT_BUTTON))
        close_message_box(app)
        mine = os.path.join(home, "Documents", "Tarvolo Chants Tool")
        assert os.path.isfile(os.path.join(mine, "opened chants map.csv")), os.listdir(home)
        app.alive()
    finally:
        app.kill()
    app = program(window_tool, work, [work], env)
    try:
        # The box bears the window's title too: the main window is the one
        # of the window's size.
        app.main = app.wait("the main window", lambda: [
            w for w in app.windows(TEXTS["app_name"])
            if geometry(w)[3] == HEIGHT and geometry(w)[2] >= WIDTH])[0]
        close_message_box(app)
        assert not path_is_drawn(app), "a folder was selected"
        app.alive()
    finally:
        app.kill()


def main():
    window_tool, cli, texts_tool = (os.path.abspath(p) for p in sys.argv[1:4])
    TEXTS.update(test_texts.load(texts_tool))
    work = tempfile.mkdtemp(prefix="tarvolo-window-")
    # A home of the drive's own: the copies the tool keeps in the player's
    # documents folder land in it, and go with it.
    for key in [key for key in os.environ if key.startswith("XDG_")]:
        del os.environ[key]
    os.environ["HOME"] = os.path.join(work, "home")
    os.makedirs(os.environ["HOME"])
    # The desktop's opener of folders, as the window finds it on PATH.
    stand_in = os.path.join(work, "bin", "xdg-open")
    os.makedirs(os.path.dirname(stand_in))
    with open(stand_in, "w") as f:
        f.write('#!/bin/sh\nprintf "%%s\\n" "$1" > "%s.part" && mv "%s.part" "%s"\n'
                % ((os.path.join(work, "opened.txt"),) * 3))
    os.chmod(stand_in, 0o755)
    os.environ["PATH"] = os.path.dirname(stand_in) + os.pathsep + os.environ["PATH"]
    try:
        with virtual_display():
            drive(window_tool, cli, work)
            menu_start(window_tool, work)
            opened_with(window_tool, work)
        print("the window exports and imports as the command-line tool does")
        return 0
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
