// The chat's tables, its game events, the lines it shows, the filters and the shout and emotion gates.
#include "client/windows/social/ChatContents.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_World.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/shell/contents/AdaptPartySystem.h"
#include "client/shell/contents/ContentsSystem.h"
#include "client/shell/event/ContentsStream.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/shell/option/CFileUIContents.h"
#include "client/shell/option/COptionMng.h"
#include "client/table/CsBaseMng.h"
#include "client/table/RecordLookup.h"
#include "client/ui/IWorldView.h"
#include "client/ui/cTalkBalloon.h"
#include "client/windows/social/AdaptFriendShoutOut.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/FindObjectByUID16.h"

#include <cstring>
#include <cwchar>

namespace {

// Takes chat events in, decides whether a line may be shown and passes it to the windows as a
// stream. Line events reach OnSystemMessage, which tests the block list and branches on the kind;
// text to be shown ends in AddChatLine, where the filters and the kind table decide before
// NOTIFY_LINE goes out. The other three events are copied and forwarded. BindAdapters must run
// before the first line event, because without the friend view each line is dropped. The rest of
// the file keeps the filters, the shout gate and the reset of the chat state.
constexpr int kBalloonStyle = 1;
constexpr float kBalloonSeconds = 5.0f;
constexpr int kShadowWidth = 346;
constexpr int kFlatWidth = 345;

// One row of the table from which BuildTables fills m_kKinds. A kind without a row is not shown,
// because AddChatLine finds no colour for it.
struct sKIND_ROW
{
    int32_t nKind;
    const wchar_t* szPrefix;
    float fRed, fGreen, fBlue;
};

// The kinds in the order the table is filled; the whisper prefix is a format of the target.
constexpr sKIND_ROW kKindRows[] = {
    {ChatContents::KIND_NORMAL, L"일반 : ", 0.98f, 0.98f, 0.98f},
    {ChatContents::KIND_PARTY, L"파티 : ", 0.043f, 0.933f, 1.0f},
    {ChatContents::KIND_GUILD, L"길드 : ", 0.106f, 0.914f, 0.349f},
    {ChatContents::KIND_WHISPER, L"To.%s : ", 0.878f, 0.4f, 1.0f},
    {ChatContents::KIND_SHOUT, L"외치기 : ", 0.9686f, 0.8275f, 0.6f},
    {165, L"", 0.0f, 0.0f, 0.0f},
    {166, L"", 0.0f, 0.0f, 0.0f},
    {167, L"", 0.0f, 0.0f, 0.0f},
    {168, L"", 0.0f, 0.0f, 0.0f},
    {ChatContents::KIND_NOTICE, L"", 0.99f, 0.55f, 0.0f},
    {ChatContents::KIND_CLIENT_NOTICE, L"", 0.78f, 0.55f, 0.0f},
    {ChatContents::KIND_SYSTEM, L"", 0.98f, 0.98f, 0.98f},
    {ChatContents::KIND_SPEAKER, L"", 0.98f, 0.98f, 0.98f},
    {ChatContents::KIND_DEVELOPER, L"", 0.98f, 0.98f, 0.98f},
    {ChatContents::KIND_GUILD_RANKING, L"", 0.106f, 0.914f, 0.349f},
    {ChatContents::KIND_GUILD_NOTICE, L"", 0.106f, 0.914f, 0.349f},
    {169, L"", 0.0f, 0.0f, 0.0f},
};
// Catches a row lost or added by accident. The kinds must also differ, since a later row would
// replace an earlier one in the map.
static_assert(std::size(kKindRows) == 17);

// Both cases are listed because each is stored as a text of its own. The blank belongs to the
// shortcut and counts in its length, so "n " has length 2.
struct sSHORTCUT_ROW
{
    const wchar_t* szLower;
    const wchar_t* szUpper;
    int32_t nKind;
};
constexpr sSHORTCUT_ROW kShortcutRows[] = {
    {L"n ", L"N ", ChatContents::KIND_NORMAL}, {L"p ", L"P ", ChatContents::KIND_PARTY},
    {L"g ", L"G ", ChatContents::KIND_GUILD},  {L"w ", L"W ", ChatContents::KIND_WHISPER},
    {L"r ", L"R ", ChatContents::KIND_REPLY},  {L"s ", L"S ", ChatContents::KIND_SHOUT},
};

// "trade" and "trade " are separate keys with separate commands, so the blank alone tells the form
// with a name from the one without.
struct sCOMMAND_ROW
{
    const wchar_t* szWord;
    int nCommand;
};
// A word that takes an argument ends with the blank the typed command is split after.
constexpr sCOMMAND_ROW kCommandRows[] = {
    {L"trade", ChatContents::CMD_TRADE},       {L"trade ", ChatContents::CMD_TRADE_NAME},
    {L"invite", ChatContents::CMD_INVITE},     {L"invite ", ChatContents::CMD_INVITE_NAME},
    {L"leave", ChatContents::CMD_LEAVE},       {L"guild ", ChatContents::CMD_GUILD},
    {L"friend ", ChatContents::CMD_FRIEND},    {L"block ", ChatContents::CMD_BLOCK},
    {L"shopfinder ", ChatContents::CMD_SHOP_FINDER},
};

bool IsMegaphone(int32_t nKind)
{
    return nKind >= ChatContents::KIND_MEGAPHONE_FIRST && nKind <= ChatContents::KIND_MEGAPHONE_LAST;
}

// Writes the fields in the order given for NOTIFY_LINE in the header; the windows read them by
// position, so both must change together.
void WriteLine(ContentsStream& kStream, const sChatKind& kKind, int32_t nKind, int32_t nExtra, const wchar_t* szText)
{
    // A colour of exactly black marks a line drawn without shadow.
    const bool bFlat = kKind.fRed == 0.0f && kKind.fGreen == 0.0f && kKind.fBlue == 0.0f;
    kStream.WriteByte(bFlat ? 0 : 1);
    kStream.WriteInt(bFlat ? kFlatWidth : kShadowWidth);
    for (float fValue : {kKind.fRed, kKind.fGreen, kKind.fBlue}) {
        // The stream takes integers, so the float's bits are copied unchanged: 1.0f is written as
        // 0x3F800000.
        int32_t nBits = 0;
        static_assert(sizeof(nBits) == sizeof(fValue));
        std::memcpy(&nBits, &fValue, sizeof(nBits));
        kStream.WriteInt(nBits);
    }
    kStream.WriteInt(nKind);
    kStream.WriteInt(nExtra);
    kStream.WriteWString(szText);
}

// A copy of an event's stream from its start.
ContentsStream CopyStream(const void* pPayload)
{
    ContentsStream kCopy;
    // Copies up to the write position and leaves the event's own read position alone, so reading
    // the copy does not disturb others that use the event. A null payload gives an empty stream.
    if (const auto* pStream = static_cast<const ContentsStream*>(pPayload)) {
        for (size_t i = 0; i < pStream->GetWritePos(); ++i)
            kCopy.WriteByte(pStream->GetData()[i]);
    }
    return kCopy;
}

} // namespace

