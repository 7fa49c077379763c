// The vector forms of the blend rules and the span loop that runs them, written
// once for every instruction set. A file that includes this one first opens
// its instruction set's namespace and defines, for its register type Vec of
// Lanes 16-bit pixels: Zero, Splat, Load, Store, And, Or, Xor, AndNot (NOT
// mask AND b), Select (lanes of an all-ones-or-zero mask take a, the others
// b), Add, Sub, CmpEq, MulHiU and the shift ShiftRightU<n>.
// Each vector form gives exactly the low 16 bits of its scalar form in
// PixelOps.h.
//
// No include guard and no includes: it is included inside a namespace, once
// per instruction set, after blit/BlendRules.h and the intrinsics headers.

inline Vec IsZero(Vec v) {
    return CmpEq(v, Zero());
}

struct VectorMasks {
    Vec lowBitClear, carryHalf, half, fieldBits, green, redBlue;

    explicit VectorMasks(const BlendMasks& m)
        : lowBitClear(Splat(m.lowBitClear)), carryHalf(Splat(m.carry >> 1)), half(Splat(m.half)),
          fieldBits(Splat(m.half ^ m.topBit)), green(Splat(m.green)), redBlue(Splat(m.redBlue)) {}
};

// The saturating forms compute k = ((x AND L) + (y << 1)) AND K, with
// x = a XOR b and y = a AND b (NOT a in place of a when subtracting). Both
// addends are even (L clears bit 0), so lo / 2 + y, lo = x AND L, is that sum
// shifted right by one, and its low 16 bits hold every carry of K at K >> 1.
// Returns those carries.
inline Vec CarriesHalved(Vec lo, Vec y, const VectorMasks& m) {
    return And(Add(ShiftRightU<1>(lo), y), m.carryHalf);
}

// The fields the carries saturate, ((k >> 5) + H) XOR H, are (k >> 5) x 31 =
// k - (k >> 5) modulo 2^16, with k the carries halved, doubled.
inline Vec SaturatedFields(Vec carriesHalved, Vec k) {
    return Sub(k, ShiftRightU<4>(carriesHalved));
}

inline Vec SatAdd(Vec a, Vec b, const VectorMasks& m) {
    Vec c = CarriesHalved(And(Xor(a, b), m.lowBitClear), And(a, b), m);
    Vec sat = SaturatedFields(c, Add(c, c));
    return Or(Sub(Add(a, b), sat), sat);
}

// keep = ((k >> 5) + H) XOR T is the saturated fields XOR (H XOR T).
inline Vec SatSub(Vec a, Vec b, const VectorMasks& m) {
    // With n = NOT a: (n XOR b) AND L = L AND NOT (a XOR b), n AND b = b AND NOT a.
    Vec c = CarriesHalved(AndNot(Xor(a, b), m.lowBitClear), AndNot(a, b), m);
    Vec k = Add(c, c);
    Vec keep = Xor(SaturatedFields(c, k), m.fieldBits);
    return And(Add(Sub(a, b), k), keep);
}

inline Vec HalfMix(Vec a, Vec b, const VectorMasks& m) {
    return Add(And(ShiftRightU<1>(a), m.half), And(ShiftRightU<1>(b), m.half));
}

// Weighting by w/32 for 0 <= w <= 32: each channel field through the high half
// of a 16 x 16 product with w << 11, which equals the scalar form's shifts and
// masks for every channel. w = 32, whose factor does not fit, keeps the fields
// whole; only kernels built with MayBeWhole pay for that case.
struct VectorWeight {
    Vec factor, whole;
    static bool Fits(int32_t weight) { return weight >= 0 && weight <= 32; }
    explicit VectorWeight(int32_t weight)
        : factor(Splat(weight < 32 ? static_cast<uint32_t>(weight) << 11 : 0)),
          whole(Splat(weight == 32 ? 0xFFFF : 0)) {}
};

