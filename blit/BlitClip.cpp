// Clipping of same-size and stretched draws. Arithmetic runs in 64 bits so that
// far-off positions cannot overflow.
#include "blit/BlitClip.h"

#include <algorithm>

namespace torivela {

std::optional<BlitRegion> ClipBlit(const Rect& d, const Rect& sourceBounds, int32_t x32,
                                   int32_t y32, const Rect& sourceRect, bool mirrored) {
    int64_t x = x32, y = y32;
    int64_t sl = sourceRect.left, st = sourceRect.top, sr = sourceRect.right,
            sb = sourceRect.bottom;
    if (sr <= sl || sb <= st) return std::nullopt;

    // Keep the source inside its surface; cut columns keep their places.
    if (sl < sourceBounds.left) {
        if (!mirrored) x += sourceBounds.left - sl;
        sl = sourceBounds.left;
    }
    if (sr > sourceBounds.right) {
        if (mirrored) x += sr - sourceBounds.right;
        sr = sourceBounds.right;
    }
    if (st < sourceBounds.top) {
        y += sourceBounds.top - st;
        st = sourceBounds.top;
    }
    sb = std::min<int64_t>(sb, sourceBounds.bottom);
    if (sr <= sl || sb <= st) return std::nullopt;

    int64_t r = x + (sr - sl), b = y + (sb - st);
    if (d.left >= r || d.top >= b || d.right <= x || d.bottom <= y) return std::nullopt;
    if (d.left > x) {
        if (mirrored) {
            sr -= d.left - x;
        } else {
            sl += d.left - x;
        }
        x = d.left;
    }
    if (d.top > y) {
        st += d.top - y;
        y = d.top;
    }
    if (d.right < r) {
        if (mirrored) {
            sl += r - d.right;
        } else {
            sr -= r - d.right;
        }
    }
    if (d.bottom < b) sb -= b - d.bottom;
    if (sr <= sl || sb <= st) return std::nullopt;
    return BlitRegion{static_cast<int32_t>(x),       static_cast<int32_t>(y),
                      static_cast<int32_t>(sl),      static_cast<int32_t>(st),
                      static_cast<int32_t>(sr - sl), static_cast<int32_t>(sb - st)};
}

namespace {

// One axis of the stretch clipping: source start and size, destination start
// and size.
struct Span {
    int64_t s, sn, d, dn;
};

// Cuts one axis. Reversed (a mirrored draw), the source's first column shows at
// the destination's right end, so a cut at either end of one rectangle takes
// its share from the opposite end of the other.
bool ClipAxis(Span& a, int64_t sourceLow, int64_t sourceHigh, int64_t destLow, int64_t destHigh,
              bool reversed) {
    const int64_t sn0 = a.sn, dn0 = a.dn;
    if (sn0 < 1 || dn0 < 1) return false;
    // Takes `k` from the low or the high end of a position and size.
    auto cut = [](int64_t& position, int64_t& size, int64_t k, bool low) {
        if (low) position += k;
        size -= k;
    };
    const int64_t sourceEnd = a.s + sn0;
    if (a.s < sourceLow) {
        int64_t k = sourceLow - a.s;
        cut(a.s, a.sn, k, true);
        cut(a.d, a.dn, k * dn0 / sn0, !reversed);
    }
    if (sourceEnd > sourceHigh) {
        int64_t k = sourceEnd - sourceHigh;
        cut(a.s, a.sn, k, false);
        cut(a.d, a.dn, k * dn0 / sn0, reversed);
    }
    if (a.sn < 1 || a.dn < 1) return false;
    const int64_t destEnd = a.d + a.dn;
    if (a.d < destLow) {
        int64_t k = destLow - a.d;
        cut(a.d, a.dn, k, true);
        cut(a.s, a.sn, k * sn0 / dn0, !reversed);
    }
    if (destEnd > destHigh) {
        int64_t k = destEnd - destHigh;
        cut(a.d, a.dn, k, false);
        cut(a.s, a.sn, k * sn0 / dn0, reversed);
    }
    return a.sn >= 1 && a.dn >= 1;
}

} // namespace

std::optional<StretchRegion> ClipStretch(const Rect& destBounds, const Rect& sourceBounds,
                                         const Rect& destRect, const Rect& sourceRect,
                                         bool mirrored) {
    Span h{sourceRect.left, int64_t{sourceRect.right} - sourceRect.left, destRect.left,
           int64_t{destRect.right} - destRect.left};
    Span v{sourceRect.top, int64_t{sourceRect.bottom} - sourceRect.top, destRect.top,
           int64_t{destRect.bottom} - destRect.top};
    if (h.sn < 1 || h.dn < 1 || v.sn < 1 || v.dn < 1) return std::nullopt;
    // The source cuts of both axes come before the destination cuts.
    if (!ClipAxis(h, sourceBounds.left, sourceBounds.right, destBounds.left, destBounds.right,
                  mirrored) ||
        !ClipAxis(v, sourceBounds.top, sourceBounds.bottom, destBounds.top, destBounds.bottom,
                  false)) {
        return std::nullopt;
    }
    // Whatever is left must overlap the destination and stay inside the source.
    if (h.d < destBounds.left || v.d < destBounds.top || h.d + h.dn > destBounds.right ||
        v.d + v.dn > destBounds.bottom || h.s < sourceBounds.left || v.s < sourceBounds.top ||
        h.s + h.sn > sourceBounds.right || v.s + v.sn > sourceBounds.bottom) {
        return std::nullopt;
    }
    return StretchRegion{static_cast<int32_t>(h.d),  static_cast<int32_t>(v.d),
                         static_cast<int32_t>(h.dn), static_cast<int32_t>(v.dn),
                         static_cast<int32_t>(h.s),  static_cast<int32_t>(v.s),
                         static_cast<int32_t>(h.sn), static_cast<int32_t>(v.sn)};
}

} // namespace torivela
