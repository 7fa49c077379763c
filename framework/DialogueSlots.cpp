// The dialogue object slots.
#include "framework/DialogueSlots.h"

namespace torivela {

TalkWindow* talkWindow = nullptr;
MessageText* messageText = nullptr;
WaitCursor* waitCursor = nullptr;

} // namespace torivela