template <bool MayBeWhole> inline Vec Scale(Vec p, const VectorWeight& w, const VectorMasks& m) {
    Vec rb = And(p, m.redBlue), g = And(p, m.green);
    Vec srb = MulHiU(rb, w.factor), sg = MulHiU(g, w.factor);
    if constexpr (MayBeWhole) {
        srb = Add(srb, And(rb, w.whole));
        sg = Add(sg, And(g, w.whole));
    }
    return Or(And(srb, m.redBlue), And(sg, m.green));
}

// Keyed kernels keep d where s is 0.
template <bool Keyed> inline Vec Keep(Vec s, Vec d, Vec result) {
    if constexpr (Keyed) return Select(IsZero(s), d, result);
    return result;
}

// Kernel<Rule>: built from a rule, Ok() says whether its vector form holds for
// the rule's parameters, and (s, d) gives the new destination pixels.
template <class Rule> struct Kernel;

template <> struct Kernel<rules::KeyedCopy> {
    explicit Kernel(const rules::KeyedCopy&) {}
    bool Ok() const { return true; }
    // Where s is 0 the mask keeps d; elsewhere s is or-ed onto nothing.
    Vec operator()(Vec s, Vec d) const { return Or(And(IsZero(s), d), s); }
};

template <> struct Kernel<rules::Silhouette> {
    Vec colour;
    explicit Kernel(const rules::Silhouette& r) : colour(Splat(r.colour)) {}
    bool Ok() const { return true; }
    Vec operator()(Vec s, Vec d) const { return Select(IsZero(s), d, colour); }
};

// Weights strictly between 0 and 32 for both pixels (alpha 8 to 255) take the
// form without the whole-weight case.
template <bool Keyed, bool SkipEqual, bool MayBeWhole>
struct Kernel<rules::Alpha<Keyed, SkipEqual, MayBeWhole>> {
    bool ok;
    VectorMasks m;
    VectorWeight sourceWeight, destWeight;
    bool even;
    explicit Kernel(const rules::Alpha<Keyed, SkipEqual, MayBeWhole>& r)
        : ok(VectorWeight::Fits(r.w) && VectorWeight::Fits(32 - r.w)), m(r.masks),
          sourceWeight(r.w), destWeight(32 - r.w), even(r.w == 16) {}
    bool Ok() const { return ok; }
    Vec operator()(Vec s, Vec d) const {
        Vec r = Add(Scale<MayBeWhole>(s, sourceWeight, m), Scale<MayBeWhole>(d, destWeight, m));
        return Finish(s, d, r);
    }
    static Vec Finish(Vec s, Vec d, Vec r) {
        if constexpr (SkipEqual) r = Select(CmpEq(s, d), d, r);
        return Keep<Keyed>(s, d, r);
    }
    // Weighting both pixels by 16/32 halves each field: the 50 % mix.
    struct Even {
        VectorMasks m;
        Vec operator()(Vec s, Vec d) const { return Finish(s, d, HalfMix(s, d, m)); }
    };
    template <class Loop> void With(Loop loop) const {
        if (even) {
            loop(Even{m});
        } else {
            loop(*this);
        }
    }
};

// An alpha fill: a colour over the destination. The colour's weighted part is
// the same for every pixel; the source is not read.
template <> struct Kernel<rules::AlphaFill> {
    static constexpr bool ReadsSource = false;
    VectorMasks m;
    VectorWeight destWeight;
    Vec colourPart;
    bool ok, even;
    explicit Kernel(const rules::AlphaFill& r)
        : m(r.masks), destWeight(32 - r.w), colourPart(Splat(r.colourPart)),
          ok(VectorWeight::Fits(r.w) && VectorWeight::Fits(32 - r.w)), even(r.w == 16) {}
    bool Ok() const { return ok; }
    Vec operator()(Vec, Vec d) const { return Add(Scale<false>(d, destWeight, m), colourPart); }
    struct Even {
        static constexpr bool ReadsSource = false;
        Vec half, colourPart;
        Vec operator()(Vec, Vec d) const { return Add(And(ShiftRightU<1>(d), half), colourPart); }
    };
    template <class Loop> void With(Loop loop) const {
        if (even) {
            loop(Even{m.half, colourPart});
        } else {
            loop(*this);
        }
    }
};

