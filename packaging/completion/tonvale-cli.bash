# bash completion for tonvale-cli: the verbs, each verb's options, folders after
# -o and file names everywhere else. Needs nothing from the bash-completion package.

# The options of a verb (or of no verb yet), as its --help lists them.
_tonvale_cli_options()
{
    case $1 in
        '') echo --help --version ;;
        probe) echo -r --recursive --workers --time-limit --help -- ;;
        extract) echo -o --output --format --quality --tags --split-chapters --loudness --mp3 --replace --dry-run -j --jobs --single-pass \
            --track --language --name-language -r --recursive --keep-tree --time-limit --progress --help -- ;;
    esac
}

# The formats of extract --format, as its --help lists them.
_tonvale_cli_formats='copy mka mp3 aac opus flac wav'

# What the value of a verb's option is: "folder", "format", "progress", "loudness", "text"
# (nothing to offer), or nothing at all when the option takes no value.
_tonvale_cli_value()
{
    case $1/$2 in
        extract/-o | extract/--output) echo folder ;;
        extract/--format) echo format ;;
        extract/--progress) echo progress ;;
        extract/--loudness) echo loudness ;;
        probe/--workers | */--time-limit | extract/-j | extract/--jobs | extract/--track | extract/--language | \
            extract/--quality) echo text ;;
    esac
}

_tonvale_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} verb='' only_files='' expects='' word i
    COMPREPLY=()
    # Walks the words before the cursor: the verb, option values and "--".
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -n $expects ]]; then
            expects=''
        elif [[ -z $verb ]]; then
            [[ $word == -* ]] || verb=$word
        elif [[ -z $only_files && $word == -- ]]; then
            only_files=1
        elif [[ -z $only_files && $word == -* ]]; then
            expects=$(_tonvale_cli_value "$verb" "$word")
        fi
    done

    if [[ -z $verb ]]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$(_tonvale_cli_options '')" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W 'probe extract' -- "$cur")
        fi
        return
    fi
    case $expects in
        folder)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -d -- "$cur")
            return ;;
        format)
            mapfile -t COMPREPLY < <(compgen -W "$_tonvale_cli_formats" -- "$cur")
            return ;;
        progress)
            mapfile -t COMPREPLY < <(compgen -W json -- "$cur")
            return ;;
        loudness)
            mapfile -t COMPREPLY < <(compgen -W 'ebu podcast streaming' -- "$cur")
            return ;;
        text) return ;;
    esac
    if [[ -z $only_files && $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_tonvale_cli_options "$verb")" -- "$cur")
        return
    fi
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}

complete -F _tonvale_cli tonvale-cli