ChatContents::ChatContents()
{
    // Without an event manager the tables and the input control are still made; the chat just
    // receives no events.
    if (g_pGameEventMng != nullptr) {
        g_pGameEventMng->AddEvent(EVENT_LINE, this, &ChatContents::OnSystemMessage);
        g_pGameEventMng->AddEvent(EVENT_NOTICE, this, &ChatContents::OnChatNotice);
        g_pGameEventMng->AddEvent(EVENT_BATTLE_LOG, this, &ChatContents::OnBattleLog);
        g_pGameEventMng->AddEvent(EVENT_NOTICE_DATA, this, &ChatContents::OnChatNoticeData);
    }
    BuildTables();
    CreateEditControl();
}

ChatContents::~ChatContents()
{
    DestroyEditControl();
    // The subscriptions hold a pointer to this object, so they must go before it does.
    if (g_pGameEventMng != nullptr)
        g_pGameEventMng->RemoveOwnerEvents(this);
}

// Meant to run once: the two maps would only be overwritten, but m_kShortcuts is appended to and
// would hold each group twice.
void ChatContents::BuildTables()
{
    for (const sKIND_ROW& kRow : kKindRows) {
        sChatKind kKind{kRow.fRed, kRow.fGreen, kRow.fBlue, kRow.szPrefix};
        // The whisper prefix is stored untranslated, with its %s still to be filled with the
        // target; empty prefixes have nothing to translate.
        if (kRow.nKind != KIND_WHISPER && kRow.szPrefix[0] != L'\0')
            kKind.strPrefix = TranslateKorToEng(kRow.szPrefix);
        m_kKinds[kRow.nKind] = kKind;
    }
    for (const sSHORTCUT_ROW& kRow : kShortcutRows) {
        std::vector<sChatShortcut> kGroup;
        for (const wchar_t* szText : {kRow.szLower, kRow.szUpper})
            kGroup.push_back({szText, kRow.nKind, std::wcslen(szText)});
        m_kShortcuts.push_back(std::move(kGroup));
    }
    for (const sCOMMAND_ROW& kRow : kCommandRows)
        m_kCommands[kRow.szWord] = kRow.nCommand;
}

