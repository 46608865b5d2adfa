// The game-master answers that come as text reports opened in Notepad: monsters killed (9958), hatch
// tries (9966), and the draws of a capsule machine (9981) or of a scan item (9982).
#include "client/network/cCliGame.h"

#include "client/network/GmReport.h"
#include "client/network/GmText.h"
#include "client/network/MessageFields.h"

#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/RecordLookup.h"

#include "net/NetLog.h"
#include "net/packet/cPacket.h"

#include <cstdint>
#include <map>
#include <vector>

namespace {

constexpr uint16_t kMoneyItemClass = 87; // items whose amounts are money

const CsItemMng::sINFO* FindItem(uint32_t nItemID)
{
    // Null stands both for an item table that is not loaded and for an unknown id, so callers must
    // test the result before they use it.
    return g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), nItemID) : nullptr;
}

// Reads nCount item ids; false (with a log line) when the frame holds fewer.
bool ReadItemIds(cPacket& kPacket, uint32_t nCount, const char* szFunction, std::vector<uint32_t>& kIds)
{
    // The product is formed in 64 bits: in 32 bits a count of 0x40000000 times 4 would wrap to 0
    // and pass. The test comes before resize, so a false count cannot ask for a huge block of
    // memory.
    if (static_cast<uint64_t>(nCount) * sizeof(uint32_t) > static_cast<uint64_t>(kPacket.GetReadRemaining())) {
        NET_LOG_ERROR(szFunction, "short frame: %u ids, %d bytes left", nCount, kPacket.GetReadRemaining());
        return false;
    }
    kIds.resize(nCount);
    for (uint32_t& nId : kIds)
        kPacket.pop(nId);
    return true;
}

// The draws of a machine: times per item id (ascending) and their share of nDraws; nTotal is the figure
// of the closing line. An id the item table lacks shows its line and nothing is opened.
void ReportDraws(const wchar_t* szName, const wchar_t* szMissingLine, const std::vector<uint32_t>& kIds, uint32_t nTotal)
{
    // The map counts the repeats and sorts the ids at once: 7, 3, 7 becomes 3 once and 7 twice.
    std::map<uint32_t, uint32_t> kTimes;
    for (const uint32_t nId : kIds)
        ++kTimes[nId];
    for (const auto& [nId, nTimes] : kTimes) {
        // Every id is checked before the report is created. The second loop relies on this when it
        // reads szName without a null test. The first id that is missing is the one named in the
        // line.
        if (FindItem(nId) == nullptr) {
            gm::KoreanLine(szMissingLine, {std::to_wstring(nId)});
            return;
        }
    }
    cGmReport kReport(szName);
    // With no draws the table and the closing line are left out, and the report is opened without
    // them.
    if (!kIds.empty()) {
        kReport.Write(L"[아이템번호]\t[획득횟수]\t[확률]\t\t\t[아이템이름]");
        for (const auto& [nId, nTimes] : kTimes) {
            // The share is taken from the number of ids received, not from nTotal: 3 hits among 40
            // ids show 7.50%.
            const double dShare = static_cast<double>(nTimes) / static_cast<double>(kIds.size()) * 100.0;
            kReport.Line(L" %d\t\t    %d\t\t %.2f%%\t\t %ls", static_cast<int>(nId), static_cast<int>(nTimes), dShare,
                         FindItem(nId)->szName);
        }
        // nTotal can differ from the sum of the rows: 9981 passes the number of ids, 9982 the
        // number of tries.
        kReport.Line(L"\n\n%ls : %d", L"[총 횟수]", static_cast<int>(nTotal));
    }
    kReport.Open();
}

} // namespace

void cCliGame::RecvGmKill_9958()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nCount = 0;
    kPacket.pop(nCount);
    if (IsShortFrame(kPacket, "cCliGame::RecvGmKill_9958"))
        return;
    // Each entry is two 32-bit values, so 8 bytes. The count is checked against the frame before
    // the report is begun, and the loop can then pop without further checks.
    if (static_cast<uint64_t>(nCount) * 8u > static_cast<uint64_t>(kPacket.GetReadRemaining())) {
        NET_LOG_ERROR("cCliGame::RecvGmKill_9958", "short frame: %u entries, %d bytes left", nCount,
                      kPacket.GetReadRemaining());
        return;
    }
    cGmReport kReport(L"_KillMon");
    // Many money drops together pass 32 bits: the total is kept and printed in 64.
    uint64_t nMoney = 0;
    for (uint32_t i = 0; i < nCount; ++i) {
        uint32_t nItemID = 0, nAmount = 0;
        kPacket.pop(nItemID);
        kPacket.pop(nAmount);
        const CsItemMng::sINFO* pItem = FindItem(nItemID);
        // Money items get no line of their own; their amounts are summed, so drops of 500 and 300
        // give "Money = 800" at the end. An item the table lacks is still listed, with an empty
        // name.
        if (pItem != nullptr && pItem->nClass == kMoneyItemClass) {
            nMoney += nAmount;
            continue;
        }
        kReport.Line(L"%d\t%ls\t\t%d", static_cast<int>(nItemID), pItem != nullptr ? pItem->szName : L"",
                     static_cast<int>(nAmount));
    }
    kReport.Line(L"Money = %llu", static_cast<unsigned long long>(nMoney));
    kReport.Open();
}

