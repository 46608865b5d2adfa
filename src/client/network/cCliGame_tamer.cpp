// The game client's movement reports and the state of the characters in view: HP, hits, battle,
// conditions, tamer states, emotions, cards and command texts, and the small senders around them.
#include "client/network/cCliGame.h"

#include "client/network/GameEvents.h"
#include "client/network/GamePayloads.h"
#include "client/network/FrameReads.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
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

// True for the player's own tamer as well as for the tamers of others.
bool IsTamerKind(int32_t nKind)
{
    return nKind == IGameCharacter::KIND_TAMER_USER || nKind == IGameCharacter::KIND_TAMER;
}

} // namespace

// The last reported object and place, one set for all objects. SendMoveSync_1004 compares with it
// and updates it; SendMoveStop_1085 only updates it. Reports that alternate between two objects
// all go out, even when neither has moved, because the UID differs each time.
uint16_t cCliGame::s_nLastMoveUID = 0;
int32_t cCliGame::s_nLastMoveX = 0;
int32_t cCliGame::s_nLastMoveY = 0;

// ---------------------------------------------------------------- movement

void cCliGame::SendMove_1001(int32_t nX, int32_t nY)
{
    // A frame is built in m_Packet in a fixed order: Begin with the type, the fields in the order
    // of the protocol, Finish, then SendGuarded. The other hand-built frames in this file follow
    // the same order.
    m_Packet.Begin(protocol::TypeMove);
    m_Packet.push(nX);
    m_Packet.push(nY);
    m_Packet.push(protocol::MoveStamp);
    m_Packet.Finish();
    SendGuarded();
    // Set once the first steps of the send are done, without looking at a result from SendGuarded.
    m_bClientReady = 1;
}

void cCliGame::SendMoveSyncArgs(uint16_t nUID, int32_t nX, int32_t nY, float fDirection)
{
    SendMoveSync_1004(nUID, nX, nY, fDirection);
}

// Reports place and direction of an object, but holds back while the talk scene runs or m_bMoving
// is set. A held-back report does not touch the stored place, so the same place can still be sent
// later.
void cCliGame::SendMoveSync_1004(uint16_t nUID, int32_t nX, int32_t nY, float fDirection)
{
    if (g_nSceneMode == kSceneModeTalk || m_bMoving != 0)
        return;
    // The direction is not part of the comparison: a call with the same object and place but a new
    // direction sends nothing.
    if (nUID == s_nLastMoveUID && nX == s_nLastMoveX && nY == s_nLastMoveY)
        return;
    s_nLastMoveUID = nUID;
    s_nLastMoveX = nX;
    s_nLastMoveY = nY;
    m_Packet.Begin(protocol::TypeMoveSync);
    // The time is counted from m_nConnectTime and cut to 32 bits.
    m_Packet.push(static_cast<uint32_t>(GetClientTick() - m_nConnectTime));
    m_Packet.push(nUID);
    m_Packet.push(nX);
    m_Packet.push(nY);
    m_Packet.push(fDirection);
    m_Packet.Finish();
    SendGuarded();
}

// A stop is sent even when it repeats the last place, and the talk scene does not hold it back.
// Only m_bMoving does.
void cCliGame::SendMoveStop_1085(uint16_t nUID, int32_t nX, int32_t nY)
{
    if (m_bMoving != 0)
        return;
    // Storing the place here makes a following SendMoveSync_1004 for the same object and place
    // drop out as a repeat.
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
    SendValues(protocol::TypeChannelChange, nChannel);
}

void cCliGame::SendOpenRegion(uint8_t nRegionIndex)
{
    if (nRegionIndex > kRegionIndexLimit)
        ShowAssertBox("cCliGame::SendOpenRegion", "nOpenRegionIDX<nLimit::Region", "%s",
                      "nOpenRegionIDX\xB0\xAA\xC0\xBA 0~14 \xC0\xCC\xBE\xEE\xBE\xDF\xB8\xB8\xC7\xD1\xB4\xD9.");
    SendValues(protocol::TypeOpenRegion, nRegionIndex);
}

// This and the next four senders pass a type and no values; the type is the whole message.
void cCliGame::SendMisc_1069() { SendValues(protocol::TypeMisc1069); }
void cCliGame::SendMisc_1088() { SendValues(protocol::TypeMisc1088); }
void cCliGame::SendMisc_1317() { SendValues(protocol::TypeCashStorage); }
void cCliGame::SendRideOn_1325() { SendValues(protocol::TypeRideOn); }
void cCliGame::SendRideOff_1326() { SendValues(protocol::TypeRideOff); }

