# The option loop the benchmark scripts share, sourced before a script reads its arguments:
#
#   . "$(dirname "$0")/options.sh"; bench_options NAME "$@"
#
# -h or --help prints the script's opening comment (its lines from the second to the first that is no
# comment) and ends it; any other word that starts with "-" is refused, the script ending with status 2.
bench_options() {
    bench_name=$1
    shift
    for argument in "$@"; do
        case "$argument" in
        -h|--help) sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"; exit 0 ;;
        -*) echo "$bench_name: unknown option $argument" >&2; exit 2 ;;
        esac
    done
}
