/*
 * Passes message printing, box closing and two state questions to a replaceable hooks object. Each
 * free function fetches the current object and calls its virtual method, so replacing the object
 * redirects later calls. Without a replacement the base bodies answer with 0 or false, and
 * printing or closing also logs the code.
 */
#include "client/shell/MessageHooks.h"

#include "base/InstalledSeam.h"

#include "net/NetLog.h"

int MessageHooks::PrintMessage(int nCode, void* /*P1*/, void* /*P2*/, void* /*P3*/, void* /*P4*/, void* /*P5*/)
{
    // The five arguments are dropped; only the code reaches the log.
    NET_LOG_ERROR("PrintMessageByCode", "message %d (no message printer installed)", nCode);
    return 0;
}

bool MessageHooks::CloseMessageBox(int nCode, bool /*bRunCancel*/)
{
    // False tells the caller that no box was closed, so no cancel action ran either, whatever it
    // asked for.
    NET_LOG_ERROR("CloseMessageBoxByCode", "message box %d (no message boxes installed)", nCode);
    return false;
}

bool MessageHooks::IsMessageBoxOpen(int /*nCode*/)
{
    return false;
}

bool MessageHooks::IsWindowManagerCreated()
{
    return false;
}

namespace {
InstalledSeam<MessageHooks> s_kMessageHooks;
}

MessageHooks& GetMessageHooks()
{
    return s_kMessageHooks.Get();
}

MessageHooks* SetMessageHooks(MessageHooks* pHooks)
{
    return s_kMessageHooks.Set(pHooks);
}

int PrintMessageByCode(int nCode, void* P1, void* P2, void* P3, void* P4, void* P5)
{
    return GetMessageHooks().PrintMessage(nCode, P1, P2, P3, P4, P5);
}

bool CloseMessageBoxByCode(int nCode, bool bRunCancel)
{
    return GetMessageHooks().CloseMessageBox(nCode, bRunCancel);
}

bool IsWindowManagerCreated()
{
    return GetMessageHooks().IsWindowManagerCreated();
}

bool IsMessageBoxOpen(int nCode)
{
    return GetMessageHooks().IsMessageBoxOpen(nCode);
}
