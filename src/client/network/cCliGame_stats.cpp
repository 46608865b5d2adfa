// The game client's experience, stat, fatigue and enchant messages.
#include "client/network/cCliGame.h"

#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/shell/formula/GameFormula.h"
#include "client/shell/formula/IGameFormulaPlayer.h"

#include "net/NetLog.h"
#include "net/packet/cPacket.h"

#include <climits>
#include <cstdio>

namespace {

using net::IGameCharacter;

constexpr int kMsgExp = 30007;
constexpr int kMsgExpBonus = 30008;
// The low 12 bits of a partner id are its index in the world, so 0x1005 gives index 5.
// RecvExp_1018 masks the id before it calls GetPelko, which is handed the index alone.
constexpr uint16_t kPelkoIndexMask = 0x0FFF;
constexpr uint32_t kEvoValueMask = 0x03FFFFFF; // the slot word's low 26 bits
constexpr int kStatPairSize = 6;               // uint16 kind, uint32 value
constexpr int32_t kFatigueOwnerTamer = 0;
constexpr int32_t kFatigueOwnerPelko = 1;
constexpr uint8_t kFatigueOwnerInven = 255;
constexpr uint8_t kFatigueCounters = 3;
constexpr uint16_t kFatigueReset = 55536;      // -10000 as 16 bits
constexpr uint16_t kFatigueFull = 10000;
constexpr char kFatigueSound[] = "System\\Interface_message_02.wav";
// The counter index 0 to 2 is added to these two codes. The tamer therefore uses 30521 to 30523
// and the partner 30524 to 30526. The two ranges touch, so a fourth counter would make the tamer's
// last code collide with the partner's first.
constexpr int kMsgFatigueTamer = 30521;
constexpr int kMsgFatiguePelko = 30524;
constexpr int kMsgInvenFull = 11015;
constexpr int kMsgEnchantSuccess = 30400;
constexpr int kMsgEnchantBroken = 30401;
constexpr int kMsgEnchantFail = 30402;
constexpr int kMsgEnchantNone = 30405;
constexpr uint32_t kEnchantNothing = 0;
constexpr uint32_t kEnchantBroken = 99;
constexpr uint32_t kEnchantDone = 100;
// Results 1 to 6 of 1075 are the failures that still carry an enchant block, while 0 and 99 are
// answered without reading one.
constexpr uint32_t kEnchantFailLast = 6;

// The stat kinds 1084 may name (11 and others are read and ignored).
bool IsListedStat(uint16_t nKind)
{
    // The range test leans on the order of the STAT_ enumerators. A kind inserted between STAT_HP
    // and STAT_ATTACK_SPEED is accepted here without any change to this function.
    return (nKind >= IGameCharacter::STAT_HP && nKind <= IGameCharacter::STAT_ATTACK_SPEED) ||
           nKind == IGameCharacter::STAT_HIT_RATE;
}

IGameCharacter* OwnPelko()
{
    return net::GetGameWorld().GetPelkoUser(0);
}

// The key comes from the formula player and not from OwnPelko(), so the text can be worked out
// even when the partner has no character in the world.
GameFormula::sPELKO_KEY OwnPelkoKey()
{
    GameFormula::sPELKO_KEY kKey;
    GetGameFormulaPlayer().GetPartner(kKey.nPelkoId, kKey.nLevel);
    return kKey;
}

// The text of the first compared enchant value that changed; empty when none did.
std::string EnchantChangeText(const sENCHANT_STAT& kOld, const sENCHANT_STAT& kNew)
{
    const GameFormula::sPELKO_KEY kKey = OwnPelkoKey();
    char szText[64] = {};
    // Only the first difference is named, in the order attack, block, critical, evasion: when
    // attack and block both changed, the text speaks of attack alone. The other fields are not
    // compared, so a change in nValue8 alone leaves the text empty.
    if (kNew.nAttack != kOld.nAttack) {
        // The attack value is a percentage of the partner's base attack, and the cast cuts the
        // fraction off. With a base of 255 and nAttack 10, dX is 255 and the text is "AT 25".
        const double dBase = GameFormula::GetStatBonusC(&kKey) + GameFormula::GetEvoStatAttack(&kKey);
        const double dX = dBase * (kNew.nAttack / 100.0) * 10.0;
        snprintf(szText, sizeof(szText), "AT %d", static_cast<int>(dX / 10.0));
    } else if (kNew.nBlock != kOld.nBlock) {
        snprintf(szText, sizeof(szText), "BL %d%%", static_cast<int>(kNew.nBlock));
    } else if (kNew.nCritical != kOld.nCritical) {
        // Critical and evasion are ten-thousandths of their own formula bonus. A bonus of 50 with
        // nCritical 250 gives 50 * 250 / 10000, shown as "CT 1.25%".
        snprintf(szText, sizeof(szText), "CT %.2f%%",
                 static_cast<double>(GameFormula::GetStatBonusB(&kKey)) * kNew.nCritical / 10000.0);
    } else if (kNew.nEvasion != kOld.nEvasion) {
        snprintf(szText, sizeof(szText), "EV %.2f%%",
                 static_cast<double>(GameFormula::GetStatBonusA(&kKey)) * kNew.nEvasion / 10000.0);
    }
    // The buffer starts zeroed, so with no difference found this returns an empty string, which
    // RecvEnchantResult_1075 takes as its sign to stop.
    return szText;
}

} // namespace

