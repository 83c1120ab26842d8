#!/bin/bash
# Bash completes the command-line tool's commands, options and files: Tab
# after each word, as a user presses it.
#   bash_completion.sh COMPLETION_FILE
set -u
source "$1" || exit 1
complete -p tarvolo-chants | grep -q -- '-F _tarvolo_chants tarvolo-chants$' ||
    { echo "FAIL: no completion registered"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir Juegos
touch TARVOLO.EXE Mapa.CSV notas.txt "TARVOLO original.BAK"
failed=0
# completes WORDS... -- EXPECTED: Tab after the last word gives EXPECTED.
completes() {
    local words=() expected
    while [ "$1" != "--" ]; do words+=("$1"); shift; done
    shift
    expected="$*"
    COMP_WORDS=(tarvolo-chants "${words[@]}")
    COMP_CWORD=${#words[@]}
    COMPREPLY=()
    _tarvolo_chants
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//')
    if [ "$got" != "$expected" ]; then
        echo "FAIL: tarvolo-chants ${words[*]}<Tab> gives '$got', not '$expected'"
        failed=1
    fi
}
completes "" -- --help --version diff export help import restore
completes im -- import
completes help "" -- diff export import restore
completes import --b -- --backup
completes import - -- -- --backup --force --help --quiet -b -f -q
completes diff - -- -- --format=tsv --help
completes diff --format "" -- tsv
completes diff --format tsv TARVOLO.EXE M -- Mapa.CSV
completes restore - -- -- --force --help --list --original --undo -f
completes export "" -- Juegos TARVOLO.EXE
completes import --backup TARVOLO.EXE "" -- Juegos Mapa.CSV
completes diff TARVOLO.EXE M -- Mapa.CSV
completes export - -- -- --force --help --output -f -o
completes export -o "" -- Juegos Mapa.CSV TARVOLO original.BAK TARVOLO.EXE notas.txt
completes export -o mapa.csv "" -- Juegos TARVOLO.EXE
completes export TARVOLO.EXE "" --
completes restore --f -- --force
completes restore --l -- --list
completes restore --u -- --undo
completes restore TARVOLO.EXE "" -- Juegos TARVOLO original.BAK
[ "$failed" -eq 0 ] && echo "bash completes the commands, the options and the files"
exit "$failed"
