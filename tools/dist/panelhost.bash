# Bash completion for panelhost: verbs, options, gauge names, scenario and
# other files. Verbs and options are read from the panelhost being completed
# (its --help and VERB --help), gauge names from its `list`, so the completion
# follows the program it completes. Installed by `make install` as
# PREFIX/share/bash-completion/completions/panelhost.

# The files of one extension (and folders, to walk into), or every file.
_panelhost_files() {
  local ext=$1 cur=$2 f
  compopt -o filenames 2>/dev/null
  while IFS= read -r f; do COMPREPLY+=("$f"); done < <(compgen -d -- "$cur")
  if [ -n "$ext" ]; then
    while IFS= read -r f; do COMPREPLY+=("$f"); done < <(compgen -f -X "!*.$ext" -- "$cur")
  else
    while IFS= read -r f; do COMPREPLY+=("$f"); done < <(compgen -f -- "$cur")
  fi
}

# The gauge names of the module (the --module given, or panelhost's own).
_panelhost_gauges() {
  local gauges w
  gauges=$("$prog" list "${module[@]}" 2>/dev/null | awk 'NR > 1 { print $2 }')
  while IFS= read -r w; do COMPREPLY+=("$w"); done < <(compgen -W "$gauges" -- "$1")
}

_panelhost() {
  COMPREPLY=()
  local cur=${COMP_WORDS[COMP_CWORD]} prev=
  [ "$COMP_CWORD" -gt 0 ] && prev=${COMP_WORDS[COMP_CWORD - 1]}
  # --opt=VALUE: bash splits at the "=", so the option is a word or two back.
  if [ "$cur" = "=" ]; then
    cur=
  elif [ "$prev" = "=" ] && [ "$COMP_CWORD" -gt 1 ]; then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  local prog=${COMP_WORDS[0]}
  prog=${prog/#\~/$HOME}

  # The verb is the first word that is no option nor an option's value.
  local verb= words=0 module=() i w
  for ((i = 1; i < COMP_CWORD; ++i)); do
    w=${COMP_WORDS[i]}
    if [ "$w" = --module ]; then
      [ "${COMP_WORDS[i + 1]}" = "=" ] && i=$((i + 1))
      module=(--module "${COMP_WORDS[i + 1]}")
      i=$((i + 1))
    elif [ "$w" = "=" ]; then
      i=$((i + 1))  # an option's value
    elif [ "${w#-}" = "$w" ]; then
      [ -z "$verb" ] && verb=$w
      words=$((words + 1))
    fi
  done

  local help
  if [ -z "$verb" ]; then
    help=$("$prog" --help 2>/dev/null)
  else
    help=$("$prog" "$verb" --help 2>/dev/null)
  fi

  # An option's value: the placeholder its help names (FILE.png, FILE, DIR,
  # GAUGE).
  if [ "${prev#-}" != "$prev" ] && [ "${cur#-}" = "$cur" ]; then
    local what
    what=$(grep -oE -- "(^|[[:space:][])$prev[ =][A-Z][A-Za-z0-9_.]*" <<<"$help" | head -1)
    what=${what##*[ =]}
    case $what in
      FILE.*) _panelhost_files "${what#FILE.}" "$cur"; return 0 ;;
      FILE) _panelhost_files "" "$cur"; return 0 ;;
      GAUGE*) _panelhost_gauges "$cur"; return 0 ;;
      DIR) compopt -o filenames 2>/dev/null
           while IFS= read -r w; do COMPREPLY+=("$w"); done < <(compgen -d -- "$cur")
           return 0 ;;
      ?*) return 0 ;;  # a number or a word of its own: nothing to offer
    esac
  fi

  if [ "${cur#-}" != "$cur" ]; then
    local opts
    opts=$(grep -oE -- '(^|[[:space:][])--?[a-zA-Z][a-zA-Z0-9-]*' <<<"$help" | tr -d ' \t[' | sort -u)
    while IFS= read -r w; do COMPREPLY+=("$w"); done < <(compgen -W "$opts" -- "$cur")
    return 0
  fi

  case $verb in
    '' | help)
      # help takes one verb.
      if [ "$words" -le 1 ]; then
        local verbs
        verbs=$("$prog" --help 2>/dev/null | awk '/^  [a-z]+ / { print $1 }')
        while IFS= read -r w; do COMPREPLY+=("$w"); done < <(compgen -W "$verbs" -- "$cur")
      fi ;;
    tree | render | view | fly)
      _panelhost_gauges "$cur" ;;
    run)
      _panelhost_files scn "$cur" ;;
  esac
  return 0
}

complete -F _panelhost panelhost
