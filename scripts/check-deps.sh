#!/usr/bin/env bash
# Proves that a fresh machine gets everything the build and the tests use from our install lists:
#   scripts/check-deps.sh <build folder or its CMakeCache.txt> [<scripts folder>]
# Every package configuration CMake found under /usr (the *_DIR entries of CMakeCache.txt), and every
# outside program and Python module the tests call (scripts/test-peers.txt), must come from a Debian
# package that an install list names (scripts/install-deps.sh --list) or that one of those depends
# on. Otherwise it names the package to add and fails. The scripts folder defaults to this one; the
# script's own test points it at a changed copy.
set -euo pipefail

cache=${1:?usage: check-deps.sh <build folder or CMakeCache.txt> [<scripts folder>]}
[[ -d $cache ]] && cache="$cache/CMakeCache.txt"
scripts=${2:-$(cd "$(dirname "$0")" && pwd)}
[[ -r $cache ]] || { echo "check-deps: no $cache" >&2; exit 2; }

# Everything the install lists bring: the listed packages and, recursively, what they depend on.
# apt-cache walks the graph once; the walk is kept beside the CMake cache, valid while dpkg's database
# is unchanged and the lists name no package it has not seen. A list that names fewer packages (the
# script's own test takes one out at a time) is walked again from the kept graph, in awk.
mapfile -t listed < <("$scripts/install-deps.sh" --list | sort -u)
store="$(dirname "$cache")/check-deps"
mkdir -p "$store"
graph="$store/graph.txt" walked="$store/walked.txt" stamp="$store/dpkg-status.sha"
now=$(sha256sum /var/lib/dpkg/status | cut -d' ' -f1)
if [[ ! -r $graph || ! -r $walked || $(cat "$stamp" 2>/dev/null) != "$now" ]] ||
   [[ -n $(comm -23 <(printf '%s\n' "${listed[@]}") "$walked") ]]; then
  apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "${listed[@]}" 2>/dev/null >"$graph.$$" || true
  printf '%s\n' "${listed[@]}" >"$walked.$$"
  mv "$graph.$$" "$graph" && mv "$walked.$$" "$walked" && echo "$now" >"$stamp"
fi
declare -A brought
for name in "${listed[@]}"; do brought[$name]=1; done
while read -r name; do
  brought[$name]=1
done < <(printf '%s\n' "${listed[@]}" | awk '
  # The graph: a package at the start of a line, then its dependencies and their providers indented.
  FNR == NR {
    if ($0 !~ /^ /) { node = $1; sub(/:.*/, "", node); known[node] = 1; next }
    target = $NF; gsub(/[<>]/, "", target); sub(/:.*/, "", target)
    edges[node] = edges[node] " " target
    next
  }
  { queue[++tail] = $1 }
  END {
    for (head = 1; head <= tail; head++) {
      name = queue[head]
      if (name in seen) continue
      seen[name] = 1
      if (!(name in known)) continue
      print name
      n = split(edges[name], next_names, " ")
      for (i = 1; i <= n; i++) if (!(next_names[i] in seen)) queue[++tail] = next_names[i]
    }
  }' "$graph" -)

failures=0
# What the build and the tests need, gathered first: dpkg is asked once for the owners of all files.
needs_what=() needs_file=()
require() {  # <what> <file>
  needs_what+=("$1")
  needs_file+=("$2")
}

# Package configurations: <Name>_DIR:PATH=/usr/... and the Config file in that folder.
while IFS='=' read -r key dir; do
  name=${key%%_DIR:*}
  config=""
  for candidate in "$dir/${name}Config.cmake" "$dir/${name}-config.cmake" "$dir/${name,,}-config.cmake"; do
    [[ -f $candidate ]] && { config=$candidate; break; }
  done
  if [[ -z $config ]]; then  # the first in name order of the folder's configurations, if any
    for candidate in "$dir"/*Config.cmake "$dir"/*-config.cmake; do
      [[ -f $candidate && ( -z $config || $candidate < $config ) ]] && config=$candidate
    done
  fi
  [[ -n $config ]] || continue  # a folder of helper scripts, no package of its own
  require "the CMake package $name" "$config"
done < <(grep -E '^[A-Za-z0-9_]+_DIR:PATH=/usr/' "$cache")

# The outside programs and Python modules the tests call.
while read -r kind name; do
  case $kind in
    ''|\#*) continue ;;
    program)
      # A bare name is looked up where the tests' shells find it; /usr/bin/python3 stands as written.
      if ! path=$(PATH="/usr/bin:/bin:/usr/sbin:/sbin" command -v "$name"); then
        echo "check-deps: the tests call $name, which is not installed: add its package to scripts/packages.d/"
        failures=$((failures + 1))
        continue
      fi
      require "the program $name" "$(readlink -f "$path")" ;;
    python)
      if ! path=$(/usr/bin/python3 -c "import $name, sys; sys.stdout.write($name.__file__)" 2>/dev/null); then
        echo "check-deps: the tests import the Python module $name, which /usr/bin/python3 cannot: add its" \
             "package (python3-…) to scripts/packages.d/"
        failures=$((failures + 1))
        continue
      fi
      require "the Python module $name" "$path" ;;
    *)
      echo "check-deps: $scripts/test-peers.txt: unknown kind '$kind'" >&2
      exit 2 ;;
  esac
done <"$scripts/test-peers.txt"

# The owners of every needed file in one question (dpkg knows some files by their name before /usr was
# merged, so both names are asked). Its lines read "<package>[:arch][, <package>…]: <path>".
declare -A owners
if [[ ${#needs_file[@]} -gt 0 ]]; then
  queries=()
  for file in "${needs_file[@]}"; do
    queries+=("$file")
    [[ $file == /usr/* ]] && queries+=("${file#/usr}")
  done
  while IFS= read -r line; do
    [[ $line == "diversion by "* || $line != *": /"* ]] && continue
    path=${line##*: } packages=${line%: *}
    for pkg in ${packages//,/ }; do
      owners[$path]+=" ${pkg%%:*}"
    done
  done < <(dpkg-query -S "${queries[@]}" 2>/dev/null || true)
fi

for i in "${!needs_file[@]}"; do
  what=${needs_what[$i]} file=${needs_file[$i]} found=""
  packages=${owners[$file]:-${owners[${file#/usr}]:-}}
  if [[ -z ${packages// /} ]]; then
    echo "check-deps: $what ($file) belongs to no Debian package; it cannot come from our install lists"
    failures=$((failures + 1))
    continue
  fi
  for pkg in $packages; do
    [[ -n ${brought[$pkg]:-} ]] && found=$pkg
  done
  if [[ -z $found ]]; then
    echo "check-deps: $what ($file) comes from the Debian package $(tr ' ' '\n' <<<"$packages" | sed '/^$/d' |
         sort -u | paste -sd/), which no install list names or brings in: add it to scripts/packages.d/<folder>.txt"
    failures=$((failures + 1))
  fi
done

if [[ $failures -gt 0 ]]; then
  echo "check-deps: $failures missing from the install lists; a fresh machine would fail" >&2
  exit 1
fi