bool ChatContents::ConnectContents(ContentsSystem* pRegistry)
{
    BindAdapters(pRegistry);
    return true;
}

// Each call replaces both adapters. With a null registry they exist but have no contents set.
void ChatContents::BindAdapters(ContentsSystem* pRegistry)
{
    m_pFriends = std::make_unique<AdaptFriendShoutOut>();
    m_pParty = std::make_unique<AdaptPartySystem>();
    if (pRegistry == nullptr)
        return;
    m_pFriends->SetContents(pRegistry->GetContents(CONTENTS_FRIEND_LIST));
    m_pParty->SetContents(pRegistry->GetContents(CONTENTS_PARTY));
}

void ChatContents::OnGameLeave()
{
    ResetTimers();
    OnLeaveGame();
}

// The observers' Notify takes a stream in every case, so a notification without data sends an
// empty one.
void ChatContents::NotifyEmpty(int nNotifyID)
{
    ContentsStream kStream;
    Notify(nNotifyID, kStream, &IUIContentObserver<ChatContents>::Notify);
}

// Returns null for a kind without a row, such as KIND_REPLY. The pointer refers to the entry in
// the map and stays valid while that entry exists.
const sChatKind* ChatContents::FindKind(int32_t nKind) const
{
    const auto it = m_kKinds.find(nKind);
    return it != m_kKinds.end() ? &it->second : nullptr;
}

// --- the events ---

void ChatContents::OnSystemMessage(void* pPayload)
{
    if (pPayload == nullptr)
        return;
    // A copy, so szText stays valid until the end of this method, whatever the handlers called
    // below do to the sender's message.
    const sCHAT_MSG kLine = *static_cast<const sCHAT_MSG*>(pPayload);
    // The field names mislead: nCode holds the chat kind, while nKind holds the speaker's id or,
    // for KIND_FILTER, the filter index.
    const int32_t nKind = kLine.nCode;
    const wchar_t* const szText = kLine.strText.c_str();
    // Every line passes the block list; an unbound friend view blocks them all.
    if (m_pFriends == nullptr || m_pFriends->IsBlocked(GetSpeakerName(szText, nKind)))
        return;
    const auto nSpeaker = static_cast<uint32_t>(kLine.nKind);
    switch (nKind) {
    case KIND_NORMAL:
        OnNormalChat(nSpeaker, szText, kLine.nFlag);
        break;
    case KIND_PARTY:
    case KIND_GUILD:
    case KIND_WHISPER:
    case KIND_SHOUT:
    case 165:
    case 166:
    case 167:
    case 168:
    case 169:
    case KIND_NOTICE:
    case KIND_CLIENT_NOTICE:
    case KIND_SYSTEM:
    case KIND_GUILD_RANKING:
    case KIND_GUILD_NOTICE:
        AddChatLine(szText, nKind, kLine.nFlag);
        break;
    case KIND_SPEAKER:
        AddSpeakerLine(nSpeaker, szText, KIND_SPEAKER, kLine.nFlag);
        break;
    case KIND_REPLY:
        // For this kind the text is not a line to show but the name to whisper to.
        SetChatMode(KIND_WHISPER, szText, true);
        break;
    case KIND_SHOUT_READY:
        m_kShoutGate.m_uLastTick = 0;
        break;
    case KIND_EDIT_STATE:
        NotifyEmpty(NOTIFY_EDIT_STATE);
        break;
    case KIND_EMOTION: {
        ContentsStream kStream;
        kStream.WriteInt(kLine.nFlag);
        Notify(NOTIFY_EMOTION, kStream, &IUIContentObserver<ChatContents>::Notify);
        break;
    }
    case KIND_EDIT_ACTIVE:
        SetEditActive(kLine.nFlag != 0, L"");
        break;
    case KIND_FILTER:
        SetFilter(kLine.nKind, kLine.nFlag != 0);
        break;
    case KIND_WHISPERER:
        // wcsncpy writes no terminator when the name has kReplyLimit characters or more, so the
        // last element, which the array has in addition, is set by hand.
        std::wcsncpy(m_szReplyTarget, szText, kReplyLimit);
        m_szReplyTarget[kReplyLimit] = L'\0';
        break;
    default: // 3339 and the kinds nobody shows
        break;
    }
}

