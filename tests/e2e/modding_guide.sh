#!/usr/bin/env bash
# docs/modding.md run as a modder would: every ```sh block in order, in one
# scratch folder, with tvtool and torivela on the PATH. The free content is
# extracted into folders that the bot plays the endless battle on; then the
# changes the guide makes must have reached the folders and the rebuilt packs.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}" "${SOURCE_DIR:?}"
e2e_lib=$(cd "$(dirname "$0")/lib" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb missing (scripts/bootstrap installs it)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/guide"
ln -s "$TVTOOL" "$work/bin/tvtool"
# Windowed runs open on a virtual display and end by themselves after a few
# seconds; SDL's libraries leave allocations behind under a sanitizer build.
cat > "$work/bin/torivela" <<WRAPPER
#!/usr/bin/env bash
case " \$* " in *" --headless "*) exec "$TORIVELA" "\$@" ;; esac
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS="\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}detect_leaks=0"
exec "$e2e_lib/xvfb-private" "$TORIVELA" "\$@" --frames 200
WRAPPER
chmod +x "$work/bin/torivela"
export PATH="$work/bin:$PATH" TORIVELA_SRC="$SOURCE_DIR"

awk '/^```sh$/ {on = 1; next} /^```$/ {on = 0; next} on' "$SOURCE_DIR/docs/modding.md" \
    > "$work/guide.sh"
[ "$(grep -c '^tvtool\|^ *tvtool\|^torivela' "$work/guide.sh")" -ge 15 ] ||
    { echo "the guide's commands were not found"; exit 1; }
cd "$work/guide"
bash -euo pipefail -x "$work/guide.sh" > "$work/guide.log" 2>&1 ||
    { tail -40 "$work/guide.log"; echo "a command of the guide failed"; exit 1; }

# The endless battle on the extracted folders, under the bot.
value() { sed -n "s/.*\"$1\": \([-0-9]*\).*/\1/p" "$2"; }
[ "$(value frame state.json)" = 20000 ] || { cat state.json; echo "the folder run ended early"; exit 1; }
[ "$(value stagesCleared state.json)" -ge 3 ] || { echo "folder run: fewer than 3 stages cleared"; exit 1; }
[ "$(value frame release-state.json)" = 3000 ] || { echo "the run on the rebuilt packs ended early"; exit 1; }

# What the guide changed is what the folders and the rebuilt packs hold.
! cmp -s mod/Data.tpf/TITLE.BMP <(tvtool pack cat packs/Data.tpf Title.bmp) ||
    { echo "the picture did not change"; exit 1; }
tvtool pack cat packs/Data.tpf Bomb.ani > bomb-before.ani
[ "$(tvtool ani dump mod/Data.tpf/BOMB.ANI)" != "$(tvtool ani dump bomb-before.ani)" ] ||
    { echo "the animation did not change"; exit 1; }
grep -aq 'in such a hurry' mod/Script.tpf/TORIVELA.BIN || { echo "the story did not change"; exit 1; }
for name in Title.bmp Bomb.ani Explosion.wav; do
    tvtool pack cat release/Data.tpf "$name" | cmp - "mod/Data.tpf/${name^^}"
done
tvtool pack cat release/Script.tpf Torivela.bin | cmp - mod/Script.tpf/TORIVELA.BIN
echo "modding guide: $(grep -c '' "$work/guide.sh") lines run; folder run cleared" \
    "$(value stagesCleared state.json) stages"
