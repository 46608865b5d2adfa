// The menus of the social lists: the guild member menu (kind 7), the friend-list menu (9) and the
// block-list menu (10). They read the guild and friend models through their query events each time.
#include "client/network/port/WindowTypes.h"
#include "client/windows/common/cPopUpWindow.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsBaseMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/IInterfaceHost.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/windows/common/PopUpMenuSupport.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/social/GuildWindowAnswers.h"
#include "client/windows/system/cCreateName.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"

#include <cwchar>
#include <list>
#include <string>

namespace {

using namespace popup_menu;

constexpr int kMemoOwnerFriend = 119;
constexpr int kMemoOwnerBlock = 120;

// Messages of the guild and list actions (boxes that act on the name or index stored in them).
constexpr int kMsgGuildHandOver = 30151;
constexpr int kMsgSubMasterLimit = 30148;
constexpr int kMsgGuildExpel = 30145;
constexpr int kMsgFriendDelete = 30045;
constexpr int kMsgBlockDelete = 30046;

// Server requests of the rank appointments: rank 2 (23) to rank 5 (26).
constexpr int kRequestAppointRank2 = 23;

constexpr float kMemberGreen[3] = {0.0f, 1.0f, 0.251f};

bool IsWindowShown(int nType)
{
    // Without the game interface every window counts as not shown, which also blocks the actions
    // that depend on it.
    return g_pGameIF != nullptr && g_pGameIF->IsShowWindow(nType);
}

// The member the guild window has selected (event 275); an empty record when none.
sGUILD_MEMBER SelectedGuildMember()
{
    int nIndex = 0;
    if (!GetSelectedGuildMember(nIndex))
        return {};
    sGUILD_MEMBER_QUERY kQuery;
    kQuery.nIndex = nIndex;
    FireGameEvent(popup_event::GUILD_MEMBER_QUERY, &kQuery);
    // The record is copied, so callers hold no pointer into the guild's data while they open boxes
    // or send requests.
    return kQuery.pMember != nullptr ? *kQuery.pMember : sGUILD_MEMBER{};
}

// The guild's title of a rank (event 279); empty when none.
std::wstring RankName(int nRank)
{
    sGUILD_RANK_QUERY kQuery;
    kQuery.nRank = nRank;
    FireGameEvent(popup_event::GUILD_RANK_NAME, &kQuery);
    return kQuery.pTitle != nullptr ? *kQuery.pTitle : std::wstring();
}

// The translated format with its "%s" replaced by the name.
std::wstring WithName(const wchar_t* szKorean, const std::wstring& strName)
{
    // Only the first "%s" is replaced, and by plain text replacement. A name containing a percent
    // sign is therefore harmless, and a translation without the mark is returned unchanged.
    std::wstring strText = TranslateKorToEng(szKorean);
    const size_t nAt = strText.find(L"%s");
    if (nAt != std::wstring::npos)
        strText.replace(nAt, 2, strName);
    return strText;
}

// Gives the string's own buffer, so the string must outlive the call that uses it, which is why
// callers keep rank names in locals. The receiver must not write through it, as some of those
// strings are const.
wchar_t* Arg(const std::wstring& strText)
{
    return const_cast<wchar_t*>(strText.c_str());
}

// The name becomes the text of the box just opened for the code (its answer acts on it).
void StoreNameInBox(int nCode, const std::wstring& strName)
{
    cMessageBox* pBox = g_MessageBoxList.GetLastBox();
    // The code is compared because the last box may be another one, or none at all, if the message
    // opened no box; the name must not land in a foreign box.
    if (pBox == nullptr || pBox->GetCode() != nCode)
        return;
    // wcsncpy adds no terminator when it has to cut the name, so the last character is set by
    // hand.
    std::wcsncpy(pBox->m_szCallerText, strName.c_str(), cMessageBox::CALLER_TEXT_LENGTH - 1);
    pBox->m_szCallerText[cMessageBox::CALLER_TEXT_LENGTH - 1] = L'\0';
}

// The naming dialog for a list memo, replacing any open one.
void OpenMemoDialog(int nOwner)
{
    UI::GetInterfaceHost().DeleteDialog(UI::DIALOG_NAMING);
    // The dialog stands centred ((-1, -1)).
    cCreateName::NewInstance(nOwner, 0, -1, -1);
}

// The entry at the list position the friend window has selected (events 137 and 135 or 136); false
// when the position lies beyond the list.
template <class T> bool SelectedEntry(int nListEvent, T& kEntry, int32_t& nIndex)
{
    // Starts at -1 so that an unanswered selection event fails the range test below instead of
    // picking the first entry.
    nIndex = -1;
    FireGameEvent(popup_event::FRIEND_SELECTED, &nIndex);
    std::list<T> kList;
    FireGameEvent(nListEvent, &kList);
    if (nIndex < 0 || nIndex >= static_cast<int32_t>(kList.size()))
        return false;
    // The entry is copied because the list is a local that ends with this call. The index also
    // goes back to the caller, which keeps it for the delete question.
    kEntry = *std::next(kList.begin(), nIndex);
    return true;
}

} // namespace

