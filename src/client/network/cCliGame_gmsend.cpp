// The game-master senders (9901 to 9990, and the channel request 9951). Each checks its arguments and
// sends nothing when a check fails, with its system line where it has one; the server decides whether
// the account may use the command.
#include "client/network/cCliGame.h"

#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/GmText.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWorld.h"

#include "client/shell/ValidateInputText.h"
#include "client/table/CsItemMng.h"
#include "client/table/CsItemMng_records.h"
#include "client/table/CsMapListMng.h"
#include "client/table/CsNpcMng.h"
#include "client/table/CsNpcMng_records.h"
#include "client/table/RecordLookup.h"

#include "net/NetLog.h"
#include "net/NetText.h"
#include "net/packet/cPacket.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// The limit is exclusive: 6143 is the highest number that passes the checks.
constexpr int32_t kQuestLimit = 6144;        // quest numbers the cheat requests take
// A larger amount is cut to this limit and still sent, not refused.
constexpr int32_t kChargeLimit = 100000;     // the most event cash one request adds
constexpr size_t kBanReasonLimit = 250;      // bytes of a ban reason
// Eleven characters are enough for the longest 32-bit number with its sign, -2147483648.
constexpr size_t kMoveNumberLimit = 11;      // characters of each number of a move
constexpr int32_t kKillLimit = 10000;
constexpr int32_t kItemRankLimit = 1000;
constexpr size_t kInitPositionLimit = 32;    // characters of a tamer name to move to its start
// Split gets this as its size limit, with the terminating zero counted in.
constexpr size_t kNameWithZero = 33;         // a reload's names: 1 to 32 bytes
constexpr int32_t kKindShopKeeper = 7;       // the object class of a hired shop keeper
constexpr int32_t kNpcRareMachine = 15;      // NPC kinds of the two capsule machines
constexpr int32_t kNpcCapsuleMachine = 17;
// The field has a fixed size in the message, so the code is padded or cut to it.
constexpr size_t kSecurityCodeSize = 12;     // chars[12] of 9971

// The item classes of scan items (kind 1) and of the other scan machine (kind 2).
bool IsScanKindOne(int32_t nClass)
{
    return nClass == 91 || nClass == 92 || nClass == 93 || nClass == 100;
}
constexpr int32_t kScanKindTwoClass = 170;

// A name the character name rule takes: 3 to 12 characters, ASCII letters, numerals and underscores.
bool IsNarrowName(const char* szName)
{
    static constexpr int kNameClasses[] = {10, 1, 0};
    return ValidateInputTextMB(szName, 3, 12, kNameClasses, CP_ACP, true) == INPUT_TEXT_OK;
}

} // namespace

// ---- movement and creation ----

void cCliGame::SendGmMove_9901(const char* szArgs)
{
    if (IsPortalPending() || szArgs == nullptr)
        return;
    // The first blank parts the numbers: "100 200" gives "100" and "200". An argument that starts
    // with a blank leaves the first part empty, and nothing is sent.
    const char* szBlank = strchr(szArgs, ' ');
    if (szBlank == nullptr)
        return;
    const std::string kX(szArgs, szBlank);
    const std::string kY(szBlank + 1);
    if (kX.empty() || kY.empty() || kX.size() > kMoveNumberLimit || kY.size() > kMoveNumberLimit)
        return;
    SendGmMoveTo_9901(gm::Number(kX), gm::Number(kY));
}

void cCliGame::SendGmMoveTo_9901(int32_t nX, int32_t nY)
{
    // The pending portal is tested again for callers that come here directly. The target must be a
    // free point of the world as it is loaded here; otherwise the move is dropped without a line.
    if (IsPortalPending() || !net::GetGameWorld().IsFreePoint(static_cast<float>(nX), static_cast<float>(nY)))
        return;
    SendValues(protocol::TypeGmMove, nX, nY);
}

void cCliGame::SendGmCreateItem_9902(const char* szArgs)
{
    gm::cWords kWords;
    if (IsPortalPending() || !kWords.Split(szArgs, 2))
        return;
    // The count may be left out and is then 1. A typed 0 is not replaced.
    const uint32_t nCount = kWords[1].empty() ? 1u : static_cast<uint32_t>(gm::Number(kWords[1]));
    SendValues(protocol::TypeGmCreateItem, static_cast<uint32_t>(gm::Number(kWords[0])), nCount);
}