void cCliGame::RecvSurprise_1053()
{
    IGameCharacter* pObject = net::ReadObject(*GetPacket(), "cCliGame::RecvSurprise_1053");
    if (pObject == nullptr)
        return;
    // The effect scale is a percentage and its root is taken, which softens large values: 100
    // gives 1.0 and 400 gives 2.0, not 4.0.
    const float fScale = std::sqrt(pObject->GetEffectScale() * 0.01f);
    // The mark is placed 30 units above the object's height, so it follows tall and small objects
    // alike.
    pObject->AddEffect(kSurpriseEffect, fScale, kSurpriseFlags, pObject->GetHeight() + kSurpriseRaise);
    pObject->PlaySound(kSurpriseSound);
}

// ---------------------------------------------------------------- object state senders

void cCliGame::SendOption_1313(uint32_t nCondition)
{
    SendValues(protocol::TypeTamerCondition, nCondition);
}

// Despite the name, this sends an emotion and its option, the two values that RecvEmotion_1058
// reads after the object.
void cCliGame::SendChatMsg_1058(uint32_t nEmotion, uint32_t nOption)
{
    SendValues(protocol::TypeEmotion, nEmotion, nOption);
}

void cCliGame::SendCard_1334(uint16_t nValue, uint8_t nValue2)
{
    SendValues(protocol::TypeCard, nValue, nValue2);
}

void cCliGame::SendTamerAction_1327(int32_t nValue, uint16_t nValue2)
{
    SendValues(protocol::TypeTamerAction, nValue, nValue2);
}

// Uses the same frame type as SendTamerAction_1327 but leaves out the second, 16-bit value.
void cCliGame::SendTamerAction_1327b(uint32_t nValue)
{
    SendValues(protocol::TypeTamerAction, nValue);
}

void cCliGame::SendJump_1329(uint32_t nValue)
{
    SendValues(protocol::TypeJump, nValue);
}

void cCliGame::SendCharacter_1033(uint16_t nValue)
{
    SendValues(protocol::TypeCharacter, nValue);
}

// Does nothing until the resist object exists and the world is ready; then neither the frame is
// sent nor the item taken.
void cCliGame::SendItemUse_1057(uint16_t nValue, uint16_t nInvenIndex)
{
    if (g_pResist == nullptr || g_pResist->m_bWorldReady == 0)
        return;
    SendValues(protocol::TypeItemUse, nValue, nInvenIndex);

    // The item is taken from the local inventory right after sending, without waiting for an
    // answer. The quick slots are refreshed last so that they show the reduced count.
    net::TakeOneInvenItem(nInvenIndex);
    net::GetPlayerData().RefreshQuickSlots();
}

void cCliGame::SendItem_1063(uint32_t nValue, uint32_t nValue2)
{
    SendValues(protocol::TypeItem1063, nValue, nValue2);
}

void cCliGame::SendTutorial_1076(uint32_t nValue)
{
    SendValues(protocol::TypeTutorial, nValue);
}

// Splits a command at its first two blanks and sends three strings. "give 5 red box" becomes
// "give", "5" and "red box".
void cCliGame::SendCommand_1316(const wchar_t* szText)
{
    // A null text is treated as an empty one, since a std::wstring must not be built from a null
    // pointer.
    const std::wstring kText = szText != nullptr ? szText : L"";
    // The first word, the second word, and the rest as it stands.
    std::wstring aPart[3];
    size_t uStart = 0;
    for (int i = 0; i < 2; ++i) {
        // Each blank ends a part, so two blanks in a row give an empty second part: "a  b" becomes
        // "a", "" and "b".
        const size_t uBlank = kText.find(L' ', uStart);
        aPart[i] = kText.substr(uStart, uBlank == std::wstring::npos ? std::wstring::npos : uBlank - uStart);
        // Without a further blank the start moves to the end of the text. There substr returns an
        // empty string, while a start beyond the end would throw.
        uStart = uBlank == std::wstring::npos ? kText.size() : uBlank + 1;
    }
    aPart[2] = kText.substr(uStart);
    m_Packet.Begin(protocol::TypeCommand);
    // All three parts are written even when empty, so the frame keeps the same number of strings
    // for every command.
    for (const std::wstring& kPart : aPart)
        PushWideCString(m_Packet, kPart.c_str());
    m_Packet.Finish();
    SendGuarded();
}

// ---------------------------------------------------------------- object state

