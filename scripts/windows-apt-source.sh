#!/usr/bin/env bash
# Fetches and unpacks the Debian source of the installed package PKG (a binary
# package: sqlite3, libcsv-dev, qt6-base-dev) into DESTDIR (`apt-get source`) and
# prints the unpacked folder. The machine's apt configuration is never touched:
# a private one under the cache names deb-src entries for the same archives and
# suites as the machine's own `deb` entries, with lists and downloads of its own.
#   bash scripts/windows-apt-source.sh PKG DESTDIR
# The version fetched is the installed one, so the Windows build uses the same
# library code as the Linux build.
set -euo pipefail
pkg=$1
dest=$2
cache=${TERNOLK_WINDOWS_CACHE:-$HOME/.cache/ternolk-windows}
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$dest"

# deb-src lines for every enabled deb entry: one-line lists and deb822 .sources.
sources_new=$apt_dir/sources.list.new
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]\+/deb-src /p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris != "") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          opt = signed != "" ? "[signed-by=" signed "] " : ""
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print "deb-src " opt u[i] " " s[j] " " comps
        }
        types = uris = suites = comps = signed = enabled = ""
      }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      {
        key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
        if (key == "types") types = $0
        else if (key == "uris") uris = $0
        else if (key == "suites") suites = $0
        else if (key == "components") comps = $0
        else if (key == "signed-by") signed = $0
        else if (key == "enabled") enabled = tolower($0)
      }
      END { flush() }' "$f"
  done
} >"$sources_new"
if ! grep -q . "$sources_new"; then
  echo "windows-apt-source: the machine's apt configuration names no deb entries" >&2
  exit 1
fi

apt_opts=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=-
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache::Archives="$apt_dir/archives"
          -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
          -o Debug::NoLocking=true -o APT::Sandbox::User="$(id -un)")
# One fetch of the source indexes per change of the entries (or when they are a day old).
exec 9>"$apt_dir/.lock"
flock 9
if ! cmp -s "$sources_new" "$apt_dir/sources.list" || [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mtime -1 -print -quit)" ]; then
  mv "$sources_new" "$apt_dir/sources.list"
  apt-get "${apt_opts[@]}" update -qq >&2 || { rm -f "$apt_dir/sources.list"; exit 1; }
else
  rm -f "$sources_new"
fi

# The source of the machine's binary package, at the machine's version.
source_name=$(dpkg-query -W -f='${source:Package}' "$pkg")
version=$(dpkg-query -W -f='${source:Version}' "$pkg")
upstream=${version#*:}
upstream=${upstream%-*}
folder=$dest/$source_name-$upstream
if [ ! -d "$folder" ]; then
  log=$apt_dir/source-$source_name.log
  if ! (cd "$dest" && apt-get "${apt_opts[@]}" source -qq --only-source "$source_name=$version" >"$log" 2>&1 </dev/null); then
    cat "$log" >&2
    exit 1
  fi
fi
[ -d "$folder" ] || { echo "windows-apt-source: $folder was not unpacked" >&2; exit 1; }
echo "$folder"
