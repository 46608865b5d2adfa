#pragma once
// The transcript of the list download, for the log of a failed download (result 1): "> <command>" per
// command sent and "< <reply>" per reply, each line ending in CR LF. A PASS command is written as
// "< PASS **********": the password never reaches the transcript.

#include "platform/ftp/CFTPClient.h"

#include <string>

struct sFTPErrorLog : nsFTP::CFTPClient::CNotification
{
    void OnSendCommand(const std::wstring& strCommand) override;
    void OnResponse(const std::wstring& strReply) override;

    std::wstring strTranscript;
};
