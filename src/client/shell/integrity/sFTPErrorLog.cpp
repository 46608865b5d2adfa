/*
 * Collects the FTP dialogue line by line in strTranscript, testing for PASS first so that its
 * argument is never appended.
 */
#include "client/shell/integrity/sFTPErrorLog.h"

void sFTPErrorLog::OnSendCommand(const std::wstring& strCommand)
{
    if (strCommand.compare(0, 5, L"PASS ") == 0 || strCommand == L"PASS")
        strTranscript += L"< PASS **********\r\n";
    else
        strTranscript += L"> " + strCommand + L"\r\n";
}

void sFTPErrorLog::OnResponse(const std::wstring& strReply)
{
    strTranscript += L"< " + strReply + L"\r\n";
}
