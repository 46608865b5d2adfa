/*
 * Keeps the log call out of the template, so the pool's header needs no log header.
 */
#include "client/shell/cBlockPool.h"

#include "base/CsLogFile.h"

void LogBlockPoolDoubleGive()
{
    WriteTextLog(g_pCriticalLog, L"Pool: a record given back while it was free is ignored");
}