void cCliGame::RecvObjectHp_1017()
{
    uint8_t nHpRate = 0;
    uint16_t nValue1 = 0;
    uint32_t nValue2 = 0;
    uint32_t nValue3 = 0;
    // ReadObject reads the object and the fields together. A null result ends the handler before
    // any of the values is used; the other handlers here rely on the same rule.
    IGameCharacter* pObject =
        net::ReadObject(*GetPacket(), "cCliGame::RecvObjectHp_1017", nHpRate, nValue1, nValue2, nValue3);
    if (pObject == nullptr)
        return;
    const int32_t nKind = pObject->GetKind();
    // The player's own tamer and partner are not changed by this message. RecvHpDs_1023 has no
    // such test and sets HP and DS on whatever object it names.
    if (nKind == IGameCharacter::KIND_PELKO_USER || nKind == IGameCharacter::KIND_TAMER_USER)
        return;
    pObject->RefreshHitDisplay();
    pObject->SetStat(IGameCharacter::STAT_HP, nHpRate);
    if (nKind != IGameCharacter::KIND_MONSTER)
        return;
    pObject->SetMonsterField(IGameCharacter::MONSTER_HP_VALUE, nValue1);
    // A total of 0 means no total was given, so the monster keeps the total and remainder it had.
    if (nValue2 == 0)
        return;
    pObject->SetMonsterField(IGameCharacter::MONSTER_HP_TOTAL, nValue2);
    // Widened to 64 bits before subtracting, because the unsigned difference would wrap: 100 less
    // 150 gives -50 and not a number above four billion.
    pObject->SetMonsterField(IGameCharacter::MONSTER_HP_LEFT, static_cast<int64_t>(nValue2) - nValue3);
}

void cCliGame::RecvEnterBattle_1034()
{
    if (IGameCharacter* pObject = net::ReadObject(*GetPacket(), "cCliGame::RecvEnterBattle_1034"))
        pObject->EnterBattle();
}

void cCliGame::RecvLeaveTarget_1035()
{
    IGameCharacter* pObject = net::ReadObject(*GetPacket(), "cCliGame::RecvLeaveTarget_1035");
    if (pObject == nullptr)
        return;
    // Undoes what RecvObjectHit_1019 set: the hit display goes back to 0, and a monster also loses
    // the HP value stored by RecvObjectHp_1017.
    pObject->SetHitDisplay(0, 0);
    if (pObject->GetKind() == IGameCharacter::KIND_MONSTER)
        pObject->SetMonsterField(IGameCharacter::MONSTER_HP_VALUE, 0);
}

void cCliGame::RecvObjectHit_1019()
{
    uint8_t nHitKind = 0;
    IGameCharacter* pObject = net::ReadObject(*GetPacket(), "cCliGame::RecvObjectHit_1019", nHitKind);
    if (pObject == nullptr)
        return;
    pObject->SetHitDisplay(kHitDisplayShown, nHitKind);
    // The display is set for every object found, but the event is fired only for one with an
    // attachment of kind 11.
    if (!pObject->HasAttachedKind(kAttachedHitKind))
        return;
    // The payload is a local array of model id and hit kind, so a receiver has to use it during
    // the call.
    int32_t aPayload[2] = {static_cast<int32_t>(pObject->GetModelID()), nHitKind};
    net::FireGameEvent(net::GE_HIT_ATTACHED, aPayload);
}

void cCliGame::RecvHpDs_1023()
{
    uint16_t nHP = 0;
    uint16_t nDS = 0;
    uint16_t nThird = 0;
    IGameCharacter* pObject = net::ReadObject(*GetPacket(), "cCliGame::RecvHpDs_1023", nHP, nDS, nThird);
    if (pObject == nullptr)
        return;
    pObject->SetStat(IGameCharacter::STAT_HP, nHP);
    pObject->SetStat(IGameCharacter::STAT_DS, nDS);
    pObject->SetStat(IGameCharacter::STAT_BLOCK_THIRD, nThird);
}

void cCliGame::RecvObjectLookup_1031()
{
    uint16_t nUID = 0;
    GetPacket()->pop(nUID);
    net::FindObject(nUID);
}

void cCliGame::RecvFlagInfo_1054()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nFlags = 0;
    kPacket.pop(nFlags);
    // Bit 0 tells whether four more values follow. When it is clear the frame ends after the
    // flags.
    if ((nFlags & 1) == 0) {
        // A frame too short for its flags could look like one with bit 0 clear, so the length is
        // checked before the event reports that there is nothing.
        if (!IsShortFrame(kPacket, "cCliGame::RecvFlagInfo_1054"))
            net::FireGameEvent(net::GE_FLAG_INFO_NONE, nullptr);
        return;
    }
    uint32_t nFirst = 0;
    uint32_t nSecond = 0;
    uint32_t nThird = 0;
    uint32_t nFourth = 0;
    if (!net::ReadFields(kPacket, "cCliGame::RecvFlagInfo_1054", nFirst, nSecond, nThird, nFourth))
        return;
    // The payload order is not the frame order: the fourth value moves up behind the first, and
    // slot 0 is a constant 0.
    uint32_t aPayload[5] = {0, nFirst, nFourth, nSecond, nThird};
    net::FireGameEvent(net::GE_FLAG_INFO, aPayload);
}

