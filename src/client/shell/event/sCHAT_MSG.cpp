/*
 * Builds the record on the stack and passes its address, so the pointer is dead once this returns.
 */
#include "client/shell/event/sCHAT_MSG.h"

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"

void FireChatLine(int32_t nKind, int32_t nCode, const std::wstring& kText, int32_t nFlag)
{
    sCHAT_MSG kLine(nKind, nCode, kText);
    kLine.nFlag = nFlag;
    FireGameEvent(GE_SYSTEM_MESSAGE, &kLine);
}