void cCliGame::SendGmCreateMonster_9903(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 3))
        return;
    const int32_t nType = gm::Number(kWords[0]);
    const int32_t nRange = gm::Number(kWords[1]);
    const int32_t nNumber = gm::Number(kWords[2]);
    // The three checks run in the order type, range, number, and the first that fails writes its
    // own developer line; one bad command therefore gives one line.
    if (nType == 0) {
        net::DeveloperLine(L"CreateMonster Error type == 0");
        return;
    }
    // A range of 0 passes, and so does one of 10 or more; the values from 1 to 9 are refused.
    if (nRange >= 1 && nRange <= 9) {
        net::DeveloperLine(L"CreateMonster Error cr(%dm) < 10m", static_cast<int>(nRange));
        return;
    }
    // Accepts 1 to 50, both ends included.
    if (nNumber < 1 || nNumber > 50) {
        net::DeveloperLine(L"CreateMonster Error 0 < number(%d) < 50", static_cast<int>(nNumber));
        return;
    }
    SendValues(protocol::TypeGmCreateMonster, nType, nRange, nNumber);
}

void cCliGame::SendGmSpeed_9905(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 2))
        return;
    const int32_t nTamer = gm::Number(kWords[0]);
    // The tamer's speed must be above zero, as the partner's may be derived from it.
    if (nTamer <= 0)
        return;
    // A partner speed of 0 becomes the tamer's speed plus 30: "400 0" sends 400 and 430. Any other
    // value is sent as typed.
    const int32_t nPelko = gm::Number(kWords[1]);
    SendValues(protocol::TypeGmSpeed, static_cast<uint32_t>(nTamer),
               static_cast<uint32_t>(nPelko == 0 ? nTamer + 30 : nPelko));
}

void cCliGame::SendGmMoney_9907(int32_t nMoney)
{
    // The amount is widened because the message has a signed 64-bit field; the typed number itself
    // is 32 bits.
    SendValues(protocol::TypeGmMoney, static_cast<int64_t>(nMoney));
}

void cCliGame::SendGmLevel_9910(int32_t nLevel, int32_t nWhose)
{
    net::IGameWorld& kWorld = net::GetGameWorld();
    // The partner is the one in slot 0. Values of nWhose other than 1 select it too.
    net::IGameCharacter* pCharacter = nWhose == 1 ? kWorld.GetTamerUser() : kWorld.GetPelkoUser(0);
    if (pCharacter == nullptr)
        return;
    // The message names its character by a 16-bit id, so the object id is cut to its low 16 bits.
    // The level is a 16-bit field as well.
    SendValues(protocol::TypeGmLevel, static_cast<int16_t>(pCharacter->GetUID()), static_cast<int16_t>(nLevel));
}

// ---- the senders without fields ----

void cCliGame::SendGmStartPoint_9911() { SendValues(protocol::TypeGmStartPoint); }
// This and the senders around it send just the message type. They check nothing beforehand, so
// they can be called at any time the connection takes a message.
void cCliGame::SendGmUserList_9922() { SendValues(protocol::TypeGmUserList); }
void cCliGame::SendGmKing_9925() { SendValues(protocol::TypeGmKing); }
void cCliGame::SendGmConnectInfo_9938() { SendValues(protocol::TypeGmConnectInfo); }
void cCliGame::SendGmAllItemDelete_9948() { SendValues(protocol::TypeGmAllItemDelete); }
void cCliGame::SendGmAttendanceReset_9953() { SendValues(protocol::TypeGmAttendanceReset); }
void cCliGame::SendGmInvisible_9957() { SendValues(protocol::TypeGmInvisible); }
void cCliGame::SendGm_9963() { SendValues(protocol::TypeGm9963); }
void cCliGame::SendGm_9964() { SendValues(protocol::TypeGm9964); }
void cCliGame::SendGmCoolReset_9975() { SendValues(protocol::TypeGmCoolReset); }
void cCliGame::SendGmFriendlyEvent_9977() { SendValues(protocol::TypeGmFriendlyEvent); }
void cCliGame::SendGmGuildCoolReset_9990() { SendValues(protocol::TypeGmGuildCoolReset); }

// ---- amounts ----

