// The game server's answers to the game-master commands (9905 to 9990) and the two closing notices of
// the game server (9923, 9939). The answers show system lines in the chat and change the player's data
// at once; the reports that open in Notepad are in cCliGame_gmreport.cpp.
#include "client/network/cCliGame.h"

#include "client/network/ClosingNotice.h"
#include "client/network/GameEvents.h"
#include "client/network/GameRules.h"
#include "client/network/GmText.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"
#include "client/network/port/WindowTypes.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/IWindows.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/cResist.h"

#include "base/StringFormat.h"
#include "base/SystemMessageBox.h"
#include "net/NetLog.h"
#include "net/NetText.h"
#include "net/packet/cPacket.h"

#include <windows.h>

#include <array>
#include <cstdarg>
#include <cstdint>
#include <ctime>
#include <cwchar>
#include <iterator>
#include <string>

namespace {

constexpr int32_t kPlayModeFast = 2;
constexpr int kMsgScaleChanged = 30163;  // the own partner's old and new scale
constexpr int kMsgServerValue = 12000;   // a server value as text
constexpr uint32_t kScaleBuff = 50108;   // the buff a timed scale change carries
constexpr int kEventArchiveRefresh = 387;
constexpr int kEventOwnPartnerScale = 159;
constexpr int kEventGuildCoolReset = 269;
constexpr uint16_t kConnectInfoEnd = 0;  // 9938: a map id of 0 ends the message
constexpr uint8_t kChannelsEnd = 255;    // 9938: a channel of 255 ends a map's channels
// RecvGmQuest_9972 takes the record as one raw block of this size, so the constant must change
// together with the record.
constexpr int kQuestInfoSize = 908;      // nQuest::cInfo
constexpr int kNameArea = 32;            // 9922's texts

// Has the shape of a callback: both closing notices hand its address to RecvClosingNotice. The box
// is owned by the application window.
void ShowGameBox(const wchar_t* szText)
{
    SystemMessageBoxW(g_hAppWindow, szText, L"Orvanta...", MB_OK);
}

// The shared bounded formatting, as a value.
template <class... tArgs> std::wstring Format(const wchar_t* szFormat, tArgs... args)
{
    std::wstring kLine;
    FormatW(kLine, szFormat, args...);
    return kLine;
}

// A message-table text that shows a server value, while the game's windows are up.
void ShowServerValue(const std::wstring& kText)
{
    // Before the window manager exists the value is dropped without a line.
    if (!IsWindowManagerCreated())
        return;
    // The message argument goes out through a modifiable pointer, which the const kText cannot
    // give, hence the copy.
    std::wstring kArgument = kText;
    PrintMessageByCode(kMsgServerValue, kArgument.data());
}

// The line of a result among the texts of a table, or an empty line for a result outside it.
template <size_t N> void ResultLine(uint32_t nResult, const std::array<const wchar_t*, N>& kTexts)
{
    // The server's number is the index, so the order of a table's texts is part of the protocol.
    // With five texts, 4 shows the last one and 5 shows an empty line.
    if (nResult < N)
        gm::KoreanLine(kTexts[nResult]);
    else
        gm::Line(std::wstring());
}

} // namespace

// Sets the speeds and condition values of a tamer and a partner. All six fields are popped first
// and checked once, so a short frame changes neither character.
void cCliGame::RecvGmSpeed_9905()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nTamerID = 0, nPelkoID = 0, nSpeed1 = 0, nSpeed2 = 0;
    uint32_t nValue1 = 0, nValue2 = 0;
    kPacket.pop(nTamerID);
    kPacket.pop(nPelkoID);
    kPacket.pop(nSpeed1);
    kPacket.pop(nSpeed2);
    kPacket.pop(nValue1);
    kPacket.pop(nValue2);
    if (IsShortFrame(kPacket, "cCliGame::RecvGmSpeed_9905"))
        return;
    // With the partner as the moving character (outside fast play) the server's two speeds come swapped.
    const bool bSwap = g_pResist != nullptr && g_pResist->m_Global.nMoveTarget != 0 && g_nPlayMode != kPlayModeFast;
    // With 500 and 530 in the message, the tamer gets 500 and the partner 530; when swapped, the
    // tamer gets 530 and the partner 500. The two condition values below are not swapped.
    const uint16_t nTamerSpeed = bSwap ? nSpeed2 : nSpeed1;
    const uint16_t nPelkoSpeed = bSwap ? nSpeed1 : nSpeed2;
    net::IGameWorld& kWorld = net::GetGameWorld();
    // The characters are looked up separately: when one is not in the world, the other still gets
    // its values.
    if (net::IGameCharacter* pTamer = kWorld.FindObjectByUID16(nTamerID)) {
        pTamer->SetMoveSpeed(static_cast<float>(nTamerSpeed));
        pTamer->ApplyConditionValue(nValue1);
    }
    if (net::IGameCharacter* pPelko = kWorld.FindObjectByUID16(nPelkoID)) {
        pPelko->SetMoveSpeed(static_cast<float>(nPelkoSpeed));
        pPelko->ApplyConditionValue(nValue2);
    }
    net::DeveloperLine(L"MoveSpeed %d %d => %d %d", static_cast<int>(nTamerID), static_cast<int>(nPelkoID),
                       static_cast<int>(nTamerSpeed), static_cast<int>(nPelkoSpeed));
}

