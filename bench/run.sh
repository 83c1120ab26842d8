#!/usr/bin/env bash
# Measures the tool side by side with its yardsticks and prints each goal's
# ratio. Results (hyperfine's JSON and Markdown, Google Benchmark's JSON) go
# to bench/results/.
#   scripts/dev bench     installs what building and measuring need, then runs this
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
results=$root/bench/results
mkdir -p "$results"

cmake --preset bench >/dev/null
cmake --build --preset bench --target tarvolo-chants tarvolo-chants-tool bench_operations \
    empty_qt_window floors interleave
gui=$root/build/bench/src/ui/qt/tarvolo-chants-tool
empty=$root/build/bench/bench/empty_qt_window
floors=$root/build/bench/bench/floors
interleave=$root/build/bench/bench/interleave

work=$(mktemp -d /tmp/tarvolo-bench.XXXXXX)
trap 'python3 "$root/tests/x_display.py" stop "$work/display"; rm -rf "$work"' EXIT
cd "$work"
# The command-line tool as the packages ship it: stripped (CPACK_STRIP_FILES).
cli=$work/tarvolo-chants
strip -o "$cli" "$root/build/bench/src/ui/cli/tarvolo-chants"
# The journals the imports keep go to this run's own home.
export HOME=$work/home
mkdir -p "$HOME"
# A real file, not a sparse one, so that every copy moves all its bytes,
# with a table as the game's at its offset: random BIN IDs, archives 0-3.
head -c 22793412 /dev/urandom >Tarvolo.exe
python3 - <<'TABLE'
import random
rng = random.Random(1)
table = b"".join(rng.randrange(65536).to_bytes(2, "little") + rng.randrange(4).to_bytes(2, "little")
                 for _ in range(221))
open("table.bin", "wb").write(table)
with open("Tarvolo.exe", "r+b") as f:
    f.seek(7196376)
    f.write(table)
TABLE
"$cli" export Tarvolo.exe >/dev/null
cp "Tarvolo chants map.csv" full.csv
# The same map with every entry changed: each import of it writes all 221,
# once the table is put back as it was before each run.
python3 - <<'CHANGED'
lines = open("full.csv", newline="").read().split("\r\n")
rows = [lines[0]] + ["%s,%d,%s" % (t, (int(b) + 1) % 65536, a)
                     for t, b, a in (line.split(",") for line in lines[1:] if line)]
open("changed.csv", "w", newline="").write("\r\n".join(rows) + "\r\n")
CHANGED
# The floor writes a game of its own: the tool's game is written by nothing
# else between its imports.
cp Tarvolo.exe floor.exe
# A game moved to another disk, its bytes written there long ago: a new
# file each round, flushed before the import is timed.
printf 'cp Tarvolo.exe moved.exe && sync moved.exe\n' >move.sh
# The table put back as it was by the tool itself, so that nothing else
# writes the game between its imports and its identity stays remembered,
# as between a player's imports.
reset_table="$cli import Tarvolo.exe full.csv"

echo "== Google Benchmark, in process"
"$root/build/bench/bench/bench_operations" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_out="$results/operations.json" \
    --benchmark_out_format=json

echo "== Command-line tool against its own start-up, /bin/true and each operation's floor"
# The import of the changed map writes all 221 entries in every run; the
# full map's own import changes nothing, and writes nothing. Each floor
# makes only the system calls its operation must (bench/floors.c).
hyperfine -N --warmup 50 --runs 1000 \
    --export-json "$results/cli.json" --export-markdown "$results/cli.md" \
    --prepare true --prepare true --prepare true --prepare true --prepare true \
    --prepare "$reset_table" --prepare "$reset_table" \
    -n true "/bin/true" \
    -n startup "$cli --version" \
    -n export "$cli export Tarvolo.exe" \
    -n "export floor" "$floors export Tarvolo.exe floor.csv" \
    -n "import, no change" "$cli import Tarvolo.exe full.csv" \
    -n import "$cli import Tarvolo.exe changed.csv" \
    -n "import floor" "$floors import Tarvolo.exe changed.csv"

echo "== The same, round by round, medians (ms)"
# A virtual machine's speed drifts within a hyperfine run of one command
# after another; timed in turn, each round, every command meets the same
# drift. The goals against /bin/true and the floors take these medians.
# The imports of the unmoved game take turns, each writing all 221 entries
# over the other's, so that nothing but the tool writes the game between
# them: its identity is remembered. A moved game is a new copy each round,
# whose identity is read whole once, against reading the file once.
"$interleave" 1000 - /bin/true - "$cli --version" \
    - "$cli export Tarvolo.exe" - "$floors export Tarvolo.exe floor.csv" \
    - "$cli import Tarvolo.exe changed.csv" - "$cli import Tarvolo.exe full.csv" \
    - "$floors import floor.exe changed.csv" \
    "sh move.sh" "$cli import moved.exe changed.csv" \
    - "$floors read moved.exe -" | tee "$results/interleaved.json"

