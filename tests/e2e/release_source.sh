#!/usr/bin/env bash
# The release's source archive: scripts/release --source-only, run in a clone
# of the committed tree, writes torivela-VERSION.tar.xz and SHA256SUMS that
# sha256sum -c accepts; the archive unpacked alone (no git) configures and
# builds the game, which names the version and the licences. Only the
# torivela target is built (label `release`: ctest -L release runs it alone).
set -euo pipefail
: "${SOURCE_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q "$SOURCE_DIR" "$work/clone"
version=$(sed -n 's/^project(torivela VERSION \([0-9.]*\) .*/\1/p' "$work/clone/CMakeLists.txt")
"$work/clone/scripts/release" --source-only "$work/out" >/dev/null
(cd "$work/out" && sha256sum -c SHA256SUMS) || { echo "SHA256SUMS does not verify"; exit 1; }
grep -q " torivela-$version.tar.xz\$" "$work/out/SHA256SUMS" || { echo "the archive is not in SHA256SUMS"; exit 1; }
# A changed byte fails the check.
cp -r "$work/out" "$work/bad" && printf x >>"$work/bad/torivela-$version.tar.xz"
! (cd "$work/bad" && sha256sum -c SHA256SUMS >/dev/null 2>&1) || { echo "a changed archive verified"; exit 1; }

mkdir "$work/unpacked"
tar -xJf "$work/out/torivela-$version.tar.xz" -C "$work/unpacked"
src=$work/unpacked/torivela-$version
[ ! -e "$src/.git" ] || { echo "the archive holds .git"; exit 1; }
for file in LICENSE content/LICENSE content/THIRD-PARTY-NOTICES NEWS.md; do
    [ -s "$src/$file" ] || { echo "the archive has no $file"; exit 1; }
done
# Unoptimised and without debug information: what is tested is that the archive
# holds everything the build needs (the default build checks the optimised code).
# The standard headers are precompiled once (the default preset does not, for
# false warnings that only optimisation raises).
(cd "$src" && cmake --preset default -DTORIVELA_TESTS=OFF -DTORIVELA_BENCH=OFF -DTORIVELA_PCH=ON \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 >/dev/null &&
    cmake --build --preset default -j2 --target torivela >/dev/null)
"$src/build/default/torivela" --version >"$work/version.txt"
head -1 "$work/version.txt" | grep -qx "torivela $version" || { cat "$work/version.txt"; exit 1; }
grep -q "MIT" "$work/version.txt" && grep -q "CC BY 4.0" "$work/version.txt" ||
    { echo "--version does not name the licences"; exit 1; }
echo "torivela-$version.tar.xz: verifies, builds alone, runs"
