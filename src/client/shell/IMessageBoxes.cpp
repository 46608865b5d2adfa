/*
 * Forwards message-box requests by code to whichever implementation is installed. Each free
 * function fetches the implementation anew and calls the matching virtual method. The base class
 * bodies double as the fallback: they report failure or emptiness, so callers need no null check.
 */
#include "client/shell/IMessageBoxes.h"

#include "base/InstalledSeam.h"

#include "net/NetLog.h"

int IMessageBoxes::PrintMessage(int nCode, void* /*P1*/, void* /*P2*/, void* /*P3*/, void* /*P4*/, void* /*P5*/)
{
    // The log names the free function that callers use, not this method.
    NET_LOG_ERROR("PrintMessageByCode", "message %d (no message printer installed)", nCode);
    return 0;
}

bool IMessageBoxes::CloseMessageBox(int nCode, bool /*bRunCancel*/)
{
    NET_LOG_ERROR("CloseMessageBoxByCode", "message box %d (no message boxes installed)", nCode);
    return false;
}

bool IMessageBoxes::IsMessageBoxOpen(int /*nCode*/)
{
    return false;
}

int IMessageBoxes::GetMessageBoxCount()
{
    return 0;
}

namespace {
InstalledSeam<IMessageBoxes> s_kMessageBoxes;
}

IMessageBoxes& GetMessageBoxes()
{
    return s_kMessageBoxes.Get();
}

IMessageBoxes* SetMessageBoxes(IMessageBoxes* pBoxes)
{
    return s_kMessageBoxes.Set(pBoxes);
}

int PrintMessageByCode(int nCode, void* P1, void* P2, void* P3, void* P4, void* P5)
{
    return GetMessageBoxes().PrintMessage(nCode, P1, P2, P3, P4, P5);
}

bool CloseMessageBoxByCode(int nCode, bool bRunCancel)
{
    return GetMessageBoxes().CloseMessageBox(nCode, bRunCancel);
}

bool IsMessageBoxOpen(int nCode)
{
    return GetMessageBoxes().IsMessageBoxOpen(nCode);
}

bool HasMessageBox()
{
    // Relies on the count alone, so an implementation that overrides IsMessageBoxOpen must
    // override GetMessageBoxCount too, or this stays false.
    return GetMessageBoxes().GetMessageBoxCount() > 0;
}