void cCliGame::RecvCondition_1070()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nCondition = 0;
    IGameCharacter* pObject = net::ReadObject(kPacket, "cCliGame::RecvCondition_1070", nCondition);
    if (pObject == nullptr)
        return;
    const int32_t nKind = pObject->GetKind();
    // The text follows only when bit 2 is newly set on a tamer: from 0 to 4 it is read, from 4 to
    // 4 it is not. The old condition must therefore be compared before SetCondition replaces it.
    if (IsTamerKind(nKind) && (pObject->GetCondition() & kConditionText) == 0 && (nCondition & kConditionText) != 0) {
        std::wstring kText;
        kPacket.pop(kText);
        net::FireGameEvent(net::GE_CONDITION_TEXT, &kText);
    }
    // For objects of other kinds the condition is read and then ignored.
    if (IsTamerKind(nKind) || nKind == IGameCharacter::KIND_PELKO_USER || nKind == IGameCharacter::KIND_PELKO ||
        nKind == IGameCharacter::KIND_MONSTER)
        pObject->SetCondition(nCondition);
}

void cCliGame::RecvTamerCondition_1313()
{
    uint32_t nCondition = 0;
    if (IGameCharacter* pObject = net::ReadObject(*GetPacket(), "cCliGame::RecvTamerCondition_1313", nCondition))
        pObject->SetCondition(nCondition);
}

// Finds the tamer by table index and not by UID, prepares two special kinds of state, and then
// passes every kind on to ChangeState.
void cCliGame::RecvTamerState_1310()
{
    uint16_t nIndex = 0;
    uint8_t nKind = 0;
    uint32_t nA = 0;
    uint32_t nB = 0;
    uint32_t nC = 0;
    uint8_t nDropped = 0;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvTamerState_1310", nIndex, nKind, nA, nB, nC, nDropped))
        return;
    IGameCharacter* pTamer = net::GetGameWorld().GetTamer(nIndex);
    if (pTamer == nullptr)
        return;
    if (nKind == kStateValueKind) {
        // The value is cleared first, so a state of this kind with another nA leaves 0 behind;
        // only nA 17101 stores nC.
        pTamer->SetStateValue(0);
        if (nA == kStateValueItem)
            pTamer->SetStateValue(nC);
    } else if (nKind == kStateRideKind && pTamer->GetKind() == IGameCharacter::KIND_TAMER_USER) {
        net::IPlayerData& kData = net::GetPlayerData();
        // The ride is ended only for the player's own tamer, and only while the guard word is 0
        // and the tamer is riding. The request is registered once the ride has ended, and the
        // refresh comes after both.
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
    uint32_t nEmotion = 0;
    uint32_t nOption = 0;
    IGameCharacter* pObject = net::ReadObject(*GetPacket(), "cCliGame::RecvEmotion_1058", nEmotion, nOption);
    if (pObject == nullptr)
        return;
    // Without the tamer table no emotion can be confirmed, so it counts as unknown. Returning here
    // also keeps the fire effect from being shown for an emotion that is not played.
    if (g_pTamerMng == nullptr || FindRecord(g_pTamerMng->GetEmotionMap(), nEmotion) == nullptr) {
        NET_LOG_ERROR("cCliGame::RecvEmotion_1058", kUnknownEmotion, static_cast<int>(nEmotion));
        return;
    }
    // Option 1 adds the fire effect at half the object's height, on top of the emotion itself.
    if (nOption == 1)
        pObject->AddEffect(kFireAttackEffect, 1.0f, 0, pObject->GetHeight() * 0.5f);
    pObject->PlayEmotion(nEmotion);
}

void cCliGame::RecvCard_1334()
{
    sCARD_VALUE kCard;
    // The event is fired only when both values were read, so receivers do not see a half-filled
    // card.
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvCard_1334", kCard.nValue, kCard.nValue2))
        net::FireGameEvent(net::GE_CARD, &kCard);
}

void cCliGame::RecvCommandText_1316()
{
    // The mail notice structure serves as the payload here: its flag is set to 1 by hand, and the
    // sender, value and text come from the frame.
    sMAIL_NOTICE kText;
    kText.nFlag = 1;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvCommandText_1316", kText.strSender, kText.nValue, kText.strText))
        net::FireGameEvent(net::GE_COMMAND_TEXT, &kText);
}