// Tint where the source is not 0: the destination and the colour averaged
// field by field, (d XOR c) / 2 + (d AND c), less the low bit of a six-bit field.
template <> struct Kernel<rules::Tint> {
    Vec colour, half, fields;
    explicit Kernel(const rules::Tint& r)
        : colour(Splat(r.colourPixel)), half(Splat(r.halfMask)), fields(Splat(r.fields)) {}
    bool Ok() const { return true; }
    Vec operator()(Vec s, Vec d) const {
        Vec r = Add(And(ShiftRightU<1>(Xor(d, colour)), half), And(d, colour));
        return Select(IsZero(s), d, And(r, fields));
    }
};

template <bool Keyed> struct Kernel<rules::Half<Keyed>> {
    VectorMasks m;
    explicit Kernel(const rules::Half<Keyed>& r) : m(r.masks) {}
    bool Ok() const { return true; }
    Vec operator()(Vec s, Vec d) const { return Keep<Keyed>(s, d, HalfMix(s, d, m)); }
};

// The operand of an add or subtract: the source itself (alpha 256), or the
// source weighted by w/32 with w below 32, or with w = 32 (which keeps the
// channel fields but not bits outside them). Each is its own kernel, chosen
// once per span.
enum class Operand { Source, Weighted, WeightedMayBeWhole };

template <bool Keyed, bool Subtract, Operand Kind> struct AddSubtractKernel {
    VectorMasks m;
    VectorWeight weight;
    explicit AddSubtractKernel(const rules::AddSubtract<Keyed, Subtract>& r)
        : m(r.masks), weight(r.w) {}
    Vec operator()(Vec s, Vec d) const {
        Vec operand = Kind == Operand::Source     ? s
                      : Kind == Operand::Weighted ? Scale<false>(s, weight, m)
                                                  : Scale<true>(s, weight, m);
        Vec r = Subtract ? SatSub(d, operand, m) : SatAdd(d, operand, m);
        return Keep<Keyed>(s, d, r);
    }
};

template <bool Keyed, bool Subtract> struct Kernel<rules::AddSubtract<Keyed, Subtract>> {
    using Rule = rules::AddSubtract<Keyed, Subtract>;
    const Rule& rule;
    explicit Kernel(const Rule& r) : rule(r) {}
    bool Ok() const {
        return (rule.full || VectorWeight::Fits(rule.w)) && rule.saturationRunsOfFive;
    }
    // Runs `loop` with the kernel for this rule's operand.
    template <class Loop> void With(Loop loop) const {
        if (rule.full) {
            loop(AddSubtractKernel<Keyed, Subtract, Operand::Source>(rule));
        } else if (rule.w < 32) {
            loop(AddSubtractKernel<Keyed, Subtract, Operand::Weighted>(rule));
        } else {
            loop(AddSubtractKernel<Keyed, Subtract, Operand::WeightedMayBeWhole>(rule));
        }
    }
};

template <bool Keyed, bool Subtract> struct Kernel<rules::ColourOperand<Keyed, Subtract>> {
    VectorMasks m;
    Vec colour;
    bool ok;
    explicit Kernel(const rules::ColourOperand<Keyed, Subtract>& r)
        : m(r.masks), colour(Splat(r.colour)), ok(r.saturationRunsOfFive) {}
    bool Ok() const { return ok; }
    Vec operator()(Vec s, Vec d) const {
        Vec r = Subtract ? SatSub(s, colour, m) : SatAdd(s, colour, m);
        return Keep<Keyed>(s, d, r);
    }
};

// The whole registers of a span; returns how many pixels it did.
template <class K> int32_t VectorPart(uint16_t* d, const uint16_t* s, int32_t n, const K& kernel) {
    int32_t i = 0;
    // Kernels that ignore the source do not load it.
    constexpr bool reads = [] {
        if constexpr (requires { K::ReadsSource; }) return K::ReadsSource;
        return true;
    }();
    auto source = [s](int32_t at) { return reads ? Load(s + at) : Zero(); };
    for (; i + 2 * Lanes <= n; i += 2 * Lanes) {
        Vec s0 = source(i), s1 = source(i + Lanes);
        Vec d0 = Load(d + i), d1 = Load(d + i + Lanes);
        Store(d + i, kernel(s0, d0));
        Store(d + i + Lanes, kernel(s1, d1));
    }
    for (; i + Lanes <= n; i += Lanes)
        Store(d + i, kernel(source(i), Load(d + i)));
    return i;
}

