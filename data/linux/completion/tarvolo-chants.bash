# Bash completion for tarvolo-chants: its commands, their options, and the
# files they take (an executable first, then a chants map, or for restore a
# backup).
_tarvolo_chants() {
    local current=${COMP_WORDS[COMP_CWORD]}
    local command=${COMP_WORDS[1]}
    if [ "$COMP_CWORD" -eq 1 ]; then
        mapfile -t COMPREPLY < <(compgen -W "export import diff restore help --help --version" -- "$current")
        return
    fi
    case $command in
    help)
        [ "$COMP_CWORD" -eq 2 ] &&
            mapfile -t COMPREPLY < <(compgen -W "export import diff restore" -- "$current")
        return
        ;;
    import)
        if [[ $current == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "-b --backup -f --force -q --quiet --help --" -- "$current")
            return
        fi
        ;;
    export)
        # After -o: where the map goes, any name ("-" for standard output).
        if [[ ${COMP_WORDS[COMP_CWORD - 1]} == @(-o|--output) ]]; then
            mapfile -t COMPREPLY < <(compgen -f -- "$current")
            compopt -o filenames 2>/dev/null
            return
        fi
        if [[ $current == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "-f --force -o --output --help --" -- "$current")
            return
        fi
        ;;
    restore)
        if [[ $current == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "-f --force --list --undo --original --help --" -- "$current")
            return
        fi
        ;;
    diff)
        if [[ ${COMP_WORDS[COMP_CWORD - 1]} == --format ]]; then
            mapfile -t COMPREPLY < <(compgen -W "tsv" -- "$current")
            return
        fi
        if [[ $current == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--format=tsv --help --" -- "$current")
            return
        fi
        ;;
    *)
        return
        ;;
    esac
    # The files after the command, options (and -o's file) aside: the
    # executable, then the map, whatever the letter case of their endings;
    # folders always, to walk into.
    local files=0 i
    for ((i = 2; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == @(-o|--output|--format) ]]; then
            i=$((i + 1))
        elif [[ ${COMP_WORDS[i]} != -* ]]; then
            files=$((files + 1))
        fi
    done
    local ending=.exe name
    [ "$files" -ge 1 ] && ending=.csv
    [ "$files" -ge 1 ] && [ "$command" = restore ] && ending=.bak
    [ "$files" -ge 1 ] && [ "$command" = export ] && return
    [ "$files" -ge 2 ] && return
    COMPREPLY=()
    while IFS= read -r name; do
        if [ -d "$name" ] || [[ ${name,,} == *"$ending" ]]; then
            COMPREPLY+=("$name")
        fi
    done < <(compgen -f -- "$current")
    compopt -o filenames 2>/dev/null
}
complete -F _tarvolo_chants tarvolo-chants
