// The browser compiles each WebAssembly function the first time it is called
// (Chrome's lazy compilation), and the blend routines are the largest
// functions of the program (every rule's vector and per-pixel loops inlined
// into its mode's routine). Drawing every mode once into scratch surfaces
// before the first frame compiles them while the page starts, instead of in
// the first frames that use each mode.
#pragma once

namespace torivela::web {

// Runs every picture draw, stretched draw and shape of every blend mode and
// weight class once, on scratch surfaces only.
void WarmUpBlitRoutines();

} // namespace torivela::web
