// The guild (2101 to 2130): the senders the community content, the guild window, the chat and the
// invitation box call, the guild founding answer, the invitation prompt, guild chat and the ranking
// line, and the handlers that hand every other message to the community content as game events.
#include "client/network/cCliGame.h"

#include "client/network/CommunityPayloads.h"
#include "client/network/FrameReads.h"
#include "client/network/GameEvents.h"
#include "client/network/GameProtocol.h"
#include "client/network/GameRules.h"
#include "client/network/MessageFields.h"
#include "client/network/port/IGameCharacter.h"
#include "client/network/port/IGameWindows.h"
#include "client/network/port/IGameWorld.h"
#include "client/network/port/IPlayerData.h"

#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"

#include "net/packet/cPacket.h"

#include <cwchar>
#include <string>
#include <vector>

namespace {

using net::IGameCharacter;

// The pending request that RecvGuild_2101 completes once the server has answered the player's own
// founding.
constexpr int32_t kRequestFounding = 18;
constexpr int32_t kRequestSkillFirst = 29; // requests 29 to 32: a skill use in flight
constexpr int32_t kRequestSkillLast = 32;
constexpr int kMsgGuild2104 = 30139;
constexpr int kMsgInvitation = 30126;
constexpr int32_t kGuildChatLine = 2;
constexpr int32_t kRankingLine = 3336;
// RankingLine cuts to one less than this, so 127 characters of text remain beside the zero.
constexpr size_t kRankingLength = 128; // the ranking line, its zero included
constexpr size_t kInviterKept = 259;   // characters of the inviter name the invitation box keeps
// Frames carry a tamer's class as one byte. Adding it to this base gives the tamer type, so class
// 3 becomes 80003.
constexpr uint32_t kTamerTypeBase = 80000;

// A received text alone for an event.
void FireText(cPacket& kPacket, const char* szFunction, int nEvent)
{
    // The event gets the address of this local string, so a receiver that needs the text after the
    // call must copy it. A frame that fails to read raises no event.
    std::wstring kText;
    if (net::ReadFields(kPacket, szFunction, kText))
        net::FireGameEvent(nEvent, &kText);
}

// A member kind (26 down to 22 for 2115 to 2119) with the member's name.
void FireMemberKind(cPacket& kPacket, uint32_t nKind)
{
    // The kind is not in the frame. The caller derives it from the message number, and only the
    // name is read here.
    net::sGUILD_MEMBER_KIND kMember{nKind, {}};
    if (net::ReadFields(kPacket, "cCliGame::RecvGuild_2115", kMember.strName))
        net::FireGameEvent(net::GE_GUILD_MEMBER_KIND, &kMember);
}

// The player cannot answer an invitation now: an NPC window is open, the first partner fights, a skill
// use waits for the server or a message box is open.
bool IsBusyForInvitation()
{
    if (net::GetGameWindows().IsOpenNpcWindow(1) || HasMessageBox())
        return true;
    // A missing first partner counts as not fighting, so it does not block the invitation.
    IGameCharacter* pPelko = net::GetGameWorld().GetPelkoUser(0);
    if (pPelko != nullptr && pPelko->IsBattle())
        return true;
    // Both ends are included: requests 29, 30, 31 and 32 are asked in turn, and one pending entry
    // is enough to be busy.
    for (int32_t nRequest = kRequestSkillFirst; nRequest <= kRequestSkillLast; ++nRequest)
        if (net::GetPlayerData().CountPendingRequests(nRequest) > 0)
            return true;
    return false;
}

// The ranking text of the dictionary with its first "%d" replaced by the ranking, cut to the line's
// length. The text is never used as a format, so a dictionary row cannot make it read past its value.
std::wstring RankingLine(uint16_t nRanking)
{
    std::wstring kText = TranslateKorToEng(L"길드 랭킹이 %d 위로 변경 되었습니다.");
    const size_t nAt = kText.find(L"%d");
    // A text without the placeholder stays as it is. With ranking 7 the two characters "%d" become
    // "7", and a later "%d" would stay as plain text.
    if (nAt != std::wstring::npos)
        kText.replace(nAt, 2, std::to_wstring(nRanking));
    // The cut comes after the replacement, so the digits of the ranking count towards the 127
    // characters.
    if (kText.size() > kRankingLength - 1)
        kText.resize(kRankingLength - 1);
    return kText;
}

// Reads the rest of one member of message 2113. The caller has already taken the key, because a
// key of 0 ends the list and has no fields after it. False means the frame ended early, and the
// member is then only partly filled.
bool ReadGuildMember(cPacket& kPacket, const char* szFunction, net::sGUILD_MEMBER& kMember)
{
    // Read through a byte of its own, since the frame holds one byte here and the stored tamer
    // type is the sum with the base, 80000 to 80255.
    uint8_t nClass = 0;
    if (!net::ReadFields(kPacket, szFunction, nClass, kMember.strName, kMember.nValueA, kMember.nValueB,
                         kMember.nMapID))
        return false;
    kMember.nTamerType = kTamerTypeBase + nClass;
    // The channel is in the frame only when the map is not 0. Reading it for map 0 would consume
    // the start of the next member's key and shift the rest of the list.
    return kMember.nMapID == 0 || net::ReadFields(kPacket, szFunction, kMember.nChannel);
}

} // namespace

