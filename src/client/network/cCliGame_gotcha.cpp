// The capsule machine: the talk and draw requests and their answers (3956, 3957) and a refused draw
// (3959). The machine's talk waits in message box 10019 until the server answers. The answers carry the
// prize counters of the NPC's machine, which are written into the capsule table (main thread).
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameProtocol.h"
#include "client/network/ItemPayloads.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/table/CsGotchaMng.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsNpcMng_records.h"

#include "net/packet/cPacket.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr int kWaitingBox = 10019;
// The refusal reasons 0 to 4 and their messages.
constexpr std::array<int, 5> kFailCodes = {30566, 30565, 30560, 30563, 30567};
static_assert(kFailCodes.size() == 5, "reasons 0 to 4");

// The name of the NPC the window manager talks with, or "".
std::wstring TalkNpcName()
{
    const uint32_t nNpcID = net::GetGameWindows().GetTalkNpcID();
    if (g_pNpcMng == nullptr || nNpcID == 0)
        return L"";
    const CsNpcMng::sNPC* pNpc = FindRecord(g_pNpcMng->GetNpcMap(), nNpcID);
    return pNpc != nullptr ? pNpc->szName : L"";
}

// A prize counter of the NPC's machine: the prize (item index) and its count.
struct sPRIZE_COUNT
{
    uint32_t nItemIndex;
    uint32_t nCount;
};

// Reads a count and that many prize counters; false for a short frame or a count the frame cannot hold.
bool ReadPrizeCounts(cPacket& kPacket, const char* szFunction, std::vector<sPRIZE_COUNT>& kPrizes)
{
    constexpr int kEntrySize = 8;
    uint32_t nCount = 0;
    if (!net::ReadFields(kPacket, szFunction, nCount) || !net::CountFits(kPacket, nCount, kEntrySize, szFunction))
        return false;
    kPrizes.resize(nCount);
    for (sPRIZE_COUNT& kPrize : kPrizes) {
        kPacket.pop(kPrize.nItemIndex);
        kPacket.pop(kPrize.nCount);
    }
    return true;
}

// Writes the counters into the capsule table entries of the NPC in talk (a prize the table does not
// list for that NPC is skipped) and answers the sum of the counts.
uint32_t StorePrizeCounts(const std::vector<sPRIZE_COUNT>& kPrizes)
{
    const auto nNpcID = static_cast<int32_t>(net::GetGameWindows().GetTalkNpcID());
    uint32_t nSum = 0;
    for (const sPRIZE_COUNT& kPrize : kPrizes) {
        nSum += kPrize.nCount;
        if (g_pGotchaMng == nullptr)
            continue;
        const auto nValue = static_cast<int32_t>(kPrize.nItemIndex);
        CsGotchaMng::sMACHINE_ITEM kItem{};
        kItem.nNpcID = nNpcID;
        kItem.nValue = nValue;
        kItem.nCount = static_cast<int32_t>(kPrize.nCount);
        g_pGotchaMng->UpdateMachineItem(kItem, g_pGotchaMng->FindMachineItemIndex(nNpcID, nValue));
    }
    return nSum;
}

} // namespace

void cCliGame::RecvGotcha_3956()
{
    constexpr char kFunction[] = "cCliGame::RecvGotcha_3956";
    cPacket& kPacket = *GetPacket();
    std::vector<sPRIZE_COUNT> kPrizes;
    uint32_t nValue = 0;
    uint32_t nNext = 0;
    if (!ReadPrizeCounts(kPacket, kFunction, kPrizes) || !net::ReadFields(kPacket, kFunction, nValue, nNext))
        return;
    const uint32_t nSum = StorePrizeCounts(kPrizes);
    net::IGameWindows& kWindows = net::GetGameWindows();
    kWindows.OpenInventoryWindows();
    kWindows.OpenGotchaWindow(nValue, nSum, nNext);
    CloseMessageBoxByCode(kWaitingBox, false);
}

void cCliGame::RecvGotchaResult_3957()
{
    constexpr char kFunction[] = "cCliGame::RecvGotchaResult_3957";
    constexpr uint32_t kModesWithPrize = 2; // modes 0 and 1 name the prize
    cPacket& kPacket = *GetPacket();
    sGOTCHA_RESULT kResult;
    if (!net::ReadFields(kPacket, kFunction, kResult.nMode))
        return;
    if (kResult.nMode < kModesWithPrize &&
        !net::ReadFields(kPacket, kFunction, kResult.nItemIndex, kResult.fValue, kResult.nValue2))
        return;
    std::vector<sPRIZE_COUNT> kPrizes;
    if (!ReadPrizeCounts(kPacket, kFunction, kPrizes) ||
        !net::ReadFields(kPacket, kFunction, kResult.fValue3, kResult.nLast))
        return;
    kResult.nCountSum = StorePrizeCounts(kPrizes);
    net::GetGameWindows().ApplyGotchaResult(kResult);
    CloseMessageBoxByCode(kWaitingBox, false);
}

void cCliGame::SendNpcTalk_3956(uint32_t nValue) { SendValues(protocol::TypeGotcha, nValue); }

void cCliGame::SendMsgBoxAnswer_3957(uint32_t nA, uint32_t nB, uint32_t nC, uint32_t nD)
{
    SendValues(protocol::TypeGotchaResult, nA, nB, nC, nD);
}

void cCliGame::RecvGotchaFail_3959()
{
    uint32_t nReason = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvGotchaFail_3959", nReason))
        return;
    CloseMessageBoxByCode(kWaitingBox, false);
    if (nReason >= kFailCodes.size())
        return;
    std::wstring kName = TalkNpcName();
    PrintMessageByCode(kFailCodes[nReason], kName.data());
    net::IGameWindows& kWindows = net::GetGameWindows();
    if (GetWindows().IsShowWindow(WT_GOTCHA))
        kWindows.ResetGotchaWindow();
}
