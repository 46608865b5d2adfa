// The stat changes of a skill on one target (1102, sub-kind 1): the own partner's and tamer's gauges
// change with a floating number; other characters show the number and their HP rate catches up, a
// monster with the look of the item the change came from.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/HitShares.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"

#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/RecordLookup.h"

#include <string>

namespace {

using net::IGameCharacter;

constexpr char kFunction[] = "cCliGame::RecvStatChange_1102_1";
constexpr uint8_t kStatHP = 4;
constexpr uint8_t kStatDS = 5;
constexpr uint8_t kStatTamerValue = 7;
constexpr int32_t kTurnRange = 70;
constexpr int32_t kStylePlain = 0;
constexpr int32_t kStyleOwn = 2;
constexpr float kLookScale = 4.0f;
constexpr uint32_t kLookFlags = 16;

void ShowNumber(IGameCharacter& kTarget, int32_t nValue, int32_t nStyle)
{
    float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
    kTarget.GetWorldPosition(fX, fY, fZ);
    net::GetGameWindows().ShowDamageNumber(-nValue, fX, fY, fZ, net::hit::RandomTurn(kTurnRange), nStyle, 0);
}

// The debuff look named by the item record's model; nothing for an item the table lacks.
void AddItemLook(IGameCharacter& kTarget, int32_t nItemID)
{
    const CsItemMng::sINFO* pItem =
        g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), static_cast<uint32_t>(nItemID)) : nullptr;
    if (pItem == nullptr)
        return;
    const std::string kFile = std::string("system\\DeBuff\\") + pItem->szModel;
    kTarget.AddEffect(kFile.c_str(), kLookScale, kLookFlags, 0.0f);
}

// One entry of the change list on the target, by the target's kind.
void ApplyChange(IGameCharacter& kTarget, uint8_t nStat, int32_t nValue, int32_t nItemID, uint8_t nRate)
{
    const int32_t nKind = kTarget.GetKind();
    if (nKind == IGameCharacter::KIND_PELKO_USER || nKind == IGameCharacter::KIND_TAMER_USER) {
        if (nStat == kStatHP) {
            kTarget.AddHP(nValue);
            ShowNumber(kTarget, nValue, kStyleOwn);
        } else if (nStat == kStatDS) {
            kTarget.AddDS(nValue);
        } else if (nStat == kStatTamerValue) {
            kTarget.AddTamerValue(nValue);
        }
        return;
    }
    if (nStat != kStatHP)
        return;
    if (nKind == IGameCharacter::KIND_MONSTER) {
        ShowNumber(kTarget, nValue, kStylePlain);
        AddItemLook(kTarget, nItemID);
    } else {
        ShowNumber(kTarget, nValue, kStyleOwn);
    }
    kTarget.AddHpRates(nRate - kTarget.GetShownHpRate());
}

} // namespace

void cCliGame::RecvStatChange_1102_1()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nFlags = 0, nTarget = 0;
    int32_t nItemID = 0;
    uint8_t nSkipped = 0, nRate = 0;
    if (!net::ReadFields(kPacket, kFunction, nFlags, nTarget, nItemID))
        return;
    if (nFlags != 0 && !net::ReadFields(kPacket, kFunction, nSkipped))
        return;
    if (!net::ReadFields(kPacket, kFunction, nRate))
        return;
    IGameCharacter* pTarget = net::FindObject(nTarget);
    if (pTarget == nullptr)
        return;
    uint8_t nStat = 0;
    int32_t nValue = 0;
    while (net::NextStatEntry(kPacket, kFunction, nStat, nValue)) {
        // the first list is not used
    }
    while (net::NextStatEntry(kPacket, kFunction, nStat, nValue))
        ApplyChange(*pTarget, nStat, nValue, nItemID, nRate);
}