// ---------------------------------------------------------------- senders

void cCliGame::SendGuild_2101(const wchar_t* szGuildName, uint16_t nInvenSlot, uint32_t nNpcModelID)
{
    // A null name sends nothing, and the caller is not told. The other senders here that take text
    // do the same.
    if (szGuildName != nullptr)
        SendValues(protocol::TypeGuild2101, szGuildName, nInvenSlot, nNpcModelID);
}

void cCliGame::SendGuild_2102() { SendValues(protocol::TypeGuild2102); }

void cCliGame::SendGuild_2103(uint32_t nGuildID, const wchar_t* szInviter)
{
    if (szInviter != nullptr)
        SendValues(protocol::TypeGuild2103, nGuildID, szInviter);
}

// Carries the same two values as 2103. RecvGuild_2109 also sends it without asking the player when
// the invitation setting is 0.
void cCliGame::SendGuild_2105(uint32_t nGuildID, const wchar_t* szInviter)
{
    if (szInviter != nullptr)
        SendValues(protocol::TypeGuild2105, nGuildID, szInviter);
}

void cCliGame::SendGuild_2106(const wchar_t* szText)
{
    if (szText != nullptr)
        SendValues(protocol::TypeGuild2106, szText);
}

void cCliGame::SendGuild_2107() { SendValues(protocol::TypeGuild2107); }

void cCliGame::SendGuild_2109(const wchar_t* szName)
{
    // The text is written by PushWideCString inside the callback instead of going through
    // SendValues. The lambda captures the pointer, not the characters, so the text must live until
    // the callback has run.
    if (szName != nullptr)
        SendDirect(protocol::TypeGuild2109, [szName](cPacket& kPacket) { PushWideCString(kPacket, szName); });
}

void cCliGame::SendGuild_2110(const wchar_t* szInviter)
{
    if (szInviter != nullptr)
        SendDirect(protocol::TypeGuild2110, [szInviter](cPacket& kPacket) { PushWideCString(kPacket, szInviter); });
}

// Removes trailing spaces in the caller's own buffer before sending, so the buffer must be
// writable and the caller sees the shortened text afterwards.
void cCliGame::SendGuild_2114(wchar_t* szText)
{
    if (szText == nullptr)
        return;
    size_t nLength = std::wcslen(szText);
    // Each step turns the last space into the terminator: "hi" followed by two spaces goes from
    // length 4 to 2. The length check stops the loop on a text of spaces alone, which is then sent
    // empty. Tabs and other blanks stay.
    while (nLength > 0 && szText[nLength - 1] == L' ')
        szText[--nLength] = L'\0';
    SendDirect(protocol::TypeGuild2114, [szText](cPacket& kPacket) { PushWideCString(kPacket, szText); });
}

