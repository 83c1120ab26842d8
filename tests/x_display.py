#!/usr/bin/env python3
"""A virtual X server (Xvfb) on a display number that the server picks itself
(-displayfd), so that two runs never share or race for one. It never resets
(-noreset): a server that resets when its last client leaves refuses the
connections that come meanwhile.

As a module: `with virtual_display(): ...` sets DISPLAY for the block, and
window_geometry() tells where a window stands.
As a program:
    x_display.py run [--size WxH] -- COMMAND...   COMMAND on a display of its own
    x_display.py start FILE [--size WxH]           a server that outlives this
                                                   program; FILE holds its
                                                   display, FILE.pid its process
    x_display.py stop FILE                         ends that server
"""
import os
import signal
import subprocess
import sys


def start_server(size="800x600"):
    """The server's process and its display, ":N"."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24", "-nolisten", "tcp",
         "-noreset"], pass_fds=(write_end,), stdin=subprocess.DEVNULL,
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


class virtual_display:
    def __init__(self, size="800x600"):
        self.size = size

    def __enter__(self):
        self.server, display = start_server(self.size)
        self.previous = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = display
        return self

    def __exit__(self, *_):
        self.server.terminate()
        self.server.wait()
        if self.previous is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = self.previous


def window_geometry(window):
    """A window's position on the screen and its size: (x, y, width, height),
    as xdotool tells them."""
    told = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)],
                          capture_output=True, text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in told.split())
    return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))


def main(args):
    size = "800x600"
    if "--size" in args:
        at = args.index("--size")
        size = args[at + 1]
        del args[at:at + 2]
    if args[:1] == ["run"] and "--" in args:
        with virtual_display(size):
            return subprocess.call(args[args.index("--") + 1:])
    if args[:1] == ["start"] and len(args) == 2:
        server, display = start_server(size)
        with open(args[1], "w") as f:
            f.write(display + "\n")
        with open(args[1] + ".pid", "w") as f:
            f.write("%d\n" % server.pid)
        return 0
    if args[:1] == ["stop"] and len(args) == 2:
        try:
            with open(args[1] + ".pid") as f:
                os.kill(int(f.read()), signal.SIGTERM)
        except (OSError, ValueError):
            pass
        for name in (args[1], args[1] + ".pid"):
            if os.path.exists(name):
                os.remove(name)
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