// The order of the list is the wire layout: thirteen 16-bit words, 26 bytes. The eleventh and the
// last are popped into nFiller and dropped, but they must stay in the list or the words after them
// shift. The frame is not checked here; each caller calls IsShortFrame before it uses the block.
void cCliGame::ReadEnchantBlock(cPacket& kPacket, sENCHANT_STAT& kStat)
{
    uint16_t nFiller = 0;
    for (uint16_t* pField : {&kStat.nKind, &kStat.nAttack, &kStat.nBlock, &kStat.nCritical, &kStat.nValue5,
                             &kStat.nEvasion, &kStat.nValue7, &kStat.nValue8, &kStat.nValue9, &kStat.nValue10,
                             &nFiller, &kStat.nValue12, &nFiller})
        kPacket.pop(*pField);
}

// ---------------------------------------------------------------- experience and stats

void cCliGame::RecvExp_1018()
{
    cPacket& kPacket = *GetPacket();
    uint64_t aTamer[3] = {};
    uint16_t nPartnerID = 0;
    uint64_t aPartner[3] = {};
    uint32_t nEvoValue = 0;
    for (uint64_t& nValue : aTamer)
        kPacket.pop(nValue);
    kPacket.pop(nPartnerID);
    for (uint64_t& nValue : aPartner)
        kPacket.pop(nValue);
    kPacket.pop(nEvoValue);
    // One check after all the pops is enough because nothing has been printed or stored yet, so a
    // short frame changes neither character.
    if (IsShortFrame(kPacket, "cCliGame::RecvExp_1018"))
        return;
    // All three values of each group are scaled before use, so the gains in the message and the
    // totals given to SetExp are in the same unit.
    for (uint64_t& nValue : aTamer)
        nValue = net::ScaleExperience(nValue);
    for (uint64_t& nValue : aPartner)
        nValue = net::ScaleExperience(nValue);

    // Slot 0 is the gain, slot 1 the bonus and slot 2 the new total. The tamer's shown gain
    // already includes the bonus, while the partner's is added only for the bonus message: 100 and
    // 20 are shown as 120 with a bonus of 20. The partner's bonus alone picks the message. The
    // values are passed by address, so each needs its own int64_t variable.
    int64_t nTamerGain = static_cast<int64_t>(aTamer[0] + aTamer[1]);
    int64_t nTamerBonus = static_cast<int64_t>(aTamer[1]);
    int64_t nPartnerGain = static_cast<int64_t>(aPartner[0]);
    int64_t nPartnerBonus = static_cast<int64_t>(aPartner[1]);
    if (nPartnerBonus == 0) {
        PrintMessageByCode(kMsgExp, &nTamerGain, &nPartnerGain);
    } else {
        int64_t nPartnerTotalGain = nPartnerGain + nPartnerBonus;
        PrintMessageByCode(kMsgExpBonus, &nTamerGain, &nTamerBonus, &nPartnerTotalGain, &nPartnerBonus);
    }

    net::IGameWorld& kWorld = net::GetGameWorld();
    if (IGameCharacter* pTamer = kWorld.GetTamerUser())
        pTamer->SetExp(aTamer[2]);
    // The tamer's experience is already set at this point, so a partner that is not in the world
    // loses only its own part of the message.
    IGameCharacter* pPelko = kWorld.GetPelko(nPartnerID & kPelkoIndexMask);
    if (pPelko == nullptr)
        return;
    pPelko->SetExp(aPartner[2]);
    uint32_t nWord = 0;
    // Only the low 26 bits of the slot word are replaced; the upper six belong to something else
    // and must survive. A word of 0x14000005 with a new value of 9 becomes 0x14000009. A value of
    // 0 leaves the slot as it was.
    if (nEvoValue > 0 && pPelko->GetEvoSlotWord(nWord))
        pPelko->SetEvoSlotWord((nWord & ~kEvoValueMask) | (nEvoValue & kEvoValueMask));
}

