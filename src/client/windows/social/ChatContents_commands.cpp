// The chat's typed lines: slash commands and emotions, the slash shortcuts, the input mode and the shop
// finder.
#include "client/windows/social/ChatContents.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/ClientTick.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/table/CsCuidMng.h"
#include "client/table/CsTamerMng.h"
#include "client/ui/cTalkBalloon.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamer.h"
#include "client/world/playerdata/CDataMng.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <list>

namespace {

// Request kinds handed to AddServerWait, which tell a friend request from a block request when the
// name is queued.
constexpr int kRequestAddFriend = 27;
constexpr int kRequestAddBlock = 28;
// The two balloon types that FindShops counts as shops; balloons of other types keep their
// highlight untouched.
constexpr int kShopSign = 3;
constexpr int kNamedShopSign = 5;
constexpr wchar_t kWhisperHelp[] = L"Type /w [User's ID] [messaage] to whisper.";
constexpr wchar_t kShopCountLine[] = L"검색한 위탁상점과 일치한 상점이 %d개가 있습니다.";

void FireEvent(int nEvent, void* pPayload = nullptr)
{
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->FireEvent(nEvent, pPayload);
}

// Folds only A to Z, so Hangul and other letters pass unchanged and the result does not depend on
// a locale.
std::wstring LowerAscii(std::wstring strText)
{
    for (wchar_t& c : strText) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return strText;
}

// False also when there is no character manager or the own character is not a CTamer, so the
// caller then treats the player as being on foot.
bool IsOwnTamerRiding()
{
    const auto* pTamer = g_pCharMng != nullptr ? dynamic_cast<const CTamer*>(g_pCharMng->GetMyTamer()) : nullptr;
    return pTamer != nullptr && pTamer->IsRide();
}

// Takes the name by non-const reference because AddWait is given its writable buffer. Without a
// data manager nothing is queued, yet the command still counts as handled.
void AddServerWait(int nKind, std::wstring& strName)
{
    if (g_pDataMng != nullptr)
        g_pDataMng->GetServerSync().AddWait(nKind, 0, strName.data());
}

} // namespace

// Splits a typed line two ways. A slash line goes to ProcessCommand and, if refused there, to the
// server's command parser; other text is filtered and passed to SendChatText with its kind and
// target. The slash branch returns early, so commands skip both the filter and the blank test.
void ChatContents::ProcessLine(const wchar_t* szText, int32_t nKind, const wchar_t* szTarget)
{
    if (szText == nullptr)
        return;
    if (szText[0] == L'/') {
        // Anything but an emotion or a command word is the server's to judge (its game-master commands).
        if (!ProcessCommand(szText + 1))
            cCliGame::ParseGmCommand(szText + 1);
        return;
    }
    std::wstring strText = szText;
    // The filter works on a copy, since szText is const, and runs before the blank test so that a
    // line it reduces to blanks is dropped as well.
    if (g_pCuidMng != nullptr)
        g_pCuidMng->FilterChat(strText);
    // An empty string also yields npos here, so both empty and all-blank lines stop before
    // sending.
    if (strText.find_first_not_of(L' ') == std::wstring::npos)
        return;
    SendChatText(strText.c_str(), nKind, szTarget);
}