// The message holds a 64-bit amount, which is handed to SetMoney as it is, with no sum or
// difference formed here.
void cCliGame::RecvGmMoney_9907()
{
    cPacket& kPacket = *GetPacket();
    uint64_t nMoney = 0;
    kPacket.pop(nMoney);
    if (!IsShortFrame(kPacket, "cCliGame::RecvGmMoney_9907"))
        net::GetPlayerData().SetMoney(nMoney);
}

void cCliGame::RecvGmUserInfo_9920()
{
    cPacket& kPacket = *GetPacket();
    std::wstring kTamer, kUser;
    kPacket.pop(kTamer);
    kPacket.pop(kUser);
    // The address is read when four bytes are left. A frame with fewer cannot hold the 16 bytes of
    // fields that follow either, so it ends at the check below and the 0 is not shown.
    uint32_t nAddress = 0;
    if (kPacket.GetReadRemaining() >= static_cast<int>(sizeof(nAddress)))
        kPacket.pop(nAddress);
    uint16_t nMapID = 0;
    uint8_t nChannel = 0, nParty = 0;
    int32_t nX = 0, nY = 0;
    uint32_t nLoginTime = 0;
    kPacket.pop(nMapID);
    kPacket.pop(nChannel);
    kPacket.pop(nX);
    kPacket.pop(nY);
    kPacket.pop(nLoginTime);
    kPacket.pop(nParty);
    // Tested before the first line is written, so the report appears complete or not at all.
    if (IsShortFrame(kPacket, "cCliGame::RecvGmUserInfo_9920"))
        return;
    gm::Line(L"  TamerName : " + kTamer);
    gm::Line(L"     UserID : " + kUser);
    // The lowest byte is printed first: 0x04030201 shows the parts 1, 2, 3 and 4 in that order.
    gm::Line(Format(L" IP ADDRESS : %d.%d.%d.%d", static_cast<int>(nAddress & 0xFF), static_cast<int>((nAddress >> 8) & 0xFF),
                    static_cast<int>((nAddress >> 16) & 0xFF), static_cast<int>(nAddress >> 24)));
    gm::Line(Format(L"    MapInfo : MapID( %d ) CH( %d ) (%d,%d)", static_cast<int>(nMapID), static_cast<int>(nChannel),
                    static_cast<int>(nX), static_cast<int>(nY)));
    const time_t tLogin = static_cast<time_t>(nLoginTime);
    // ctime gives local time with a newline at the end, in a static buffer that a later call
    // overwrites, so the text is widened straight away.
    const char* szTime = std::ctime(&tLogin);
    gm::Line(L"  LoginTime : " + gm::Widen(szTime));
    gm::Line(nParty != 0 ? L" IsParty : On" : L" IsParty : Off");
}

void cCliGame::RecvGmUserNotFound_9921()
{
    cPacket& kPacket = *GetPacket();
    std::wstring kName;
    kPacket.pop(kName);
    gm::Line(L"(" + kName + L") is not found");
}