echo "== Import with backup against a plain copy flushed to disk"
# Both through the same shell; the backup, like the copy, is on the disk
# when the command ends (and so are the executable's new bytes).
# Each run starts with nothing left to write back from the one before.
hyperfine --prepare "$reset_table >/dev/null && sync" --prepare sync --warmup 5 --runs 60 \
    --export-json "$results/backup.json" --export-markdown "$results/backup.md" \
    -n "import --backup" "$cli import --backup Tarvolo.exe changed.csv" \
    -n "cp && sync" "cp Tarvolo.exe copy.bin && sync copy.bin"

echo "== Time to a mapped window, on Xvfb"
python3 "$root/tests/x_display.py" start "$work/display"
DISPLAY=$(cat "$work/display") hyperfine --warmup 3 --runs 30 \
    --export-json "$results/window.json" --export-markdown "$results/window.md" \
    -n "tarvolo-chants-tool" "$root/bench/time_to_window.sh 'Tarvolo Chants Tool' $gui" \
    -n "empty Qt window" "$root/bench/time_to_window.sh 'Empty Qt Window' $empty"

echo "== Peak memory of the command-line tool (KiB) and its time (s), whatever the map"
# 1 GiB in one line, 1 GiB of commas, and a device that never ends.
head -c 1073741824 /dev/zero | tr '\0' x >one-line.csv
head -c 1073741824 /dev/zero | tr '\0' , >commas.csv
: >"$results/memory.txt"
for command in "--version" "export Tarvolo.exe" "import Tarvolo.exe full.csv" \
    "import --backup Tarvolo.exe full.csv" "import Tarvolo.exe one-line.csv" \
    "import Tarvolo.exe commas.csv" "import Tarvolo.exe /dev/zero" "diff Tarvolo.exe commas.csv"; do
    # shellcheck disable=SC2086
    # A refused map ends with status 3; only the measurement matters here.
    measured=$({ /usr/bin/time -f "%M %e" "$cli" $command 2>&1 >/dev/null || true; } | tail -1)
    echo "$command: $measured" | tee -a "$results/memory.txt"
done
rm -f one-line.csv commas.csv

python3 - "$results" <<'PY'
import json, sys
results = sys.argv[1]
def means(name):
    return {r["command"]: r["mean"] for r in json.load(open("%s/%s.json" % (results, name)))["results"]}
cli, backup, window = means("cli"), means("backup"), means("window")
turns = {name.split("/")[-1]: value["median"]
         for name, value in json.load(open(results + "/interleaved.json")).items()}
true, startup = turns["true"], turns["tarvolo-chants --version"]
operations = {b["run_name"]: b["real_time"] for b in json.load(open(results + "/operations.json"))["benchmarks"]
              if b.get("aggregate_name") == "mean"}
# The import reads the whole map once before it writes: against the same
# import less that check, measured in the same run.
imported, checked = operations["BM_import_full_map"], operations["BM_check_import"]
measured = [line.rsplit(":", 1)[1].split() for line in open(results + "/memory.txt")]
peak = max(int(kib) for kib, _ in measured)
slowest = max(float(seconds) for _, seconds in measured)
goals = [
    ("CLI start-up / /bin/true", startup / true, 1.2),
    ("export / export floor", turns["tarvolo-chants export Tarvolo.exe"] /
     turns["floors export Tarvolo.exe floor.csv"], 1.2),
    ("import / import floor", turns["tarvolo-chants import Tarvolo.exe changed.csv"] /
     turns["floors import floor.exe changed.csv"], 1.2),
    ("moved import / one read", turns["tarvolo-chants import moved.exe changed.csv"] /
     turns["floors read moved.exe -"], 1.5),
    ("export / CLI start-up", cli["export"] / cli["startup"], 1.5),
    ("import / CLI start-up", cli["import"] / cli["startup"], 1.2),
    ("import --backup / cp && sync", backup["import --backup"] / backup["cp && sync"], 1.2),
    ("import / import without check", imported / (imported - checked), 1.2),
    ("window / empty Qt window", window["tarvolo-chants-tool"] / window["empty Qt window"], 1.2),
    ("CLI peak memory / 16 MiB", peak / 16384, 1.0),
    ("slowest CLI run / 1 s", slowest, 1.0),
]
print("\n== Goals")
for name, ratio, limit in goals:
    print("%-32s %6.2f  (goal < %.1f)  %s" % (name, ratio, limit, "met" if ratio < limit else "NOT met"))
PY