// Returns true when the line has been consumed, even if nothing was sent, and false when
// ProcessLine should hand it on. Emotions are tried first, so an emotion word wins over a table
// command with the same spelling.
bool ChatContents::ProcessCommand(const wchar_t* szText)
{
    if (szText == nullptr)
        return false;
    // 1. Emotions, unless riding: consumed even when the gate holds them back.
    if (!IsOwnTamerRiding() && g_pTamerMng != nullptr) {
        // The slash is put back because the emotion lookup compares words that carry it. The whole
        // line is compared, not just its first word.
        const std::wstring strWord = std::wstring(L"/") + szText;
        int32_t nIndex = 0;
        if (const CsTamerMng::sEMOTION* pEmotion = g_pTamerMng->FindEmotionByCommand(strWord.c_str(), nIndex)) {
            const uint32_t nNow = GetClientTick();
            // The signed difference keeps the gate right when the tick counter wraps: with the
            // next tick at 0xFFFFFFF0 and now at 0x10 the result is 32, so the gate is open. A
            // plain comparison would keep it shut.
            if (net::g_pGame != nullptr && static_cast<int32_t>(nNow - m_nNextEmotionTick) >= 0) {
                m_nNextEmotionTick = nNow + m_nEmotionInterval;
                net::g_pGame->SendChatMsg_1058(static_cast<uint32_t>(pEmotion->nEmotionID), 0xFFFFFFFFu);
            }
            return true;
        }
    }
    // 2. The command is the text up to and including its first blank; the argument keeps its case.
    const std::wstring strText = szText;
    const size_t nBlank = strText.find(L' ');
    // The blank stays in the key so that a word alone and a word with an argument can be separate
    // table entries. "/Foo Bar Baz" gives the command "foo " and the argument "Bar Baz", while
    // "/Foo" gives "foo" and no argument.
    const std::wstring strCommand = LowerAscii(nBlank == std::wstring::npos ? strText : strText.substr(0, nBlank + 1));
    std::wstring strArgument = nBlank == std::wstring::npos ? std::wstring() : strText.substr(nBlank + 1);
    const auto it = m_kCommands.find(strCommand);
    if (it == m_kCommands.end())
        return false;
    switch (it->second) {
    case CMD_TRADE:
    case CMD_TRADE_NAME:
        // The payload is the address of a local string, so a listener that needs the name later
        // has to copy it.
        FireEvent(kEventTradeByName, &strArgument);
        break;
    case CMD_INVITE: {
        CsC_AvObject* const pTarget = GetWorldHost().GetTarget();
        // Having no target is reported as ID 0; the event is fired all the same and the listener
        // has to deal with it.
        int32_t nTargetID = pTarget != nullptr ? pTarget->GetID() : 0;
        FireEvent(kEventInviteTarget, &nTargetID);
        break;
    }
    case CMD_INVITE_NAME:
        FireEvent(kEventInviteByName, &strArgument);
        break;
    case CMD_LEAVE:
        FireEvent(kEventLeaveParty);
        break;
    case CMD_GUILD:
        // Without a connection or a name the usage message is printed instead of firing the event.
        if (net::g_pGame != nullptr && !strArgument.empty())
            FireEvent(kEventGuildInvite, &strArgument);
        else
            PrintMessageByCode(kMsgGuildInvite);
        break;
    case CMD_FRIEND:
        AddServerWait(kRequestAddFriend, strArgument);
        break;
    case CMD_BLOCK:
        AddServerWait(kRequestAddBlock, strArgument);
        break;
    case CMD_SHOP_FINDER: {
        // An empty argument counts all shop signs, because an empty search string is found in any
        // title.
        const int nCount = FindShops(strArgument.c_str());
        wchar_t szLine[256];
        // The translated text is the format itself, so a translation must keep exactly one integer
        // mark for nCount.
        std::swprintf(szLine, std::size(szLine), TranslateKorToEng(kShopCountLine), nCount);
        AddChatLine(szLine, KIND_CLIENT_NOTICE, 0);
        break;
    }
    // A word found in the table but without a case here is still consumed and does not reach the
    // server.
    default:
        break;
    }
    return true;
}

// Runs when the space key is released and turns a typed shortcut into a chat mode. The first match
// in group order wins, so a shortcut that begins like a longer one must come after it.
void ChatContents::ApplyShortcut()
{
    const std::wstring strLine = GetEditText();
    if (strLine.empty() || strLine[0] != L'/')
        return;
    // A view into strLine, which therefore has to stay alive and unchanged through the loops.
    const std::wstring_view kAfterSlash = std::wstring_view(strLine).substr(1);
    for (const auto& kGroup : m_kShortcuts) {
        for (const sChatShortcut& kShortcut : kGroup) {
            // A line shorter than the shortcut gives a shorter piece and fails the comparison, so
            // partly typed shortcuts do nothing.
            if (kAfterSlash.substr(0, kShortcut.nLength) != kShortcut.strText)
                continue;
            if (kShortcut.nKind == KIND_WHISPER)
                ParseWhisperShortcut(strLine);
            else if (kShortcut.nKind == KIND_REPLY && m_szReplyTarget[0] != L'\0')
                SetChatMode(KIND_WHISPER, m_szReplyTarget, true);
            else
                SetChatMode(kShortcut.nKind, nullptr, true);
            return;
        }
    }
}

// With "/w Bob " the blanks are at 2 and 6, so three characters from position 3 give "Bob". After
// "/w " both searches find the same blank and the function waits for the name to be finished.
void ChatContents::ParseWhisperShortcut(const std::wstring& strLine)
{
    // "/w name ": the name lies between the first and the last blank.
    const size_t nFirst = strLine.find(L' ');
    const size_t nLast = strLine.rfind(L' ');
    if (nFirst == std::wstring::npos || nLast == nFirst)
        return;
    const std::wstring strName = strLine.substr(nFirst + 1, std::min<size_t>(nLast - nFirst - 1, kLineLimit));
    // Also catches two blanks in a row, where the name between them is empty.
    if (strName.size() < 2)
        return;
    SetChatMode(KIND_WHISPER, strName.c_str(), true);
}