void cCliGame::SendGuild_2115(const wchar_t* szName) { SendMemberName(protocol::TypeGuild2115, szName); }
// The types for 2116 to 2118 are counted up from TypeGuild2115, so these senders rely on the
// protocol numbers being consecutive.
void cCliGame::SendGuild_2116(const wchar_t* szName) { SendMemberName(protocol::TypeGuild2115 + 1, szName); }
void cCliGame::SendGuild_2117(const wchar_t* szName) { SendMemberName(protocol::TypeGuild2115 + 2, szName); }
void cCliGame::SendGuild_2118(const wchar_t* szName) { SendMemberName(protocol::TypeGuild2115 + 3, szName); }
void cCliGame::SendGuild_2119(const wchar_t* szName) { SendMemberName(protocol::TypeGuild2119, szName); }

void cCliGame::SendMemberName(uint16_t nType, const wchar_t* szName)
{
    if (szName != nullptr)
        SendValues(nType, szName);
}

void cCliGame::SendGuild_2126(const wchar_t* szNotice)
{
    if (szNotice != nullptr)
        SendValues(protocol::TypeGuild2126, szNotice);
}

void cCliGame::SendGuild_2128() { SendValues(protocol::TypeGuild2128); }

void cCliGame::SendGuild_2129(uint32_t nValue, const wchar_t* szFirst, const wchar_t* szSecond)
{
    // Both texts are required; if either is null, nothing is sent.
    if (szFirst != nullptr && szSecond != nullptr)
        SendValues(protocol::TypeGuild2129, nValue, szFirst, szSecond);
}

// ---------------------------------------------------------------- handlers

void cCliGame::RecvGuild_2101()
{
    // The frame has two layouts, and the founder's name decides which one applies. When it is the
    // player's own name, a result stands before the guild name; for another founder the guild name
    // follows at once. Without an own tamer the second layout is assumed.
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvGuild_2101";
    std::wstring kFounder;
    if (!net::ReadFields(kPacket, kFunction, kFounder))
        return;
    IGameCharacter* pOwn = net::GetGameWorld().GetTamerUser();
    if (pOwn != nullptr && kFounder == pOwn->GetName()) {
        int32_t nResult = 0;
        if (!net::ReadFields(kPacket, kFunction, nResult))
            return;
        // The request is completed before the early return below, so a refused founding does not
        // leave it pending. A negative result completes it with 0, and 0 or above with 1.
        net::GetPlayerData().CompleteRequest(kRequestFounding, nResult < 0 ? 0 : 1);
        if (nResult < 0)
            return;
    }
    std::wstring kGuildName;
    if (!net::ReadFields(kPacket, kFunction, kGuildName))
        return;
    IGameCharacter* pFounder = net::GetGameWorld().FindCharacterByName(kFounder.c_str(), IGameCharacter::KIND_TAMER);
    // The founder may not be among the characters the world knows; then there is no name to update
    // and the handler goes on.
    if (pFounder != nullptr)
        pFounder->ShowGuildName(kGuildName.c_str());
    // Runs after ShowGuildName, so the refresh follows the change on the character itself.
    if (pOwn != nullptr && kFounder == pOwn->GetName())
        net::GetGameWindows().RefreshTamerNameAndGuild();
}

void cCliGame::RecvGuild_2102() { FireText(*GetPacket(), "cCliGame::RecvGuild_2102", net::GE_GUILD_TEXT_255); }
// Reads nothing from the frame; the arrival of the message is enough to print the text.
void cCliGame::RecvGuild_2104() { PrintMessageByCode(kMsgGuild2104); }
void cCliGame::RecvGuild_2105() { FireText(*GetPacket(), "cCliGame::RecvGuild_2105", net::GE_GUILD_REFUSED); }
void cCliGame::RecvGuild_2106() { FireText(*GetPacket(), "cCliGame::RecvGuild_2106", net::GE_GUILD_TEXT_246); }
void cCliGame::RecvGuild_2107() { FireText(*GetPacket(), "cCliGame::RecvGuild_2107", net::GE_GUILD_TEXT_249); }

