#pragma once
// The payload of game event 35 (GE_SYSTEM_MESSAGE): one line for the chat model, which shows it by its
// code (1 party chat, 2 guild chat, 3334 plain server text, 3336 guild ranking line, 3339 developer and
// buff notices, which the chat does not show, 3341 end of the shout waiting time). Lives on the firing
// code's stack for the one FireEvent call.

#include <cstdint>
#include <string>

struct sCHAT_MSG
{
    sCHAT_MSG() = default;
    sCHAT_MSG(int32_t nKindIn, int32_t nCodeIn, std::wstring strTextIn = std::wstring())
        : nKind(nKindIn), nCode(nCodeIn), strText(std::move(strTextIn))
    {
    }

    int32_t nKind = 0;
    int32_t nCode = 0;
    std::wstring strText;
    int32_t nFlag = 0;
};

// Fires one chat line (game event 35) when the bus exists; nothing before it is made or after it goes.
void FireChatLine(int32_t nKind, int32_t nCode, const std::wstring& kText = std::wstring(), int32_t nFlag = 0);
