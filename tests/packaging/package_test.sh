#!/usr/bin/env bash
# package_test.sh BINARY SOURCE_DIR: builds both packages from BINARY and checks them.
set -euo pipefail
bin="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

mapfile -t debs < <("$src/packaging/build-deb.sh" "$bin" "$work/out")
game="${debs[0]}"
server="${debs[1]}"
version="$("$bin" --version | awk '{print $2}')"
[[ "$game" == */party_${version}_amd64.deb ]] || fail "the game's package is $game"
[[ "$server" == */party-server_${version}_amd64.deb ]] || fail "the servers' package is $server"

expect_contents() {
  local deb="$1" listing
  shift
  listing="$(dpkg-deb --contents "$deb" | awk '{print $6}')"
  for path in "$@"; do
    grep -qxF "./$path" <<<"$listing" || fail "$(basename "$deb") lacks $path"
  done
}
expect_contents "$game" usr/games/party usr/share/applications/party.desktop usr/share/metainfo/party.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/party.svg usr/share/man/man6/party.6.gz usr/share/doc/party/copyright \
  usr/share/doc/party/changelog.gz \
  usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/party.png
expect_contents "$server" lib/systemd/system/party-rooms.service lib/systemd/system/party-accounts.service \
  etc/party/rooms.conf etc/party/accounts.conf usr/share/doc/party-server/copyright

depends="$(dpkg-deb --field "$game" Depends)"
for dep in "libc6 (" "libsdl2-2.0-0" "fonts-dejavu-core"; do
  [[ "$depends" == *"$dep"* ]] || fail "the game's Depends lacks $dep: $depends"
done
[[ "$(dpkg-deb --field "$server" Depends)" == *"party (= $version)"* ]] || fail "the servers' package needs this very game"

# The icon sizes are what their folders say.
dpkg-deb -x "$game" "$work/root"
dpkg-deb -x "$server" "$work/root"
size="$(identify -format '%wx%h' "$work/root/usr/share/icons/hicolor/48x48/apps/party.png")"
[[ "$size" == 48x48 ]] || fail "the 48x48 icon is $size"
man -l "$work/root/usr/share/man/man6/party.6.gz" 2>&1 >/dev/null | grep . && fail "the man page has errors"

# lintian: no errors (warnings and notes are let through).
for deb in "$game" "$server"; do
  if ! lintian --fail-on error "$deb" >"$work/lintian.txt" 2>&1; then
    fail "lintian on $(basename "$deb"):"
    cat "$work/lintian.txt" >&2
  fi
done

# The units, in the unpacked tree with the system's targets beside them.
units=(lib/systemd/system/party-rooms.service lib/systemd/system/party-accounts.service)
cp -n /lib/systemd/system/*.target "$work/root/lib/systemd/system/"
(cd "$work/root" && systemd-analyze verify --man=no --root="$work/root" "${units[@]}") ||
  fail "systemd-analyze verify"
for unit in "${units[@]}"; do
  exposure="$(cd "$work/root" && systemd-analyze security --offline=true --root="$work/root" "$unit" 2>&1 |
    sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p')"
  echo "systemd-analyze security $(basename "$unit"): $exposure"
  awk -v e="$exposure" 'BEGIN { exit !(e != "" && e <= 2.0) }' || fail "$(basename "$unit") is exposed at ${exposure:-?}"
done

# Into the real system only as root (CI is), and only where no party package is installed already.
if ((EUID == 0)); then
  if dpkg -s party >/dev/null 2>&1 || dpkg -s party-server >/dev/null 2>&1; then
    fail "a party package is installed on this machine already; not touching it"
  else
    (
      flock 9
      export DEBIAN_FRONTEND=noninteractive
      dpkg -i "$game" "$server" >"$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt" >&2; exit 1; }
      installed="$(/usr/games/party --version)"
      [[ "$installed" == "party $version" ]] || { echo "installed party says: $installed" >&2; exit 1; }
      getent passwd party >/dev/null || { echo "no system user party" >&2; exit 1; }
      [[ "$(stat -c %G /etc/party/accounts.conf)" == party ]] || { echo "accounts.conf is not the party group's" >&2; exit 1; }
      dpkg --purge party-server party >"$work/dpkg.txt" 2>&1 || { cat "$work/dpkg.txt" >&2; exit 1; }
      for left in /usr/games/party /lib/systemd/system/party-rooms.service /etc/party /usr/share/doc/party \
        /usr/share/icons/hicolor/scalable/apps/party.svg; do
        [[ ! -e "$left" ]] || { echo "left behind: $left" >&2; exit 1; }
      done
    ) 9>/var/lock/party-package-test || fail "install, run and removal"
  fi
else
  echo "not root: the packages were not installed on this machine"
fi

((failures == 0)) || exit 1
echo "ok: $(basename "$game") $(basename "$server")"