void cCliGame::RecvStats_1043()
{
    // The body is 7 tamer words, 13 partner words and the 13 words of the enchant block, 66 bytes
    // in all, read completely before any stat is set.
    cPacket& kPacket = *GetPacket();
    uint16_t aTamer[7] = {};
    uint16_t aPelko[13] = {};
    sENCHANT_STAT kEnchant;
    for (uint16_t& nValue : aTamer)
        kPacket.pop(nValue);
    for (uint16_t& nValue : aPelko)
        kPacket.pop(nValue);
    ReadEnchantBlock(kPacket, kEnchant);
    if (IsShortFrame(kPacket, "cCliGame::RecvStats_1043"))
        return;

    net::IGameWorld& kWorld = net::GetGameWorld();
    if (IGameCharacter* pTamer = kWorld.GetTamerUser()) {
        // The position in this list is the position on the wire. It names six stats for the seven
        // words read, so the seventh word is popped only to keep the partner's words in place.
        constexpr int32_t kTamerStats[] = {IGameCharacter::STAT_MAX_HP, IGameCharacter::STAT_MAX_DS,
                                           IGameCharacter::STAT_HP,     IGameCharacter::STAT_DS,
                                           IGameCharacter::STAT_ATTACK, IGameCharacter::STAT_DEFENCE};
        for (size_t i = 0; i < std::size(kTamerStats); ++i)
            pTamer->SetStat(kTamerStats[i], aTamer[i]);
    }
    // The tamer's stats are stored whether or not the partner exists. Without a partner its words
    // and the enchant block are dropped.
    IGameCharacter* pPelko = OwnPelko();
    if (pPelko == nullptr)
        return;
    constexpr int32_t kPelkoStats[] = {
        IGameCharacter::STAT_MAX_HP,   IGameCharacter::STAT_MAX_DS,       IGameCharacter::STAT_HP,
        IGameCharacter::STAT_DS,       IGameCharacter::STAT_PELKO_5,      IGameCharacter::STAT_ATTACK,
        IGameCharacter::STAT_DEFENCE,  IGameCharacter::STAT_CRITICAL,     IGameCharacter::STAT_ATTACK_SPEED,
        IGameCharacter::STAT_EVASION,  IGameCharacter::STAT_HIT_RATE,     IGameCharacter::STAT_PELKO_12,
        IGameCharacter::STAT_PELKO_13};
    // This catches a stat added to one array and not the other. It can't catch two stats in the
    // wrong order, which would silently swap their values on the character.
    static_assert(std::size(kPelkoStats) == std::size(aPelko));
    for (size_t i = 0; i < std::size(kPelkoStats); ++i)
        pPelko->SetStat(kPelkoStats[i], aPelko[i]);
    pPelko->SetEnchantStat(kEnchant);
}

