// The well-known object slots.
#include "framework/WellKnownObjects.h"

namespace torivela {

WellKnownObjects wellKnown;

} // namespace torivela