void cCliGame::RecvGmHatchTry_9966()
{
    cPacket& kPacket = *GetPacket();
    // The arrays are read in the order of the message: 6 successes, 5 failures, 5 breaks and 5
    // averages, 21 values of 4 bytes or 84 bytes. Successes run from level 0 to 5, the other rows
    // from 0 to 4.
    uint32_t aSucc[6], aFail[5], aBreak[5];
    float aAverage[5];
    for (uint32_t& n : aSucc)
        kPacket.pop(n);
    for (uint32_t& n : aFail)
        kPacket.pop(n);
    for (uint32_t& n : aBreak)
        kPacket.pop(n);
    for (float& f : aAverage)
        kPacket.pop(f);
    // One check after all the loops is enough, since nothing is written before it.
    if (IsShortFrame(kPacket, "cCliGame::RecvGmHatchTry_9966"))
        return;
    cGmReport kReport(L"_HatchTry");
    kReport.Line(L"SuccCount   LV0 = %d, LV1 = %d, LV2 = %d, LV3 = %d, LV4 = %d, LV5 = %d", static_cast<int>(aSucc[0]),
                 static_cast<int>(aSucc[1]), static_cast<int>(aSucc[2]), static_cast<int>(aSucc[3]),
                 static_cast<int>(aSucc[4]), static_cast<int>(aSucc[5]));
    kReport.Line(L"FailCount   LV0 = %d, LV1 = %d, LV2 = %d, LV3 = %d, LV4 = %d", static_cast<int>(aFail[0]),
                 static_cast<int>(aFail[1]), static_cast<int>(aFail[2]), static_cast<int>(aFail[3]),
                 static_cast<int>(aFail[4]));
    kReport.Line(L"BreakCount  LV0 = %d, LV1 = %d, LV2 = %d, LV3 = %d, LV4 = %d", static_cast<int>(aBreak[0]),
                 static_cast<int>(aBreak[1]), static_cast<int>(aBreak[2]), static_cast<int>(aBreak[3]),
                 static_cast<int>(aBreak[4]));
    kReport.Line(L"SuccAverage LV0 = %.2f, LV1 = %.2f, LV2 = %.2f, LV3 = %.2f, LV4 = %.2f",
                 static_cast<double>(aAverage[0]), static_cast<double>(aAverage[1]), static_cast<double>(aAverage[2]),
                 static_cast<double>(aAverage[3]), static_cast<double>(aAverage[4]));
    kReport.Open();
}

void cCliGame::RecvGmRareMachine_9981()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nCount = 0;
    kPacket.pop(nCount);
    if (IsShortFrame(kPacket, "cCliGame::RecvGmRareMachine_9981"))
        return;
    // A count of 0 is the server's way to say that the input was wrong, so a line is shown and no
    // report is opened.
    if (nCount == 0) {
        gm::KoreanLine(L"레어머신치트 :: 입력정보 틀림(ServerRecv)");
        return;
    }
    std::vector<uint32_t> kIds;
    // ReadItemIds has logged the reason when it fails. Every id is one draw here, so the count is
    // also the total of the closing line.
    if (ReadItemIds(kPacket, nCount, "cCliGame::RecvGmRareMachine_9981", kIds))
        ReportDraws(L"Cheat_RareMachine", L"레어머신치트 :: 서버에서 받은 아이템 정보 없음( %d )", kIds, nCount);
}

void cCliGame::RecvGmItemRank_9982()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nTries = 0;
    uint32_t nCount = 0;
    kPacket.pop(nTries);
    kPacket.pop(nCount);
    if (IsShortFrame(kPacket, "cCliGame::RecvGmItemRank_9982"))
        return;
    // The tries decide whether the input was right, not the count of ids: tries with a count of 0
    // still open a report, without rows.
    if (nTries == 0) {
        gm::KoreanLine(L"아이템랭크치트 :: 입력정보 틀림(ServerRecv)");
        return;
    }
    // The ids are counted by nCount, while the closing line shows nTries, because the two are
    // separate fields of the message.
    std::vector<uint32_t> kIds;
    if (ReadItemIds(kPacket, nCount, "cCliGame::RecvGmItemRank_9982", kIds))
        ReportDraws(L"Cheat_ItemRank", L"아이템랭크 치트 :: 서버에서 받은 아이템 정보 없음( %d )", kIds, nTries);
}
