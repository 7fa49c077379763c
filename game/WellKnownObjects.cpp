// The well-known object slots.
#include "game/WellKnownObjects.h"

namespace torivela {

WellKnownObjects wellKnown;

} // namespace torivela
