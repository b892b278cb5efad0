# bash completion for tavo: switches (/FMT=...), GNU-style options (--format=...), the format
# names, paper sizes and other values after them, and plot files.

_tavo_formats='SCRN SCRNI SCRNM VIEW 960 PCI CCRF MAP HPGL HPGL2 PS EPS PCL PCL4 PCL5 PCL5+ BJ300 BJ300+ ESCP9- ESCP9 ESCP9+ ESCP24 ESCP24+ PDF SVG PNG DXF'
_tavo_papers='A4 A3 A2 FIT'
_tavo_specials='FAILBUFFER PENUPS NOINIT IGNORERASTER NOWINDOW SOLIDLINES'
_tavo_mirrors='X Y XY'
_tavo_switches='/STEPS= /ROT= /MIRROR= /SCALE= /FMT= /DPI= /FILE= /OPEN /PAPER= /PENS= /WIDTH= /MERGE /DOTS /LIST /SPECIAL= /AUTO /CFG= /BATCH /JOBS= /TIMEOUT= /MANIFEST= /QUIET /VERSION /SIZE= /TEXT= /?'
_tavo_options='-f --format= -o --output= -q --quiet --open --list --auto --cfg= --batch --jobs= --dpi= --paper= --size= -h --help -V --version --'

# Plot files (any case of .pci) and folders that start with $1.
_tavo_plot_files() {
    local name
    while IFS= read -r name; do
        if [[ -d $name ]]; then
            printf '%s/\n' "$name"
        elif [[ ${name,,} == *.pci ]]; then
            printf '%s\n' "$name"
        fi
    done < <(compgen -f -- "$1")
}

# The words of $2 (blank-separated) that begin with $3 in any case, each after the prefix $1.
_tavo_values() {
    local word
    for word in $2; do
        [[ $word == "${3^^}"* ]] && printf '%s%s\n' "$1" "$word"
    done
}

_tavo() {
    # The word as typed, "=" and ":" included: bash splits words at them.
    local line=${COMP_LINE:0:COMP_POINT}
    local cur=${line##*[[:space:]]}
    local before=${line%"$cur"}
    local words
    read -r -a words <<< "$before"
    local prev=${words[${#words[@]}-1]}
    local up=${cur^^}
    local candidates=() filenames=

    case $prev in
        -f|--format)
            mapfile -t candidates < <(_tavo_values '' "$_tavo_formats" "$cur") ;;
        -o|--output)
            mapfile -t candidates < <(compgen -f -- "$cur"); filenames=1 ;;
    esac
    if [[ $prev != @(-f|--format|-o|--output) ]]; then
        case $up in
            /FMT[=:]*) mapfile -t candidates < <(_tavo_values "${cur:0:5}" "$_tavo_formats" "${cur:5}") ;;
            /PAPER[=:]*) mapfile -t candidates < <(_tavo_values "${cur:0:7}" "$_tavo_papers" "${cur:7}") ;;
            /SPECIAL[=:]*) mapfile -t candidates < <(_tavo_values "${cur:0:9}" "$_tavo_specials" "${cur:9}") ;;
            /MIRROR[=:]*) mapfile -t candidates < <(_tavo_values "${cur:0:8}" "$_tavo_mirrors" "${cur:8}") ;;
            /FILE[=:]*|/MANIFEST[=:]*)
                local key=${cur%%[=:]*}?
                key=${cur:0:${#key}}
                mapfile -t candidates < <(compgen -f -P "$key" -- "${cur:${#key}}"); filenames=1 ;;
            --FORMAT=*) mapfile -t candidates < <(_tavo_values '--format=' "$_tavo_formats" "${cur:9}") ;;
            --PAPER=*) mapfile -t candidates < <(_tavo_values '--paper=' "$_tavo_papers" "${cur:8}") ;;
            --OUTPUT=*) mapfile -t candidates < <(compgen -f -P '--output=' -- "${cur:9}"); filenames=1 ;;
            /*[=:]*) ;;
            /*) mapfile -t candidates < <(_tavo_values '' "$_tavo_switches" "$cur") ;;
            -*) mapfile -t candidates < <(compgen -W "$_tavo_options" -- "$cur") ;;
            *) mapfile -t candidates < <(_tavo_plot_files "$cur"); filenames=1 ;;
        esac
    fi

    # Bash replaces only the part of the word after its last "=" or ":".
    local word=${COMP_WORDS[COMP_CWORD]}
    local strip=${cur%"$word"}
    [[ $cur == *"$word" ]] || strip=
    COMPREPLY=("${candidates[@]#"$strip"}")
    # A value that ends in "=" waits for more; so does a folder.
    if [[ ${#COMPREPLY[@]} -eq 1 && ( ${COMPREPLY[0]} == *= || ${COMPREPLY[0]} == */ ) ]]; then
        compopt -o nospace 2>/dev/null
    fi
    [[ -n $filenames ]] && compopt -o filenames 2>/dev/null
    return 0
}

complete -F _tavo tavo