void cCliGame::RecvStatList_1084()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nUID = 0;
    kPacket.pop(nUID);
    // The lookup runs before the frame check, but its result is not used until that check has
    // passed.
    IGameCharacter* pObject = net::FindObject(nUID);
    if (IsShortFrame(kPacket, "cCliGame::RecvStatList_1084") || pObject == nullptr)
        return;
    uint16_t nCount = 0;
    kPacket.pop(nCount);
    if (IsShortFrame(kPacket, "cCliGame::RecvStatList_1084") || !pObject->HasStatBlock())
        return;
    // The count comes from the wire, so it is measured against the bytes left before the loop: 10
    // entries need 60 bytes. This one test is what lets the loop pop without checking each entry.
    // The product stays within int, since 65535 * 6 is 393210.
    if (nCount * kStatPairSize > kPacket.GetReadRemaining()) {
        NET_LOG_ERROR("cCliGame::RecvStatList_1084", "count %d past the frame (%d bytes)", static_cast<int>(nCount),
                      static_cast<int>(kPacket.GetLength()));
        return;
    }
    for (uint16_t i = 0; i < nCount; ++i) {
        uint16_t nKind = 0;
        uint32_t nValue = 0;
        kPacket.pop(nKind);
        kPacket.pop(nValue);
        // Move speed has its own setter and is stored as a float. A kind that matches neither
        // branch has already been popped, so the next entry still starts at the right byte.
        if (nKind == IGameCharacter::STAT_MOVE_SPEED)
            pObject->SetMoveSpeed(static_cast<float>(nValue));
        else if (IsListedStat(nKind))
            pObject->SetStat(nKind, static_cast<int32_t>(nValue));
    }
}

void cCliGame::RecvFatigue_1602()
{
    cPacket& kPacket = *GetPacket();
    uint8_t nOwner = 0;
    uint8_t nIndex = 0;
    uint16_t nDelta = 0;
    kPacket.pop(nOwner);
    kPacket.pop(nIndex);
    kPacket.pop(nDelta);
    if (IsShortFrame(kPacket, "cCliGame::RecvFatigue_1602"))
        return;
    net::IPlayerData& kData = net::GetPlayerData();
    // Owner 255 uses the same three fields but touches no counter. The message is printed only if
    // the inventory is still full when the frame arrives.
    if (nOwner == kFatigueOwnerInven) {
        if (!kData.HasEmptyInvenSlot())
            PrintMessageByCode(kMsgInvenFull);
        return;
    }
    // This must come before AddFatigue: both the counter and the message code are picked by
    // nIndex, so only 0 to 2 may pass.
    if ((nOwner != kFatigueOwnerTamer && nOwner != kFatigueOwnerPelko) || nIndex >= kFatigueCounters) {
        NET_LOG_ERROR("cCliGame::RecvFatigue_1602", "owner %d index %d dropped", static_cast<int>(nOwner),
                      static_cast<int>(nIndex));
        return;
    }
    net::IGameWorld& kWorld = net::GetGameWorld();
    IGameCharacter* pTamer = kWorld.GetTamerUser();
    IGameCharacter* pOwner = nOwner == kFatigueOwnerTamer ? pTamer : OwnPelko();
    // The player data takes the change first and the owner's ReadFatigue follows it. The counter
    // moves even when the owner has no character in the world.
    const uint16_t nValue = kData.AddFatigue(nOwner, nIndex, nDelta);
    if (pOwner != nullptr)
        pOwner->ReadFatigue();
    // The reset delta also goes through AddFatigue above. It then clears the owner's stats for
    // that counter and returns, so a reset does not reach the notice below.
    if (nDelta == kFatigueReset) {
        if (pOwner != nullptr)
            pOwner->ResetFatigueStats(nIndex);
        return;
    }
    // The notice appears only when the counter stands at exactly 10000 after the change.
    if (nValue != kFatigueFull)
        return;
    // The tamer plays the sound for the partner's counters too; only the message code tells the
    // two owners apart, for example 30524 + 2 = 30526 for the partner's last counter.
    if (pTamer != nullptr)
        pTamer->PlaySound(kFatigueSound);
    PrintMessageByCode((nOwner == kFatigueOwnerTamer ? kMsgFatigueTamer : kMsgFatiguePelko) + nIndex);
}

// ---------------------------------------------------------------- enchants

