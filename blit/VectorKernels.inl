// The vector forms of the blend rules and the span loop that runs them, written
// once for every instruction set. A file that includes this one first opens
// its instruction set's namespace and defines, for its register type Vec of
// Lanes 16-bit pixels: Zero, Splat, Load, Store, LoadDoubled (a register's
// worth of pixels, each twice, as two registers), And, Or, Xor, AndNot (NOT
// mask AND b), XorAnd ((a XOR b) AND m), Or3, Select (lanes of an
// all-ones-or-zero mask take a, the others b), Add, Sub, CmpEq, MulHiU,
// MulLo, Avg (unsigned, rounding up), the unsigned saturating AddSatU8,
// SubSatU8 and SubSatU16, the signed maximum MaxS16, and the shift
// ShiftRightU<n>. A set may keep lane masks (from CmpEq) in a type of its own,
// with Select and And taking them. MaskedTail says whether it ends a span with
// one masked step, TailStep(d, s, n, kernel, readsSource), instead of pixel by
// pixel.
// Each vector form gives exactly the low 16 bits of its scalar form in
// PixelOps.h.
//
// No include guard and no includes: it is included inside a namespace, once
// per instruction set, after blit/BlendRules.h and the intrinsics headers.

inline auto IsZero(Vec v) {
    return CmpEq(v, Zero());
}

// Whether red and blue each lie within one byte of the pixel, not the same one,
// as in both layouts: then a saturating byte subtract clamps each of them.
inline bool RedAndBlueInOwnBytes(const BlendMasks& m) {
    auto byteOf = [](uint32_t field) { return field <= 0xFF ? 0 : (field & 0xFF) == 0 ? 1 : -1; };
    const int red = byteOf(m.red), blue = byteOf(m.blue);
    return red >= 0 && blue >= 0 && red != blue && m.red <= 0xFFFF;
}

// Whether the vector subtract holds: red and blue in bytes of their own, and
// green below the sign bit, so that the sign of a difference of green fields
// tells that it clamps.
inline bool SubtractFieldsFit(const BlendMasks& m) {
    return RedAndBlueInOwnBytes(m) && m.green < 0x8000;
}

struct VectorMasks {
    Vec lowBitClear, carryHalf, half, halfUp, fieldBits, green, redBlue, notRedBlue, carryLow,
        thirtyOne, unsaturated;

    explicit VectorMasks(const BlendMasks& m)
        : lowBitClear(Splat(m.lowBitClear)), carryHalf(Splat(m.carry >> 1)), half(Splat(m.half)),
          halfUp(Splat(m.half << 1)), fieldBits(Splat(m.half ^ m.topBit)), green(Splat(m.green)),
          redBlue(Splat(m.redBlue)), notRedBlue(Splat(~m.redBlue)), carryLow(Splat(m.carry >> 5)), thirtyOne(Splat(31)),
          unsaturated(Splat(UnsaturatedBits(m))) {}

    // The field bits a saturation run leaves out: the low bit of a six-bit field.
    static uint32_t UnsaturatedBits(const BlendMasks& m) {
        const uint32_t runs = (((m.carry >> 5) + m.half) ^ m.half) & 0xFFFF;
        return (m.red | m.green | m.blue) & ~runs;
    }
};

// The saturating add of the scalar form, given the pixel sum and the halved
// sum of the carries, h = ((x AND L) + 2y) / 2 with x = a XOR b, y = a AND b:
// bits K >> 1 of h are the fields' own carries. Each carry moved to its
// field's low bit, times 31, is that field's saturation run.
inline Vec SaturateSum(Vec sum, Vec halved, const VectorMasks& m) {
    Vec sat = MulLo(And(ShiftRightU<4>(halved), m.carryLow), m.thirtyOne);
    return Or(Sub(sum, sat), sat);
}

inline Vec SatAdd(Vec a, Vec b, const VectorMasks& m) {
    Vec halved = Add(ShiftRightU<1>(XorAnd(a, b, m.lowBitClear)), And(a, b));
    return SaturateSum(Add(a, b), halved, m);
}