void ChatContents::OnChatNotice(void* pPayload)
{
    ContentsStream kCopy = CopyStream(pPayload);
    // Text, then two bytes: a shorter stream is not a notice.
    std::wstring strText;
    if (!kCopy.ReadWString(strText) || kCopy.GetWritePos() - kCopy.GetReadPos() < 2)
        return;
    // The test above has moved the read position past the text; the windows must get the stream
    // from its start.
    kCopy.SetReadPos(0);
    Notify(NOTIFY_NOTICE, kCopy, &IUIContentObserver<ChatContents>::Notify);
}

void ChatContents::OnBattleLog(void* pPayload)
{
    ContentsStream kCopy = CopyStream(pPayload);
    Notify(NOTIFY_BATTLE_LOG, kCopy, &IUIContentObserver<ChatContents>::Notify);
}

void ChatContents::OnChatNoticeData(void* pPayload)
{
    ContentsStream kCopy = CopyStream(pPayload);
    Notify(NOTIFY_NOTICE_DATA, kCopy, &IUIContentObserver<ChatContents>::Notify);
}

void ChatContents::OnNormalChat(uint32_t nSpeakerID, const wchar_t* szText, int32_t nExtra)
{
    // A filtered or blocked speaker gets no balloon either, so the line has to be tried first.
    if (!AddSpeakerLine(nSpeakerID, szText, KIND_NORMAL, nExtra))
        return;
    if (g_pResist == nullptr || g_pResist->m_Global.bChatBalloon == 0 || g_pTalkBalloon == nullptr)
        return;
    // The object is looked up by the low 16 bits of the id, while the balloon gets the whole id. A
    // speaker who is not being rendered gets no balloon.
    const CsC_AvObject* pSpeaker = FindObjectByUID16(static_cast<uint16_t>(nSpeakerID));
    if (pSpeaker == nullptr || pSpeaker->m_bEnableRender == 0)
        return;
    g_pTalkBalloon->SetBalloon(kBalloonStyle, nSpeakerID, szText, true, UI::OBJECT_CHARACTER, kBalloonSeconds);
}

// --- lines ---

std::wstring ChatContents::GetSpeakerName(const wchar_t* szText, int32_t nKind)
{
    // Cuts the name from a finished line: "Abc : hi" gives "Abc", and the whisper "To.Abc : hi"
    // first loses everything up to the full stop and then gives "Abc" too. A whisper without a
    // full stop gives an empty name.
    if (szText == nullptr)
        return std::wstring();
    std::wstring_view kText(szText);
    if (nKind == KIND_WHISPER) {
        // "To.%s : " going out, "From.%s : %s" coming in: the name follows the full stop.
        const size_t nDot = kText.find(L'.');
        kText = nDot == std::wstring_view::npos ? std::wstring_view() : kText.substr(nDot + 1);
    }
    // Without a blank, find returns npos and the whole text is kept as the name, up to
    // kSpeakerLimit characters.
    kText = kText.substr(0, kText.find(L' '));
    return std::wstring(kText.substr(0, kSpeakerLimit));
}

// Without a character manager, a tamer or a name the answer is false, so no line counts as the
// player's own.
bool ChatContents::IsOwnTamerName(const std::wstring& strName) const
{
    CsC_AvObject* const pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    const wchar_t* const szName = pTamer != nullptr ? pTamer->GetName() : nullptr;
    return szName != nullptr && strName == szName;
}

void ChatContents::AddChatLine(const wchar_t* szText, int32_t nKind, int32_t nExtra)
{
    // The default false lets megaphone lines through even while their filter is off. Other
    // filtered kinds are dropped here for good; turning their filter on later does not bring them
    // back.
    if (szText == nullptr || szText[0] == L'\0' || IsFiltered(nKind, false))
        return;
    const std::wstring strSpeaker = GetSpeakerName(szText, nKind);
    const sChatKind* const pKind = FindKind(nKind);
    if (pKind == nullptr)
        return;
    ContentsStream kStream;
    WriteLine(kStream, *pKind, nKind, nExtra, szText);
    Notify(NOTIFY_LINE, kStream, &IUIContentObserver<ChatContents>::Notify);
    // The player's own line is sent twice, the second time under NOTIFY_OWN_LINE. An outgoing
    // whisper carries the target's name, so it does not count as the player's own.
    if (IsOwnTamerName(strSpeaker))
        Notify(NOTIFY_OWN_LINE, kStream, &IUIContentObserver<ChatContents>::Notify);
}