// One span of a row: two registers per step, then one, then the rest pixel by
// pixel through the rule itself. A kernel with a With member picks its
// specialised form first.
template <class Rule> void Span(uint16_t* d, const uint16_t* s, int32_t n, const Rule& rule) {
    int32_t i = 0;
    // A local kernel: vector stores may alias anything, and constants reached
    // through a reference would be reloaded after each store.
    const Kernel<Rule> kernel(rule);
    if (kernel.Ok()) {
        if constexpr (requires { kernel.With([](const auto&) {}); }) {
            kernel.With([&](const auto local) { i = VectorPart(d, s, n, local); });
        } else {
            i = VectorPart(d, s, n, kernel);
        }
    }
    for (; i < n; ++i)
        d[i] = rule.Pixel(s[i], d[i], i);
}

// Whether n pixels at a and n pixels at b share no memory.
inline bool Disjoint(const uint16_t* a, const uint16_t* b, int32_t n) {
    const auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    const auto bytes = static_cast<uintptr_t>(n) * sizeof(uint16_t);
    return x + bytes <= y || y + bytes <= x;
}

// The last n < Lanes pixels of a span through one register: copied out, blended
// and the n pixels copied back (the register's other lanes are never stored).
// Only for rules that do not look at the position, and a source apart from the
// destination (pixel by pixel, a pixel may read one written just before).
template <class K> void VectorTail(uint16_t* d, const uint16_t* s, int32_t n, const K& kernel) {
    alignas(32) uint16_t source[Lanes] = {}, dest[Lanes] = {};
    for (int32_t i = 0; i < n; ++i) {
        source[i] = s[i];
        dest[i] = d[i];
    }
    Store(dest, kernel(Load(source), Load(dest)));
    for (int32_t i = 0; i < n; ++i)
        d[i] = dest[i];
}

// The same span of h rows (row j: n pixels of sRows[j] + sx onto dRows[j] + dx,
// read right to left through `reversed`, n pixels of scratch, when mirrored)
// for a rule that does not look at the position: the kernel is built once for
// every row of a draw rather than once per row.
template <class Rule>
void SpanRows(uint16_t* const* dRows, int32_t dx, const uint16_t* const* sRows, int32_t sx,
              int32_t h, int32_t n, uint16_t* reversed, const Rule& rule) {
    auto sourceRow = [&](int32_t j) {
        const uint16_t* s = sRows[j] + sx;
        if (!reversed) return s;
        for (int32_t i = 0; i < n; ++i)
            reversed[i] = s[n - 1 - i];
        return static_cast<const uint16_t*>(reversed);
    };
    const Kernel<Rule> kernel(rule);
    if (kernel.Ok()) {
        auto rows = [&](const auto local) {
            for (int32_t j = 0; j < h; ++j) {
                uint16_t* d = dRows[j] + dx;
                const uint16_t* s = sourceRow(j);
                int32_t i = VectorPart(d, s, n, local);
                if (i < n && Disjoint(d + i, s + i, n - i)) {
                    VectorTail(d + i, s + i, n - i, local);
                    i = n;
                }
                for (; i < n; ++i)
                    d[i] = rule.Pixel(s[i], d[i], i);
            }
        };
        if constexpr (requires { kernel.With([](const auto&) {}); }) {
            kernel.With([&](const auto local) { rows(local); });
        } else {
            rows(kernel);
        }
        return;
    }
    for (int32_t j = 0; j < h; ++j) {
        uint16_t* d = dRows[j] + dx;
        const uint16_t* s = sourceRow(j);
        for (int32_t i = 0; i < n; ++i)
            d[i] = rule.Pixel(s[i], d[i], i);
    }
}