// --- kind 7: the guild member menu ---

void cPopUpWindow::MakeGuildMenu()
{
    const sGUILD_MEMBER kMember = SelectedGuildMember();
    AddColorText(NewLine(0), kMember.strName.c_str(), 9, kMemberGreen[0], kMemberGreen[1], kMemberGreen[2]);
    AddDividerLine();
    // Targets below 7 get the management part, and only target 1 gets the hand-over and
    // appointment lines in it. A target of 4, for example, sees the expulsion but no appointments.
    if (m_nTarget < 7) {
        AddTitleText(NewLine(0), TranslateKorToEng(L"길드 관리"), 9);
        AddDividerLine();
        if (m_nTarget == 1) {
            AddIconItem(1, 6, 2, WithName(L"%s 권한 넘기기", RankName(1)).c_str(), 8);
            AddIconItem(2, 7, 2, WithName(L"%s 임명", RankName(2)).c_str(), 8);
            // The rank doubles as the line's value, so the line for rank 4 arrives in
            // MouseGuildMenu as value 4.
            for (int nRank = 3; nRank <= 5; ++nRank)
                AddIconItem(nRank, 9, 2, WithName(L"%s 임명", RankName(nRank)).c_str(), 8);
        }
        AddIconItem(6, 5, 2, TranslateKorToEng(L"길드 강제탈퇴"), 8);
        AddDividerLine();
    }
    AddTitleText(NewLine(7), TranslateKorToEng(L"길드 메뉴"), 9);
    AddDividerLine();
    AddIconItem(9, 0, 2, TranslateKorToEng(L"귓말 하기"), 8);
    AddIconItem(8, 1, 2, TranslateKorToEng(L"파티 초대"), 8);
}

bool cPopUpWindow::MouseGuildMenu(int nState, int nValue)
{
    // Value 7 is the second title and 0 the other headings, so neither counts as an entry.
    const bool bKnown = nValue >= 1 && nValue <= 9 && nValue != 7;
    if (!IsPress(nState) || !bKnown)
        return bKnown;
    Close();
    // The member is the one selected in the guild window, so without that window there is nobody
    // to act on.
    if (g_pGameIF == nullptr || g_pGameIF->GetWindow(WT_GUILD) == nullptr)
        return true;
    // The selection is read again at the click and may differ from the one the menu was built for.
    const sGUILD_MEMBER kMember = SelectedGuildMember();
    std::wstring strName = kMember.strName;
    switch (nValue) {
    case 1:
        if (IsWindowShown(WT_GUILD)) {
            const std::wstring strRank = RankName(1);
            // The box must be opened before the name is stored, since StoreNameInBox writes into
            // the last box and checks for this code.
            PrintMessageByCode(kMsgGuildHandOver, Arg(strName), Arg(strRank));
            StoreNameInBox(kMsgGuildHandOver, strName);
        }
        break;
    case 2: {
        sGUILD_INFO kGuild;
        FireGameEvent(popup_event::GUILD_INFO_QUERY, &kGuild);
        const CsBaseMng::sGUILD* pSetting = g_pBaseMng != nullptr ? g_pBaseMng->FindSetting(static_cast<int32_t>(kGuild.nLevel)) : nullptr;
        // The limit depends on the guild's level. A level without a setting gives 0, so the
        // appointment is then refused. With a limit of 2, a count of 1 sends the request and a
        // count of 2 shows the message.
        int32_t nLimit = pSetting != nullptr ? pSetting->nCol9 : 0;
        if (kGuild.nSubMasterCount < nLimit) {
            if (g_pDataMng != nullptr)
                g_pDataMng->GetServerSync().AddWait(kRequestAppointRank2, 0, strName.data());
        } else {
            const std::wstring strRank = RankName(2);
            PrintMessageByCode(kMsgSubMasterLimit, &nLimit, Arg(strRank));
        }
        break;
    }
    case 3:
    case 4:
    case 5:
        // Request numbers follow the ranks from 23 for rank 2, so value 3 sends 23 + 3 - 2 = 24
        // and value 5 sends 26.
        if (g_pDataMng != nullptr)
            g_pDataMng->GetServerSync().AddWait(kRequestAppointRank2 + nValue - 2, 0, strName.data());
        break;
    case 6:
        if (IsWindowShown(WT_GUILD)) {
            PrintMessageByCode(kMsgGuildExpel, Arg(strName));
            StoreNameInBox(kMsgGuildExpel, strName);
        }
        break;
    case 8:
        FireGameEvent(popup_event::PARTY_INVITE_NAME, &strName);
        break;
    case 9:
        // Whispering to oneself is ruled out by comparing names.
        if (strName != OwnName() && IsWindowShown(WT_GUILD))
            Whisper(strName);
        break;
    default:
        break;
    }
    return true;
}