// For messages that carry an id instead of a name: finds the object and puts its name in front as
// "Name : text", the form GetSpeakerName takes apart again. False means filtered, unknown or
// blocked; OnNormalChat relies on this.
bool ChatContents::AddSpeakerLine(uint32_t nSpeakerID, const wchar_t* szText, int32_t nKind, int32_t nExtra)
{
    if (IsFiltered(nKind, false))
        return false;
    CsC_AvObject* const pSpeaker = FindObjectByUID16(static_cast<uint16_t>(nSpeakerID));
    const wchar_t* const szName = pSpeaker != nullptr ? pSpeaker->GetName() : nullptr;
    // The block list is tested here with the object's real name, since the message text of these
    // kinds does not start with it.
    if (szName == nullptr || m_pFriends == nullptr || m_pFriends->IsBlocked(szName))
        return false;
    std::wstring strLine = szName;
    strLine += L" : ";
    strLine += szText != nullptr ? szText : L"";
    AddChatLine(strLine.c_str(), nKind, nExtra);
    return true;
}

// --- filters ---

bool ChatContents::IsFiltered(int32_t nKind, bool bDefault) const
{
    // The kinds 0 to 4 have the same numbers as their filters, so the kind serves as the index.
    // Reordering either enum would break this.
    if (nKind >= KIND_NORMAL && nKind < FILTER_COUNT)
        return m_kFilters[static_cast<size_t>(nKind)] == 0;
    // Megaphone lines are stored while hidden, so turning the filter on shows them again.
    if (IsMegaphone(nKind))
        return m_kFilters[FILTER_MEGAPHONE] != 0 ? false : bDefault;
    if (nKind == KIND_GUILD_RANKING || nKind == KIND_GUILD_NOTICE)
        return m_kFilters[FILTER_GUILD] == 0;
    return false;
}

bool ChatContents::GetFilter(int nIndex) const
{
    // An index out of range answers false, the same as a hidden channel.
    return nIndex >= 0 && nIndex < FILTER_COUNT && m_kFilters[static_cast<size_t>(nIndex)] != 0;
}

void ChatContents::SetFilter(int nIndex, bool bShown)
{
    if (nIndex < 0 || nIndex >= FILTER_COUNT) // the index comes in an event's speaker field
        return;
    m_kFilters[static_cast<size_t>(nIndex)] = bShown ? 1 : 0;
    // Sent on each valid call, even when the value did not change.
    NotifyEmpty(NOTIFY_FILTER);
}

// --- state and gates ---

void ChatContents::ResetTimers()
{
    m_nEmotionInterval = kEmotionIntervalMs;
    m_nShoutInterval = kShoutIntervalMs;
    m_kShoutGate.SetInterval(kShoutIntervalMs);
    m_kShoutGate.m_uLastTick = 0;
}

void ChatContents::UpdateShoutInterval()
{
    const CsBaseMng::sMAP_INFO* pInfo = nullptr;
    const uint32_t nMapID = CsC_GetWorld().GetMapID();
    if (g_pBaseMng != nullptr && nMapID != 0)
        pInfo = FindRecord(g_pBaseMng->GetMapInfoMap(), nMapID);
    if (pInfo == nullptr) {
        m_kShoutGate.SetInterval(kShoutIntervalMs);
        return;
    }
    // The map's own interval plus a margin: 10000 ms in the table gives 10500 ms. Without a map
    // record the gate uses the default of 15500 ms.
    m_nShoutInterval = static_cast<uint32_t>(pInfo->nChatIntervalMs) + kMapIntervalExtraMs;
    m_kShoutGate.SetInterval(m_nShoutInterval);
}

void ChatContents::ResetChatState()
{
    m_nChatMode = KIND_NORMAL;
    m_bEditActive = false;
    m_szWhisperTarget[0] = L'\0';
    m_szReplyTarget[0] = L'\0';
    for (auto& kEntry : m_kHistory)
        kEntry.fill(L'\0');
    // -1 means that no history entry is selected.
    m_nHistoryIndex = -1;
    // All channels are shown first, so the early return below leaves them on when the saved
    // options cannot be had. No notification is sent here, unlike in SetFilter.
    m_kFilters.fill(1);
    auto* const pOption = g_pOptionMng != nullptr ? dynamic_cast<CFileUIContents*>(
                                                        g_pOptionMng->GetOption(COptionMng::OPTION_CHAT_FILTER, true))
                                                  : nullptr;
    if (pOption == nullptr)
        return;
    for (int i = 0; i < FILTER_COUNT; ++i)
        m_kFilters[static_cast<size_t>(i)] = pOption->GetChannelFilter(i) ? 1 : 0;
}