void cCliGame::RecvGuild_2108()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvGuild_2108";
    net::sGUILD_MEMBER_NOTE kNote;
    if (!net::ReadFields(kPacket, kFunction, kNote.nFlag))
        return;
    // The flag selects the layout. With 0 only two texts follow, and the tamer type and the three
    // values keep what the struct starts with, so a receiver must look at nFlag before using them.
    if (kNote.nFlag == 0) {
        if (!net::ReadFields(kPacket, kFunction, kNote.strFirst, kNote.strSecond))
            return;
    } else {
        uint8_t nClass = 0;
        if (!net::ReadFields(kPacket, kFunction, nClass, kNote.strFirst, kNote.nValue1, kNote.nValue2, kNote.nValue3,
                             kNote.strSecond))
            return;
        kNote.nTamerType = kTamerTypeBase + nClass;
    }
    net::FireGameEvent(net::GE_GUILD_MEMBER_NOTE, &kNote);
}

// Answers an invitation by itself or asks the player. The checks run in order: a busy player sends
// 2110, a refusal by an event receiver sends 2110, and a setting of 0 sends 2105. Each of these
// ends the handler, so one invitation gets at most one automatic answer, and the box opens only
// when none applied.
void cCliGame::RecvGuild_2109()
{
    std::wstring kInviter;
    uint32_t nGuildID = 0;
    std::wstring kGuildName;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvGuild_2109", kInviter, nGuildID, kGuildName))
        return;
    if (IsBusyForInvitation()) {
        SendGuild_2110(kInviter.c_str());
        return;
    }
    // The event works as a question: a receiver refuses by writing a non-zero value through the
    // pointer. If nobody writes, the 0 stays and the invitation goes on.
    uint8_t nRefuse = 0;
    net::FireGameEvent(net::GE_GUILD_INVITE_CHECK, &nRefuse);
    if (nRefuse != 0) {
        SendGuild_2110(kInviter.c_str());
        return;
    }
    // Missing settings are treated like a setting of 0, so the prompt needs both the settings
    // object and a non-zero value.
    if (g_pResist == nullptr || g_pResist->m_Global.nGuildInvitations == 0) {
        SendGuild_2105(nGuildID, kInviter.c_str());
        return;
    }
    PrintMessageByCode(kMsgInvitation, const_cast<wchar_t*>(kInviter.c_str()));
    // The guild ID and the name go to the last box, so this must follow the line that opens the
    // prompt. Names up to 259 characters are kept whole. The shortened string exists only until
    // the end of this statement.
    GetMessageBoxes().KeepInLastBox(nGuildID, kInviter.substr(0, kInviterKept).c_str());
}

void cCliGame::RecvGuild_2110()
{
    net::sGUILD_VALUE_NAME kValue;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvGuild_2110", kValue.nValue, kValue.strName))
        net::FireGameEvent(net::GE_GUILD_VALUE_NAME, &kValue);
}

void cCliGame::RecvGuild_2111()
{
    net::sGUILD_MEMBER_VALUES kValues;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvGuild_2111", kValues.strName, kValues.nValue1, kValues.nValue2,
                        kValues.nValue3))
        net::FireGameEvent(net::GE_GUILD_MEMBER_VALUES, &kValues);
}

void cCliGame::RecvGuild_2112() { FireText(*GetPacket(), "cCliGame::RecvGuild_2112", net::GE_GUILD_NAME); }

void cCliGame::RecvGuild_2113()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvGuild_2113";
    net::sGUILD_INFO kInfo;
    if (!net::ReadFields(kPacket, kFunction, kInfo.strGuildName, kInfo.nValue1, kInfo.nValue, kInfo.nValue2,
                         kInfo.strText, kInfo.nValue3))
        return;
    // The number of grades is not in the frame; the size of aGrade fixes it. Changing that array
    // changes how many text pairs are read and where the members begin.
    for (net::sGUILD_GRADE& kGrade : kInfo.aGrade)
        if (!net::ReadFields(kPacket, kFunction, kGrade.strName, kGrade.strText))
            return;
    // A key of 0 ends the members; so does the frame's end.
    while (kPacket.GetReadRemaining() > 0) {
        net::sGUILD_MEMBER kMember;
        if (!net::ReadFields(kPacket, kFunction, kMember.nKey))
            return;
        if (kMember.nKey == 0)
            break;
        // A member that breaks off drops the whole message, including the members already read, so
        // receivers never get a partial list.
        if (!ReadGuildMember(kPacket, kFunction, kMember))
            return;
        kInfo.listMember.push_back(std::move(kMember));
    }
    net::FireGameEvent(net::GE_GUILD_INFO, &kInfo);
}