void cCliGame::SendGmHp_9914(uint32_t nAmount) { SendValues(protocol::TypeGmHp, nAmount); }
void cCliGame::SendGmDs_9915(uint32_t nAmount) { SendValues(protocol::TypeGmDs, nAmount); }
void cCliGame::SendGmFp_9916(uint32_t nAmount) { SendValues(protocol::TypeGmFp, nAmount); }
void cCliGame::SendGmFs_9917(uint32_t nAmount) { SendValues(protocol::TypeGmFs, nAmount); }
void cCliGame::SendGmSkillPoint_9926(int32_t nPoints) { SendValues(protocol::TypeGmSkillPoint, nPoints); }
void cCliGame::SendGmScale_9942(uint32_t nScale) { SendValues(protocol::TypeGmScale, nScale); }
void cCliGame::SendChannel_9951(int32_t nValue) { SendValues(protocol::TypeChannel9951, nValue); }

void cCliGame::SendMoveMap(int32_t nMapIndex)
{
    if (g_pMapListMng == nullptr) {
        gm::Line(L"SendMoveMap MapList not found");
        return;
    }
    // The map must be in the client's own list before the server is asked. The line names the
    // index, so a wrong number can be told from a list that is not loaded.
    if (!g_pMapListMng->HasMap(nMapIndex)) {
        gm::Line(L"SendMoveMap MapIDX:" + std::to_wstring(nMapIndex) + L" is not available");
        return;
    }
    SendValues(protocol::TypeGmMoveMap, nMapIndex);
}

void cCliGame::SendCheatQuestReset(int32_t nQuest)
{
    // A number at or above the limit leaves a trace in the log and no line in the chat, so the
    // sender of the command sees nothing happen.
    if (nQuest >= kQuestLimit) {
        LogTraceBegin(__FILE__, "cCliGame::SendCheatQuestReset");
        LogTraceEnd("must be QuestNumber < %d", static_cast<int>(kQuestLimit));
        return;
    }
    SendValues(protocol::TypeGmQuestReset, nQuest);
}

void cCliGame::SendCheatQuestComplete(int32_t nQuest)
{
    if (nQuest >= kQuestLimit) {
        LogTraceBegin(__FILE__, "cCliGame::SendCheatQuestComplete");
        LogTraceEnd("must be QuestNumber < %d", static_cast<int>(kQuestLimit));
        return;
    }
    SendValues(protocol::TypeGmQuestComplete, nQuest);
}

void cCliGame::SendChargeEventCash(int32_t nAmount)
{
    if (nAmount <= 0) {
        NET_LOG_ERROR("cCliGame::SendChargeEventCash", "nAmount == %d", static_cast<int>(nAmount));
        return;
    }
    // An amount of 250000 is sent as 100000. Zero and negative amounts were refused above, so the
    // field holds 1 to 100000.
    SendDirect(protocol::TypeChargeEventCash, [&](cPacket& kPacket) { kPacket.push(std::min(nAmount, kChargeLimit)); });
}

void cCliGame::SendGmSetItem_9949(uint32_t nSet)
{
    // 0 names no set and is dropped without a line.
    if (nSet != 0)
        SendValues(protocol::TypeGmSetItem, nSet);
}

void cCliGame::SendGmSlotIncrease_9952(uint32_t nKind)
{
    if (nKind >= 1 && nKind <= 3)
        SendValues(protocol::TypeGmSlotIncrease, nKind);
}

// ---- users and tamers by name ----

void cCliGame::SendGmUserInfo_9920(const char* szArgs)
{
    // A null pointer becomes an empty text and the message still goes out. The name is passed on
    // unchecked here, while SendGmTamerInfo_9924 tests it first.
    SendValues(protocol::TypeGmUserInfo, szArgs != nullptr ? szArgs : "");
}

void cCliGame::SendGmDisconnectUser_9923(const char* szArgs)
{
    SendValues(protocol::TypeGmDisconnectUser, szArgs != nullptr ? szArgs : "");
}

void cCliGame::SendGmSummon_9974(const char* szArgs)
{
    SendValues(protocol::TypeGmSummon, szArgs != nullptr ? szArgs : "");
}

void cCliGame::SendGmCheckBuff_9976(const char* szArgs)
{
    SendValues(protocol::TypeGmCheckBuff, szArgs != nullptr ? szArgs : "");
}