void cCliGame::SendEnchant_1083(const uint32_t* pFirst, const uint32_t* pSecond)
{
    m_Packet.Begin(protocol::TypeEnchantStats);
    // The body is two 32-bit words in every case. A null pointer is sent as 0, so the server sees
    // no difference between a missing value and a value of 0.
    m_Packet.push(pFirst != nullptr ? *pFirst : 0u);
    m_Packet.push(pSecond != nullptr ? *pSecond : 0u);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendEnchant_1075(int32_t nFirst, int32_t nSecond, uint32_t nThird)
{
    m_Packet.Begin(protocol::TypeEnchant);
    m_Packet.push(nFirst);
    m_Packet.push(nSecond);
    // INT_MAX from the caller goes out as all bits set, so 2147483647 becomes 4294967295; other
    // values are sent unchanged.
    m_Packet.push(nThird == static_cast<uint32_t>(INT_MAX) ? static_cast<uint32_t>(-1) : nThird);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::RecvEnchantStats_1083()
{
    cPacket& kPacket = *GetPacket();
    sENCHANT_STAT kEnchant;
    ReadEnchantBlock(kPacket, kEnchant);
    if (IsShortFrame(kPacket, "cCliGame::RecvEnchantStats_1083"))
        return;
    net::IGameWindows& kWindows = net::GetGameWindows();
    // The window is told only while it is shown, and before the partner takes the new block.
    if (GetWindows().IsShowWindow(WT_ENCHANT_TACTICS))
        kWindows.NotifyEnchantStats();
    if (IGameCharacter* pPelko = OwnPelko())
        pPelko->SetEnchantStat(kEnchant);
    // The cancel is played with item 0 whether or not the window is shown or the partner exists.
    kWindows.PlayEnchant(net::IGameWindows::ENCHANT_CANCEL, 0);
}

void cCliGame::RecvEnchantResult_1075()
{
    net::IGameWindows& kWindows = net::GetGameWindows();
    // With the window closed the message is left unread, so the partner keeps the enchant block it
    // has.
    if (!GetWindows().IsShowWindow(WT_ENCHANT_TACTICS))
        return;
    cPacket& kPacket = *GetPacket();
    uint32_t nResult = 0;
    kPacket.pop(nResult);
    if (IsShortFrame(kPacket, "cCliGame::RecvEnchantResult_1075"))
        return;
    // The item is fetched before EndEnchantWait, so both the success and the failure display get
    // the item that was being waited on.
    const uint32_t nItem = kWindows.GetEnchantItem();
    kWindows.EndEnchantWait();
    IGameCharacter* pPelko = OwnPelko();
    // The old block must be copied before anything is stored, because the text is the difference
    // between old and new. Without a partner the comparison runs against a default block.
    sENCHANT_STAT kOld;
    if (pPelko != nullptr)
        pPelko->GetEnchantStat(kOld);

    // These two results end here, before ReadEnchantBlock, and leave the partner's stats alone.
    if (nResult == kEnchantNothing || nResult == kEnchantBroken) {
        PrintMessageByCode(nResult == kEnchantNothing ? kMsgEnchantNone : kMsgEnchantBroken);
        kWindows.PlayEnchant(net::IGameWindows::ENCHANT_FAIL, nItem);
        return;
    }
    sENCHANT_STAT kNew;
    ReadEnchantBlock(kPacket, kNew);
    if (IsShortFrame(kPacket, "cCliGame::RecvEnchantResult_1075"))
        return;
    // When none of the compared values changed, the handler stops without a message, an animation
    // or a stored block.
    const std::string kText = EnchantChangeText(kOld, kNew);
    if (kText.empty())
        return;
    // Widening character by character is enough because EnchantChangeText writes only ASCII
    // letters, digits and signs.
    std::wstring kWide(kText.begin(), kText.end());
    // A failure also falls through to the code below, since its new block has to be stored just
    // like that of a success. A result outside 1 to 6 and 100 returns without storing anything.
    if (nResult >= 1 && nResult <= kEnchantFailLast) {
        PrintMessageByCode(kMsgEnchantFail, kWide.data());
        kWindows.PlayEnchant(net::IGameWindows::ENCHANT_FAIL, nItem);
    } else if (nResult == kEnchantDone) {
        PrintMessageByCode(kMsgEnchantSuccess, kWide.data());
        kWindows.PlayEnchant(net::IGameWindows::ENCHANT_SUCCESS, nItem);
        net::FireGameEvent(net::GE_ENCHANT_SUCCESS, nullptr);
    } else {
        return;
    }
    if (pPelko == nullptr)
        return;
    // The partner takes the new block before the window refresh and the event, so whoever reads
    // the partner from either of them sees the new values.
    pPelko->SetEnchantStat(kNew);
    kWindows.RefreshEnchant();
    sENCHANT_VALUES kValues{pPelko->GetModelID(), kNew.nValue8, kNew.nValue9, kNew.nValue10, kNew.nValue12};
    net::FireGameEvent(net::GE_ENCHANT_VALUES, &kValues);
}
