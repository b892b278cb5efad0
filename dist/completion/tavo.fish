# fish completion for tavo: switches (/FMT=...), GNU-style options (--format=...), the format
# names, paper sizes and other values after them, and plot files.

set -g __tavo_formats SCRN SCRNI SCRNM VIEW 960 PCI CCRF MAP HPGL HPGL2 PS EPS PCL PCL4 PCL5 PCL5+ BJ300 BJ300+ ESCP9- ESCP9 ESCP9+ ESCP24 ESCP24+ PDF SVG PNG DXF
set -g __tavo_papers A4 A3 A2 FIT
set -g __tavo_specials FAILBUFFER PENUPS NOINIT IGNORERASTER NOWINDOW SOLIDLINES
set -g __tavo_switches /STEPS= /ROT= /MIRROR= /SCALE= /FMT= /DPI= /FILE= /OPEN /PAPER= /PENS= /WIDTH= /MERGE /DOTS /LIST /SPECIAL= /AUTO /CFG= /BATCH /JOBS= /TIMEOUT= /MANIFEST= /QUIET /VERSION /SIZE= /TEXT= '/?'

# The candidates for a token that starts with a slash: a switch, or the values after one.
function __tavo_switch_values
    set -l token (commandline -ct)
    set -l up (string upper -- $token)
    set -l key (string match -r '^/[A-Za-z]+[=:]' -- $token)
    switch $up
        case '/FMT=*' '/FMT:*'
            printf "$key%s\n" $__tavo_formats
        case '/PAPER=*' '/PAPER:*'
            printf "$key%s\n" $__tavo_papers
        case '/SPECIAL=*' '/SPECIAL:*'
            printf "$key%s\n" $__tavo_specials
        case '/MIRROR=*' '/MIRROR:*'
            printf "$key%s\n" X Y XY
        case '/FILE=*' '/FILE:*' '/MANIFEST=*' '/MANIFEST:*'
            set -l rest (string sub -s (math (string length -- $key) + 1) -- $token)
            printf "$key%s\n" (__fish_complete_path $rest)
        case '/*=*' '/*:*'
        case '/*'
            printf '%s\n' $__tavo_switches
    end
end

# Plot files: any case of .pci, and folders.
function __tavo_plot_files
    set -l token (commandline -ct)
    for name in (__fish_complete_path $token | string replace -r '\t.*' '')
        if test -d $name; or string match -qi '*.pci' -- $name
            printf '%s\n' $name
        end
    end
end

function __tavo_token_is_switch
    string match -q -- '/*' (commandline -ct)
end

complete -c tavo -f
complete -c tavo -n __tavo_token_is_switch -a '(__tavo_switch_values)'
complete -c tavo -n 'not __tavo_token_is_switch' -a '(__tavo_plot_files)'
complete -c tavo -s f -l format -x -a "$__tavo_formats" -d 'Output format, as /FMT='
complete -c tavo -s o -l output -r -F -d 'Output file, as /FILE='
complete -c tavo -s q -l quiet -d 'Only the lines of an error, as /QUIET'
complete -c tavo -l open -d 'Overwrite the output, as /OPEN'
complete -c tavo -l list -d 'List the commands, write nothing, as /LIST'
complete -c tavo -l auto -d 'Guess the link settings, as /AUTO'
complete -c tavo -l cfg -x -d 'Link settings syncs;sync;eom;T|F;T|F, as /CFG='
complete -c tavo -l batch -d 'Convert every file named, as /BATCH'
complete -c tavo -l jobs -x -d 'Files converted at once, as /JOBS='
complete -c tavo -l dpi -x -d 'Resolution of CCRF and PNG, as /DPI='
complete -c tavo -l paper -x -a "$__tavo_papers" -d 'Paper size, as /PAPER='
complete -c tavo -l size -x -d 'PNG fits in N x N pixels, as /SIZE='
complete -c tavo -s h -l help -d 'Usage text, as /?'
complete -c tavo -s V -l version -d 'Name and version, as /VERSION'