void cCliGame::SendGmTamerInfo_9924(const char* szArgs)
{
    const char* szName = szArgs != nullptr ? szArgs : "";
    // The name is checked by the rule for character names before it is sent; the error line
    // repeats what was typed.
    if (!IsNarrowName(szName)) {
        gm::KoreanLine(L"테이머 이름(%s) 오류", {gm::Widen(szName)});
        return;
    }
    SendValues(protocol::TypeGmTamerInfo, szName);
}

void cCliGame::SendJumpToTamer(const char* szArgs)
{
    const char* szName = szArgs != nullptr ? szArgs : "";
    const size_t nBytes = strlen(szName);
    // Counts bytes, not characters, and leaves the kind of characters open, unlike the check
    // above. In code page 949 a Korean name of 15 characters is 30 bytes and passes, one of 16 is
    // refused.
    if (nBytes < 2 || nBytes > 31) {
        gm::KoreanLine(L"SendJumpToTamer szTamerName(%s) 오류", {gm::Widen(szName)});
        return;
    }
    SendValues(protocol::TypeGmJumpToTamer, szName);
}

void cCliGame::SendGmBan_9939(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 2))
        return;
    // Rest is what follows the two split words, so the reason may hold blanks. A reason that is
    // too long is refused and not cut.
    if (kWords.Rest().size() > kBanReasonLimit) {
        gm::KoreanLine(L"BAN MESSAGE 글자수 오류");
        return;
    }
    // The order of the fields is the name, the number and the reason, as they are typed.
    SendValues(protocol::TypeGmBan, kWords[0], gm::Number(kWords[1]), kWords.Rest());
}

void cCliGame::SendGmSkillReset_9941(const char* szArgs)
{
    gm::cWords kWords;
    if (kWords.Split(szArgs, 2))
        SendValues(protocol::TypeGmSkillReset, kWords[0], kWords[1]);
}

void cCliGame::SendGmCheatLevel_9932(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 1))
        return;
    // A split that fails ends silently, while a missing name gets a line that says what is needed.
    if (kWords[0].empty()) {
        gm::Line(L"need TamerName");
        return;
    }
    SendDirect(protocol::TypeGmCheatLevel, [&](cPacket& kPacket) { kPacket.push(kWords[0]); });
}

void cCliGame::SendGmCashShopItem_9944(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 3))
        return;
    // No parameter has a default here: if one of the three is missing, the line is shown and
    // nothing is sent.
    if (kWords[0].empty() || kWords[1].empty() || kWords[2].empty()) {
        gm::Line(L"need 3 parameter");
        return;
    }
    SendDirect(protocol::TypeGmCashShopItem, [&](cPacket& kPacket) {
        kPacket.push(kWords[0]);
        kPacket.push(gm::Number(kWords[1]));
        kPacket.push(gm::Number(kWords[2]));
    });
}

void cCliGame::SendGm2ndPassReset_9945(const char* szArgs)
{
    // The argument is not split into words: everything behind the command, blanks included, is
    // sent as the user name.
    if (szArgs == nullptr || *szArgs == '\0') {
        gm::Line(L"need UserName");
        return;
    }
    SendDirect(protocol::TypeGm2ndPassReset, [&](cPacket& kPacket) { kPacket.push(szArgs); });
}

void cCliGame::SendInitPosition(const wchar_t* szName)
{
    const wchar_t* szText = szName != nullptr ? szName : L"";
    // The length is counted in UTF-16 units, as the name goes out wide. A longer name is logged
    // and refused; an empty one is sent.
    if (wcslen(szText) > kInitPositionLimit) {
        // "이름 규격이 맞지 아니합니다." (the name does not fit the rules)
        NET_LOG_ERROR("cCliGame::SendInitPosition",
                      "\xC0\xCC\xB8\xA7 \xB1\xD4\xB0\xDD\xC0\xCC \xB8\xC2\xC1\xF6 \xBE\xC6\xB4\xCF\xC7\xD5\xB4\xCF\xB4\xD9.");
        return;
    }
    // Built by hand because the name goes in through PushWideCString. The fields must stand
    // between Begin and Finish, and SendPacket comes last.
    m_Packet.Begin(protocol::TypeGmInitPosition);
    PushWideCString(m_Packet, szText);
    m_Packet.Finish();
    SendPacket();
}

void cCliGame::SendGmShout_9933(const wchar_t* szText)
{
    SendValues(protocol::TypeGmShout, szText != nullptr ? szText : L"");
}