void cCliGame::RecvGmUserList_9922()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nCount = 0;
    kPacket.pop(nCount);
    if (IsShortFrame(kPacket, "cCliGame::RecvGmUserList_9922"))
        return;
    // Each entry is checked before it is shown. If the third entry is short, the first two lines
    // stay in the chat and the closing count line is left out.
    for (int i = 0; i < nCount; ++i) {
        char szFirst[kNameArea], szSecond[kNameArea];
        PopNarrowText(kPacket, szFirst);
        PopNarrowText(kPacket, szSecond);
        if (IsShortFrame(kPacket, "cCliGame::RecvGmUserList_9922"))
            return;
        // The number shown starts at 1 and is padded to three digits, so the first entry reads
        // 001.
        gm::Line(Format(L"  %03d %ls %ls", i + 1, gm::Widen(szFirst).c_str(), gm::Widen(szSecond).c_str()));
    }
    // The dictionary's own text is the format; only the count goes in.
    gm::Line(Format(gm::Translate(L"[ %03d ] 명 접속중").c_str(), static_cast<int>(nCount)));
}

void cCliGame::RecvCloseNotice_9923()
{
    // This and the next handler share RecvClosingNotice; they differ in the name for the log and
    // in the notice text. The box function is passed in.
    RecvClosingNotice(*this, "cCliGame::RecvCloseNotice_9923", kCloseNoticeText, &ShowGameBox);
}

void cCliGame::RecvAccessLimit_9939()
{
    RecvClosingNotice(*this, "cCliGame::RecvAccessLimit_9939", kAccessLimitText, &ShowGameBox);
}

void cCliGame::RecvGmCheatLevel_9932()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nResult = 0;
    std::wstring kName;
    kPacket.pop(nResult);
    kPacket.pop(kName);
    if (IsShortFrame(kPacket, "cCliGame::RecvGmCheatLevel_9932"))
        return;
    // The order follows the server's result: 0 the character is not on this map, 1 its account
    // does not exist, 2 the level was changed. The name takes the place of %s.
    static constexpr std::array<const wchar_t*, 3> kTexts = {
        L"[%s]님은 해당맵에 존재하지 아니합니다.", L"[%s]님의 소유 계정이 존재하지 아니합니다.",
        L"[%s]님의 치트레벨 변경 완료하였습니다."};
    if (nResult < kTexts.size())
        gm::KoreanLine(kTexts[nResult], {kName});
    else
        gm::KoreanLine(L"nRes 값 오류");
}

// Reads a nested list without counts: a map id, then pairs of channel and user count up to channel
// 255, then the next map, up to map id 0. The values 3, 1, 20, 2, 5, 255, 0 print "0003 - 01 :
// 020" and "0003 - 02 : 005".
void cCliGame::RecvGmConnectInfo_9938()
{
    cPacket& kPacket = *GetPacket();
    for (;;) {
        uint16_t nMapID = kConnectInfoEnd;
        kPacket.pop(nMapID);
        // A frame that runs out counts as the end as well; without this check a message that lacks
        // its end mark would keep the loop going.
        if (IsShortFrame(kPacket, "cCliGame::RecvGmConnectInfo_9938") || nMapID == kConnectInfoEnd)
            return;
        for (;;) {
            uint8_t nChannel = kChannelsEnd;
            kPacket.pop(nChannel);
            if (IsShortFrame(kPacket, "cCliGame::RecvGmConnectInfo_9938"))
                return;
            // Leaves the inner loop only, so the next value read is a map id again. No user count
            // follows the 255.
            if (nChannel == kChannelsEnd)
                break;
            uint16_t nCount = 0;
            kPacket.pop(nCount);
            if (IsShortFrame(kPacket, "cCliGame::RecvGmConnectInfo_9938"))
                return;
            // Lines are shown as they are read, so those printed before a short frame is found
            // stay in the chat.
            gm::Line(Format(L"%04d - %02d : %03d", static_cast<int>(nMapID), static_cast<int>(nChannel),
                            static_cast<int>(nCount)));
        }
    }
}

void cCliGame::RecvGmSkillReset_9941()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nResult = 0;
    std::wstring kTamer, kPelko;
    kPacket.pop(nResult);
    kPacket.pop(kTamer);
    kPacket.pop(kPelko);
    if (IsShortFrame(kPacket, "cCliGame::RecvGmSkillReset_9941"))
        return;
    // Here 1 is the success, not 0: 0 asks to try again, 2 is an unknown tamer, 3 already done, 4
    // not loaded yet and 5 an unknown partner.
    static constexpr std::array<const wchar_t*, 6> kTexts = {
        L"실패 - 다시 시도해 주세요", L"초기화 완료",           L"실패 - 존재하지 않는 테이머",
        L"이미 처리 완료된 상태임",  L"아직 로드되지 아니하였음", L"실패 - 존재하지 않는 펠코"};
    if (nResult >= kTexts.size()) {
        gm::Line(std::wstring());
        return;
    }
    // The names and the result are translated separately and joined into one line, so the
    // dictionary needs one entry for the head and one for each result.
    gm::Line(gm::Translate(L"스킬레벨포인트초기화 tn(%s) dn(%s) ", {kTamer, kPelko}) + gm::Translate(kTexts[nResult]));
}

