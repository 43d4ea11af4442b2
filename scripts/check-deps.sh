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
mapfile -t listed < <("$scripts/install-deps.sh" --list | sort -u)
declare -A brought
while read -r name; do
  brought[${name%%:*}]=1
done < <(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
           --no-breaks --no-replaces --no-enhances "${listed[@]}" 2>/dev/null | grep -v '^ ')

failures=0
# The Debian packages that own a file (dpkg knows some files by their name before /usr was merged).
owners() {
  local path=$1 out
  out=$(dpkg-query -S "$path" 2>/dev/null) || out=$(dpkg-query -S "${path#/usr}" 2>/dev/null) || return 1
  sed -n 's/^\(.*\): \/.*$/\1/p' <<<"$out" | tr ',' '\n' | sed 's/^ *//; s/:.*//' | sort -u
}

require() {  # <what> <file>
  local what=$1 file=$2 pkg found=""
  local packages
  if ! packages=$(owners "$file"); then
    echo "check-deps: $what ($file) belongs to no Debian package; it cannot come from our install lists"
    failures=$((failures + 1))
    return
  fi
  for pkg in $packages; do
    [[ -n ${brought[$pkg]:-} ]] && found=$pkg
  done
  if [[ -z $found ]]; then
    echo "check-deps: $what ($file) comes from the Debian package $(echo $packages | tr ' ' '/'), which no" \
         "install list names or brings in: add it to scripts/packages.d/<folder>.txt"
    failures=$((failures + 1))
  fi
}

# Package configurations: <Name>_DIR:PATH=/usr/... and the Config file in that folder.
while IFS='=' read -r key dir; do
  name=${key%%_DIR:*}
  config=""
  for candidate in "$dir/${name}Config.cmake" "$dir/${name}-config.cmake" "$dir/${name,,}-config.cmake"; do
    [[ -f $candidate ]] && { config=$candidate; break; }
  done
  [[ -n $config ]] || config=$(find "$dir" -maxdepth 1 \( -name '*Config.cmake' -o -name '*-config.cmake' \) \
                                 2>/dev/null | sort | head -1)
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

if [[ $failures -gt 0 ]]; then
  echo "check-deps: $failures missing from the install lists; a fresh machine would fail" >&2
  exit 1
fi
