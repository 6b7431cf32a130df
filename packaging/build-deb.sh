#!/usr/bin/env bash
# Builds the game's two Debian packages from a built binary:
#   party_VERSION_ARCH.deb         the game (and the servers' program), menu entry, icon, man page
#   party-server_VERSION_ARCH.deb  the servers as system services: units, /etc/party, a system user
# Usage: packaging/build-deb.sh BINARY OUTDIR; prints the two paths.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bin="$1"
out="$2"
version="$("$bin" --version | awk '{print $2}')"
arch="$(dpkg --print-architecture)"
maintainer="party developers <party@users.noreply.github.com>"
# The same sources give the same packages: dates come from the last commit.
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2>/dev/null || date +%s)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

put() { install -D -m "$1" "$2" "$3"; }
gz() { gzip -9n <"$1" >"$2"; }

# A native package's changelog: one entry for this version.
changelog() {
  local file="$1/usr/share/doc/$2/changelog.gz"
  mkdir -p "$(dirname "$file")"
  printf '%s (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' "$2" "$version" "$version" \
    "$maintainer" "$(date -u -R -d "@$SOURCE_DATE_EPOCH")" | gzip -9n >"$file"
  put 644 "$here/copyright" "$1/usr/share/doc/$2/copyright"
}

# control ROOT PACKAGE DEPENDS SECTION SUMMARY DESCRIPTION...: DEBIAN/control and md5sums.
control() {
  local root="$1" package="$2" depends="$3" section="$4" summary="$5"
  shift 5
  mkdir -p "$root/DEBIAN"
  (cd "$root" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
  {
    printf 'Package: %s\nVersion: %s\nArchitecture: %s\nMaintainer: %s\n' "$package" "$version" "$arch" "$maintainer"
    printf 'Installed-Size: %s\nDepends: %s\nSection: %s\nPriority: optional\n' \
      "$(du -sk --exclude=DEBIAN "$root" | cut -f1)" "$depends" "$section"
    printf 'Description: %s\n' "$summary"
    printf ' %s\n' "$@"
  } >"$root/DEBIAN/control"
}

build() {
  local deb="$out/${2}_${version}_${arch}.deb"
  find "$1" -type d -exec chmod 755 {} +
  dpkg-deb --root-owner-group -Zxz --build "$1" "$deb" >/dev/null
  echo "$deb"
}

# The libraries the binary links, as dpkg-shlibdeps reads them off it.
shlibs() {
  mkdir -p "$work/shlibs/debian"
  printf 'Source: party\n\nPackage: party\nArchitecture: any\n' >"$work/shlibs/debian/control"
  (cd "$work/shlibs" && dpkg-shlibdeps -O "$1" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
}

game() {
  local root="$work/party"
  put 755 "$bin" "$root/usr/games/party"
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/games/party"
  put 644 "$here/party.desktop" "$root/usr/share/applications/party.desktop"
  put 644 "$here/party.metainfo.xml" "$root/usr/share/metainfo/party.metainfo.xml"
  put 644 "$here/party.svg" "$root/usr/share/icons/hicolor/scalable/apps/party.svg"
  local size
  for size in 16 24 32 48 64 128 256; do
    mkdir -p "$root/usr/share/icons/hicolor/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" "$here/party.svg" -o "$root/usr/share/icons/hicolor/${size}x${size}/apps/party.png"
  done
  mkdir -p "$root/usr/share/man/man6"
  sed "s/@VERSION@/$version/" "$here/party.6" | gzip -9n >"$root/usr/share/man/man6/party.6.gz"
  changelog "$root" party
  # The interface font comes from Debian's package, not a copy.
  control "$root" party "$(shlibs "$root/usr/games/party"), fonts-dejavu-core" games \
    "online party game for four players" \
    "Press Play, meet three others in a room (or get three bots after 30 seconds" \
    "alone), and play three short rounds drawn from nine mini-games. Coins won in" \
    "matches unlock skins, and wins climb an online leaderboard." \
    "." \
    "The same program runs the room server and the accounts server; the" \
    "party-server package runs them as system services."
  build "$root" party
}

server() {
  local root="$work/party-server" unit
  for unit in party-rooms party-accounts; do
    mkdir -p "$root/lib/systemd/system"
    sed -e "/@HARDENING@/{r $here/server/hardening.conf" -e 'd}' "$here/server/$unit.service" \
      >"$root/lib/systemd/system/$unit.service"
    chmod 644 "$root/lib/systemd/system/$unit.service"
  done
  put 644 "$here/server/rooms.conf" "$root/etc/party/rooms.conf"
  put 640 "$here/server/accounts.conf" "$root/etc/party/accounts.conf"
  put 644 "$here/overrides/party-server" "$root/usr/share/lintian/overrides/party-server"
  changelog "$root" party-server
  control "$root" party-server "party (= $version), adduser" games \
    "room and accounts servers of the party game, as system services" \
    "Runs the party game's room server (lobby, rooms, state streams over UDP) and" \
    "accounts server (HTTP/JSON API and leaderboard page) under systemd, as the" \
    "system user party, with their settings in /etc/party, Prometheus metrics" \
    "and draining on stop."
  printf '/etc/party/rooms.conf\n/etc/party/accounts.conf\n' >"$root/DEBIAN/conffiles"
  put 755 "$here/server/postinst" "$root/DEBIAN/postinst"
  put 755 "$here/server/postrm" "$root/DEBIAN/postrm"
  build "$root" party-server
}

game
server
