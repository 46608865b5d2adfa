// The friend summon's steps as the game server reports them (1114): the request sent, the friend's
// answer, the summon to a map, the server's question whether the player is free, and the end.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/port/IGameWindows.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/CsMapListMng.h"

#include <string>

namespace {

// Follows a friend summon through one message whose first byte names the step and whose second,
// except for step 5, gives its result. Depending on the two, further fields are read and a message
// box is shown, or a box from an earlier message is closed by its code. Step 4 is the one that
// replies to the server, saying whether the player is free. A short frame ends the handling at the
// failed read.
constexpr char kFunction[] = "cCliGame::RecvFriendSummon_1114";
constexpr int GE_SUMMON_BUSY_CHECK = 330; // listeners set the byte when the player cannot be summoned
constexpr int kMsgSummonAsked = 30548;
constexpr int kMsgSummonRefused = 30546;
constexpr int kMsgNotHere = 30555;
constexpr int kMsgSummonAnswered = 30549;
constexpr int kMsgSummonedTo = 30550;
constexpr int kMsgSummonCancelled = 30551;
constexpr int kMsgSummonEnded = 30552;
constexpr uint8_t kSubKindFree = 4;

// The pointer leads into the string's own buffer, so the string must outlive the call that uses
// it; the non-const reference keeps temporaries out.
wchar_t* Text(std::wstring& kText) { return kText.data(); }

// The map's display name; empty for a map the map list lacks.
std::wstring MapName(uint32_t nMapID)
{
    // A missing list and an unknown ID both end as an empty string, so the summon box still
    // appears, with a blank map name.
    const CsMapListMng::sMAP* pMap =
        g_pMapListMng != nullptr ? g_pMapListMng->FindMap(static_cast<int32_t>(nMapID)) : nullptr;
    return pMap != nullptr ? std::wstring(pMap->szName) : std::wstring();
}

} // namespace

void cCliGame::RecvFriendSummon_1114()
{
    cPacket& kPacket = *GetPacket();
    net::IGameWindows& kWindows = net::GetGameWindows();
    uint8_t nSubKind = 0, nResult = 0;
    if (!net::ReadFields(kPacket, kFunction, nSubKind))
        return;
    // Step 5 is handled before the result is read, since a frame holding just the step byte would
    // fail that read and the ending would be lost.
    if (nSubKind == 5) {
        kWindows.ClosePersonStore();
        PrintMessageByCode(kMsgSummonEnded);
        return;
    }
    if (!net::ReadFields(kPacket, kFunction, nResult))
        return;
    std::wstring kName;
    std::wstring kOwn = kWindows.GetNameWindowText();
    switch (nSubKind) {
    case 1:
        if (nResult == 1) {
            uint32_t nValue = 0;
            if (!net::ReadFields(kPacket, kFunction, kName, nValue))
                return;
            kWindows.ClosePersonStore();
            PrintMessageByCode(kMsgSummonAsked, Text(kName), Text(kOwn));
            // The box's answer sends the value back as its first value (V1).
            const int32_t nKept = static_cast<int32_t>(nValue);
            // The value goes into the last box, so this must directly follow the message that
            // opens it.
            GetMessageBoxes().KeepValuesInLastBox(&nKept, 1);
        } else if (nResult == 0) {
            kWindows.ClosePersonStore();
            PrintMessageByCode(kMsgSummonRefused);
        } else if (nResult == 2) {
            std::wstring kWhat = TranslateKorToEng(L"친구소환");
            PrintMessageByCode(kMsgNotHere, Text(kWhat));
        }
        return;
    case 2:
        if (nResult == 1) {
            if (net::ReadFields(kPacket, kFunction, kName))
                PrintMessageByCode(kMsgSummonAnswered, Text(kName), Text(kOwn));
            return;
        }
        // Result 0 closes the box and reports the cancellation; result 2 closes it without a
        // message. Result 1 has already returned above.
        if (nResult == 0 || nResult == 2)
            GetMessageBoxes().CloseAnsweredBox(kMsgSummonAnswered);
        if (nResult == 0)
            PrintMessageByCode(kMsgSummonCancelled);
        return;
    case 3:
        // Any result but 0 is a summon. The frame gives the map before the name, while the box
        // takes the name first.
        if (nResult != 0) {
            uint32_t nMapID = 0;
            if (!net::ReadFields(kPacket, kFunction, nMapID, kName))
                return;
            std::wstring kMap = MapName(nMapID);
            PrintMessageByCode(kMsgSummonedTo, Text(kName), Text(kMap));
            return;
        }
        GetMessageBoxes().CloseAnsweredBox(kMsgSummonedTo);
        PrintMessageByCode(kMsgSummonCancelled);
        return;
    case kSubKindFree:
        if (nResult == 1) {
            // Starts at 0, so without a listener that objects the player counts as not busy. The
            // byte is read right after the event, so listeners must set it during the call.
            uint8_t nBusy = 0;
            net::FireGameEvent(GE_SUMMON_BUSY_CHECK, &nBusy);
            const bool bFree = !HasMessageBox() && !kWindows.IsOpenNpcWindow(1) && nBusy == 0;
            // The reply is sent in both cases, with 1 for free and 0 for not; an open message box
            // alone is enough for 0.
            SendSummon_1114c(kSubKindFree, 1, bFree ? 1 : 0);
        }
        return;
    default:
        return;
    }
}
