/*
 * Keeps the replaceable handler for the tables' message boxes in one file-local slot; the default
 * handler passes its arguments unchanged to CsMessageVW.
 */
#include "client/table/ITableMessages.h"

#include "base/CsMessage.h"
#include "base/InstalledSeam.h"

int ITableMessages::ShowMessage(unsigned int uType, const wchar_t* szFormat, va_list args)
{
    return CsMessageVW(uType, szFormat, args);
}

namespace {
InstalledSeam<ITableMessages> s_kTableMessages;
}

ITableMessages& GetTableMessages()
{
    return s_kTableMessages.Get();
}

ITableMessages* SetTableMessages(ITableMessages* pHooks)
{
    return s_kTableMessages.Set(pHooks);
}
