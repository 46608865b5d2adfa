// The capsule machine: the talk and draw requests (3956, 3957) and a refused draw (3959). The machine's
// talk waits in message box 10019 until the server answers.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameProtocol.h"
#include "client/network/port/IGameWindows.h"

#include "client/shell/MessageHooks.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsNpcMng_records.h"

#include "net/packet/cPacket.h"

#include <array>
#include <string>

namespace {

constexpr int kWaitingBox = 10019;
constexpr int32_t kGotchaWindow = 132;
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

} // namespace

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
    if (kWindows.IsShowWindow(kGotchaWindow))
        kWindows.ResetGotchaWindow();
}