// The saturating subtract of the scalar form, field by field: red and blue
// clamped at 0 by one byte subtract, each with the bits around it set in both
// operands (they cancel, and a field that clamps takes them to 0 with it);
// green as the plain difference of the green fields, negative where it
// clamps, then the larger of it and its bits at a six-bit field's low bit
// (which the scalar form keeps even when it clamps, the difference's low bit):
// 0 or that bit where it clamps, the difference elsewhere. Nine operations a
// register. Of bRedBlue only red and blue count (b itself will do); bGreen is
// b AND green.
inline Vec SatSubFields(Vec a, Vec bRedBlue, Vec bGreen, const VectorMasks& m) {
    Vec redBlue = SubSatU8(Or(a, m.notRedBlue), Or(bRedBlue, m.notRedBlue));
    Vec green = Sub(And(a, m.green), bGreen);
    return Or(redBlue, MaxS16(green, And(green, m.unsaturated)));
}

inline Vec SatSub(Vec a, Vec b, const VectorMasks& m) {
    return SatSubFields(a, b, And(b, m.green), m);
}

// Whether the saturating add of the scalar form is, field by field, the
// clamped sum with a six-bit field's low bit kept as in SatSub, for operands
// of which one has no green field full: red and blue in bytes of their own,
// green below the sign bit, and no bit outside the fields (a bit outside them,
// as bit 15 of 5-5-5, is the exclusive or of both pixels' bits in the scalar
// form). A full green field of both pixels is the exception of the scalar
// form: its carry reaches red.
inline bool ClampedAddHolds(const BlendMasks& m) {
    return SubtractFieldsFit(m) && ((m.red | m.green | m.blue) & 0xFFFF) == 0xFFFF;
}

// That add, with b's fields apart (b AND redBlue, b AND green) and b's green
// field not full. Red and blue clamp in a byte add, each with the other bits
// of its byte set in a (a field that clamps takes them to 255 with it, one
// that does not carries none into them). Green is the complement of SatSub's
// green for the complement of a: the room left above a's green, less b's,
// is negative where the sum clamps.
inline Vec SatAddFields(Vec a, Vec bRedBlue, Vec bGreen, const VectorMasks& m) {
    Vec redBlue = AddSatU8(Or(a, m.notRedBlue), bRedBlue);
    Vec room = Sub(AndNot(a, m.green), bGreen);
    return AndNot(MaxS16(room, And(room, m.unsaturated)), redBlue);
}

