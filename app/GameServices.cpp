// The process-wide service instances.
#include "app/GameServices.h"

#include "game/ObjectManager.h"
#include "input/InputSystem.h"

namespace torivela {

GameServices services;

} // namespace torivela
