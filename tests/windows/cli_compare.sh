#!/usr/bin/env bash
# Runs every case of a command table (cli_cases.txt) with the Linux ternolk-cli
# and with ternolk-cli.exe under wine, each case on its own fresh copy of the
# demo folder that program made, and compares what they give: stdout, stderr
# (times of day masked), exit codes, and every file of the case's folder byte
# for byte. The two demo folders themselves must be equal too.
#   cli_compare.sh LINUX_CLI WINDOWS_CLI WINE_RUNNER CASES WORKDIR
# Exits 1 naming each difference.
set -euo pipefail
linux_cli=$1
windows_cli=$2
runner=$3
cases=$(cd "$(dirname "$4")" && pwd)/$(basename "$4")
work=$5
jobs=${TERNOLK_COMPARE_JOBS:-$(nproc)}

rm -rf "$work"
mkdir -p "$work/linux" "$work/windows"
work=$(cd "$work" && pwd)

# A Windows path for a folder of this machine (wine's Z: drive is /).
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

# run SIDE ARGS...: one program run in the current folder, with a history and a
# settings file of the case's own.
run() {
  local side=$1
  shift
  if [ "$side" = linux ]; then
    XDG_DATA_HOME=$case_dir/data TERNOLK_SETTINGS=$case_dir/settings.tmx "$linux_cli" "$@"
  else
    XDG_DATA_HOME=$(windows_path "$case_dir/data") TERNOLK_SETTINGS=$(windows_path "$case_dir/settings.tmx") \
      "$runner" "$windows_cli" "$@"
  fi
}

# The demo folder each program makes, once; every case starts from a copy.
for side in linux windows; do
  case_dir=$work/$side/demo
  mkdir -p "$case_dir/logs" "$case_dir/files"
  (cd "$case_dir/files" && set +e && run "$side" demo game >../logs/1.stdout 2>../logs/1.stderr
   echo $? >../logs/1.rc)
done

# Case names and their lines, numbered; without Qt (TERNOLK_COMPARE_WITHOUT_QT=1,
# a build with TERNOLK_WITH_QT off) the cases of the picture and card commands are left out.
if [ "${TERNOLK_COMPARE_WITHOUT_QT:-0}" = 1 ]; then
  mapfile -t names < <(sed -n 's/^== //p' "$cases" | grep -v '\[Qt\]$')
  echo "cli_compare: $(grep -c '^== .*\[Qt\]$' "$cases") cases that need Qt left out (a build without Qt)"
else
  mapfile -t names < <(sed -n 's/^== //p' "$cases")
fi

run_case() {
  local side=$1 index=$2 name=${names[$2]}
  case_dir=$work/$side/case-$index
  rm -rf "$case_dir"
  mkdir -p "$case_dir/logs" "$case_dir/files"
  cp -a "$work/$side/demo/files/game" "$case_dir/files/game"
  cd "$case_dir/files"
  local n=0 line
  while IFS= read -r line; do
    n=$((n + 1))
    local -a args
    eval "args=($line)"
    case ${args[0]} in
      write) printf '%b' "${args[2]}" >"${args[1]}" ;;
      remove) rm -f "${args[1]}" ;;
      copy-game) cp -a "$work/$side/demo/files/game" "${args[1]}" ;;
      *)
        set +e
        run "$side" "${args[@]}" >"../logs/$n.stdout" 2>"../logs/$n.stderr" </dev/null
        echo $? >"../logs/$n.rc"
        set -e
        ;;
    esac
  done < <(awk -v want="$name" '/^== /{inside = (substr($0, 4) == want); next} inside && NF && !/^#/' "$cases")
}

pids=()
for side in linux windows; do
  for index in "${!names[@]}"; do
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
    (run_case "$side" "$index") &
    pids+=($!)
  done
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
if ((status)); then
  echo "cli_compare: a case could not be run" >&2
  exit 1
fi

# Times of day (history entries) differ between the runs; nothing else may.
mask() { sed -E 's/[0-9]{4}-[0-9]{2}-[0-9]{2}[T ][0-9]{2}:[0-9]{2}:[0-9]{2}/TIME/g' "$1"; }

# A card's picture is drawn text, and each system draws text with its own font
# engine (FreeType here, GDI there): its pixels may differ. Everything else of
# it must not: the general's data, the size, every chunk but the pixel data.
png_chunks() {
  perl -e 'local $/; my $d = <STDIN>; my $i = 8;
           while ($i + 8 <= length $d) {
             my ($n, $t) = unpack("N a4", substr($d, $i, 8));
             print $t, " ", unpack("H*", substr($d, $i + 8, $n)), "\n" unless $t eq "IDAT";
             $i += 12 + $n;
           }' <"$1"
}
is_card() { [[ $1 == *.png ]] && png_chunks "$1" | grep -q "^iTXt $(printf 'ternolk-general' | od -An -tx1 | tr -d ' \n')"; }
cards_drawn=0

differences=0
say() { echo "$*"; differences=$((differences + 1)); }
compare_dir() {
  local label=$1 a=$work/linux/$2 b=$work/windows/$2
  for log in $(cd "$a/logs" && ls | sort -n); do
    n=${log%%.*}
    [ -f "$b/logs/$log" ] || continue
    if ! cmp -s <(mask "$a/logs/$log") <(mask "$b/logs/$log"); then
      local command
      command=$(awk -v want="$label" -v n="$n" '/^== /{inside = (substr($0, 4) == want); k = 0; next}
                  inside && NF && !/^#/ { if (++k == n) print }' "$cases")
      say "[$label] line $n (${command:-demo game}): ${log#*.} differs"
      diff <(mask "$a/logs/$log") <(mask "$b/logs/$log") | head -n 20 | sed 's/^/    /' || true
    fi
  done
  if ! diff -q <(ls "$a/logs" | sort) <(ls "$b/logs" | sort) >/dev/null; then
    say "[$label] the two sides ran different commands: $(ls "$a/logs" | wc -l) and $(ls "$b/logs" | wc -l) logs"
  fi
  # Every file the case's folder holds, byte for byte, and no file on one side only.
  if ! diff <(cd "$a/files" && find . -type f | sort) <(cd "$b/files" && find . -type f | sort) >/dev/null; then
    say "[$label] the folders hold different files:"
    diff <(cd "$a/files" && find . -type f | sort) <(cd "$b/files" && find . -type f | sort) | sed 's/^/    /' || true
  fi
  while IFS= read -r f; do
    [ -f "$b/files/$f" ] || continue
    cmp -s "$a/files/$f" "$b/files/$f" && continue
    if is_card "$a/files/$f" && cmp -s <(png_chunks "$a/files/$f") <(png_chunks "$b/files/$f"); then
      cards_drawn=$((cards_drawn + 1))
      continue
    fi
    say "[$label] $f differs: $(cmp "$a/files/$f" "$b/files/$f" 2>&1 | head -n 1)"
  done < <(cd "$a/files" && find . -type f | sort)
}

compare_dir "demo" demo
for index in "${!names[@]}"; do
  compare_dir "${names[$index]}" "case-$index"
done
commands=$(grep -c . <(cat "$work"/linux/*/logs/*.rc))
if ((differences)); then
  echo "cli_compare: $differences differences in ${#names[@]} cases ($commands commands)"
  exit 1
fi
# Kept for a look when something differed; otherwise gone (two demo folders per case).
rm -rf "$work"
echo "cli_compare: ${#names[@]} cases, $commands commands: the same bytes from both programs" \
     "($cards_drawn card pictures whose drawn text differs, every other byte of them equal)"