void cCliGame::RecvGuild_2114()
{
    std::wstring kName;
    std::wstring kText;
    // Name "Abc" and text "hi" show as "Abc : hi".
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvGuild_2114", kName, kText))
        net::ShowChatLine(kName + L" : " + kText, kGuildChatLine);
}

void cCliGame::RecvGuild_2115() { FireMemberKind(*GetPacket(), 26); }
void cCliGame::RecvGuild_2116() { FireMemberKind(*GetPacket(), 25); }
void cCliGame::RecvGuild_2117() { FireMemberKind(*GetPacket(), 24); }
void cCliGame::RecvGuild_2118() { FireMemberKind(*GetPacket(), 23); }
void cCliGame::RecvGuild_2119() { FireMemberKind(*GetPacket(), 22); }

void cCliGame::RecvGuild_2122()
{
    net::sGUILD_NAME_VALUE kValue;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvGuild_2122", kValue.strName, kValue.nValue))
        net::FireGameEvent(net::GE_GUILD_NAME_VALUE, &kValue);
}

void cCliGame::RecvGuild_2123()
{
    net::sGUILD_PAIR kPair;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvGuild_2123", kPair.strFirst, kPair.strSecond))
        net::FireGameEvent(net::GE_GUILD_PAIR, &kPair);
}

void cCliGame::RecvGuild_2124() { FireText(*GetPacket(), "cCliGame::RecvGuild_2124", net::GE_GUILD_TEXT_259); }
void cCliGame::RecvGuild_2126() { FireText(*GetPacket(), "cCliGame::RecvGuild_2126", net::GE_GUILD_NOTICE); }

void cCliGame::RecvGuild_2127()
{
    uint16_t nRanking = 0;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvGuild_2127", nRanking))
        net::ShowChatLine(RankingLine(nRanking), kRankingLine);
}

void cCliGame::RecvGuild_2128()
{
    cPacket& kPacket = *GetPacket();
    constexpr char kFunction[] = "cCliGame::RecvGuild_2128";
    // Taken once before the loop, so the entries are measured against the same moment.
    const int32_t nNow = net::GetGameServerTime();
    std::vector<net::sGUILD_HISTORY> kHistory;
    // A kind of 0 ends the list; so does the frame's end.
    while (kPacket.GetReadRemaining() > 0) {
        net::sGUILD_HISTORY kEntry;
        if (!net::ReadFields(kPacket, kFunction, kEntry.nKind))
            return;
        if (kEntry.nKind == 0)
            break;
        if (!net::ReadFields(kPacket, kFunction, kEntry.nTime, kEntry.nValue1, kEntry.strFirst, kEntry.nValue2,
                             kEntry.strSecond))
            return;
        // The age of the entry, computed in unsigned arithmetic: server time 1000 and entry time
        // 940 give 60.
        kEntry.nElapsed = static_cast<uint32_t>(nNow) - kEntry.nTime;
        kHistory.push_back(std::move(kEntry));
    }
    // Also fired for an empty list, so receivers must accept a history without entries. An entry
    // that breaks off returns earlier and fires nothing.
    net::FireGameEvent(net::GE_GUILD_HISTORY, &kHistory);
}

void cCliGame::RecvGuild_2129()
{
    // The value takes one byte in the frame. Reading it into a uint8_t keeps the two texts aligned
    // whatever the width of the field it is copied to.
    uint8_t nValue = 0;
    net::sGUILD_VALUE_PAIR kPair;
    if (!net::ReadFields(*GetPacket(), "cCliGame::RecvGuild_2129", nValue, kPair.strFirst, kPair.strSecond))
        return;
    kPair.nValue = nValue;
    net::FireGameEvent(net::GE_GUILD_VALUE_PAIR, &kPair);
}

void cCliGame::RecvGuild_2130()
{
    uint32_t nValue = 0;
    if (net::ReadFields(*GetPacket(), "cCliGame::RecvGuild_2130", nValue))
        net::FireGameEvent(net::GE_GUILD_VALUE, &nValue);
}