void cCliGame::SendGmNotice_9934(const wchar_t* szText)
{
    // A notice of fewer than two characters is dropped, while the shout above is sent even when it
    // is empty.
    if (szText != nullptr && wcslen(szText) >= 2)
        SendValues(protocol::TypeGmNotice, szText);
}

// One tamer name as the first word (1 to 31 bytes).
void cCliGame::SendGmPcRoom_9954(const char* szArgs)
{
    gm::cWords kWords;
    // The name is required: with nothing typed the command ends without a line. The two senders
    // below follow the same rule.
    if (kWords.Split(szArgs, 1) && !kWords[0].empty())
        SendValues(protocol::TypeGmPcRoom, kWords[0]);
}

void cCliGame::SendGmPcRoomEnd_9955(const char* szArgs)
{
    gm::cWords kWords;
    if (kWords.Split(szArgs, 1) && !kWords[0].empty())
        SendValues(protocol::TypeGmPcRoomEnd, kWords[0]);
}

void cCliGame::SendGmCloseShop_9956(const char* szArgs)
{
    gm::cWords kWords;
    if (kWords.Split(szArgs, 1) && !kWords[0].empty())
        SendValues(protocol::TypeGmCloseShop, kWords[0]);
}

void cCliGame::SendGmCharInfo_9961(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 2) || kWords[0].empty())
        return;
    const int32_t nFlag = gm::Number(kWords[1]);
    // Only the flags 0 and 1 are sent; another number drops the command.
    if (nFlag == 0 || nFlag == 1)
        SendValues(protocol::TypeGmCharInfo, kWords[0], static_cast<int16_t>(nFlag));
}

void cCliGame::SendGmCharReload_9962(const char* szArgs)
{
    gm::cWords kWords;
    // The larger word size is passed so that names of up to 32 bytes fit. The type and the first
    // name are needed in every case, the second name for type 2 alone.
    if (!kWords.Split(szArgs, 3, kNameWithZero) || kWords[0].empty() || kWords[1].empty())
        return;
    const int32_t nType = gm::Number(kWords[0]);
    if (nType == 0 || nType == 1) {
        SendValues(protocol::TypeGmCharReload, static_cast<int16_t>(nType), kWords[1]);
    } else if (nType == 2 && !kWords[2].empty()) {
        // Type 2 sends one text more than types 0 and 1, so the server must read the type first to
        // know the layout.
        SendValues(protocol::TypeGmCharReload, static_cast<int16_t>(nType), kWords[1], kWords[2]);
    }
}

void cCliGame::SendGmBuff_9967(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 3) || kWords[0].empty())
        return;
    const int32_t nCode = gm::Number(kWords[1]);
    const int32_t nValue = gm::Number(kWords[2]);
    // Both numbers must be other than 0, so a buff command without a code or a value is not sent.
    if (nCode != 0 && nValue != 0)
        SendValues(protocol::TypeGmBuff, kWords[0], static_cast<int16_t>(nCode), static_cast<int16_t>(nValue));
}

void cCliGame::SendGmRemoveBuff_9969(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 2) || kWords[0].empty())
        return;
    const int32_t nCode = gm::Number(kWords[1]);
    if (nCode != 0)
        SendValues(protocol::TypeGmRemoveBuff, kWords[0], static_cast<int16_t>(nCode));
}

// ---- monsters, hatching, quests, services ----

void cCliGame::SendGmKill_9958(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 2))
        return;
    const int32_t nType = gm::Number(kWords[0]);
    const int32_t nCount = gm::Number(kWords[1]);
    // A type is required, and the count may run from 0 to 10000, both ends included.
    if (nType != 0 && nCount >= 0 && nCount <= kKillLimit)
        SendValues(protocol::TypeGmKill, nType, nCount);
}

void cCliGame::SendGmMonsterHp_9959(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 1))
        return;
    net::IGameCharacter* pTarget = net::GetGameWorld().GetTarget();
    const int32_t nPercent = gm::Number(kWords[0]);
    // The command works on the selected target, not on a name, and that must be a monster. A
    // percentage above 100 is refused; all these cases end without a line.
    if (pTarget == nullptr || pTarget->GetKind() != net::IGameCharacter::KIND_MONSTER || nPercent > 100)
        return;
    SendValues(protocol::TypeGmMonsterHp, static_cast<int16_t>(pTarget->GetUID()), static_cast<int16_t>(nPercent));
}