// The 50 % mix, ((a >> 1) AND H) + ((b >> 1) AND H): with each field's low bit
// cleared first both addends are even, so their sum halved is their average,
// which keeps the seventeenth bit.
inline Vec HalfMix(Vec a, Vec b, const VectorMasks& m) {
    return Avg(And(a, m.halfUp), And(b, m.halfUp));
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

// A pixel's red-and-blue and green fields, apart.
struct Fields {
    Vec redBlue, green;
};

template <bool MayBeWhole>
inline Fields ScaledFields(Vec p, const VectorWeight& w, const VectorMasks& m) {
    Vec rb = And(p, m.redBlue), g = And(p, m.green);
    Vec srb = MulHiU(rb, w.factor), sg = MulHiU(g, w.factor);
    if constexpr (MayBeWhole) {
        srb = Add(srb, And(rb, w.whole));
        sg = Add(sg, And(g, w.whole));
    }
    return {And(srb, m.redBlue), And(sg, m.green)};
}

template <bool MayBeWhole> inline Vec Scale(Vec p, const VectorWeight& w, const VectorMasks& m) {
    const Fields f = ScaledFields<MayBeWhole>(p, w, m);
    return Or(f.redBlue, f.green);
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
    // Half the destination plus the colour's half: the average of the
    // destination with its fields' low bits cleared and the colour's half
    // doubled (below 2^16, as each field is halved).
    struct Even {
        static constexpr bool ReadsSource = false;
        Vec halfUp, colourPartTwice;
        Vec operator()(Vec, Vec d) const { return Avg(And(d, halfUp), colourPartTwice); }
    };
    template <class Loop> void With(Loop loop) const {
        if (even) {
            loop(Even{m.halfUp, Add(colourPart, colourPart)});
        } else {
            loop(*this);
        }
    }
};

// Tint where the source is not 0: the destination and the colour averaged
// field by field, less the low bit of a six-bit field. Each field's average
// rounded down is the sum of the halves of both fields with their low bits
// cleared (their average, as in HalfMix), plus 1 where both low bits are set.
template <> struct Kernel<rules::Tint> {
    Vec halfUp, colourHalfUp, colourLow, fields;
    explicit Kernel(const rules::Tint& r)
        : halfUp(Splat(r.halfMask << 1)), colourHalfUp(Splat(r.colourPixel & (r.halfMask << 1))),
          colourLow(Splat(r.colourPixel & ~(r.halfMask << 1))), fields(Splat(r.fields)) {}
    bool Ok() const { return true; }
    Vec operator()(Vec s, Vec d) const {
        Vec r = Add(Avg(And(d, halfUp), colourHalfUp), And(d, colourLow));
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
// source weighted by w/32 with w below 32 (its fields kept apart, and for an
// add, where ClampedAddHolds, added as clamped fields), or with w = 32 (which
// keeps the channel fields but not bits outside them). Each is its own
// kernel, chosen once per span.
enum class Operand { Source, Weighted, WeightedClamped, WeightedMayBeWhole };

template <bool Keyed, bool Subtract, Operand Kind> struct AddSubtractKernel {
    VectorMasks m;
    VectorWeight weight;
    explicit AddSubtractKernel(const rules::AddSubtract<Keyed, Subtract>& r)
        : m(r.masks), weight(r.w) {}
    Vec operator()(Vec s, Vec d) const {
        Vec r;
        if constexpr (Kind == Operand::Weighted && Subtract) {
            const Fields operand = ScaledFields<false>(s, weight, m);
            r = SatSubFields(d, operand.redBlue, operand.green, m);
        } else if constexpr (Kind == Operand::WeightedClamped) {
            const Fields operand = ScaledFields<false>(s, weight, m);
            r = SatAddFields(d, operand.redBlue, operand.green, m);
        } else {
            Vec operand = Kind == Operand::Source     ? s
                          : Kind == Operand::Weighted ? Scale<false>(s, weight, m)
                                                      : Scale<true>(s, weight, m);
            r = Subtract ? SatSub(d, operand, m) : SatAdd(d, operand, m);
        }
        return Keep<Keyed>(s, d, r);
    }
};

template <bool Keyed, bool Subtract> struct Kernel<rules::AddSubtract<Keyed, Subtract>> {
    using Rule = rules::AddSubtract<Keyed, Subtract>;
    const Rule& rule;
    explicit Kernel(const Rule& r) : rule(r) {}
    bool Ok() const {
        return (rule.full || VectorWeight::Fits(rule.w)) && rule.saturationRunsOfFive &&
               (!Subtract || SubtractFieldsFit(rule.masks));
    }
    // Runs `loop` with the kernel for this rule's operand. A source weighted
    // below 32/32 has no green field full (at most 63 x 31 / 32): its add is
    // the clamped one where that holds.
    template <class Loop> void With(Loop loop) const {
        if (rule.full) {
            loop(AddSubtractKernel<Keyed, Subtract, Operand::Source>(rule));
        } else if (rule.w < 32) {
            if constexpr (!Subtract) {
                if (ClampedAddHolds(rule.masks)) {
                    loop(AddSubtractKernel<Keyed, false, Operand::WeightedClamped>(rule));
                    return;
                }
            }
            loop(AddSubtractKernel<Keyed, Subtract, Operand::Weighted>(rule));
        } else {
            loop(AddSubtractKernel<Keyed, Subtract, Operand::WeightedMayBeWhole>(rule));
        }
    }
};

// A constant colour c added to or taken from the source, its parts worked out
// once. The subtract is SatSub's. The add is SatAddFields' where that holds
// (Clamped: c's green field not full); otherwise the halved carry sum is the
// average of s AND (L OR cl) and (s AND cl) OR (c AND L), cl being c's bits
// at the fields' low bits (without them, of s AND L and c).
enum class ColourForm { Subtract, Clamped, Carries, CarriesLowBits };

template <ColourForm Form> struct ColourOperandKernel {
    VectorMasks m;
    Vec colour, low, keepLow, colourHigh, colourOrNotRedBlue, colourRedBlue, colourGreen;
    ColourOperandKernel(const BlendMasks& masks, uint32_t c)
        : m(masks), colour(Splat(c)), low(Splat(c & ~masks.lowBitClear)),
          keepLow(Splat(masks.lowBitClear | (c & ~masks.lowBitClear))),
          colourHigh(Splat(c & masks.lowBitClear)), colourOrNotRedBlue(Splat(c | ~masks.redBlue)),
          colourRedBlue(Splat(c & masks.redBlue)), colourGreen(Splat(c & masks.green)) {}
    Vec operator()(Vec s) const {
        if constexpr (Form == ColourForm::Subtract) {
            Vec redBlue = SubSatU8(Or(s, m.notRedBlue), colourOrNotRedBlue);
            Vec green = Sub(And(s, m.green), colourGreen);
            return Or(redBlue, MaxS16(green, And(green, m.unsaturated)));
        } else if constexpr (Form == ColourForm::Clamped) {
            return SatAddFields(s, colourRedBlue, colourGreen, m);
        } else if constexpr (Form == ColourForm::CarriesLowBits) {
            Vec halved = Avg(And(s, keepLow), Or(And(s, low), colourHigh));
            return SaturateSum(Add(s, colour), halved, m);
        } else {
            return SaturateSum(Add(s, colour), Avg(And(s, m.lowBitClear), colour), m);
        }
    }
};

template <bool Keyed, bool Subtract> struct Kernel<rules::ColourOperand<Keyed, Subtract>> {
    using Rule = rules::ColourOperand<Keyed, Subtract>;
    const Rule& rule;
    explicit Kernel(const Rule& r) : rule(r) {}
    bool Ok() const {
        return rule.saturationRunsOfFive && (!Subtract || SubtractFieldsFit(rule.masks));
    }
    template <ColourForm F> struct Form {
        ColourOperandKernel<F> operand;
        Vec operator()(Vec s, Vec d) const { return Keep<Keyed>(s, d, operand(s)); }
    };
    template <class Loop> void With(Loop loop) const {
        const uint32_t c = rule.colour & 0xFFFF;
        if constexpr (Subtract) {
            loop(Form<ColourForm::Subtract>{{rule.masks, c}});
        } else if ((c & rule.masks.green) != rule.masks.green && ClampedAddHolds(rule.masks)) {
            loop(Form<ColourForm::Clamped>{{rule.masks, c}});
        } else if ((c & ~rule.masks.lowBitClear) == 0) {
            loop(Form<ColourForm::Carries>{{rule.masks, c}});
        } else {
            loop(Form<ColourForm::CarriesLowBits>{{rule.masks, c}});
        }
    }
};

// Whether n pixels at a and n pixels at b share no memory.
inline bool Disjoint(const uint16_t* a, const uint16_t* b, int32_t n) {
    const auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    const auto bytes = static_cast<uintptr_t>(n) * sizeof(uint16_t);
    return x + bytes <= y || y + bytes <= x;
}

// The whole registers of a span; returns how many pixels it did.
template <class K>
int32_t VectorPart(uint16_t* d, const uint16_t* s, int32_t n, const K& kernelRef) {
    int32_t i = 0;
    // A copy of the kernel on this frame: its constants then stay in registers
    // (reached through the reference, each store might have changed them, and
    // they would be loaded again for every register).
    const K kernel = kernelRef;
    // Kernels that ignore the source do not load it.
    constexpr bool reads = [] {
        if constexpr (requires { K::ReadsSource; }) return K::ReadsSource;
        return true;
    }();
    // A source that starts less than four registers before its destination,
    // within it, reads pixels that pixel by pixel would already have been
    // written: all of it then goes pixel by pixel.
    if (reads) {
        const auto from = reinterpret_cast<uintptr_t>(s), to = reinterpret_cast<uintptr_t>(d);
        const auto behind = (to - from) / sizeof(uint16_t);
        if (to > from && behind < static_cast<uintptr_t>(n) && behind < 4 * Lanes) return 0;
    }
    auto source = [s](int32_t at) { return reads ? Load(s + at) : Zero(); };
    // Four registers a step: their loads ahead of the stores, and enough
    // independent work to hide each kernel's latency.
    for (; i + 4 * Lanes <= n; i += 4 * Lanes) {
        Vec s0 = source(i), s1 = source(i + Lanes), s2 = source(i + 2 * Lanes),
            s3 = source(i + 3 * Lanes);
        Vec d0 = Load(d + i), d1 = Load(d + i + Lanes), d2 = Load(d + i + 2 * Lanes),
            d3 = Load(d + i + 3 * Lanes);
        Store(d + i, kernel(s0, d0));
        Store(d + i + Lanes, kernel(s1, d1));
        Store(d + i + 2 * Lanes, kernel(s2, d2));
        Store(d + i + 3 * Lanes, kernel(s3, d3));
    }
    for (; i + Lanes <= n; i += Lanes)
        Store(d + i, kernel(source(i), Load(d + i)));
    if constexpr (MaskedTail) {
        // Pixel by pixel, a pixel may read one written just before: the masked
        // step only where the source's rest is apart from the destination's.
        if (i < n && (!reads || Disjoint(d + i, s + i, n - i))) {
            TailStep(d + i, reads ? s + i : nullptr, n - i, kernel, reads);
            i = n;
        }
    }
    return i;
}

// One span of a row: four registers per step, then one, then the rest in one
// masked step where the set has it, else pixel by pixel through the rule itself. A kernel with a
// With member picks its specialised form first.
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

// The h rows of a stretch to twice the width (row j: n pixels of
// sRows[rowOf[j]] + sx, each twice, onto dRows[j] + dx) for a rule that does
// not look at the position, the kernel built once for them all. A source row
// shown by two rows in a row is read once for both.
template <class Rule>
void SpanDoubledRows(uint16_t* const* dRows, int32_t dx, const uint16_t* const* sRows,
                     const int32_t* rowOf, int32_t sx, int32_t h, int32_t n, const Rule& rule) {
    // With a kernel (nullptr for none: pixel by pixel).
    auto rows = [&](const auto& kernelRef) {
        const auto kernel = kernelRef;
        auto blend = [&](uint16_t* row, const Doubled& v) {
            if constexpr (requires { kernel(v.low, v.low); }) {
                Vec d0 = Load(row), d1 = Load(row + Lanes);
                Store(row, kernel(v.low, d0));
                Store(row + Lanes, kernel(v.high, d1));
            }
        };
        constexpr bool vector = requires { kernel(Zero(), Zero()); };
        for (int32_t j = 0; j < h; ++j) {
            const uint16_t* s = sRows[rowOf[j]] + sx;
            uint16_t* d = dRows[j] + dx;
            uint16_t* second = j + 1 < h && rowOf[j + 1] == rowOf[j] ? dRows[j + 1] + dx : nullptr;
            int32_t k = 0;
            if (vector && second) {
                for (; k + Lanes <= n; k += Lanes) {
                    const Doubled v = LoadDoubled(s + k);
                    blend(d + 2 * k, v);
                    blend(second + 2 * k, v);
                }
            } else if (vector) {
                for (; k + Lanes <= n; k += Lanes)
                    blend(d + 2 * k, LoadDoubled(s + k));
            }
            for (; k < n; ++k) {
                for (uint16_t* row : {d, second}) {
                    if (!row) continue;
                    row[2 * k] = rule.Pixel(s[k], row[2 * k], 2 * k);
                    row[2 * k + 1] = rule.Pixel(s[k], row[2 * k + 1], 2 * k + 1);
                }
            }
            j += second ? 1 : 0;
        }
    };
    const Kernel<Rule> kernel(rule);
    if (!kernel.Ok()) {
        rows(nullptr);
    } else if constexpr (requires { kernel.With([](const auto&) {}); }) {
        kernel.With([&](const auto local) { rows(local); });
    } else {
        rows(kernel);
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
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::KeyedCopy&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::Silhouette&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::Alpha<false, false, false>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::Alpha<false, false, true>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::Alpha<false, true, false>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::Alpha<false, true, true>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::Alpha<true, false, false>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::Alpha<true, false, true>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::Alpha<true, true, false>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::Alpha<true, true, true>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::Tint&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::Half<false>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::Half<true>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::AddSubtract<false, false>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::AddSubtract<false, true>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::AddSubtract<true, false>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::AddSubtract<true, true>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::ColourOperand<false, false>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::ColourOperand<false, true>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::ColourOperand<true, false>&);
template void SpanDoubledRows(uint16_t* const*, int32_t, const uint16_t* const*, const int32_t*,
                              int32_t, int32_t, int32_t, const rules::ColourOperand<true, true>&);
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
