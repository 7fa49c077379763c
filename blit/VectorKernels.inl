// The vector forms of the blend rules and the span loop that runs them, written
// once for every instruction set. A file that includes this one first opens
// its instruction set's namespace and defines, for its register type Vec of
// Lanes 16-bit pixels: Zero, Splat, Load, Store, And, Or, Xor, AndNot (NOT
// mask AND b), Add, Sub, AvgU (rounding unsigned average), CmpEq, MulHiU and
// the shifts ShiftLeft<n>, ShiftRightU<n>, ShiftRightS<n>. Each vector form
// gives exactly the low 16 bits of its scalar form in PixelOps.h; the one bit
// the 32-bit forms keep beyond 16 bits (the carry out of red in 5-6-5) is
// rebuilt from the lane's unsigned overflow.
//
// No include guard and no includes: it is included inside a namespace, once
// per instruction set, after blit/BlendRules.h and the intrinsics headers.

// Lanes of mask take a, the others b.
inline Vec Select(Vec mask, Vec a, Vec b) {
    return Or(And(mask, a), AndNot(mask, b));
}
inline Vec IsZero(Vec v) {
    return CmpEq(v, Zero());
}

struct VectorMasks {
    Vec lowBitClear, carry, carryDown5, half, topBit, green, redBlue, laneTop;

    explicit VectorMasks(const BlendMasks& m)
        : lowBitClear(Splat(m.lowBitClear)), carry(Splat(m.carry)),
          carryDown5(Splat(m.carry >> 5)), half(Splat(m.half)), topBit(Splat(m.topBit)),
          green(Splat(m.green)), redBlue(Splat(m.redBlue)), laneTop(Splat(0x8000)) {}
};

// k = ((x AND L) + (y << 1)) AND K of the 32-bit saturating forms, with
// x = a XOR b and y = a AND b (NOT a in place of a when subtracting): its low
// 16 bits, and k >> 5 with the bit that came from above 16 bits.
struct Carries {
    Vec k, k5;
};

// The sum lo + (y << 1), lo = x AND L, is at most a + b, 17 bits. Both addends are
// even (L clears bit 0), so the rounding average of their low 16 bits is that
// sum shifted right by one, except that its bit 15 misses y's top bit (bit 16
// of y << 1): XOR-ing it in gives the whole 17-bit sum shifted right by one.
inline Vec HalfSumOf(Vec lo, Vec y, const VectorMasks& m) {
    Vec halfSum = AvgU(lo, ShiftLeft<1>(y));
    return Xor(halfSum, And(y, m.laneTop));
}

// k >> 5 alone, from the sum shifted right by one.
inline Vec CarriesDown5(Vec halfSum, const VectorMasks& m) {
    return And(ShiftRightU<4>(halfSum), m.carryDown5);
}

inline Carries CarriesOf(Vec lo, Vec y, const VectorMasks& m) {
    Vec halfSum = HalfSumOf(lo, y, m);
    return {And(ShiftLeft<1>(halfSum), m.carry), CarriesDown5(halfSum, m)};
}

inline Vec SatAdd(Vec a, Vec b, const VectorMasks& m) {
    Vec k5 = CarriesDown5(HalfSumOf(And(Xor(a, b), m.lowBitClear), And(a, b), m), m);
    Vec sat = Xor(Add(k5, m.half), m.half);
    return Or(Sub(Add(a, b), sat), sat);
}

inline Vec SatSub(Vec a, Vec b, const VectorMasks& m) {
    // With n = NOT a: (n XOR b) AND L = L AND NOT (a XOR b), n AND b = b AND NOT a.
    Carries c = CarriesOf(AndNot(Xor(a, b), m.lowBitClear), AndNot(a, b), m);
    Vec keep = Xor(Add(c.k5, m.half), m.topBit);
    return And(Add(Sub(a, b), c.k), keep);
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
    explicit Kernel(const rules::Alpha<Keyed, SkipEqual, MayBeWhole>& r)
        : ok(VectorWeight::Fits(r.w) && VectorWeight::Fits(32 - r.w)), m(r.masks),
          sourceWeight(r.w), destWeight(32 - r.w) {}
    bool Ok() const { return ok; }
    Vec operator()(Vec s, Vec d) const {
        Vec r = Add(Scale<MayBeWhole>(s, sourceWeight, m), Scale<MayBeWhole>(d, destWeight, m));
        if constexpr (SkipEqual) r = Select(CmpEq(s, d), d, r);
        return Keep<Keyed>(s, d, r);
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
        Vec operand = Kind == Operand::Source   ? s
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
    bool Ok() const { return rule.full || VectorWeight::Fits(rule.w); }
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
    explicit Kernel(const rules::ColourOperand<Keyed, Subtract>& r)
        : m(r.masks), colour(Splat(r.colour)) {}
    bool Ok() const { return true; }
    Vec operator()(Vec s, Vec d) const {
        Vec r = Subtract ? SatSub(s, colour, m) : SatAdd(s, colour, m);
        return Keep<Keyed>(s, d, r);
    }
};

// The whole registers of a span; returns how many pixels it did.
template <class K> int32_t VectorPart(uint16_t* d, const uint16_t* s, int32_t n, const K& kernel) {
    int32_t i = 0;
    for (; i + 2 * Lanes <= n; i += 2 * Lanes) {
        Vec s0 = Load(s + i), s1 = Load(s + i + Lanes);
        Vec d0 = Load(d + i), d1 = Load(d + i + Lanes);
        Store(d + i, kernel(s0, d0));
        Store(d + i + Lanes, kernel(s1, d1));
    }
    for (; i + Lanes <= n; i += Lanes)
        Store(d + i, kernel(Load(s + i), Load(d + i)));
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
