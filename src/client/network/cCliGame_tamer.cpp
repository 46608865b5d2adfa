// The game client's movement reports and the state of the characters in view: HP, hits, battle,
// conditions, tamer states, emotions, cards and command texts, and the small senders around them.
#include "client/network/cCliGame.h"

#include "client/network/GameEvents.h"
#include "client/network/GamePayloads.h"
#include "client/network/GameProtocol.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"

#include "client/shell/ClientTick.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"
#include "client/table/CsTamerMng.h"
#include "client/table/RecordLookup.h"

#include "net/NetAssert.h"
#include "net/NetLog.h"
#include "net/packet/cPacket.h"

#include <cmath>
#include <string>

namespace {

using net::IGameCharacter;

constexpr int32_t kSceneModeTalk = 1;       // no position reports while the talk scene runs
constexpr uint8_t kRegionIndexLimit = 6;
constexpr char kSurpriseEffect[] = "system\\Mark_Surprise.nif";
constexpr uint32_t kSurpriseFlags = 4112;
constexpr float kSurpriseRaise = 30.0f;
constexpr char kSurpriseSound[] = "System\\Enemy_warning.wav";
constexpr char kFireAttackEffect[] = "system\\Emotion_FireAttack.nif";
constexpr int32_t kAttachedHitKind = 11;     // an attached object that reacts to hits
constexpr int32_t kHitDisplayShown = 2;
constexpr uint32_t kConditionText = 4;       // bit 2: the condition carries a text for the tamer
constexpr uint8_t kStateValueKind = 5;
constexpr uint32_t kStateValueItem = 17101;
constexpr uint8_t kStateRideKind = 10;
constexpr int32_t kRequestRideOff = 37;

// "존재 하지 않는 이모션 타입이 들어왔다. 이모션 타입 = %d" (an emotion type that does not exist arrived).
constexpr char kUnknownEmotion[] =
    "\xC1\xB8\xC0\xE7 \xC7\xCF\xC1\xF6 \xBE\xCA\xB4\xC2 \xC0\xCC\xB8\xF0\xBC\xC7 \xC5\xB8\xC0\xD4\xC0\xCC "
    "\xB5\xE9\xBE\xEE\xBF\xD4\xB4\xD9. \xC0\xCC\xB8\xF0\xBC\xC7 \xC5\xB8\xC0\xD4 = %d";

IGameCharacter* FindObject(uint16_t nUID)
{
    return nUID != 0 ? net::GetGameWorld().FindObjectByUID16(nUID) : nullptr;
}

bool IsTamerKind(int32_t nKind)
{
    return nKind == IGameCharacter::KIND_TAMER_USER || nKind == IGameCharacter::KIND_TAMER;
}

} // namespace

uint16_t cCliGame::s_nLastMoveUID = 0;
int32_t cCliGame::s_nLastMoveX = 0;
int32_t cCliGame::s_nLastMoveY = 0;

// ---------------------------------------------------------------- movement

void cCliGame::SendMove_1001(int32_t nX, int32_t nY)
{
    m_Packet.Begin(protocol::TypeMove);
    m_Packet.push(nX);
    m_Packet.push(nY);
    m_Packet.push(protocol::MoveStamp);
    m_Packet.Finish();
    SendGuarded();
    m_bClientReady = 1;
}

void cCliGame::SendMoveSyncArgs(uint16_t nUID, int32_t nX, int32_t nY, float fDirection)
{
    SendMoveSync_1004(nUID, nX, nY, fDirection);
}

