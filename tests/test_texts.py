"""The user's texts for the tests written in Python, as texts_for_tests
prints them from texts.hpp: no test types a text of its own."""
import json
import subprocess


def load(program, runner=()):
    """The texts, by name; `runner` runs the program (wine, for Windows)."""
    printed = subprocess.run([*runner, program], capture_output=True, check=True,
                             timeout=120).stdout
    return json.loads(printed.decode("utf-8"))
