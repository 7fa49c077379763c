#!/usr/bin/env bash
# The Debian package: scripts/package-deb builds torivela_<version>_<arch>.deb
# with its files under /usr and dependencies found from the programs; lintian
# reports no error; the desktop entry and the AppStream metainfo validate; and
# the package unpacked into a temporary root runs from there (the game finds
# its packs beside itself, not at /usr).
set -euo pipefail
: "${TORIVELA:?}" "${SOURCE_DIR:?}" "${BUILD_DIR:?}"
for tool in lintian desktop-file-validate appstreamcli fakeroot dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || { echo "$tool missing (scripts/bootstrap installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset XDG_DATA_HOME XDG_CONFIG_HOME
export HOME=$work/home

deb=$("$SOURCE_DIR/scripts/package-deb" "$BUILD_DIR" "$work")
version=$("$TORIVELA" --version | head -1 | cut -d' ' -f2)
[ "$(basename "$deb")" = "torivela_${version}_$(dpkg --print-architecture).deb" ] ||
    { echo "unexpected package name $(basename "$deb")"; exit 1; }
dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$' &&
    { echo "files outside /usr"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libsdl2' <<<"$depends" || { echo "no SDL in Depends: $depends"; exit 1; }

# lintian: errors fail the test; the accepted warnings are listed in the README.
lintian --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || true
if grep '^E:' "$work/lintian.txt"; then exit 1; fi

dpkg-deb -x "$deb" "$work/root"
# The licences in Debian's copyright format; the changelog from NEWS.md.
doc=$work/root/usr/share/doc/torivela
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    { echo "the copyright file is not machine-readable"; exit 1; }
for license in MIT CC-BY-4.0 bitstream-vera VLGothic; do
    grep -q "^License: $license\$" "$doc/copyright" || { echo "no $license text in the copyright file"; exit 1; }
done
zcat "$doc/changelog.gz" | head -1 | grep -qF "torivela ($version) unstable" ||
    { echo "the changelog does not start with $version"; exit 1; }
desktop-file-validate "$work/root/usr/share/applications/org.torivela.Torivela.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.torivela.Torivela.metainfo.xml" \
    >"$work/appstream.txt" || { cat "$work/appstream.txt"; exit 1; }

# Relocated: no /usr/share/torivela on this machine, no XDG data folders.
[ ! -e /usr/share/torivela ] || { echo "skipped the relocation run: /usr/share/torivela exists"; exit 0; }
mkdir -p "$work/empty" && cd "$work/empty"
XDG_DATA_DIRS=/nonexistent "$work/root/usr/games/torivela" --headless --autoplay --seed 1 --menu-item 1 \
    --frames 3000 --dump-state "$work/state.json" 2>"$work/err.txt" || { cat "$work/err.txt"; exit 1; }
grep -q '"scene": 4' "$work/state.json" || { echo "the unpacked game did not reach the battle"; exit 1; }
echo "$(basename "$deb"): lintian $(grep -c '^W:' "$work/lintian.txt" || true) warnings, no errors; Depends: $depends; runs relocated"
