// The game client's partner messages: changing and deleting partners, evolutions, marks and values for
// the interface, server texts, the quest end, tamer skills, ride lists and raid ranks.
#include "client/network/cCliGame.h"

#include "client/network/CarePayloads.h"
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

#include "client/shell/CServiceConfig.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/sSTATE_QUERY.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsMonsterMng.h"
#include "client/table/CsMonsterMng_records.h"
#include "client/table/CsSkillMng.h"
#include "client/table/CsSkillMng_records.h"
#include "client/table/RecordLookup.h"

#include "net/NetAssert.h"
#include "net/NetLog.h"
#include "net/NetText.h"
#include "net/packet/cPacket.h"

#include <cstring>
#include <string>

namespace {

using net::IGameCharacter;

// The highest slot the senders accept, not a count: both test with >, so 0 to 3 pass this check
// and 4 is refused.
constexpr uint8_t kPelkoSlotLimit = 3;
// Keeps the low 12 bits of a partner id or type key as the index for GetPelko and GetTamer; 0x5123
// becomes 0x123.
constexpr uint16_t kIndexMask = 0x0FFF;
// The bytes of one buff as RecvChangePartner pops it: 2 for the id, 2 for the level, 4 for the end
// and 4 for the extra value. It must change together with those pops.
constexpr int kBuffEntrySize = 12;
constexpr uint32_t kChangeBuff = 50108;
constexpr int32_t kRequestChangeHeld = 33;
constexpr int32_t kRequestChange = 31;
constexpr int32_t kRequestDelete = 35;
constexpr int32_t kRequestSync = 29;
constexpr int32_t kRequestQuestEnd = 8;
constexpr int kMsgDeleted = 20100;
constexpr int kMsgDeleteRefused = 10043;
constexpr int32_t kDeleteRefused = -1;
constexpr int32_t kDeleteRefusedByCountry = -2;
// Evolution kinds from this value up start the second model change; below it the normal model
// change runs, and kind 7 sets its flag.
constexpr uint8_t kEvolutionSecondForm = 8;
constexpr uint8_t kEvolutionFlagged = 7;
constexpr uint32_t kKeyLowMask = 0x7FFF;
constexpr uint32_t kAchieveEvolution = 208;
constexpr int kMsgKillNotice = 30171;
constexpr int kMsgQuestEndDone = 30500;
constexpr int kMsgQuestEndOne = 10022;
constexpr int32_t kQuestEndDone = 100;
constexpr int32_t kQuestEndOne = 1;
constexpr int32_t kQuestEndTexts = 3;
constexpr int kQuestEndBox = 14010;
constexpr uint32_t kQuestEndAni = 901104;
constexpr char kQuestEndEffect[] = "system\\QuestEnd.nif";
constexpr int32_t kQuestEndSound = 18;
constexpr int kMsgQuickSlot = 30181;
constexpr int32_t kQuickSlotSub = 2;
constexpr int32_t kQuickSlotEvent = 13;
constexpr int kMsgCashStorageClosed = 20203;
constexpr int kMsgSkillAdded = 30685;
constexpr int kMsgSkillRemoved = 20029;
constexpr int kMsgSkillExpired = 30584;
// Bytes per entry for the CountFits checks in RecvRideList_1333. Each of the two sizes has to
// match the pops of its loop there.
constexpr int kRideFirstSize = 8;
constexpr int kRideSecondSize = 3;
constexpr int kRaidRowMinSize = 10; // the two words and two empty texts
constexpr float kRankOneColor[3] = {0.706f, 0.686f, 0.369f};
constexpr float kOwnRowColor[3] = {0.988f, 1.0f, 0.098f};
// The Korean code page. Raid rank names arrive as narrow text and are widened with it before they
// are compared with the player's own name.
constexpr unsigned int kWireCodePage = 949;

using net::CountFits;

// The name of a skill the tamer skill table has; null when it lacks it.
const wchar_t* TamerSkillName(uint32_t nSkillCode)
{
    // The tamer skill table only decides whether the code counts as a tamer skill; the name itself
    // comes from the general skill map. The pointer leads into the table's record, so callers must
    // not write through it or free it.
    if (g_pSkillMng == nullptr || g_pSkillMng->FindTamerSkill(-1, static_cast<int32_t>(nSkillCode)) == nullptr)
        return nullptr;
    const CsSkillMng::sINFO* pSkill = FindRecord(g_pSkillMng->GetSkillMap(), nSkillCode);
    return pSkill != nullptr ? pSkill->szName : nullptr;
}

// Only shows the box and does not stop the send, so a caller has to return after it.
void ReportSlotLimit(const char* szLocation, int nSlot)
{
    ShowAssertBox(szLocation, "nArrIDX<nLimit::Pelko", "nArrIDX:%d error", nSlot);
}

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendChangePartner(uint8_t nSlot)
{
    // Slot 0 passes here, unlike in SendDeletePartner.
    if (nSlot > kPelkoSlotLimit) {
        ReportSlotLimit("cCliGame::SendChangePartner", nSlot);
        return;
    }
    SendValues(protocol::TypeChangePartner, nSlot);
}

// Refuses slot 0, slots above 3 and a null password before the frame is begun, so a refused call
// leaves m_Packet untouched. An empty password is not refused here. The frame is built by hand
// because PushAccountPassword writes the password in its own form.
void cCliGame::SendDeletePartner(uint8_t nSlot, const wchar_t* szPassword)
{
    if (nSlot == 0) {
        // "nArrIDX:0 현재 선택중인 펠코 제거 불가" (the partner in use cannot be removed)
        ShowAssertBox("cCliGame::SendDeletePartner", "nArrIDX>0", "%s",
                      "nArrIDX:0 \xC7\xF6\xC0\xE7 \xBC\xB1\xC5\xC3\xC1\xDF\xC0\xCE \xC6\xE7\xC4\xDA "
                      "\xC1\xA6\xB0\xC5 \xBA\xD2\xB0\xA1");
        return;
    }
    if (nSlot > kPelkoSlotLimit) {
        ReportSlotLimit("cCliGame::SendDeletePartner", nSlot);
        return;
    }
    if (szPassword == nullptr)
        return;
    m_Packet.Begin(protocol::TypeDeletePartner);
    m_Packet.push(nSlot);
    PushAccountPassword(m_Packet, szPassword);
    m_Packet.Finish();
    SendGuarded();
}

// Despite the item in its name, this sends the evolution request.
void cCliGame::SendItem_1028(uint16_t nValue, uint8_t nValue2)
{
    SendValues(protocol::TypeEvolution, nValue, nValue2);
}

void cCliGame::SendCapsuleEvolution_1055(uint32_t nValue, int32_t nValue2)
{
    m_Packet.Begin(protocol::TypeCapsuleEvolution);
    m_Packet.push(nValue);
    // -1 means there is no second value, and the frame then ends after nValue. Other values are
    // cut to 16 bits, so 65541 would go out as 5.
    if (nValue2 != -1)
        m_Packet.push(static_cast<uint16_t>(nValue2));
    m_Packet.Finish();
    SendGuarded();
}

// The text of the last quest end request. SendMisc_1311 sets it, and RecvQuestEnd_1311 clears it
// on the results 100 and 1; the other results leave it as it is.
std::wstring cCliGame::s_strQuestEndText;

void cCliGame::SendMisc_1311(uint32_t nValue, const wchar_t* szText)
{
    // A null text is kept as an empty one, since assigning a null pointer to a std::wstring is
    // undefined. The copy is made before the send, so it is in place when the answer arrives.
    s_strQuestEndText = szText != nullptr ? szText : L"";
    m_Packet.Begin(protocol::TypeQuestEnd);
    m_Packet.push(nValue);
    PushWideCString(m_Packet, szText);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendMsgBoxAnswer_1314(uint32_t nA, uint32_t nB)
{
    SendValues(protocol::TypeQuickSlot, nA, nB);
}

void cCliGame::SendMsgBoxAnswer_1332(uint32_t nValue)
{
    SendValues(protocol::TypeSkillExpire, nValue);
}

void cCliGame::SendMsgBoxAnswer_1603(uint8_t nA, uint8_t nB)
{
    SendValues(protocol::TypeMsgBox1603, nA, nB);
}

// ---------------------------------------------------------------- partner change and deletion

void cCliGame::RecvChangePartner()
{
    // Reads in stages: the header, the enchant block and buffs, then a tail that depends on the
    // kind of the object found. The object is first changed once the enchant block and the buff
    // count have passed their checks, so a frame that is short before that point leaves it as it
    // was.
    constexpr char kFunction[] = "cCliGame::RecvChangePartner";
    cPacket& kPacket = *GetPacket();
    uint16_t nPartnerID = 0;
    if (!net::ReadFields(kPacket, kFunction, nPartnerID))
        return;
    // A zero partner id is the server's refusal. The handler shows the chat line and reads no
    // further fields.
    if (nPartnerID == 0) {
        net::ShowChatLine(TranslateKorToEng(L"전투중으로 파트너 변경 실패"), net::kChatLineServerText);
        return;
    }
    uint32_t nDropped = 0;
    uint8_t nSlot = 0;
    sStartCharacterEntry kEntry;
    uint16_t nScale = 0;
    uint32_t nBuffTime = 0;
    // The pops follow the wire order. nDropped is not used, but it must still be popped or each
    // later field would be read from the wrong place.
    kPacket.pop(nDropped);
    kPacket.pop(nSlot);
    kPacket.pop(kEntry.nType);
    kPacket.pop(kEntry.nByteC);
    wchar_t szName[sStartCharacterEntry::kNameUnits + 1];
    PopWideText(kPacket, szName);
    kEntry.strName = szName;
    if (!net::ReadFields(kPacket, kFunction, nScale, nBuffTime))
        return;
    // The wire carries the scale in ten-thousandths: 10000 gives 1.0 and 12500 gives 1.25.
    // ChangeModel takes this float, while CompletePartnerChange below takes the raw nScale.
    kEntry.fScale = static_cast<float>(nScale * 0.0001);
    IGameCharacter* pPelko = net::FindObject(nPartnerID);
    if (pPelko == nullptr)
        return;

    // The block goes into a local first, so the object gets its enchant values only after the buff
    // count is known to fit the frame.
    sENCHANT_STAT kEnchant;
    ReadEnchantBlock(kPacket, kEnchant);
    uint16_t nBuffs = 0;
    kPacket.pop(nBuffs);
    if (IsShortFrame(kPacket, kFunction) || !CountFits(kPacket, nBuffs, kBuffEntrySize, kFunction))
        return;
    pPelko->SetEnchantStat(kEnchant);
    // The server's list replaces the old buffs instead of adding to them, and a count of 0 leaves
    // the object with none. This has to come before the loop and before the change buff added
    // further down.
    pPelko->ClearBuffs();
    for (uint16_t i = 0; i < nBuffs; ++i) {
        uint16_t nBuffID = 0;
        uint16_t nLevel = 0;
        uint32_t nEnd = 0;
        uint32_t nExtra = 0;
        kPacket.pop(nBuffID);
        kPacket.pop(nLevel);
        kPacket.pop(nEnd);
        kPacket.pop(nExtra);
        // The argument order differs from the wire order: the end is passed before the level,
        // although the level is popped first.
        pPelko->AddBuff(nBuffID, nPartnerID, nEnd, nLevel, nExtra);
    }

    const int32_t nKind = pPelko->GetKind();
    if (nKind == IGameCharacter::KIND_PELKO_USER) {
        // Only the frame for the player's own partner is read with this stat block; the other kind
        // has no tail here, so the kind must be known before reading on.
        kPacket.PopBlock(kEntry.aStat, static_cast<int>(sizeof(kEntry.aStat)));
        if (IsShortFrame(kPacket, kFunction))
            return;
        // Slot s is the mercenary record s - 1, as the hatching and the deletion number them.
        if (nSlot >= 1)
            net::GetPlayerData().ChangeTactics(nSlot - 1, kEntry);
        // The player data tracks the change under one of two request numbers: 33 while the
        // object's state word is not zero, otherwise 31.
        const int32_t nRequest = pPelko->GetStateWord() != 0 ? kRequestChangeHeld : kRequestChange;
        net::GetPlayerData().CompletePartnerChange(
            nRequest, {nPartnerID, nSlot, kEntry.nType, static_cast<int8_t>(kEntry.nByteC), nScale, kEntry.strName});
        // nBuffTime is a duration in thousandths of the server time's unit, and the division drops
        // the remainder: 90500 ends the buff 90 units from now. Zero means no change buff.
        if (nBuffTime != 0)
            pPelko->AddBuff(kChangeBuff, nPartnerID,
                            static_cast<uint32_t>(net::GetGameServerTime()) + nBuffTime / 1000, 1, 0);
    } else if (nKind == IGameCharacter::KIND_PELKO) {
        pPelko->ChangeModel(kEntry.nType, nSlot - 1, kEntry.strName.c_str(), kEntry.fScale, kEntry.nByteC);
        // The low 12 bits of the partner's type key give its tamer. The tamer is told the part of
        // nType above its low 15 bits, so 0x18005 would be passed as 3.
        if (IGameCharacter* pTamer = net::GetGameWorld().GetTamer(pPelko->GetTypeKey() & kIndexMask))
            pTamer->NotifyPartnerChanged(kEntry.nType >> 15);
    }
}

void cCliGame::RecvDeletePartner()
{
    // The result is a refusal code (-1 or -2) or the deleted slot, counted from 1. Each path that
    // gets a readable result first completes request 35, so a refusal also ends the player's
    // pending request.
    cPacket& kPacket = *GetPacket();
    int32_t nResult = 0;
    if (!net::ReadFields(kPacket, "cCliGame::RecvDeletePartner", nResult))
        return;
    net::IPlayerData& kData = net::GetPlayerData();
    kData.CompleteRequest(kRequestDelete, 0);
    if (nResult == kDeleteRefused) {
        PrintMessageByCode(kMsgDeleteRefused);
        return;
    }
    if (nResult == kDeleteRefusedByCountry) {
        // Countries 1 to 4 each have their own text.
        constexpr int kCountryText[] = {10045, 10044, 10043, 10046};
        // Entry i belongs to country i + 1, so country 2 prints 10044. Without a service
        // configuration, or for a country outside 1 to 4, nothing is printed.
        for (int i = 0; i < 4; ++i)
            if (g_pServiceConfig != nullptr && g_pServiceConfig->IsCountry(i + 1))
                PrintMessageByCode(kCountryText[i]);
        return;
    }
    // The result names the deleted slot: record result - 1. A slot the player data does not hold
    // shows and removes nothing.
    std::wstring kName;
    // A result of 3 asks for record 2. Zero and negative codes other than the two refusals end
    // here too. The name is fetched now because the message needs it and RemoveTactics follows.
    if (nResult < 1 || !kData.GetTacticsName(nResult - 1, kName)) {
        NET_LOG_ERROR("cCliGame::RecvDeletePartner", "slot %d not held", static_cast<int>(nResult));
        return;
    }
    PrintMessageByCode(kMsgDeleted, kName.data());
    kData.RemoveTactics(nResult - 1);
    // Fired after the removal, so subscribers that read the player data see it without the deleted
    // partner.
    net::FireGameEvent(net::GE_PARTNER_DELETED, nullptr);
}

void cCliGame::RecvEvolution_1028()
{
    uint16_t nPartnerID = 0;
    uint16_t nKeyLow = 0;
    uint32_t nModelID = 0;
    uint8_t nKind = 0;
    uint8_t nHpRate = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvEvolution_1028", nPartnerID, nKeyLow, nModelID, nKind, nHpRate))
        return;
    // Only the low 12 bits of the id select the partner here, while RecvChangePartner passes the
    // whole id to FindObject.
    IGameCharacter* pPelko = net::GetGameWorld().GetPelko(nPartnerID & kIndexMask);
    if (pPelko == nullptr)
        return;
    if (nKind >= kEvolutionSecondForm) {
        pPelko->StartSecondModelChange(nModelID);
    } else {
        // Kinds 0 to 7 come here. Only the low 15 bits of nKeyLow are used, so 0x9234 is set as
        // 0x1234. The key is set before the tamer lookup, which reads it back through GetTypeKey.
        pPelko->StartModelChange(nModelID, nKind == kEvolutionFlagged);
        pPelko->SetTypeKeyLow(static_cast<uint16_t>(nKeyLow & kKeyLowMask));
        if (IGameCharacter* pTamer = net::GetGameWorld().GetTamer(pPelko->GetTypeKey() & kIndexMask))
            pTamer->NotifyPartnerChanged(nModelID);
    }
    // The health rate is applied only to KIND_PELKO. For the player's own partner it is ignored,
    // and an achievement check with the new model id is fired instead.
    if (pPelko->GetKind() == IGameCharacter::KIND_PELKO) {
        pPelko->SetStat(IGameCharacter::STAT_HP, nHpRate);
    } else if (pPelko->GetKind() == IGameCharacter::KIND_PELKO_USER) {
        uint32_t aPayload[3] = {kAchieveEvolution, nModelID, 0};
        net::FireGameEvent(net::GE_ACHIEVE_CHECK, aPayload);
    }
}

void cCliGame::RecvServerSync_1029()
{
    // The arrival of the message is the whole answer: no field is read and request 29 is
    // completed.
    net::GetPlayerData().CompleteRequest(kRequestSync, 0);
}

// ---------------------------------------------------------------- marks and interface values

void cCliGame::RecvGuildMark_1059()
{
    uint32_t nA = 0;
    uint32_t nB = 0;
    uint32_t nC = 0;
    // The first word on the wire is the last argument of AddGuildMark.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvGuildMark_1059", nA, nB, nC))
        net::GetGameWindows().AddGuildMark(nB, nC, nA);
}

// A boss gate opened somewhere: every player reads where; only a player on that map and channel gets the gate.
void cCliGame::RecvKillNotice_1060()
{
    uint32_t nMapID = 0;
    uint32_t nChannel = 0;
    uint32_t nMonsterID = 0;
    uint32_t nValue = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvKillNotice_1060", nMapID, nChannel, nMonsterID, nValue))
        return;
    // A map or monster the tables lack only drops the printed notice; the channel and map check
    // further down still runs.
    const CsMapListMng::sMAP* pMap =
        g_pMapListMng != nullptr ? g_pMapListMng->FindMap(static_cast<int32_t>(nMapID)) : nullptr;
    const CsMonsterMng::sINFO* pMonster =
        g_pMonsterMng != nullptr ? g_pMonsterMng->FindMonster(static_cast<int32_t>(nMonsterID)) : nullptr;
    if (pMap != nullptr && pMonster != nullptr)
        PrintMessageByCode(kMsgKillNotice, const_cast<wchar_t*>(pMap->szName), const_cast<wchar_t*>(pMonster->szName));
    // The event's one record: the first word for the subscriber (the channel bar) to fill with the
    // current channel, every other byte unset.
    sSTATE_QUERY kQuery = sSTATE_QUERY::AllUnset();
    kQuery.nCurrent = 0;
    net::FireGameEvent(net::GE_KILL_NOTICE, &kQuery);
    // Reading nCurrent here relies on the subscriber having filled it before FireGameEvent
    // returns. If nobody answers, it stays 0 and only a notice for channel 0 can match.
    if (static_cast<uint32_t>(kQuery.nCurrent) == nChannel && net::GetGameWorld().GetMapID() == nMapID)
        net::GetGameWindows().AddMark(nMonsterID, nValue);
}

void cCliGame::RecvMarkRemove_1061()
{
    uint32_t nA = 0;
    uint32_t nB = 0;
    // The mark is removed only when the second word is 0; with another value the message has no
    // effect.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvMarkRemove_1061", nA, nB) && nB == 0)
        net::GetGameWindows().RemoveMark(nA);
}

void cCliGame::RecvValue_1064()
{
    // The first word stays 0 because the frame fills only the second and third.
    uint32_t aPayload[3] = {};
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvValue_1064", aPayload[1], aPayload[2]))
        net::FireGameEvent(net::GE_VALUE_315, aPayload);
}

void cCliGame::RecvValue_1066()
{
    uint32_t nValue = 0;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvValue_1066", nValue))
        net::FireGameEvent(net::GE_VALUE_316, &nValue);
}

void cCliGame::RecvValue_1067()
{
    // Fires the same event as RecvValue_1066 but with a fixed 0, without reading the frame.
    uint32_t nValue = 0;
    net::FireGameEvent(net::GE_VALUE_316, &nValue);
}

void cCliGame::RecvValue_1068()
{
    uint32_t nValue = 0;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvValue_1068", nValue))
        net::FireGameEvent(net::GE_VALUE_317, &nValue);
}

void cCliGame::RecvServerTexts_1047()
{
    cPacket& kPacket = *GetPacket();
    uint8_t nCount = 0;
    // Each text takes at least its length byte.
    if (!net::ReadFields(kPacket, "cCliGame::RecvServerTexts_1047", nCount) ||
        !CountFits(kPacket, nCount, 1, "cCliGame::RecvServerTexts_1047"))
        return;
    for (uint8_t i = 0; i < nCount; ++i) {
        std::wstring kText;
        kPacket.pop(kText);
        net::ShowChatLine(kText, net::kChatLineServerText);
    }
}

void cCliGame::RecvServerNotice_1052()
{
    uint16_t nDropped = 0;
    // Read only to step past it. The length is not checked because neither of the two calls below
    // depends on the frame.
    GetPacket()->pop(nDropped);
    net::GetPlayerData().ResetOnServerNotice();
    net::GetGameWindows().RefreshOnServerNotice();
}

// ---------------------------------------------------------------- quest end, quick slots, cash storage

void cCliGame::RecvQuestEnd_1311()
{
    cPacket& kPacket = *GetPacket();
    net::IPlayerData& kData = net::GetPlayerData();
    // The quick slots are refreshed and the waiting box is closed before anything is read, so a
    // short frame cannot leave the box open.
    kData.RefreshQuickSlots();
    CloseMessageBoxByCode(kQuestEndBox, false);
    int32_t nResult = 0;
    if (!net::ReadFields(kPacket, "cCliGame::RecvQuestEnd_1311", nResult))
        return;
    if (nResult == kQuestEndDone || nResult == kQuestEndOne) {
        PrintMessageByCode(nResult == kQuestEndDone ? kMsgQuestEndDone : kMsgQuestEndOne);
        s_strQuestEndText.clear();
        kData.CompleteRequest(kRequestQuestEnd, 0);
        return;
    }
    // This result only hands two texts to the subscribers. It returns before request 8 is
    // completed and keeps s_strQuestEndText.
    if (nResult == kQuestEndTexts) {
        sTEXT_PAIR kPair;
        kPacket.pop(kPair.strFirst);
        kPacket.pop(kPair.strSecond);
        net::FireGameEvent(net::GE_QUEST_TEXTS, &kPair);
        return;
    }
    // Any result other than 100, 1 and 3 lands here, with a new title for the tamer's label. The
    // request is completed with 1, where the results 100 and 1 complete it with 0.
    uint32_t nDropped = 0;
    std::wstring kTitle;
    if (!net::ReadFields(kPacket, "cCliGame::RecvQuestEnd_1311", nDropped, kTitle))
        return;
    kData.CompleteRequest(kRequestQuestEnd, 1);
    net::IGameWindows& kWindows = net::GetGameWindows();
    // Without a user tamer the label, animation and effect are skipped, but the sound still plays
    // and the name dialog is still deleted. The label is set before the windows are told, so that
    // they can show the new title.
    if (IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser()) {
        pTamer->SetLabelText(kTitle.c_str());
        kWindows.NotifyTamerWindow();
        if (GetWindows().IsShowWindow(WT_TAMER_STATUS))
            GetWindows().RefreshWindow(WT_TAMER_STATUS, 0, 0);
        pTamer->SetAnimation(kQuestEndAni, 1.0f);
        pTamer->AddEffect(kQuestEndEffect, 1.0f, 0, 0.0f);
    }
    kWindows.PlayInterfaceSound(kQuestEndSound);
    kWindows.DeleteNameDialog();
}

void cCliGame::RecvQuickSlot_1314()
{
    // The message is printed whether or not the quick slot window is open; only the notification
    // needs the window. No field of the frame is read.
    PrintMessageByCode(kMsgQuickSlot);
    net::IGameWindows& kWindows = net::GetGameWindows();
    if (GetWindows().IsShowWindow(WT_QUICK_SLOT))
        kWindows.NotifyWindow(WT_QUICK_SLOT, kQuickSlotSub, kQuickSlotEvent);
}

void cCliGame::RecvCashStorageClose_1317()
{
    uint32_t nResult = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvCashStorageClose_1317", nResult))
        return;
    // Result 1 prints a message and leaves the storage window alone. Other results close the
    // window if it is shown, without a message.
    if (nResult == 1) {
        PrintMessageByCode(kMsgCashStorageClosed);
        return;
    }
    IWindows& kWindows = GetWindows();
    if (kWindows.IsShowWindow(WT_CASHSHOP_STORAGE))
        kWindows.CloseWindow(WT_CASHSHOP_STORAGE);
}

// ---------------------------------------------------------------- tamer skills and ride lists

void cCliGame::RecvSkillAdd_1330()
{
    uint32_t nSkillCode = 0;
    uint32_t nValue = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvSkillAdd_1330", nSkillCode, nValue))
        return;
    // The skill and the message are independent: a code the tables cannot name is still added to
    // the tamer, and the message still appears when there is no tamer.
    if (IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser())
        pTamer->AddSkill(nSkillCode, nValue);
    if (const wchar_t* szName = TamerSkillName(nSkillCode))
        PrintMessageByCode(kMsgSkillAdded, const_cast<wchar_t*>(szName));
}

namespace {

// The shared body of RecvSkillRemove_1331 and RecvSkillExpire_1332, which differ only in the
// message printed for each skill. The frame is a count byte and that many 4-byte skill codes, so a
// count of 3 needs 12 more bytes.
void RemoveSkills(cPacket& kPacket, int nMessage, const char* szFunction)
{
    uint8_t nCount = 0;
    if (!net::ReadFields(kPacket, szFunction, nCount) || !CountFits(kPacket, nCount, 4, szFunction))
        return;
    IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser();
    for (uint8_t i = 0; i < nCount; ++i) {
        uint32_t nSkillCode = 0;
        // Popped even without a tamer, so that the loop stays in step with the frame and the names
        // are still printed.
        kPacket.pop(nSkillCode);
        if (pTamer != nullptr)
            pTamer->RemoveSkill(nSkillCode);
        if (const wchar_t* szName = TamerSkillName(nSkillCode))
            PrintMessageByCode(nMessage, const_cast<wchar_t*>(szName));
    }
}

} // namespace

void cCliGame::RecvSkillRemove_1331()
{
    RemoveSkills(*GetPacket(), kMsgSkillRemoved, "cCliGame::RecvSkillRemove_1331");
}

void cCliGame::RecvSkillExpire_1332()
{
    RemoveSkills(*GetPacket(), kMsgSkillExpired, "cCliGame::RecvSkillExpire_1332");
}

void cCliGame::RecvRideList_1333()
{
    constexpr char kFunction[] = "cCliGame::RecvRideList_1333";
    cPacket& kPacket = *GetPacket();
    uint16_t nValue = 0;
    if (!net::ReadFields(kPacket, kFunction, nValue))
        return;
    // The seal leader's card id, in the record the leader answers (3232, 3233) fire too.
    sSEAL_CHANGED kLeader;
    kLeader.nSecond = nValue;
    // Fired before the lists are read, so the leader's value reaches its subscribers even if a
    // list turns out to be short.
    net::FireGameEvent(net::GE_RIDE_VALUE, &kLeader);
    sRIDE_LISTS kLists;
    uint16_t nCount = 0;
    if (!net::ReadFields(kPacket, kFunction, nCount) || !CountFits(kPacket, nCount, kRideFirstSize, kFunction))
        return;
    for (uint16_t i = 0; i < nCount; ++i) {
        sRIDE_LISTS::sFIRST kEntry;
        kPacket.pop(kEntry.nA);
        kPacket.pop(kEntry.nB);
        kPacket.pop(kEntry.nC);
        kLists.listFirst.push_back(kEntry);
    }
    // nCount is reused: this read replaces the first list's count with the second's, so the first
    // loop must be finished by now.
    if (!net::ReadFields(kPacket, kFunction, nCount) || !CountFits(kPacket, nCount, kRideSecondSize, kFunction))
        return;
    for (uint16_t i = 0; i < nCount; ++i) {
        sRIDE_LISTS::sSECOND kEntry;
        kPacket.pop(kEntry.nA);
        kPacket.pop(kEntry.nB);
        kLists.listSecond.push_back(kEntry);
    }
    // Both lists go out together, and only when both counts fitted the frame. kLists is a local,
    // so a subscriber that needs the rows later has to copy them.
    net::FireGameEvent(net::GE_RIDE_LISTS, &kLists);
}

// ---------------------------------------------------------------- raid ranks

void cCliGame::RecvRaidRank_1604()
{
    constexpr char kFunction[] = "cCliGame::RecvRaidRank_1604";
    net::IGameWindows& kWindows = net::GetGameWindows();
    // The window is opened and cleared before the frame is read, so an empty or short answer
    // leaves an empty list rather than the rows of the previous one.
    if (!GetWindows().IsShowWindow(WT_RAID_RANK))
        GetWindows().OpenWindow(WT_RAID_RANK);
    kWindows.ClearRaidRank();
    cPacket& kPacket = *GetPacket();
    uint32_t nCount = 0;
    // The row size is only a minimum because the names vary in length: 20 rows need at least 200
    // bytes. Passing this test does not prove the rows complete, so the loop checks each one
    // again.
    if (!net::ReadFields(kPacket, kFunction, nCount) || !CountFits(kPacket, nCount, kRaidRowMinSize, kFunction))
        return;
    IGameCharacter* pTamer = net::GetGameWorld().GetTamerUser();
    // Without a user tamer the name is empty, and the test in the loop then keeps it from matching
    // a row whose name is empty too.
    const std::wstring kOwnName = pTamer != nullptr ? pTamer->GetName() : L"";
    for (uint32_t i = 0; i < nCount; ++i) {
        sRAID_RANK_ROW kRow;
        kPacket.pop(kRow.nRank);
        PopNarrowText(kPacket, kRow.szTamerName);
        PopNarrowText(kPacket, kRow.szGuildName);
        kPacket.pop(kRow.nValue);
        // Rows added before a short one stay in the window; the incomplete row is dropped.
        if (IsShortFrame(kPacket, kFunction))
            return;
        std::wstring kName;
        ToWideString(kRow.szTamerName, kName, kWireCodePage);
        const float* pColor = nullptr;
        // Rank 1 is tested first, so a player who holds rank 1 sees the first-place colour and not
        // the own-row colour.
        if (kRow.nRank == 1)
            pColor = kRankOneColor;
        else if (!kOwnName.empty() && kName == kOwnName)
            pColor = kOwnRowColor;
        // Rows without a special colour keep the flag and colour that sRAID_RANK_ROW starts with.
        // The copy length comes from aColor, so aColor must not grow beyond the three floats of
        // the colour constants.
        if (pColor != nullptr) {
            kRow.bDefaultColor = false;
            std::memcpy(kRow.aColor, pColor, sizeof(kRow.aColor));
        }
        kWindows.AddRaidRankRow(kRow);
    }
}
