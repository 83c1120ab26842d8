#!/usr/bin/env python3
"""Checks the release packages in dist/ the way their users meet them.

    check_packages.py DIST

The Debian package is linted, unpacked and run; the Windows zip is listed;
both Windows programs are read for their version and icon; the installer is
run silently under Wine in a private prefix, its programs run, and its
uninstaller removes them. Windows show their icons on the X display in
DISPLAY (run this under tests/x_display.py run).
"""

import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DIST = Path(sys.argv.pop(1) if len(sys.argv) > 1 else ROOT / "dist").resolve()
VERSION = re.search(r"project\(\s*\w+\s+VERSION\s+([0-9.]+)",
                    (ROOT / "CMakeLists.txt").read_text()).group(1)
APP_ID = re.search(r'set\(TARVOLO_APP_ID\s+"([^"]+)"\)',
                   (ROOT / "CMakeLists.txt").read_text()).group(1)

DEB = DIST / f"tarvolo-chants-tool_{VERSION}_amd64.deb"
ZIP = DIST / f"tarvolo-chants-tool-{VERSION}-win64.zip"
SETUP = DIST / f"tarvolo-chants-tool-{VERSION}-win64-setup.exe"
WINDOWS_PROGRAMS = ["tarvolo-chants-tool.exe", "tarvolo-chants.exe"]
WINDOWS_FILES = WINDOWS_PROGRAMS + ["README.txt", "LEEME.txt", "LICENSE.txt"]
WINDOW_TITLE = "Tarvolo Chants Tool"


def run(*command, **options):
    options.setdefault("capture_output", True)
    options.setdefault("text", True)
    # Windows' own programs (reg, under Wine) write in the console's code
    # page, 850 in Spanish: read for their status, their words may be lost.
    if options["text"]:
        options.setdefault("errors", "replace")
    options.setdefault("timeout", 300)
    return subprocess.run([str(part) for part in command], **options)


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.2)
    raise AssertionError(f"timed out waiting for {what}")


def window_icon_of(title, process, seconds=60):
    """The _NET_WM_ICON property of the first window with `title`, as xprop
    prints it, once the window is mapped and the property set (or after a
    while without it); the process is ended afterwards."""
    try:
        found = []

        def window_is_up():
            if process.poll() is not None:
                raise AssertionError(f"the program ended with status {process.returncode}")
            result = run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$")
            found[:] = result.stdout.split()
            return bool(found)

        wait_for(window_is_up, seconds, f'the window "{title}"')
        # The icon may follow the window by a moment.
        icon = []

        def icon_is_set():
            icon[:] = [run("xprop", "-id", found[0], "_NET_WM_ICON").stdout]
            return "_NET_WM_ICON(CARDINAL)" in icon[0]

        try:
            wait_for(icon_is_set, 10, "the window's icon")
        except AssertionError:
            pass
        return icon[0]
    finally:
        process.kill()
        process.wait()


def assert_icon_set(case, xprop_output):
    # xprop prints "_NET_WM_ICON(CARDINAL) = \tIcon (16 x 16): ..." when set
    # and "_NET_WM_ICON:  not found." when not.
    case.assertIn("_NET_WM_ICON(CARDINAL)", xprop_output)
    case.assertRegex(xprop_output, r"Icon \(\d+ x \d+\)")