// A span of 2n destination pixels from n source pixels, each source pixel
// twice, for rules that do not look at the position; into `second` as well
// (another row, the same source row) unless it is null.
template <class Rule>
void SpanDoubled(uint16_t* d, uint16_t* second, const uint16_t* s, int32_t n, const Rule& rule) {
    int32_t k = 0;
    const Kernel<Rule> kernel(rule);
    auto loop = [&](const auto& local) {
        auto blend = [&](uint16_t* row, Vec lo, Vec hi) {
            Vec d0 = Load(row + 2 * k), d1 = Load(row + 2 * k + Lanes);
            Store(row + 2 * k, local(lo, d0));
            Store(row + 2 * k + Lanes, local(hi, d1));
        };
        if (second) {
            for (; k + Lanes <= n; k += Lanes) {
                Vec v = Load(s + k);
                blend(d, DoubleLow(v), DoubleHigh(v));
                blend(second, DoubleLow(v), DoubleHigh(v));
            }
        } else {
            for (; k + Lanes <= n; k += Lanes) {
                Vec v = Load(s + k);
                blend(d, DoubleLow(v), DoubleHigh(v));
            }
        }
    };
    if (kernel.Ok()) {
        if constexpr (requires { kernel.With([](const auto&) {}); }) {
            kernel.With([&](const auto local) { loop(local); });
        } else {
            loop(kernel);
        }
    }
    for (; k < n; ++k) {
        for (uint16_t* row : {d, second}) {
            if (!row) continue;
            row[2 * k] = rule.Pixel(s[k], row[2 * k], 2 * k);
            row[2 * k + 1] = rule.Pixel(s[k], row[2 * k + 1], 2 * k + 1);
        }
    }
}

// Every rule with a vector form; BlendSpan reaches these through VectorSpans.h.
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::KeyedCopy&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::Silhouette&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::Alpha<false, false, false>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::Alpha<false, false, true>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::Alpha<false, true, false>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::Alpha<false, true, true>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::Alpha<true, false, false>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::Alpha<true, false, true>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::Alpha<true, true, false>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::Alpha<true, true, true>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::AlphaFill&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::Tint&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::Half<false>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::Half<true>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::AddSubtract<false, false>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::AddSubtract<false, true>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::AddSubtract<true, false>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::AddSubtract<true, true>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::ColourOperand<false, false>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::ColourOperand<false, true>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::ColourOperand<true, false>&);
template void Span(uint16_t*, const uint16_t*, int32_t, const rules::ColourOperand<true, true>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t, const rules::KeyedCopy&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t, const rules::Silhouette&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::Alpha<false, false, false>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::Alpha<false, false, true>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::Alpha<false, true, false>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::Alpha<false, true, true>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::Alpha<true, false, false>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::Alpha<true, false, true>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::Alpha<true, true, false>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::Alpha<true, true, true>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t, const rules::Tint&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::Half<false>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t, const rules::Half<true>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::AddSubtract<false, false>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::AddSubtract<false, true>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::AddSubtract<true, false>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::AddSubtract<true, true>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::ColourOperand<false, false>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::ColourOperand<false, true>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::ColourOperand<true, false>&);
template void SpanDoubled(uint16_t*, uint16_t*, const uint16_t*, int32_t,
                          const rules::ColourOperand<true, true>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::KeyedCopy&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::Silhouette&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::Alpha<false, false, false>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::Alpha<false, false, true>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::Alpha<false, true, false>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::Alpha<false, true, true>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::Alpha<true, false, false>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::Alpha<true, false, true>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::Alpha<true, true, false>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::Alpha<true, true, true>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::AlphaFill&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::Tint&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::Half<false>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::Half<true>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::AddSubtract<false, false>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::AddSubtract<false, true>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::AddSubtract<true, false>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::AddSubtract<true, true>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::ColourOperand<false, false>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::ColourOperand<false, true>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::ColourOperand<true, false>&);
template void SpanRows(uint16_t* const*, int32_t, const uint16_t* const*, int32_t, int32_t, int32_t,
                       uint16_t*, const rules::ColourOperand<true, true>&);