void cCliGame::SendMoveSync_1004(uint16_t nUID, int32_t nX, int32_t nY, float fDirection)
{
    if (g_nSceneMode == kSceneModeTalk || m_bMoving != 0)
        return;
    if (nUID == s_nLastMoveUID && nX == s_nLastMoveX && nY == s_nLastMoveY)
        return;
    s_nLastMoveUID = nUID;
    s_nLastMoveX = nX;
    s_nLastMoveY = nY;
    m_Packet.Begin(protocol::TypeMoveSync);
    m_Packet.push(static_cast<uint32_t>(GetClientTick() - m_nConnectTime));
    m_Packet.push(nUID);
    m_Packet.push(nX);
    m_Packet.push(nY);
    m_Packet.push(fDirection);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendMoveStop_1085(uint16_t nUID, int32_t nX, int32_t nY)
{
    if (m_bMoving != 0)
        return;
    s_nLastMoveUID = nUID;
    s_nLastMoveX = nX;
    s_nLastMoveY = nY;
    m_Packet.Begin(protocol::TypeMoveStop);
    m_Packet.push(static_cast<uint32_t>(GetClientTick() - m_nConnectTime));
    m_Packet.push(nUID);
    m_Packet.push(nX);
    m_Packet.push(nY);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendChannelChange(uint32_t nChannel)
{
    m_Packet.Begin(protocol::TypeChannelChange);
    m_Packet.push(nChannel);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendOpenRegion(uint8_t nRegionIndex)
{
    if (nRegionIndex > kRegionIndexLimit)
        ShowAssertBox("cCliGame::SendOpenRegion", "nOpenRegionIDX<nLimit::Region", "%s",
                      "nOpenRegionIDX\xB0\xAA\xC0\xBA 0~14 \xC0\xCC\xBE\xEE\xBE\xDF\xB8\xB8\xC7\xD1\xB4\xD9.");
    m_Packet.Begin(protocol::TypeOpenRegion);
    m_Packet.push(nRegionIndex);
    m_Packet.Finish();
    SendGuarded();
}

namespace {

void SendEmpty(cCliGame& kGame, cPacket& kPacket, uint16_t nType)
{
    kPacket.Begin(nType);
    kPacket.Finish();
    kGame.SendGuarded();
}

} // namespace

void cCliGame::SendMisc_1069() { SendEmpty(*this, m_Packet, protocol::TypeMisc1069); }
void cCliGame::SendMisc_1088() { SendEmpty(*this, m_Packet, protocol::TypeMisc1088); }
void cCliGame::SendMisc_1317() { SendEmpty(*this, m_Packet, protocol::TypeCashStorage); }
void cCliGame::SendRideOn_1325() { SendEmpty(*this, m_Packet, protocol::TypeRideOn); }
void cCliGame::SendRideOff_1326() { SendEmpty(*this, m_Packet, protocol::TypeRideOff); }

void cCliGame::RecvSurprise_1053()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nUID = 0;
    kPacket.pop(nUID);
    IGameCharacter* pObject = FindObject(nUID);
    if (IsShortFrame(kPacket, "cCliGame::RecvSurprise_1053") || pObject == nullptr)
        return;
    const float fScale = std::sqrt(pObject->GetEffectScale() * 0.01f);
    pObject->AddEffect(kSurpriseEffect, fScale, kSurpriseFlags, pObject->GetHeight() + kSurpriseRaise);
    pObject->PlaySound(kSurpriseSound);
}

// ---------------------------------------------------------------- object state senders

void cCliGame::SendOption_1313(uint32_t nCondition)
{
    m_Packet.Begin(protocol::TypeTamerCondition);
    m_Packet.push(nCondition);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendChatMsg_1058(uint32_t nEmotion, uint32_t nOption)
{
    m_Packet.Begin(protocol::TypeEmotion);
    m_Packet.push(nEmotion);
    m_Packet.push(nOption);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendCard_1334(uint16_t nValue, uint8_t nValue2)
{
    m_Packet.Begin(protocol::TypeCard);
    m_Packet.push(nValue);
    m_Packet.push(nValue2);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendTamerAction_1327(int32_t nValue, uint16_t nValue2)
{
    m_Packet.Begin(protocol::TypeTamerAction);
    m_Packet.push(nValue);
    m_Packet.push(nValue2);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendTamerAction_1327b(uint32_t nValue)
{
    m_Packet.Begin(protocol::TypeTamerAction);
    m_Packet.push(nValue);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendJump_1329(uint32_t nValue)
{
    m_Packet.Begin(protocol::TypeJump);
    m_Packet.push(nValue);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendCharacter_1033(uint16_t nValue)
{
    m_Packet.Begin(protocol::TypeCharacter);
    m_Packet.push(nValue);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendItemUse_1057(uint16_t nValue, uint16_t nInvenIndex)
{
    if (g_pResist == nullptr || g_pResist->m_bWorldReady == 0)
        return;
    m_Packet.Begin(protocol::TypeItemUse);
    m_Packet.push(nValue);
    m_Packet.push(nInvenIndex);
    m_Packet.Finish();
    SendGuarded();

    net::IPlayerData& kData = net::GetPlayerData();
    cItemData kItem{};
    if (kData.GetItemSlot(net::IPlayerData::CONTAINER_INVEN, nInvenIndex, kItem) && kItem.GetCount() > 0) {
        const uint32_t nLeft = kItem.GetCount() - 1;
        if (nLeft == 0)
            kItem = cItemData{};
        else
            kItem.m_nType = cItemData::PackType(kItem.GetId(), nLeft);
        kData.SetItemSlot(net::IPlayerData::CONTAINER_INVEN, nInvenIndex, kItem);
    }
    kData.RefreshQuickSlots();
}

void cCliGame::SendItem_1063(uint32_t nValue, uint32_t nValue2)
{
    m_Packet.Begin(protocol::TypeItem1063);
    m_Packet.push(nValue);
    m_Packet.push(nValue2);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendTutorial_1076(uint32_t nValue)
{
    m_Packet.Begin(protocol::TypeTutorial);
    m_Packet.push(nValue);
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendCommand_1316(const wchar_t* szText)
{
    const std::wstring kText = szText != nullptr ? szText : L"";
    // The first word, the second word, and the rest as it stands.
    std::wstring aPart[3];
    size_t uStart = 0;
    for (int i = 0; i < 2; ++i) {
        const size_t uBlank = kText.find(L' ', uStart);
        aPart[i] = kText.substr(uStart, uBlank == std::wstring::npos ? std::wstring::npos : uBlank - uStart);
        uStart = uBlank == std::wstring::npos ? kText.size() : uBlank + 1;
    }
    aPart[2] = kText.substr(uStart);
    m_Packet.Begin(protocol::TypeCommand);
    for (const std::wstring& kPart : aPart)
        PushWideCString(m_Packet, kPart.c_str());
    m_Packet.Finish();
    SendGuarded();
}

// ---------------------------------------------------------------- object state

void cCliGame::RecvObjectHp_1017()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nUID = 0;
    uint8_t nHpRate = 0;
    uint16_t nValue1 = 0;
    uint32_t nValue2 = 0;
    uint32_t nValue3 = 0;
    kPacket.pop(nUID);
    kPacket.pop(nHpRate);
    kPacket.pop(nValue1);
    kPacket.pop(nValue2);
    kPacket.pop(nValue3);
    IGameCharacter* pObject = FindObject(nUID);
    if (IsShortFrame(kPacket, "cCliGame::RecvObjectHp_1017") || pObject == nullptr)
        return;
    const int32_t nKind = pObject->GetKind();
    if (nKind == IGameCharacter::KIND_PELKO_USER || nKind == IGameCharacter::KIND_TAMER_USER)
        return;
    pObject->RefreshHitDisplay();
    pObject->SetStat(IGameCharacter::STAT_HP, nHpRate);
    if (nKind != IGameCharacter::KIND_MONSTER)
        return;
    pObject->SetMonsterField(IGameCharacter::MONSTER_HP_VALUE, nValue1);
    if (nValue2 == 0)
        return;
    pObject->SetMonsterField(IGameCharacter::MONSTER_HP_TOTAL, nValue2);
    pObject->SetMonsterField(IGameCharacter::MONSTER_HP_LEFT, static_cast<int64_t>(nValue2) - nValue3);
}

void cCliGame::RecvEnterBattle_1034()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nUID = 0;
    kPacket.pop(nUID);
    if (IGameCharacter* pObject = FindObject(nUID); pObject != nullptr && !IsShortFrame(kPacket, "cCliGame::RecvEnterBattle_1034"))
        pObject->EnterBattle();
}

void cCliGame::RecvLeaveTarget_1035()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nUID = 0;
    kPacket.pop(nUID);
    IGameCharacter* pObject = FindObject(nUID);
    if (IsShortFrame(kPacket, "cCliGame::RecvLeaveTarget_1035") || pObject == nullptr)
        return;
    pObject->SetHitDisplay(0, 0);
    if (pObject->GetKind() == IGameCharacter::KIND_MONSTER)
        pObject->SetMonsterField(IGameCharacter::MONSTER_HP_VALUE, 0);
}

void cCliGame::RecvObjectHit_1019()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nUID = 0;
    uint8_t nHitKind = 0;
    kPacket.pop(nUID);
    kPacket.pop(nHitKind);
    IGameCharacter* pObject = FindObject(nUID);
    if (IsShortFrame(kPacket, "cCliGame::RecvObjectHit_1019") || pObject == nullptr)
        return;
    pObject->SetHitDisplay(kHitDisplayShown, nHitKind);
    if (!pObject->HasAttachedKind(kAttachedHitKind))
        return;
    int32_t aPayload[2] = {static_cast<int32_t>(pObject->GetModelID()), nHitKind};
    net::FireGameEvent(net::GE_HIT_ATTACHED, aPayload);
}

void cCliGame::RecvHpDs_1023()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nUID = 0;
    uint16_t aValue[3] = {};
    kPacket.pop(nUID);
    for (uint16_t& nValue : aValue)
        kPacket.pop(nValue);
    IGameCharacter* pObject = FindObject(nUID);
    if (IsShortFrame(kPacket, "cCliGame::RecvHpDs_1023") || pObject == nullptr)
        return;
    pObject->SetStat(IGameCharacter::STAT_HP, aValue[0]);
    pObject->SetStat(IGameCharacter::STAT_DS, aValue[1]);
    pObject->SetStat(IGameCharacter::STAT_BLOCK_THIRD, aValue[2]);
}

void cCliGame::RecvObjectLookup_1031()
{
    uint16_t nUID = 0;
    GetPacket()->pop(nUID);
    FindObject(nUID);
}

void cCliGame::RecvFlagInfo_1054()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nFlags = 0;
    kPacket.pop(nFlags);
    if ((nFlags & 1) == 0) {
        if (!IsShortFrame(kPacket, "cCliGame::RecvFlagInfo_1054"))
            net::FireGameEvent(net::GE_FLAG_INFO_NONE, nullptr);
        return;
    }
    uint32_t aValue[4] = {};
    for (uint32_t& nValue : aValue)
        kPacket.pop(nValue);
    if (IsShortFrame(kPacket, "cCliGame::RecvFlagInfo_1054"))
        return;
    uint32_t aPayload[5] = {0, aValue[0], aValue[3], aValue[1], aValue[2]};
    net::FireGameEvent(net::GE_FLAG_INFO, aPayload);
}

void cCliGame::RecvCondition_1070()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nUID = 0;
    uint32_t nCondition = 0;
    kPacket.pop(nUID);
    kPacket.pop(nCondition);
    IGameCharacter* pObject = FindObject(nUID);
    if (IsShortFrame(kPacket, "cCliGame::RecvCondition_1070") || pObject == nullptr)
        return;
    const int32_t nKind = pObject->GetKind();
    if (IsTamerKind(nKind) && (pObject->GetCondition() & kConditionText) == 0 && (nCondition & kConditionText) != 0) {
        std::wstring kText;
        kPacket.pop(kText);
        net::FireGameEvent(net::GE_CONDITION_TEXT, &kText);
    }
    if (IsTamerKind(nKind) || nKind == IGameCharacter::KIND_PELKO_USER || nKind == IGameCharacter::KIND_PELKO ||
        nKind == IGameCharacter::KIND_MONSTER)
        pObject->SetCondition(nCondition);
}

void cCliGame::RecvTamerCondition_1313()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nUID = 0;
    uint32_t nCondition = 0;
    kPacket.pop(nUID);
    kPacket.pop(nCondition);
    IGameCharacter* pObject = FindObject(nUID);
    if (!IsShortFrame(kPacket, "cCliGame::RecvTamerCondition_1313") && pObject != nullptr)
        pObject->SetCondition(nCondition);
}

void cCliGame::RecvTamerState_1310()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nIndex = 0;
    uint8_t nKind = 0;
    uint32_t nA = 0;
    uint32_t nB = 0;
    uint32_t nC = 0;
    uint8_t nDropped = 0;
    kPacket.pop(nIndex);
    kPacket.pop(nKind);
    kPacket.pop(nA);
    kPacket.pop(nB);
    kPacket.pop(nC);
    kPacket.pop(nDropped);
    IGameCharacter* pTamer = net::GetGameWorld().GetTamer(nIndex);
    if (IsShortFrame(kPacket, "cCliGame::RecvTamerState_1310") || pTamer == nullptr)
        return;
    if (nKind == kStateValueKind) {
        pTamer->SetStateValue(0);
        if (nA == kStateValueItem)
            pTamer->SetStateValue(nC);
    } else if (nKind == kStateRideKind && pTamer->GetKind() == IGameCharacter::KIND_TAMER_USER) {
        net::IPlayerData& kData = net::GetPlayerData();
        if (kData.GetGuardWord() == 0 && pTamer->IsRiding()) {
            pTamer->EndRide();
            kData.RegisterRequest(kRequestRideOff);
            pTamer->Refresh();
        }
    }
    pTamer->ChangeState(nA, nKind, nB);
}

void cCliGame::RecvEmotion_1058()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nUID = 0;
    uint32_t nEmotion = 0;
    uint32_t nOption = 0;
    kPacket.pop(nUID);
    kPacket.pop(nEmotion);
    kPacket.pop(nOption);
    IGameCharacter* pObject = FindObject(nUID);
    if (IsShortFrame(kPacket, "cCliGame::RecvEmotion_1058") || pObject == nullptr)
        return;
    if (g_pTamerMng == nullptr || FindRecord(g_pTamerMng->GetEmotionMap(), nEmotion) == nullptr) {
        NET_LOG_ERROR("cCliGame::RecvEmotion_1058", kUnknownEmotion, static_cast<int>(nEmotion));
        return;
    }
    if (nOption == 1)
        pObject->AddEffect(kFireAttackEffect, 1.0f, 0, pObject->GetHeight() * 0.5f);
    pObject->PlayEmotion(nEmotion);
}

void cCliGame::RecvCard_1334()
{
    cPacket& kPacket = *GetPacket();
    sCARD_VALUE kCard;
    kPacket.pop(kCard.nValue);
    kPacket.pop(kCard.nValue2);
    if (!IsShortFrame(kPacket, "cCliGame::RecvCard_1334"))
        net::FireGameEvent(net::GE_CARD, &kCard);
}

void cCliGame::RecvCommandText_1316()
{
    cPacket& kPacket = *GetPacket();
    sMAIL_NOTICE kText;
    kPacket.pop(kText.strSender);
    kPacket.pop(kText.nValue);
    kPacket.pop(kText.strText);
    kText.nFlag = 1;
    if (!IsShortFrame(kPacket, "cCliGame::RecvCommandText_1316"))
        net::FireGameEvent(net::GE_COMMAND_TEXT, &kText);
}
