// The team-match answers (3124, 3125): the ranking board the team-match window shows, and the event items
// the server accepted from the window's hand-in.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GamePayloads.h"
#include "client/network/GameRules.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"

#include "net/packet/cPacket.h"

#include <cstdint>
#include <string>

namespace {

constexpr int kWaitingBox = 10019;
constexpr int kMsgHandedIn = 30622;
constexpr uint32_t kAchieveHandIn = 800;
constexpr size_t kUpdateTimeSize = 32; // the window manager's text area, terminator included

// The name a ranking row shows: the whole name without "_", otherwise its second "_"-separated piece
// (a run of "_" separates once; empty when there is no second piece).
std::wstring ShownName(const std::wstring& strName)
{
    if (strName.find(L'_') == std::wstring::npos)
        return strName;
    int nPiece = 0;
    size_t uPos = 0;
    while (uPos < strName.size()) {
        const size_t uStart = strName.find_first_not_of(L'_', uPos);
        if (uStart == std::wstring::npos)
            break;
        const size_t uEnd = strName.find(L'_', uStart);
        if (++nPiece == 2)
            return strName.substr(uStart, uEnd == std::wstring::npos ? std::wstring::npos : uEnd - uStart);
        uPos = uEnd;
    }
    return std::wstring();
}

// One ranking list: rows until a rank of 0 or ten rows; rows the server left out show their row number,
// "미등록" translated and 0. False for a short frame.
bool ReadRankList(cPacket& kPacket, const char* szFunction, net::sVANTOR_ROW (&aRows)[net::kVantorRows])
{
    int nRow = 0;
    for (; nRow < net::kVantorRows; ++nRow) {
        uint16_t nRank = 0;
        if (!net::ReadFields(kPacket, szFunction, nRank))
            return false;
        if (nRank == 0)
            break;
        std::wstring strName;
        uint32_t nScore = 0;
        if (!net::ReadFields(kPacket, szFunction, strName, nScore))
            return false;
        aRows[nRow] = {std::to_wstring(nRank) + L".", ShownName(strName), std::to_wstring(nScore)};
    }
    for (; nRow < net::kVantorRows; ++nRow)
        aRows[nRow] = {std::to_wstring(nRow + 1) + L".", TranslateKorToEng(L"미등록"), L"0"};
    return true;
}

} // namespace

void cCliGame::RecvVantorMatch_3124()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvVantorMatch_3124";
    char szUpdateTime[kUpdateTimeSize] = {};
    PopNarrowText(kPacket, szUpdateTime);
    uint32_t nValidUntil = 0, nTotal1 = 0, nTotal2 = 0, nContribution = 0;
    uint16_t nRanking = 0;
    uint8_t nTeam = 0;
    net::sVANTOR_ROW aFirst[net::kVantorRows], aSecond[net::kVantorRows];
    if (!net::ReadFields(kPacket, kFunction, nValidUntil, nTotal1, nTotal2, nContribution, nRanking, nTeam) ||
        !ReadRankList(kPacket, kFunction, aFirst) || !ReadRankList(kPacket, kFunction, aSecond))
        return;

    net::IGameWindows& kWindows = net::GetGameWindows();
    kWindows.OpenVantorMatch();
    kWindows.SetVantorMatchTimes(szUpdateTime, nValidUntil);
    kWindows.SetVantorMatchTotal(1, nTotal1);
    kWindows.SetVantorMatchTotal(2, nTotal2);
    kWindows.SetVantorMatchOwn(nContribution, nRanking, nTeam);
    net::IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser();
    if (pTamer != nullptr && pTamer->GetTeam() == 0)
        pTamer->SetLabelMark(nTeam);
    kWindows.SetVantorMatchLists(aFirst, aSecond);
    kWindows.RefreshVantorMatch();
    CloseMessageBoxByCode(kWaitingBox, false);
}

void cCliGame::RecvVantorMatch_3125()
{
    net::GetPlayerData().ClearWaitingItems();
    net::IGameWindows& kWindows = net::GetGameWindows();
    int32_t nInvenSlot = 0;
    uint32_t nCount = 0;
    // Without the window nothing says which slot and count the server took.
    if (!kWindows.GetVantorMatchHandIn(nInvenSlot, nCount)) {
        CloseMessageBoxByCode(kWaitingBox, false);
        return;
    }
    const uint32_t nContribution = kWindows.GetVantorMatchContribution();
    uint32_t aCheck[3] = {kAchieveHandIn, nContribution + nCount, 0};
    net::FireGameEvent(net::GE_ACHIEVE_CHECK, aCheck);
    kWindows.SetVantorMatchContribution(nContribution + nCount);
    net::LowerInvenSlot(nInvenSlot, nCount);
    kWindows.ResetVantorMatchCount();
    kWindows.RefreshVantorMatch();
    CloseMessageBoxByCode(kWaitingBox, false);
    int nShown = static_cast<int>(nCount);
    PrintMessageByCode(kMsgHandedIn, &nShown);
}