// Applies a new size to a partner, for good or for a time, then brings the open windows up to
// date. A partner that is not in the world is ignored.
void cCliGame::RecvScale_9942()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nUID = 0, nScale = 0;
    uint32_t nDuration = 0;
    kPacket.pop(nUID);
    kPacket.pop(nScale);
    kPacket.pop(nDuration);
    if (IsShortFrame(kPacket, "cCliGame::RecvScale_9942"))
        return;
    net::IGameCharacter* pPelko = net::GetGameWorld().FindObjectByUID16(nUID);
    if (pPelko == nullptr)
        return;
    const bool bOwn = pPelko->GetKind() == net::IGameCharacter::KIND_PELKO_USER;
    // The scale comes in ten-thousandths: 12500 becomes 1.25, shown as 125 percent.
    const float fNewScale = static_cast<float>(nScale) * 0.0001f;
    if (bOwn) {
        // The old size is read here, before it is overwritten below. The small addition keeps a
        // product such as 114.99999 from being cut to 114.
        int32_t nOldPercent = static_cast<int32_t>(pPelko->GetScale() * 100.0f + 0.0001f);
        float fNewPercent = fNewScale * 100.0f;
        // The first value is passed as the address of an integer and the second as that of a
        // float; the text of this message must format them in that order.
        PrintMessageByCode(kMsgScaleChanged, &nOldPercent, &fNewPercent);
    }
    pPelko->RefreshLevelEffects();
    pPelko->PlaySound("Game\\Character_levelup_01.wav");
    // GetScale still gives the old scale here, so the effect is sized for the partner as it was
    // before the change.
    pPelko->AddEffect("System/levelup.nif", pPelko->GetScale() * pPelko->GetModelSize() * 0.02f, 16, 0.0f);
    // A duration marks a timed change: it sets the current scale and is carried by a buff. Without
    // one, SetScale is used and a timed buff still running is taken off.
    if (nDuration != 0) {
        pPelko->SetCurrentScale(fNewScale);
        // The old buff goes first, so that a second timed change replaces the running one with its
        // own end time.
        pPelko->RemoveBuff(kScaleBuff);
        // The duration is divided by 1000 in whole numbers before it is added to the server time:
        // 90500 adds 90 and the rest is dropped.
        const uint32_t nEnd = static_cast<uint32_t>(net::GetGameServerTime()) + nDuration / 1000;
        pPelko->AddBuff(kScaleBuff, pPelko->GetUID(), nEnd, 1, 0);
    } else {
        pPelko->SetScale(fNewScale);
        pPelko->RefreshScaleEffect();
        pPelko->RemoveBuff(kScaleBuff);
    }
    IWindows& kWindows = GetWindows();
    if (kWindows.IsShowWindow(WT_PARTNER_STATUS))
        kWindows.RefreshWindow(WT_PARTNER_STATUS, 0, 0);
    // The archive is refreshed while it is open. Its event gets the address of a zero, not a null
    // pointer.
    if (kWindows.IsShowWindow(WT_PELKO_ARCHIVE)) {
        int32_t nZero = 0;
        net::FireGameEvent(kEventArchiveRefresh, &nZero);
    }
    // Only a lasting change of the own partner is reported. The payload is its slot value and the
    // raw scale of the message, 12500 and not 1.25.
    if (bOwn && nDuration == 0) {
        uint32_t aPayload[2] = {pPelko->GetSlotValue(), nScale};
        net::FireGameEvent(kEventOwnPartnerScale, aPayload);
    }
}

