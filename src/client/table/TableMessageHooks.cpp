/*
 * Forwards table messages to CsMessageVW by default, and keeps the current TableMessageHooks in
 * one file-local InstalledSeam that the getter and setter share.
 */
#include "client/table/TableMessageHooks.h"

#include "base/CsMessage.h"
#include "base/InstalledSeam.h"

int TableMessageHooks::ShowMessage(unsigned int uType, const wchar_t* szFormat, va_list args)
{
    return CsMessageVW(uType, szFormat, args);
}

namespace {
InstalledSeam<TableMessageHooks> s_kTableMessageHooks;
}

TableMessageHooks& GetTableMessageHooks()
{
    return s_kTableMessageHooks.Get();
}

TableMessageHooks* SetTableMessageHooks(TableMessageHooks* pHooks)
{
    return s_kTableMessageHooks.Set(pHooks);
}