void cCliGame::SendGmPlayTime_9960(const char* szArgs)
{
    gm::cWords kWords;
    // The typed number is multiplied by 60 before it is sent: 90 goes out as 5400.
    if (kWords.Split(szArgs, 1))
        SendValues(protocol::TypeGmPlayTime, static_cast<int32_t>(gm::Number(kWords[0]) * 60));
}

void cCliGame::SendGmHatch_9965(const char* szArgs)
{
    gm::cWords kWords;
    // The hatch commands wait for no portal: while one is pending they are dropped and must be
    // typed again.
    if (!IsPortalPending() && kWords.Split(szArgs, 1))
        SendValues(protocol::TypeGmHatch, static_cast<uint32_t>(gm::Number(kWords[0])));
}

void cCliGame::SendGmHatchTry_9966(const char* szArgs)
{
    gm::cWords kWords;
    if (IsPortalPending() || !kWords.Split(szArgs, 2))
        return;
    // Without a second word 100 tries are asked for; a typed number is sent as it is.
    const uint32_t nCount = kWords[1].empty() ? 100u : static_cast<uint32_t>(gm::Number(kWords[1]));
    SendValues(protocol::TypeGmHatchTry, static_cast<uint32_t>(gm::Number(kWords[0])), nCount);
}

void cCliGame::SendGmServiceStop_9971(const char* szArgs)
{
    gm::cWords kWords;
    // The second word must be a single character, because it is sent as its character code: '1'
    // goes out as 49, not as 1.
    if (!kWords.Split(szArgs, 3) || kWords[0].empty() || kWords[1].size() != 1 || kWords[2].empty())
        return;
    // The array starts as zeros, so a short code is padded with them. A longer one is cut to 12
    // bytes, and one of 12 or more fills the field without a terminator.
    char aSecurity[kSecurityCodeSize] = {};
    memcpy(aSecurity, kWords[2].data(), std::min(kWords[2].size(), kSecurityCodeSize));
    m_Packet.Begin(protocol::TypeGmServiceStop);
    m_Packet.push(static_cast<int16_t>(gm::Number(kWords[0])));
    m_Packet.push(static_cast<int8_t>(kWords[1][0]));
    m_Packet.push(aSecurity, static_cast<int>(kSecurityCodeSize));
    m_Packet.Finish();
    SendGuarded();
}

void cCliGame::SendGmQuest_9972(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 2) || kWords[0].empty())
        return;
    const int32_t nQuest = gm::Number(kWords[1]);
    // The quest must be below the limit; the first word goes ahead of it as a 16-bit field.
    if (nQuest < kQuestLimit)
        SendValues(protocol::TypeGmQuest, static_cast<int16_t>(gm::Number(kWords[0])), nQuest);
}

void cCliGame::SendGmEnchant_9973(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 2) || kWords[0].empty() || kWords[1].empty())
        return;
    const int32_t nType = gm::Number(kWords[0]);
    const int32_t nLevel = gm::Number(kWords[1]);
    // Type 3 is not among the accepted ones, and the level may be at most 15. Other input is
    // dropped without a line.
    if ((nType == 0 || nType == 1 || nType == 2 || nType == 4) && nLevel <= 15)
        SendValues(protocol::TypeGmEnchant, static_cast<int16_t>(nType), static_cast<int16_t>(nLevel));
}

void cCliGame::SendGmInshop_9978(const char* szArgs)
{
    gm::cWords kWords;
    if (kWords.Split(szArgs, 1) && !kWords[0].empty())
        SendValues(protocol::TypeGmInshop, static_cast<uint32_t>(gm::Number(kWords[0])));
}

void cCliGame::SendGmMachineReset_9979(const char* szArgs)
{
    gm::cWords kWords;
    if (kWords.Split(szArgs, 1))
        SendValues(protocol::TypeGmMachineReset, static_cast<uint32_t>(gm::Number(kWords[0])));
}

