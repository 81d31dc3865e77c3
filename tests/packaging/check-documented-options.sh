#!/usr/bin/env bash
# The verbs and options tonvale-cli's --help lists are the ones its manual page
# documents and its shell completion offers, so that a new option cannot be
# shipped undocumented, nor a removed one still be offered.
# Usage: check-documented-options.sh TONVALE_CLI MANUAL_PAGE BASH_COMPLETION ZSH_COMPLETION
set -euo pipefail
cli=$1
manual=$2
bash_completion=$3
zsh_completion=$4
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The manual page as a reader sees it, in plain ASCII so that "\-" reads as "-".
manual_text=$(LC_ALL=C MANWIDTH=200 man -E ascii -l "$manual" 2>/dev/null | sed 's/.\x08//g')
[[ -n $manual_text ]] || { echo "FAIL: $manual does not render" >&2; exit 1; }
# shellcheck source=/dev/null
source "$bash_completion"
zsh -n "$zsh_completion" || fail "$zsh_completion is not valid zsh"

# Options named in a usage text: words starting with - or --, and a bare -- in brackets.
options_in() {
  grep -oE '(^|[][ ,])--?[a-z][a-z0-9-]*' <<<"$1" | sed 's/^[^-]*//'
  grep -qF '[--]' <<<"$1" && echo --
  true
}
# A whole word of text, an option or a verb, in a file's text.
mentions() { grep -qE -- "(^|[^a-z0-9-])$2([^a-z0-9-]|\$)" <<<"$1"; }
# The options the manual page documents as items of its OPTIONS subsection SECTION
# ("General" or a verb): the names in each item's tag, such as "-o, --output FOLDER".
documented() {
  awk -v section="$1" '
    /^[^ ]/ { in_options = ($0 == "OPTIONS"); in_section = 0; next }
    in_options && /^   [^ ]/ { in_section = ($0 == "   " section); next }
    in_options && in_section && /^       [^ ]/ {
      tag = substr($0, 8); sub(/  .*/, "", tag)
      n = split(tag, names, ", ")
      # A short tag such as "--tags" shares its line with the text: only options count.
      for (i = 1; i <= n; i++) { split(names[i], words, " "); if (words[1] ~ /^-/) print words[1] }
    }' <<<"$manual_text" | sort -u
}
words() { paste -sd ' ' <<<"$1"; }

verbs=$("$cli" --help | sed -n '/^Verbs:/,/^$/p' | sed -n 's/^  \([a-z][a-z-]*\)  .*/\1/p' | sort)
[[ -n $verbs ]] || fail "no verbs found in tonvale-cli --help"
offered_verbs=$(COMP_WORDS=(tonvale-cli ''); COMP_CWORD=1; _tonvale_cli || true; printf '%s\n' "${COMPREPLY[@]}" | sort)
[[ $offered_verbs == "$verbs" ]] || fail "bash completion offers the verbs [$(words "$offered_verbs")], --help lists [$(words "$verbs")]"
zsh_text=$(cat "$zsh_completion")

for verb in $verbs; do
  mentions "$manual_text" "tonvale-cli $verb" || fail "the manual page has no synopsis of $verb"
  mentions "$zsh_text" "$verb" || fail "zsh completion does not know the verb $verb"
  listed=$(options_in "$("$cli" "$verb" --help)" | sort -u)
  in_manual=$(documented "$verb")
  [[ $listed == "$in_manual" ]] \
    || fail "$verb: the manual page documents [$(words "$in_manual")], --help lists [$(words "$listed")]"
  # Every verb answers --help, though its usage does not list it.
  offered=$(_tonvale_cli_options "$verb" | tr ' ' '\n' | sort -u)
  [[ $(printf '%s\n' "$listed" --help | sort -u) == "$offered" ]] \
    || fail "$verb: bash completion offers [$(words "$offered")], --help lists [$(words "$listed")] and --help"
  for option in $listed; do
    [[ $option == -- ]] || mentions "$zsh_text" "$option" || fail "$verb: zsh completion does not offer $option"
  done
done
general=$(documented General)
for option in --help --version; do
  grep -qxF -- "$option" <<<"$general" || fail "the manual page does not document $option"
done

if ((failures)); then
  echo "$failures difference(s) between tonvale-cli --help and its documentation" >&2
  exit 1
fi
echo "manual page and completion cover the verbs and options of tonvale-cli --help: $(paste -sd ' ' <<<"$verbs")"