class Checksums(unittest.TestCase):
    def test_sums_list_every_package_and_match(self):
        sums = {}
        for line in (DIST / "SHA256SUMS").read_text().splitlines():
            digest, name = line.split(maxsplit=1)
            sums[name.lstrip("*")] = digest
        self.assertEqual(sorted(sums), sorted(p.name for p in (DEB, ZIP, SETUP)))
        for name, digest in sums.items():
            self.assertEqual(hashlib.sha256((DIST / name).read_bytes()).hexdigest(), digest, name)


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tree = Path(tempfile.mkdtemp(prefix="deb-"))
        result = run("dpkg-deb", "-x", DEB, cls.tree)
        assert result.returncode == 0, result.stderr

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tree)

    def test_lintian_finds_no_error_or_warning(self):
        result = run("lintian", "--allow-root", "--fail-on", "error,warning", DEB)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_control_names_maintainer_section_and_found_dependencies(self):
        control = run("dpkg-deb", "-f", DEB).stdout
        self.assertRegex(control, r"(?m)^Maintainer: .+<.+@.+>$")
        self.assertRegex(control, r"(?m)^Section: \w+$")
        self.assertRegex(control, rf"(?m)^Version: {re.escape(VERSION)}$")
        # dpkg-shlibdeps reads them from the programs: the C library and Qt;
        # Debian 12 ships Qt's X11 platform plugin in libqt6gui6.
        self.assertRegex(control, r"(?m)^Depends: .*libc6 \(>= .*libqt6widgets6")
        self.assertRegex(control, r"(?m)^Depends: .*libqt6gui6")

    def test_holds_the_installed_tree(self):
        usr = self.tree / "usr"
        expected = [
            "bin/tarvolo-chants", "bin/tarvolo-chants-tool",
            f"share/applications/{APP_ID}.desktop",
            f"share/metainfo/{APP_ID}.metainfo.xml",
            f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
            "share/man/man1/tarvolo-chants.1.gz",
            "share/doc/tarvolo-chants-tool/README",
            "share/doc/tarvolo-chants-tool/LICENSE",
            "share/doc/tarvolo-chants-tool/copyright",
            "share/bash-completion/completions/tarvolo-chants",
            "share/zsh/vendor-completions/_tarvolo-chants",
        ] + [f"share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in (16, 32, 48, 256)]
        missing = [path for path in expected if not (usr / path).is_file()]
        self.assertEqual(missing, [])

    def test_bash_completion_is_registered(self):
        completion = self.tree / "usr/share/bash-completion/completions/tarvolo-chants"
        result = run("bash", "-c", f'source "{completion}"; complete -p tarvolo-chants')
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("tarvolo-chants", result.stdout)

    def test_desktop_entry_starts_the_window_as_from_the_menu(self):
        entry = (self.tree / f"usr/share/applications/{APP_ID}.desktop").read_text()
        # %f: a file opened with the tool from a file manager is selected.
        self.assertRegex(entry, r"(?m)^Exec=tarvolo-chants-tool --from-menu %f$")

    def test_desktop_entry_speaks_spanish(self):
        entry = (self.tree / f"usr/share/applications/{APP_ID}.desktop").read_text()
        for key, value in (("Name[es]", "Tarvolo Chants Tool"),
                           ("GenericName[es]", "Editor de c\u00e1nticos"),
                           ("Comment[es]", "Ver y cambiar el c\u00e1ntico de cada equipo en el "
                                           "ejecutable de Tarvolo"),
                           ("Categories", "Game;Utility;")):
            self.assertRegex(entry, rf"(?m)^{re.escape(key)}={re.escape(value)}$")

    def test_desktop_entry_and_metainfo_validate(self):
        for command in (
            ["desktop-file-validate", self.tree / f"usr/share/applications/{APP_ID}.desktop"],
            ["appstreamcli", "validate", "--no-net",
             self.tree / f"usr/share/metainfo/{APP_ID}.metainfo.xml"],
        ):
            result = run(*command)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_doc_folder_holds_the_users_readme(self):
        readme = (self.tree / "usr/share/doc/tarvolo-chants-tool/README").read_text()
        for phrase in ("Using the window", "The chants map", "Tarvolo.bak", '";"',
                       ".local/share/tarvolo-chants-tool", "restore --undo",
                       "restore --original", "tarvolo-chants restore"):
            self.assertIn(phrase, readme)
        self.assertNotIn("scripts/dev", readme)

    def test_man_page_documents_commands_and_exit_statuses(self):
        page = run("gzip", "-dc", self.tree / "usr/share/man/man1/tarvolo-chants.1.gz").stdout
        for text in ("export", "import", "diff", "restore", ".journal", "EXIT STATUS",
                     "EXAMPLE", VERSION):
            self.assertIn(text, page)

    def test_extracted_command_line_tool_prints_the_version(self):
        result = run(self.tree / "usr/bin/tarvolo-chants", "--version")
        self.assertEqual((result.returncode, result.stdout), (0, f"tarvolo-chants {VERSION}\n"))

    def test_window_class_matches_the_desktop_entry(self):
        """A dock groups the window with its launcher by its WM_CLASS."""
        entry = (self.tree / f"usr/share/applications/{APP_ID}.desktop").read_text()
        wanted = re.search(r"(?m)^StartupWMClass=(.+)$", entry).group(1)
        process = subprocess.Popen(
            [str(self.tree / "usr/bin/tarvolo-chants-tool")],
            env={**os.environ, "QT_QPA_PLATFORM": "xcb"},
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            found = []
            wait_for(lambda: found.extend(run("xdotool", "search", "--onlyvisible", "--name",
                                              f"^{WINDOW_TITLE}$").stdout.split()) or found,
                     60, "the window")
            wm_class = run("xprop", "-id", found[0], "WM_CLASS").stdout
        finally:
            process.kill()
            process.wait()
        self.assertRegex(wm_class, r'WM_CLASS\(STRING\) = "[^"]*", "%s"' % re.escape(wanted))

    def test_extracted_window_starts_and_shows_its_icon(self):
        process = subprocess.Popen(
            [str(self.tree / "usr/bin/tarvolo-chants-tool")],
            env={**os.environ, "QT_QPA_PLATFORM": "xcb"},
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert_icon_set(self, window_icon_of(WINDOW_TITLE, process))


class DebianCleanRoot(unittest.TestCase):
    """The package as apt installs it without its recommendations, into a
    clean Debian root made from Debian's packages: its window starts there,
    on this display, and its command-line tool runs."""

    def test_window_starts_after_an_install_without_recommends(self):
        if os.geteuid() != 0 or not shutil.which("mmdebstrap"):
            print("\nclean root: skipped, it needs root and mmdebstrap; the package's "
                  "dependencies are checked above instead", file=sys.stderr)
            self.skipTest("needs root and mmdebstrap")
        root = Path(tempfile.mkdtemp(prefix="tarvolo-root-"))
        try:
            # The archive this system installs from, as its own sources say.
            sources = Path("/etc/apt/sources.list.d/debian.sources")
            made = run("mmdebstrap", "--variant=apt", "--mode=root", "--quiet",
                       '--aptopt=APT::Install-Recommends "false"',
                       f"--customize-hook=copy-in {DEB} /tmp",
                       '--customize-hook=chroot "$1" apt-get install -y '
                       f"--no-install-recommends /tmp/{DEB.name}",
                       "bookworm", root, *([str(sources)] if sources.is_file() else []),
                       timeout=1200)
            unreachable = ("Failed to fetch", "Temporary failure resolving", "Could not resolve",
                           "Unable to connect", "Network is unreachable")
            if made.returncode != 0 and any(words in made.stderr for words in unreachable):
                print("\nclean root: skipped, Debian's archive cannot be reached from here; "
                      "the package's dependencies are checked above instead", file=sys.stderr)
                self.skipTest("Debian's archive cannot be reached")
            self.assertEqual(made.returncode, 0, made.stderr[-3000:])
            version = run("chroot", root, "tarvolo-chants", "--version")
            self.assertEqual(version.stdout, f"tarvolo-chants {VERSION}\n", version.stderr)
            # The display's socket is reached in the abstract namespace, which
            # the root shares with this system: nothing to mount.
            env = {"PATH": "/usr/bin:/bin", "HOME": "/root", "DISPLAY": os.environ["DISPLAY"],
                   "QT_QPA_PLATFORM": "xcb"}
            if os.environ.get("XAUTHORITY"):
                shutil.copy(os.environ["XAUTHORITY"], root / "tmp/xauthority")
                env["XAUTHORITY"] = "/tmp/xauthority"
            process = subprocess.Popen(
                ["chroot", str(root), "env", "-i"] + [f"{k}={v}" for k, v in env.items()] +
                ["tarvolo-chants-tool"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            assert_icon_set(self, window_icon_of(WINDOW_TITLE, process))
        finally:
            shutil.rmtree(root, ignore_errors=True)


class WindowsZip(unittest.TestCase):
    def test_holds_exactly_the_programs_and_the_texts(self):
        with zipfile.ZipFile(ZIP) as archive:
            names = sorted(archive.namelist())
        folder = f"tarvolo-chants-tool-{VERSION}-win64/"
        self.assertEqual(names, sorted(folder + name for name in WINDOWS_FILES))

    def test_texts_tell_a_player_what_to_do(self):
        with zipfile.ZipFile(ZIP) as archive:
            folder = f"tarvolo-chants-tool-{VERSION}-win64/"
            # Words, whatever the line breaks between them.
            leeme = " ".join(archive.read(folder + "LEEME.txt").decode("utf-8-sig").split())
            readme = " ".join(archive.read(folder + "README.txt").decode("utf-8-sig").split())
        installed_cli = '"C:\\Program Files\\Tarvolo Chants Tool\\tarvolo-chants.exe" export'
        installed_restore = ('"C:\\Program Files\\Tarvolo Chants Tool\\tarvolo-chants.exe" '
                             'restore --list')
        for text, needed in ((leeme, ["Documentos\\Tarvolo Chants Tool", "Cierre el juego",
                                      "Tarvolo.bak", "%LOCALAPPDATA%\\Tarvolo Chants Tool",
                                      "Restaurar el juego", installed_restore,
                                      "Ejecutar de todas formas", "cmd",
                                      "punto y coma", installed_cli,
                                      "escriba cmd en la barra de direcciones",
                                      "permiso de administrador",
                                      'delimitador "Coma"', "CSV (delimitado por comas)"]),
                             (readme, ["Documents\\Tarvolo Chants Tool", "Close the game",
                                       "Tarvolo.bak", "%LOCALAPPDATA%\\Tarvolo Chants Tool",
                                       "Restaurar el juego", installed_restore,
                                       "Run anyway", "cmd", '";"',
                                       installed_cli,
                                       "type cmd in the address bar",
                                       "administrator rights",
                                       '"Comma" delimiter', "CSV (Comma delimited)"])):
            for phrase in needed:
                self.assertIn(phrase, text)
            # A spreadsheet saves "Unicode text" as .txt, which the map's
            # chooser does not list: no text promises it.
            self.assertNotIn("Unicode", text)
            # Documents may live in OneDrive: no step names the folder
            # under the profile, which the window would not use then.
            self.assertNotIn("%USERPROFILE%", text)

    def test_texts_have_windows_line_ends(self):
        with zipfile.ZipFile(ZIP) as archive:
            for name in archive.namelist():
                if name.endswith(".txt"):
                    text = archive.read(name)
                    self.assertEqual(text.count(b"\n"), text.count(b"\r\n"), name)


def version_resource_strings(program):
    """The StringFileInfo values of the program's version resource."""
    raw = run("wrestool", "-x", "--raw", "--type=16", program, text=False).stdout
    text = raw.decode("utf-16-le", errors="replace")
    keys = ("CompanyName", "FileDescription", "FileVersion", "InternalName",
            "LegalCopyright", "OriginalFilename", "ProductName", "ProductVersion")
    values = {}
    for key in keys:
        # Each value follows its key, both NUL-terminated and padded to 4 bytes.
        match = re.search(re.escape(key) + r"\x00+([^\x00]+)", text)
        if match:
            values[key] = match.group(1)
    return values


class WindowsPrograms(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="zip-"))
        with zipfile.ZipFile(ZIP) as archive:
            archive.extractall(cls.folder)
        cls.programs = {p.name: p for p in cls.folder.rglob("*.exe")}

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_each_carries_the_version_resource(self):
        for name in WINDOWS_PROGRAMS:
            with self.subTest(program=name):
                values = version_resource_strings(self.programs[name])
                self.assertEqual(values.get("ProductName"), "Tarvolo Chants Tool")
                self.assertEqual(values.get("ProductVersion"), VERSION)
                self.assertEqual(values.get("FileVersion"), VERSION)
                self.assertEqual(values.get("OriginalFilename"), name)
                self.assertIn("Copyright", values.get("LegalCopyright", ""))
                self.assertTrue(values.get("FileDescription"))

    def test_each_carries_its_manifest(self):
        for name in WINDOWS_PROGRAMS:
            with self.subTest(program=name):
                manifest = run("wrestool", "-x", "--raw", "--type=24", self.programs[name],
                               text=False).stdout.decode("utf-8", errors="replace")
                self.assertIn('level="asInvoker"', manifest)
                self.assertRegex(manifest, r"<longPathAware[^>]*>true</longPathAware>")
                self.assertIn(f'version="{VERSION}.0"', manifest)
                window = name == "tarvolo-chants-tool.exe"
                self.assertEqual("Microsoft.Windows.Common-Controls" in manifest, window)
                self.assertEqual("PerMonitorV2" in manifest, window)

    def test_each_carries_the_icon_in_every_size(self):
        for name in WINDOWS_PROGRAMS:
            with self.subTest(program=name):
                with tempfile.TemporaryDirectory() as out:
                    run("wrestool", "-x", "--type=group_icon", "-o", out, self.programs[name])
                    icons = list(Path(out).iterdir())
                    self.assertEqual(len(icons), 1)
                    listing = run("icotool", "-l", icons[0]).stdout
                for size in (16, 32, 48, 256):
                    self.assertIn(f"--width={size} --height={size}", listing)


class WindowsInstaller(unittest.TestCase):
    """One private Wine prefix: install silently, use, uninstall silently."""

    @classmethod
    def setUpClass(cls):
        cls.prefix = Path(tempfile.mkdtemp(prefix="wine-"))
        cls.env = {**os.environ, "WINEPREFIX": str(cls.prefix), "WINEDEBUG": "-all",
                   # Wine links the prefix's Documents to the home's: one of its own.
                   "HOME": str(cls.prefix),
                   # No menu entries on the host, no downloads of Wine's add-ons.
                   "WINEDLLOVERRIDES": "winemenubuilder.exe=d;mscoree,mshtml="}
        result = run("wineboot", "--init", env=cls.env)
        assert result.returncode == 0, result.stderr
        run("wineserver", "-w", env=cls.env)
        cls.install_dir = cls.prefix / "drive_c/Program Files/Tarvolo Chants Tool"
        cls.install = run("wine", SETUP, "/S", env=cls.env)
        run("wineserver", "-w", env=cls.env)

    @classmethod
    def tearDownClass(cls):
        run("wineserver", "-k", env=cls.env)
        shutil.rmtree(cls.prefix, ignore_errors=True)

    def wine(self, *command):
        return run("wine", *command, env=self.env)

    def test_1_installs_both_programs_under_program_files(self):
        self.assertEqual(self.install.returncode, 0, self.install.stderr)
        for name in WINDOWS_FILES:
            self.assertTrue((self.install_dir / name).is_file(), name)

    def test_2_installed_command_line_tool_prints_the_version(self):
        result = self.wine(self.install_dir / "tarvolo-chants.exe", "--version")
        self.assertEqual(result.stdout.replace("\r\n", "\n"), f"tarvolo-chants {VERSION}\n")

    def test_3_start_menu_has_a_shortcut_to_the_window(self):
        shortcuts = list(self.prefix.glob("drive_c/**/Start Menu/Programs/**/*.lnk"))
        self.assertIn("Tarvolo Chants Tool.lnk", [s.name for s in shortcuts])
        self.assertIn("Uninstall Tarvolo Chants Tool.lnk", [s.name for s in shortcuts])
        link = next(s for s in shortcuts if s.name == "Tarvolo Chants Tool.lnk").read_bytes()
        self.assertIn("tarvolo-chants-tool.exe".encode("utf-16-le"), link)

    def test_4_uninstaller_is_registered(self):
        key = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvolo Chants Tool"
        result = self.wine("reg", "query", key)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertRegex(result.stdout, r"DisplayName\s+REG_SZ\s+Tarvolo Chants Tool")
        self.assertRegex(result.stdout, rf"DisplayVersion\s+REG_SZ\s+{re.escape(VERSION)}")
        self.assertRegex(result.stdout, r"UninstallString\s+REG_SZ\s+.*Uninstall\.exe")
        # Numbers, as Apps & features reads them; the size in KiB.
        self.assertRegex(result.stdout, r"NoModify\s+REG_DWORD\s+0x1\b")
        self.assertRegex(result.stdout, r"NoRepair\s+REG_DWORD\s+0x1\b")
        size = re.search(r"EstimatedSize\s+REG_DWORD\s+0x([0-9a-fA-F]+)", result.stdout)
        self.assertTrue(size, result.stdout)
        self.assertGreater(int(size.group(1), 16), 100)

    def test_5_installed_window_shows_its_icon_and_works_in_documents(self):
        # Started in its installation's folder, as the Start menu and the
        # installer's last page start it; as root under Wine that folder is
        # writable, and still the tool works in the player's Documents.
        mine = next(self.prefix.glob("drive_c/users/*/Documents")) / "Tarvolo Chants Tool"
        self.assertFalse(mine.exists())
        process = subprocess.Popen(
            ["wine", str(self.install_dir / "tarvolo-chants-tool.exe")], env=self.env,
            cwd=self.install_dir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        assert_icon_set(self, window_icon_of(WINDOW_TITLE, process))
        self.assertTrue(mine.is_dir(), "the installed window made no folder in Documents")

    def test_5a_leemes_command_lines_run_as_written(self):
        # A player who never used a command line follows LEEME.txt: the
        # work folder in Explorer, cmd, then its lines as they stand, on
        # the game at C:\Juegos\Tarvolo; last, the way back.
        leeme = (self.install_dir / "LEEME.txt").read_text("utf-8-sig")
        tool = '"C:\\Program Files\\Tarvolo Chants Tool\\tarvolo-chants.exe" '
        lines = [line.strip() for line in leeme.splitlines() if line.strip().startswith(tool)]

        def line_of(order):
            return next(line for line in lines if line[len(tool):].startswith(order))

        game = self.prefix / "drive_c/Juegos/Tarvolo/Tarvolo.exe"
        game.parent.mkdir(parents=True)
        with open(game, "wb") as f:
            f.truncate(22793413)
            f.seek(7205160)
            for team in range(221):
                f.write((1000 + team).to_bytes(2, "little") + (team % 4).to_bytes(2, "little"))
        untouched = game.read_bytes()
        work = next(self.prefix.glob("drive_c/users/*/Documents")) / "Tarvolo Chants Tool"
        work.mkdir(exist_ok=True)

        def typed(line):
            (work / "paso.bat").write_bytes(("@" + line + "\r\nexit /b %ERRORLEVEL%\r\n")
                                            .encode("cp1252"))
            return run("wine", "cmd", "/c", "paso.bat", cwd=work, env=self.env)

        for order, status in (("export", 0), ("--help", 0)):
            result = typed(line_of(order))
            self.assertEqual(result.returncode, status, (order, result.stdout, result.stderr))
        exported = (work / "Tarvolo chants map.csv").read_bytes()
        (work / "Tarvolo chants map.csv").write_bytes(
            exported.replace(b"\r\n3,1003,", b"\r\n3,77,", 1))
        for order, status in (("diff", 5), ("import --backup", 0), ("restore --list", 0)):
            result = typed(line_of(order))
            self.assertEqual(result.returncode, status, (order, result.stdout, result.stderr))
        self.assertNotEqual(game.read_bytes(), untouched)
        # The untouched game, kept in the journal, and the one backup.
        self.assertIn("restore --original", result.stdout)
        self.assertEqual(result.stdout.count(".bak"), 1, result.stdout)
        for order in ("restore --undo", 'restore "'):
            result = typed(line_of(order))
            self.assertEqual(result.returncode, 0, (order, result.stdout + result.stderr))
            self.assertEqual(game.read_bytes(), untouched,
                             "%s did not give the game back" % order)

    def test_6_uninstaller_removes_the_programs(self):
        # A map and a backup in the player's own folder stay.
        players = next(self.prefix.glob("drive_c/users/*/Documents"))
        mine = players / "Tarvolo Chants Tool"
        mine.mkdir(exist_ok=True)
        (mine / "Tarvolo chants map.csv").write_bytes(b"Team ID,BIN ID,AFS FILE\r\n")
        (mine / "Tarvolo.bak").write_bytes(b"MZ")
        result = self.wine(self.install_dir / "Uninstall.exe", "/S")
        self.assertEqual(result.returncode, 0, result.stderr)
        # The uninstaller runs on from a copy of itself in the temporary folder.
        wait_for(lambda: not any((self.install_dir / n).exists() for n in WINDOWS_PROGRAMS),
                 60, "the programs to be removed")
        shortcuts = list(self.prefix.glob("drive_c/**/Start Menu/Programs/**/*Tarvolo*.lnk"))
        self.assertEqual(shortcuts, [])
        self.assertTrue((mine / "Tarvolo chants map.csv").is_file())
        self.assertTrue((mine / "Tarvolo.bak").is_file())


class WindowsInstallerPages(unittest.TestCase):
    """The installer speaks the player's language: Spanish where Windows
    does, English elsewhere."""

    def test_spanish_install_names_its_uninstall_entry_in_spanish(self):
        prefix = Path(tempfile.mkdtemp(prefix="wine-es-"))
        env = {**os.environ, "WINEPREFIX": str(prefix), "HOME": str(prefix), "WINEDEBUG": "-all",
               "WINEDLLOVERRIDES": "winemenubuilder.exe=d;mscoree,mshtml=",
               "LANG": "es_ES.UTF-8", "LC_ALL": "es_ES.UTF-8"}
        try:
            run("wineboot", "--init", env=env)
            result = run("wine", SETUP, "/S", env=env)
            run("wineserver", "-w", env=env)
            self.assertEqual(result.returncode, 0, result.stderr)
            names = [s.name for s in prefix.glob("drive_c/**/Start Menu/Programs/**/*.lnk")]
            self.assertIn("Desinstalar Tarvolo Chants Tool.lnk", names)
        finally:
            run("wineserver", "-k", env=env)
            shutil.rmtree(prefix, ignore_errors=True)

    def test_script_runs_the_tool_as_the_player_and_tells_what_stays(self):
        # The installer's script as CPack wrote it for the packages in DIST.
        script = ROOT / "build/release-windows/packages/_CPack_Packages/win64/NSIS/project.nsi"
        if not script.is_file():
            self.skipTest("no installer script of this build (packages made elsewhere)")
        text = script.read_text(encoding="utf-8-sig")
        self.assertIn("!define MUI_FINISHPAGE_RUN_FUNCTION RunToolAsPlayer", text)
        self.assertRegex(text, r'Exec \'"\$WINDIR\\explorer\.exe" "\$INSTDIR\\tarvolo-chants-tool\.exe"\'')
        self.assertNotRegex(text, r"MUI_FINISHPAGE_RUN \"")
        self.assertIn("!insertmacro MUI_UNPAGE_FINISH", text)

    def test_pages_in_the_players_language(self):
        prefix = Path(tempfile.mkdtemp(prefix="wine-lang-"))
        env = {**os.environ, "WINEPREFIX": str(prefix), "HOME": str(prefix), "WINEDEBUG": "-all",
               "WINEDLLOVERRIDES": "winemenubuilder.exe=d;mscoree,mshtml="}
        try:
            run("wineboot", "--init", env=env)
            for language, title in (("es_ES.UTF-8", "Instalaci\u00f3n de Tarvolo Chants Tool"),
                                     ("en_US.UTF-8", "Tarvolo Chants Tool Setup")):
                with self.subTest(language=language):
                    spoken = {**env, "LANG": language, "LC_ALL": language}
                    process = subprocess.Popen(["wine", str(SETUP)], env=spoken,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL)
                    try:
                        found = []
                        wait_for(lambda: found.extend(run(
                            "xdotool", "search", "--onlyvisible", "--name", "Tarvolo",
                            env=spoken).stdout.split()) or found, 60, "the installer's window")
                        names = [run("xdotool", "getwindowname", w, env=spoken).stdout.strip()
                                 for w in found]
                    finally:
                        process.kill()
                        run("wineserver", "-k", env=env)
                    self.assertIn(title, names)
        finally:
            shutil.rmtree(prefix, ignore_errors=True)


# Goes through an installer's pages as a player does and prints them (built
# by the mingw preset, which scripts/dev test runs before the packages).
PAGE_DRIVER = ROOT / "build/mingw/tests/win32/installer_pages.exe"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"


class wine_prefix:
    """A Wine prefix of its own, in a language, at a display scale."""

    def __init__(self, language="en_US.UTF-8"):
        self.folder = Path(tempfile.mkdtemp(prefix="wine-"))
        self.env = {**os.environ, "WINEPREFIX": str(self.folder), "HOME": str(self.folder),
                    "WINEDEBUG": "-all", "LANG": language, "LC_ALL": language,
                    "WINEDLLOVERRIDES": "winemenubuilder.exe=d;mscoree,mshtml="}
        run("wineboot", "--init", env=self.env)
        run("wineserver", "-w", env=self.env)

    def wine(self, *command, **options):
        return run("wine", *command, env=self.env, **options)

    def at_dpi(self, dpi):
        self.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                  "REG_DWORD", "/d", str(dpi), "/f")
        run("wineserver", "-k", env=self.env)

    def pages(self, *program):
        """What the program's pages showed, gone through as a player does."""
        result = self.wine(PAGE_DRIVER, *program)
        run("wineserver", "-w", env=self.env)
        return result.stdout.replace("\r\n", "\n")

    def drive_c(self, path):
        return self.folder / "drive_c" / path

    def close(self):
        run("wineserver", "-k", env=self.env)
        shutil.rmtree(self.folder, ignore_errors=True)


def shown_texts(pages):
    """Each text the pages showed, and whether it stood whole."""
    found = {}
    for text in re.split(r"\n(?=text |page\n|box: )", pages):
        match = re.match(r"text (fits|cut): (.*)", text, re.S)
        if match:
            found[match.group(2).strip()] = match.group(1) == "fits"
    return found


class WindowsInstallerPagesShown(unittest.TestCase):
    """The installer's and uninstaller's pages as a player sees them, read
    back from their windows under Wine: the titles and texts this installer
    sets stand whole at 96 and 144 DPI, the uninstaller's last page tells
    all it says, and the last page opens the README of the install's
    language."""

    CASES = [
        ("en_US.UTF-8", "Welcome to Tarvolo Chants Tool", "Tarvolo Chants Tool is installed",
         "Open README.txt", "Tarvolo Chants Tool is removed",
         ["Tarvolo Chants Tool has been removed.",
          "stay in Documents\\Tarvolo Chants Tool; the tables kept to go back, in "
          "%LOCALAPPDATA%\\Tarvolo Chants Tool. Delete those folders"]),
        ("es_ES.UTF-8", "Bienvenido a Tarvolo Chants Tool",
         "Tarvolo Chants Tool ya est\u00e1 instalado", "Abrir LEEME.txt",
         "Tarvolo Chants Tool ya est\u00e1 desinstalado",
         ["Tarvolo Chants Tool se ha desinstalado.",
          "siguen en Documentos\\Tarvolo Chants Tool; las tablas guardadas para volver "
          "atr\u00e1s, en %LOCALAPPDATA%\\Tarvolo Chants Tool. Borre esas carpetas"]),
    ]

    def test_pages_say_all_and_fit(self):
        if not PAGE_DRIVER.is_file():
            self.skipTest("the page driver is not built (cmake --workflow --preset mingw)")
        for language, welcome, installed, readme, removed, kept in self.CASES:
            prefix = wine_prefix(language)
            try:
                for dpi in (96, 144):
                    with self.subTest(language=language, dpi=dpi):
                        prefix.at_dpi(dpi)
                        shown = shown_texts(prefix.pages(SETUP))
                        for title in (welcome, installed, readme):
                            self.assertIn(title, shown)
                            self.assertTrue(shown[title], f"{title!r} is cut at {dpi} DPI")
                        uninstaller = prefix.drive_c("Program Files/Tarvolo Chants Tool/Uninstall.exe")
                        shown = shown_texts(prefix.pages(uninstaller))
                        self.assertTrue(shown.get(removed), f"{removed!r} is missing or cut")
                        last = [text for text in shown if text.startswith(kept[0])]
                        self.assertEqual(len(last), 1, shown)
                        for words in kept:
                            self.assertIn(words, last[0])
                        self.assertTrue(shown[last[0]], f"the last page's text is cut at {dpi} DPI")
            finally:
                prefix.close()


class WindowsInstallerUpgrade(unittest.TestCase):
    """A newer install over one in a folder of the player's choice: one copy,
    in that folder, and one uninstall entry; a tool left open is asked to be
    closed first; the uninstaller leaves no key of its own behind."""

    def setUp(self):
        self.prefix = wine_prefix()
        self.folder = self.prefix.drive_c("Juegos/Herramienta")

    def tearDown(self):
        self.prefix.close()

    def entries(self):
        listed = self.prefix.wine("reg", "query", UNINSTALL_KEY).stdout
        return [line for line in listed.splitlines() if "Tarvolo" in line]

    def test_install_over_an_install_elsewhere_stays_there(self):
        self.assertEqual(self.prefix.wine(SETUP, "/S", r"/D=C:\Juegos\Herramienta").returncode, 0)
        run("wineserver", "-w", env=self.prefix.env)
        older = (self.folder / "tarvolo-chants.exe").stat().st_mtime_ns
        os.utime(self.folder / "tarvolo-chants.exe", ns=(older - 10**10, older - 10**10))
        self.assertEqual(self.prefix.wine(SETUP, "/S").returncode, 0)
        run("wineserver", "-w", env=self.prefix.env)
        self.assertGreater((self.folder / "tarvolo-chants.exe").stat().st_mtime_ns, older - 10**10)
        self.assertFalse(self.prefix.drive_c("Program Files/Tarvolo Chants Tool").exists())
        self.assertEqual(len(self.entries()), 1, self.entries())
        self.assertEqual(self.prefix.wine(self.folder / "Uninstall.exe", "/S").returncode, 0)
        wait_for(lambda: not (self.folder / "tarvolo-chants.exe").exists(), 60, "the uninstall")
        run("wineserver", "-w", env=self.prefix.env)
        self.assertEqual(self.entries(), [])
        vendor = self.prefix.wine("reg", "query", r"HKLM\Software").stdout
        self.assertNotIn("Tarvolo", vendor, "an empty key is left in the registry")

    def test_install_with_the_window_open_asks_to_close_it(self):
        if not PAGE_DRIVER.is_file():
            self.skipTest("the page driver is not built (cmake --workflow --preset mingw)")
        self.assertEqual(self.prefix.wine(SETUP, "/S").returncode, 0)
        run("wineserver", "-w", env=self.prefix.env)
        installed = self.prefix.drive_c("Program Files/Tarvolo Chants Tool")
        before = (installed / "tarvolo-chants-tool.exe").stat().st_mtime_ns
        window = subprocess.Popen(["wine", str(installed / "tarvolo-chants-tool.exe")],
                                  env=self.prefix.env, cwd=installed,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for(lambda: run("xdotool", "search", "--onlyvisible", "--name",
                                 f"^{WINDOW_TITLE}$").stdout.strip(), 60, "the tool's window")
            silent = self.prefix.wine(SETUP, "/S")
            self.assertEqual(silent.returncode, 2, "a silent install went on over the open tool")
            pages = self.prefix.wine(PAGE_DRIVER, "--cancel", SETUP).stdout
            self.assertIn("box: Tarvolo Chants Tool is open. Close its window", pages)
            self.assertIsNone(window.poll(), "the tool was closed for the player")
            self.assertEqual((installed / "tarvolo-chants-tool.exe").stat().st_mtime_ns, before)
        finally:
            window.kill()
            window.wait()


if __name__ == "__main__":
    runner = unittest.TextTestRunner(verbosity=2)
    outcome = runner.run(unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__]))
    failed = len(outcome.failures) + len(outcome.errors)
    print(f"packages: {outcome.testsRun - failed} passed, {failed} failed")
    sys.exit(0 if outcome.wasSuccessful() else 1)