void cCliGame::SendGmRareMachine_9981(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 1))
        return;
    const uint32_t nNpcID = static_cast<uint32_t>(gm::Number(kWords[0]));
    const CsNpcMng::sNPC* pNpc =
        g_pNpcMng != nullptr ? FindRecord(g_pNpcMng->GetNpcMap(), nNpcID) : nullptr;
    // A table that is not loaded looks the same as an unknown id here and shows the same line.
    if (pNpc == nullptr) {
        gm::KoreanLine(L"레어머신치트 :: 존재하지 않는 Npc");
        return;
    }
    if (pNpc->nType != kNpcRareMachine && pNpc->nType != kNpcCapsuleMachine) {
        gm::KoreanLine(L"레어머신치트 :: Npc가 레어머신or수수머신 아님");
        return;
    }
    // The NPC kind is turned into the machine number of the message: 15 sends 1, and 17, the only
    // other kind that gets this far, sends 2.
    SendValues(protocol::TypeGmRareMachine, nNpcID, static_cast<int16_t>(pNpc->nType == kNpcRareMachine ? 1 : 2));
}

void cCliGame::SendGmItemRank_9982(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 2))
        return;
    const int32_t nItemID = gm::Number(kWords[0]);
    const CsItemMng::sINFO* pItem =
        g_pItemMng != nullptr ? FindRecord(g_pItemMng->GetItemMap(), static_cast<uint32_t>(nItemID)) : nullptr;
    // The item, the count and the scan kind are checked in this order, so a command with several
    // mistakes shows the line of the first one.
    if (pItem == nullptr) {
        gm::KoreanLine(L"아이템랭크치트 :: 존재하지 않는 아이템");
        return;
    }
    const int32_t nCount = gm::Number(kWords[1]);
    // 0 passes this check and is sent as 1 below, so the message holds 1 to 1000.
    if (nCount < 0 || nCount > kItemRankLimit) {
        gm::KoreanLine(L"아이템랭크치트 :: 횟수 오류 ( 0이하 1000 초과 )");
        return;
    }
    // 0 means that no scan kind was found: class 92 gives 1, class 170 gives 2, and an item of
    // another class ends at the check below.
    int16_t nScanKind = 0;
    if (IsScanKindOne(pItem->nClass))
        nScanKind = 1;
    else if (pItem->nClass == kScanKindTwoClass)
        nScanKind = 2;
    if (nScanKind == 0) {
        gm::KoreanLine(L"아이템랭크치트 :: 스캔타입 아이템 아님");
        return;
    }
    SendValues(protocol::TypeGmItemRank, nItemID, static_cast<int16_t>(nCount == 0 ? 1 : nCount), nScanKind);
}

void cCliGame::SendGmShopClose_9989()
{
    net::IGameCharacter* pTarget = net::GetGameWorld().GetTarget();
    // The shop is closed through the selected object, which must be a hired shop keeper; with
    // another target, or none, nothing is sent.
    if (pTarget != nullptr && pTarget->GetKind() == kKindShopKeeper)
        SendValues(protocol::TypeGmShopClose, static_cast<int16_t>(pTarget->GetUID()));
}

// ---- senders of other message families ----

void cCliGame::SendGmLootRule(uint32_t nRule, const char* szText)
{
    // Reading starts at the second character, so the first is skipped whatever it is: " 3" gives
    // 3. Null and empty text give 0.
    const int32_t nValue = szText != nullptr && *szText != '\0' ? gm::Number(szText + 1) : 0;
    // Goes out as a party message and not as one of the game-master types; the value is cut to one
    // byte.
    SendParty_2309(nRule, static_cast<uint8_t>(nValue), 0);
}

void cCliGame::SendGmBattle(const char* szArgs)
{
    gm::cWords kWords;
    if (!kWords.Split(szArgs, 1))
        return;
    // A typed name goes first. The target is looked at when no name was given, so the command
    // works both with a name and by selection.
    if (!kWords[0].empty()) {
        SendChatCommand_4101(kWords[0].c_str());
        return;
    }
    net::IGameCharacter* pTarget = net::GetGameWorld().GetTarget();
    if (pTarget == nullptr || pTarget->GetKind() != net::IGameCharacter::KIND_TAMER)
        return;
    std::string kName;
    // The name of a character is wide, while the chat command takes bytes, so it is converted to
    // code page 949 whatever the system's own code page is.
    ToNarrowString(pTarget->GetName(), kName, 949);
    // The limit is in bytes after the conversion. A target whose name is longer gets no message.
    if (kName.size() <= static_cast<size_t>(GmWordSize))
        SendChatCommand_4101(kName.c_str());
}