void cCliGame::RecvGmCashShopItem_9944()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nResult = 0;
    kPacket.pop(nResult);
    if (IsShortFrame(kPacket, "cCliGame::RecvGmCashShopItem_9944"))
        return;
    // Result 0 is the success here, then come: unknown item code, too many items kept at once, a
    // count of 0 and an unknown user id.
    static constexpr std::array<const wchar_t*, 5> kTexts = {
        L"캐쉬샵에 아이템 추가 성공", L"존재하지 않는 아이템코드 입니다.", L"아이템 동시보관 개수를 초과하였습니다.",
        L"추가 할 아이템 개수가 0개입니다.", L"존재하지 않는 아이디입니다."};
    ResultLine(nResult, kTexts);
}

void cCliGame::RecvGm2ndPassReset_9945()
{
    cPacket& kPacket = *GetPacket();
    uint16_t nResult = 0;
    kPacket.pop(nResult);
    if (IsShortFrame(kPacket, "cCliGame::RecvGm2ndPassReset_9945"))
        return;
    static constexpr std::array<const wchar_t*, 2> kTexts = {L"2차 비밀번호 초기화 성공", L"존재하지 않는 아이디 입니다."};
    ResultLine(nResult, kTexts);
}

// Unlike the other answers, this value goes through the message table and not through gm::Line, as
// does the pair of 9964.
void cCliGame::RecvGm_9963()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nValue = 0;
    kPacket.pop(nValue);
    if (!IsShortFrame(kPacket, "cCliGame::RecvGm_9963"))
        ShowServerValue(Format(L"Connect = %d", static_cast<int>(nValue)));
}

void cCliGame::RecvGm_9964()
{
    cPacket& kPacket = *GetPacket();
    uint32_t nPremium = 0, nSilk = 0;
    kPacket.pop(nPremium);
    kPacket.pop(nSilk);
    if (!IsShortFrame(kPacket, "cCliGame::RecvGm_9964"))
        ShowServerValue(Format(L"[ Prem: %d ]   [ Silk: %d ]", static_cast<int>(nPremium), static_cast<int>(nSilk)));
}

void cCliGame::RecvGmQuest_9972()
{
    cPacket& kPacket = *GetPacket();
    uint8_t aRecord[kQuestInfoSize];
    // The record is taken whole or not at all: on a short frame the player keeps the quest data
    // held so far and no line is shown.
    if (!kPacket.PopBlock(aRecord, kQuestInfoSize)) {
        NET_LOG_ERROR("cCliGame::RecvGmQuest_9972", "short frame (%d bytes left)", kPacket.GetReadRemaining());
        return;
    }
    net::GetPlayerData().ReplaceQuestInfo(aRecord);
    // The windows are rebuilt after the data has been replaced; in the other order they would show
    // the old state.
    net::GetGameWindows().RebuildQuestWindows();
    gm::Line(L"@<tc:900>Change QUEST state compleat!@</tc>");
}

void cCliGame::RecvGmCoolReset_9975()
{
    cPacket& kPacket = *GetPacket();
    // One value for each cooldown group. The array is filled from the message as a single block,
    // so its size is also the size the message must have.
    uint32_t aEnd[net::kCooldownGroupCount];
    if (!kPacket.PopBlock(aEnd, static_cast<int>(sizeof(aEnd)))) {
        NET_LOG_ERROR("cCliGame::RecvGmCoolReset_9975", "short frame (%d bytes left)", kPacket.GetReadRemaining());
        return;
    }
    net::IGameWorld& kWorld = net::GetGameWorld();
    net::IGameCharacter* pTamer = kWorld.GetTamerUser();
    net::IGameCharacter* pFocus = kWorld.GetFocusCharacter();
    if (pTamer != nullptr)
        pTamer->EndSkillCooldowns();
    // The focus character can be the tamer itself, whose cooldowns were just ended, so it is
    // skipped then. Either pointer may be null.
    if (pFocus != nullptr && pFocus != pTamer)
        pFocus->EndSkillCooldowns();
    // Groups count from 1 and the array from 0, so group 1 takes aEnd[0]. The groups are restarted
    // with the server's values after the characters' own cooldowns have ended.
    for (int32_t nGroup = 1; nGroup <= net::kCooldownGroupCount; ++nGroup)
        net::RestartCooldownGroup(nGroup, aEnd[nGroup - 1]);
}

void cCliGame::RecvGmGuildCoolReset_9990()
{
    // The message has no fields to read; the event without a payload is the whole effect.
    net::FireGameEvent(kEventGuildCoolReset, nullptr);
}