// --- kinds 9 and 10: the friend and block lists ---

void cPopUpWindow::MakeFriendMenu()
{
    // Entries start at 0 here, so the title takes INT_MAX to stay outside the range that
    // MouseFriendMenu accepts.
    AddTitleText(NewLine(INT_MAX), TranslateKorToEng(L"친구 목록"));
    AddDividerLine();
    AddIconItem(0, 0, 2, TranslateKorToEng(L"귓말 하기"));
    AddIconItem(1, 1, 2, TranslateKorToEng(L"파티 초대"));
    AddIconItem(2, 5, 2, TranslateKorToEng(L"목록 삭제"));
    AddIconItem(3, 12, 2, TranslateKorToEng(L"메모 작성"));
}

bool cPopUpWindow::MouseFriendMenu(int nState, int nValue)
{
    const bool bKnown = nValue >= 0 && nValue <= 3;
    if (!IsPress(nState) || !bKnown)
        return bKnown;
    Close();
    sFRIEND_INFO kEntry;
    int32_t nIndex = -1;
    // The entry is fetched at the click. A selection beyond the list or an entry without a name
    // ends the action after the menu has closed.
    if (!SelectedEntry(popup_event::FRIEND_LIST_QUERY, kEntry, nIndex) || kEntry.strName.empty())
        return true;
    switch (nValue) {
    case 0:
        if (kEntry.strName != OwnName() && IsWindowShown(WT_FRIEND_LIST))
            Whisper(kEntry.strName);
        break;
    case 1:
        FireGameEvent(popup_event::PARTY_INVITE_NAME, &kEntry.strName);
        break;
    case 2:
        PrintMessageByCode(kMsgFriendDelete, Arg(kEntry.strName));
        // The list position, not the name, is kept in the box; the name only fills the question's
        // text. This must directly follow the message, since it writes to the last box.
        GetMessageBoxes().KeepValuesInLastBox(&nIndex, 1);
        break;
    case 3:
        OpenMemoDialog(kMemoOwnerFriend);
        break;
    default:
        break;
    }
    return true;
}

void cPopUpWindow::MakeBlockMenu()
{
    // The values are not those of the friend menu: 0 deletes here but whispers there, so the two
    // handlers cannot be swapped.
    AddTitleText(NewLine(INT_MAX), TranslateKorToEng(L"차단 목록"));
    AddDividerLine();
    AddIconItem(0, 5, 2, TranslateKorToEng(L"목록 삭제"));
    AddIconItem(1, 12, 2, TranslateKorToEng(L"메모 작성"));
}

bool cPopUpWindow::MouseBlockMenu(int nState, int nValue)
{
    const bool bKnown = nValue == 0 || nValue == 1;
    if (!IsPress(nState) || !bKnown)
        return bKnown;
    Close();
    sBLOCK_INFO kEntry;
    int32_t nIndex = -1;
    if (!SelectedEntry(popup_event::BLOCK_LIST_QUERY, kEntry, nIndex) || kEntry.strName.empty())
        return true;
    // Only 0 and 1 get this far, so the else branch is the memo entry. A new entry would need its
    // own test here as well as in bKnown.
    if (nValue == 0) {
        PrintMessageByCode(kMsgBlockDelete, Arg(kEntry.strName));
        GetMessageBoxes().KeepValuesInLastBox(&nIndex, 1);
    } else {
        OpenMemoDialog(kMemoOwnerBlock);
    }
    return true;
}
