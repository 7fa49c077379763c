// The well-known dialogue objects: the open talk window, its body text and the
// text's wait cursor. Each is null when there is none; the objects clear their
// own slot when they end.
#pragma once

namespace torivela {

class TalkWindow;
class MessageText;
class WaitCursor;

extern TalkWindow* talkWindow;
extern MessageText* messageText;
extern WaitCursor* waitCursor;

} // namespace torivela
