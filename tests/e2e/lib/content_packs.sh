# Sourced by the whole-program tests that play the free story: links the packs
# the build made ($CONTENT_DIR) as ./content, or builds them there with $TVTOOL
# when the build made none.
use_content_packs() {
    if [ -f "${CONTENT_DIR:-}/Script.tpf" ]; then
        ln -s "$CONTENT_DIR" content
    else
        "$TVTOOL" content build --out content > build.log
    fi
}
