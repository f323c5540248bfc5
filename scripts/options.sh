# shellcheck shell=sh
# The command line every shell script of this repository answers alike, sourced before the script does
# anything: -h or --help prints the script's opening comment (its usage) and ends it with status 0, and a
# word starting with "-" that the script does not know ends it with one line on standard error and
# status 2, so that a mistyped option can never be taken for a folder or a program.
#
#   . "$(dirname "$0")/../scripts/options.sh"
#   options_none "$@"          in a script that takes no option: looks at every argument
#   options_usage              in a script's own option loop, for -h and --help
#   options_refuse WORD        there, for a word it does not know
#
# It also makes awk write and read numbers with a decimal point in every language of the desktop: the
# scripts' figures are read by other scripts and by their tests, and under de_DE.UTF-8 awk's printf
# would write "0,61".

awk() { LC_ALL=C command awk "$@"; }

options_usage() {
    sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"
    exit 0
}

options_refuse() {
    echo "$0: unknown option $1 (--help shows the usage)" >&2
    exit 2
}

options_none() {
    for options_word in "$@"; do
        case "$options_word" in
        -h | --help) options_usage ;;
        -*) options_refuse "$options_word" ;;
        esac
    done
}