// Switches the chat kind and tells the observers in a fixed order: mode, then look, then done. A
// whisper without a usable target falls back to normal by calling itself once more; that call
// skips the whisper branch, so it goes no deeper.
void ChatContents::SetChatMode(int32_t nKind, const wchar_t* szTarget, bool bActive)
{
    // Comes before the kind is looked up, so the edit state changes even for an unknown kind. When
    // activating, the empty text also wipes the shortcut just typed.
    SetEditActive(bActive, L"");
    const sChatKind* const pKind = FindKind(nKind);
    if (pKind == nullptr)
        return;
    // The mode is stored and announced before the whisper target is checked; the fallback calls
    // below correct both by announcing normal.
    m_nChatMode = nKind;
    {
        ContentsStream kStream;
        kStream.WriteInt(nKind);
        Notify(NOTIFY_MODE, kStream, &IUIContentObserver<ChatContents>::Notify);
    }
    std::wstring strPrefix = pKind->strPrefix;
    if (nKind == KIND_WHISPER) {
        if (szTarget == nullptr || szTarget[0] == L'\0') {
            AddChatLine(kWhisperHelp, KIND_NORMAL, 0);
            SetChatMode(KIND_NORMAL, nullptr, true);
            return;
        }
        if (IsOwnTamerName(szTarget)) { // no whispering to oneself
            SetEditText(L"");
            SetChatMode(KIND_NORMAL, nullptr, true);
            return;
        }
        std::wcsncpy(m_szWhisperTarget, szTarget, kLineLimit);
        // wcsncpy adds no terminator when the source fills the limit, so the last slot is set by
        // hand.
        m_szWhisperTarget[kLineLimit] = L'\0';
        // The kind's prefix is a format of the target ("To.%s : ").
        const size_t nMark = strPrefix.find(L"%s");
        if (nMark != std::wstring::npos)
            strPrefix.replace(nMark, 2, m_szWhisperTarget);
    }
    ContentsStream kLook;
    // The colour parts travel as the bit patterns of floats inside ints. A reader must take three
    // ints in the order red, green, blue, copy the bits back, and then read the prefix string.
    for (float fValue : {pKind->fRed, pKind->fGreen, pKind->fBlue}) {
        int32_t nBits = 0;
        std::memcpy(&nBits, &fValue, sizeof(nBits));
        kLook.WriteInt(nBits);
    }
    kLook.WriteWString(strPrefix);
    Notify(NOTIFY_MODE_LOOK, kLook, &IUIContentObserver<ChatContents>::Notify);
    // Sent last so that an observer can lay out its input line once the new prefix is in place.
    NotifyEmpty(NOTIFY_MODE_DONE);
}

void ChatContents::SelectChatKind(int32_t nKind)
{
    // A copy is needed because SetChatMode writes into m_szWhisperTarget, and source and
    // destination must not overlap. An empty target makes a whisper choice fall back to normal.
    const std::wstring strTarget = m_szWhisperTarget;
    SetChatMode(nKind, strTarget.c_str(), true);
}

// Highlights the shop signs whose title contains the text, ignoring ASCII case, and returns their
// number. The marks stay on until the next search; null text is treated as empty.
int ChatContents::FindShops(const wchar_t* szText)
{
    if (g_pTalkBalloon == nullptr)
        return 0;
    const std::wstring strWanted = LowerAscii(szText != nullptr ? szText : L"");
    int nCount = 0;
    // A copy: marking a sign must not disturb the manager's own list.
    const std::list<sBALLOON*> kBalloons = g_pTalkBalloon->GetBalloons();
    for (sBALLOON* pBalloon : kBalloons) {
        if (pBalloon == nullptr || (pBalloon->nType != kShopSign && pBalloon->nType != kNamedShopSign))
            continue;
        // Cleared before the title test so that a sign marked by an earlier search does not stay
        // lit.
        pBalloon->bHighlighted = false;
        if (LowerAscii(pBalloon->strTitle).find(strWanted) == std::wstring::npos)
            continue;
        pBalloon->bHighlighted = true;
        ++nCount;
    }
    return nCount;
}
