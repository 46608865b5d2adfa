// The main-bar menus (kinds 11-13) and the other menus: the channel list (3), the action commands (8),
// the experience event panel (14), the accessory option lines (15) and the seal card menu (16).
#include "client/windows/common/cPopUpWindow.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/shell/event/sSTATE_QUERY.h"
#include "client/table/CsTamerMng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "client/windows/character/EnchantWindows.h"
#include "client/windows/common/PopUpEvents.h"
#include "client/windows/common/PopUpMenuSupport.h"
#include "client/windows/social/GuildWindowAnswers.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

using namespace popup_menu;

constexpr int kActionLine = 3344;
constexpr int kMsgRefusedInPlayMode = 30455;
constexpr int kRefusingPlayMode = 2;
constexpr int kChannelColumn = 80;
constexpr int kOptionColumn = 80;
// Longest texts, in characters, that the action menu and the accessory option lines show; longer
// ones are cut, not refused.
constexpr size_t kCommandTextLimit = 127;
constexpr size_t kOptionTextLimit = 31;

// The main-bar menus' icons, in the order Create loads them.
enum eMENU_ICON : int { ICON_QUEST, ICON_ACHIEVE, ICON_BATTLE, ICON_GUILD, ICON_FRIEND, ICON_CONSIGN, ICON_GIFT, ICON_CASH };

// Closes a shown window, opens (with sound) one that is not; true when it opened it.
bool ToggleWindow(int nType)
{
    if (g_pGameIF == nullptr)
        return false;
    if (g_pGameIF->IsShowWindow(nType)) {
        g_pGameIF->CloseWindow(nType, 0, false);
        // Closing returns false just like a failed opening, so a caller can use the result to do
        // follow-up work only on a window that has just appeared.
        return false;
    }
    return g_pGameIF->OpenWindow(nType, 0, 0, true) != nullptr;
}

// The search goes on behind the inserted value, so a value that contains the mark is not replaced
// again and the loop ends. With "50" put in at position 2, it resumes at 4. The mark must not be
// empty, as an empty one would match without end.
void ReplaceAll(std::wstring& strText, const wchar_t* szMark, const std::wstring& strValue)
{
    const size_t nLength = std::wcslen(szMark);
    for (size_t nAt = strText.find(szMark); nAt != std::wstring::npos; nAt = strText.find(szMark, nAt + strValue.size()))
        strText.replace(nAt, nLength, strValue);
}

// An accessory option's label and value as one text.
std::wstring OptionText(int nType, int nValue)
{
    struct sOPTION
    {
        const wchar_t* szLabel;
        const wchar_t* szFormat;
        // Must agree with szFormat: true passes a double for a %f form, false passes an int for
        // %d. A mismatch would be undefined behaviour in swprintf.
        bool bFloat;
        // Only looked at when bFloat is set; the value is then divided by 100 first.
        bool bHundredths;
    };
    static const sOPTION kOptions[] = {
        {L"공  격  력", L" + %d", false, false}, {L"방  어  력", L" + %d", false, false},
        {L"최대체력", L" + %d", false, false},   {L" 크베사 ", L" + %d", false, false},
        {L"스킬피해", L" + %d", false, false},   {L"속성피해", L" + %.2f", true, false},
        {L"크리티컬", L" + %.2f", true, false},  {L"치명피해", L" + %5.2f", true, true},
        {L"공격속도", L" + %5.2f", true, true},  {L"회피", L" + %.2f", true, false},
        {L"블럭", L" + %.2f", true, false},      {L"적중도", L" + %d", false, false},
    };
    // Types count from 1, so type 1 is the first row. Zero and types beyond the table give an
    // empty text instead of reading outside it.
    if (nType < 1 || nType > static_cast<int>(std::size(kOptions)))
        return std::wstring();
    const sOPTION& kOption = kOptions[nType - 1];
    wchar_t szValue[32] = {};
    // Type 8 with value 1234 is a hundredths option and gives " + 12.34", while type 6 with value
    // 12 is not divided and gives " + 12.00".
    if (kOption.bFloat)
        std::swprintf(szValue, std::size(szValue), kOption.szFormat, kOption.bHundredths ? nValue / 100.0 : double(nValue));
    else
        std::swprintf(szValue, std::size(szValue), kOption.szFormat, nValue);
    std::wstring strText = std::wstring(TranslateKorToEng(kOption.szLabel)) + szValue;
    // The limit covers label and value together, so a long translated label can cost the end of
    // the value.
    if (strText.size() > kOptionTextLimit)
        strText.resize(kOptionTextLimit);
    return strText;
}

} // namespace

// --- kind 3: the channel list ---

void cPopUpWindow::MakeChannelMenu()
{
    // Every state starts unset, so channels that the query does not fill in get no line below.
    sSTATE_QUERY kQuery = sSTATE_QUERY::AllUnset();
    FireGameEvent(popup_event::CHANNEL_QUERY, &kQuery);
    const std::wstring strFormat = TranslateKorToEng(L"채널 %d");
    for (int i = 0; i < sSTATE_QUERY::kStateCount; ++i) {
        // States are indexed by channel, and 0xFF means no line. The index stays the line's value,
        // so gaps do not renumber: states 0, 0xFF and 3 give lines for channels 0 and 2. Halving a
        // state picks its image cell, so 5 shows cell 2.
        const int nState = kQuery.aState[i];
        if (nState == 0xFF)
            continue;
        std::wstring strText = strFormat;
        // The number is put in by hand rather than by using the translation as a printf format, so
        // a translation without "%d" is simply shown as it is.
        const size_t nAt = strText.find(L"%d");
        if (nAt != std::wstring::npos)
            strText.replace(nAt, 2, std::to_wstring(i));
        cString* pLine = NewLine(i);
        AddItemText(pLine, strText.c_str());
        // Element 0 is the label added just above, so the text has to be there first. The fixed
        // width makes the column independent of the label's length.
        pLine->GetElement(0)->m_nWidth = kChannelColumn;
        pLine->SetWidth(kChannelColumn);
        // States 0-7 are the four load levels of the first image; anything else is the second's cell 1.
        if (nState <= 7)
            pLine->InsertImage(m_apChannelImage[0].get(), nState / 2);
        else
            pLine->InsertImage(m_apChannelImage[1].get(), 1);
        pLine->AddSizeY(5);
    }
}

bool cPopUpWindow::MouseChannelMenu(int nState, int nValue)
{
    // INT_MAX stands for a line that is no entry. Zero cannot play that part here, because it is a
    // valid channel value.
    if (nValue == INT_MAX)
        return false;
    if (IsPress(nState)) {
        int32_t nChannel = nValue;
        FireGameEvent(popup_event::CHANNEL_CHANGE, &nChannel);
        Close();
    }
    return true;
}

// --- kind 8: the action commands ---

void cPopUpWindow::MakeActionMenu()
{
    // The entries use the command ids as their values, so the title takes INT_MAX, which
    // MouseActionMenu rejects.
    AddTitleText(NewLine(INT_MAX), TranslateKorToEng(L"동작커맨드"));
    AddDividerLine();
    // Without the tamer table the menu consists of its title and divider only.
    if (g_pTamerMng == nullptr)
        return;
    for (const auto& [nId, pCommand] : g_pTamerMng->GetEmotionMap()) {
        if (pCommand == nullptr)
            continue;
        // The stored count is capped at the size of the keyword array, so a larger count cannot
        // read past it. A count of 0 still makes a line, with an empty text.
        const int nKeywords = std::min<int>(pCommand->nCommandCount, CsTamerMng::sEMOTION::kMaxCommands);
        std::wstring strText = nKeywords >= 1 ? pCommand->szCommand[0] : L"";
        // The first keyword stands alone and the others follow in brackets: a, b and c become "a [
        // b, c ]", while a single keyword gets no brackets.
        if (nKeywords > 1) {
            strText += L" [ ";
            for (int i = 1; i < nKeywords; ++i) {
                if (i > 1)
                    strText += L", ";
                strText += pCommand->szCommand[i];
            }
            strText += L" ]";
        }
        // The cut is made on the finished text, so a long list may lose its last keywords and the
        // closing bracket.
        if (strText.size() > kCommandTextLimit)
            strText.resize(kCommandTextLimit);
        AddItemText(NewLine(static_cast<int>(nId)), strText.c_str());
    }
}

bool cPopUpWindow::MouseActionMenu(int nState, int nValue)
{
    if (nValue == INT_MAX)
        return false;
    // The two buttons differ: the primary one fires the chat line event with the command id, the
    // secondary one sends the id through the game connection. Any other state only reports that
    // the line is an entry.
    if (nState == CCursor::PRIMARY_DOWN) {
        Close();
        sCHAT_MSG kLine(kActionLine, nValue);
        FireGameEvent(popup_event::CHAT_LINE, &kLine);
    } else if (nState == CCursor::SECONDARY_DOWN) {
        Close();
        if (net::g_pGame != nullptr)
            net::g_pGame->SendChatMsg_1058(static_cast<uint32_t>(nValue), static_cast<uint32_t>(-1));
    }
    return true;
}

// --- kinds 11, 12, 13: the main-bar menus ---

void cPopUpWindow::AddMainBarLine(int nValue, int nIcon, const wchar_t* szLabel, int nKeyAction)
{
    std::wstring strText = szLabel;
    // A negative action means the entry has no shortcut. Otherwise the key's name follows the
    // label, so a label "Quest" with key "L" reads "Quest [L]".
    if (nKeyAction >= 0) {
        wchar_t szKey[64] = {};
        cGameInput::GetKeyName(g_pGameInput != nullptr ? g_pGameInput->GetBindings() : nullptr, nKeyAction, szKey,
                               std::size(szKey));
        strText += L" [";
        strText += szKey;
        strText += L"]";
    }
    cString* pLine = NewLine(nValue);
    // The icon index is used unchecked, so it must be one of the eMENU_ICON values and the array
    // must be loaded in that order.
    pLine->AddSprite(m_apMenuIcon[static_cast<size_t>(nIcon)].get());
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, 0.98f, 0.98f, 0.98f);
    kInfo.SetText(strText);
    pLine->AddText(&kInfo, 4, 4);
}

void cPopUpWindow::MakeMainBarQuestMenu()
{
    AddMainBarLine(61, ICON_QUEST, TranslateKorToEng(L"퀘스트"), 27);
    AddMainBarLine(106, ICON_ACHIEVE, TranslateKorToEng(L"업적"), 38);
    AddMainBarLine(147, ICON_BATTLE, TranslateKorToEng(L"전투 통계"), 39);
}

bool cPopUpWindow::MouseMainBarQuestMenu(int nState, int nValue)
{
    const bool bKnown = nValue == 61 || nValue == 106 || nValue == 147;
    if (!IsPress(nState) || !bKnown)
        return bKnown;
    Close();
    // 61 and 106 are window types as well as line values and go straight to ToggleWindow, so
    // renumbering those lines would open other windows. 147 is only a line value here and leads to
    // an event.
    if (nValue == 147)
        FireGameEvent(popup_event::BATTLE_STATISTICS, nullptr);
    else
        ToggleWindow(nValue);
    return true;
}

void cPopUpWindow::MakeMainBarCommunityMenu()
{
    AddMainBarLine(79, ICON_GUILD, TranslateKorToEng(L"길드"), 36);
    AddMainBarLine(144, ICON_FRIEND, TranslateKorToEng(L"친구"), 34);
}

bool cPopUpWindow::MouseMainBarCommunityMenu(int nState, int nValue)
{
    const bool bKnown = nValue == 79 || nValue == 144;
    if (!IsPress(nState) || !bKnown)
        return bKnown;
    Close();
    if (nValue == 79) {
        // The tab is chosen only when the toggle opened the window; when it closed a shown one,
        // there is nothing to select in.
        if (ToggleWindow(nValue))
            SelectCommunityTab();
    } else {
        int32_t nOpen = 1;
        FireGameEvent(popup_event::FRIEND_WINDOW, &nOpen);
    }
    return true;
}

void cPopUpWindow::MakeMainBarStorageMenu()
{
    // These entries pass -1 as the key action, so no shortcut is added to their labels.
    AddMainBarLine(76, ICON_CONSIGN, TranslateKorToEng(L"위탁상점 보관함"), -1);
    AddMainBarLine(133, ICON_GIFT, UIText("ITEMS_PAID_WAREHOUSE_TITLE").c_str(), -1);
    AddMainBarLine(176, ICON_CASH, TranslateKorToEng(L"캐시 창고"), -1);
}

bool cPopUpWindow::MouseMainBarStorageMenu(int nState, int nValue)
{
    const bool bKnown = nValue == 76 || nValue == 133 || nValue == 176;
    if (!IsPress(nState) || !bKnown)
        return bKnown;
    Close();
    // Unlike the quest menu, this entry only opens its window and does not close a shown one. The
    // play mode is tested after Close(), so a refusal also leaves the menu closed.
    if (nValue == 76) {
        if (g_nPlayMode == kRefusingPlayMode)
            PrintMessageByCode(kMsgRefusedInPlayMode);
        else if (g_pGameIF != nullptr)
            g_pGameIF->OpenWindow(nValue, 0, 0, true);
    } else {
        FireGameEvent(nValue == 133 ? popup_event::GIFT_STORAGE : popup_event::CASH_STORAGE, nullptr);
    }
    return true;
}

// --- kind 14: the experience event panel ---

void cPopUpWindow::MakeExpEventPanel()
{
    if (g_pStringParser == nullptr)
        return;
    std::wstring strTitle = UIText("EXP_EVENT_TOOLTIP_TITLE");
    // The two numbers of the panel travel in the menu's general fields: with m_nTarget 50 and
    // m_nExtra 2, "#value1#" becomes 50 and "#value2#" becomes 2. Every occurrence of a mark is
    // replaced.
    ReplaceAll(strTitle, L"#value1#", std::to_wstring(m_nTarget));
    ReplaceAll(strTitle, L"#value2#", std::to_wstring(m_nExtra));
    cText::sTEXTINFO kTitle;
    kTitle.InitDefaultFont(11, 0.9686f, 0.8275f, 0.6f);
    g_pStringParser->AddStringList(&m_kLines, 500, strTitle.c_str(), &kTitle);
    AddDividerLine();
    cText::sTEXTINFO kBody;
    kBody.InitDefaultFont(9, 0.98f, 0.98f, 0.98f);
    g_pStringParser->AddStringList(&m_kLines, 500, UIText("EXP_EVENT_TOOLTIP_MESSAGE").c_str(), &kBody);
}

// --- kind 15: the accessory option lines ---

void cPopUpWindow::MakeAccessoryOptionMenu()
{
    std::array<uint16_t, ACCESSORY_OPTION_COUNT> kTypes{};
    std::array<uint16_t, ACCESSORY_OPTION_COUNT> kValues{};
    // When no options can be had, the menu stays without lines.
    if (!GetAccessoryOptions(kTypes, kValues))
        return;
    // The first type 0 ends the list, so types 3, 0, 5 give one line. The index test stands first
    // to keep the array access in range. A type that OptionText does not know still gets a line,
    // only without text.
    for (int i = 0; i < ACCESSORY_OPTION_COUNT && kTypes[static_cast<size_t>(i)] != 0; ++i) {
        cString* pLine = NewLine(i);
        AddItemText(pLine, OptionText(kTypes[static_cast<size_t>(i)], kValues[static_cast<size_t>(i)]).c_str());
        pLine->GetElement(0)->m_nWidth = kOptionColumn;
        pLine->SetWidth(kOptionColumn);
        pLine->AddSizeY(5);
    }
}

bool cPopUpWindow::MouseAccessoryOptionMenu(int nState, int nValue)
{
    if (nValue == INT_MAX)
        return false;
    if (IsPress(nState)) {
        // The line's value is the option's index in the arrays, counted from 0, not its type.
        ShowAccessoryOption(nValue);
        Close();
    }
    return true;
}

// --- kind 16: the seal card menu ---

void cPopUpWindow::MakeSealMenu()
{
    AddTitleText(NewLine(INT_MAX), TranslateKorToEng(L"씰 메뉴"));
    AddDividerLine();
    // The target changes only the label: 0 offers to release the leader, 1 to set one, anything
    // else to change it. All three are entry 1 and fire the same event.
    const wchar_t* szLeader = m_nTarget == 0   ? L"리더 해제"
                              : m_nTarget == 1 ? L"리더 설정"
                                               : L"리더 변경";
    AddIconItem(1, 20, 3, TranslateKorToEng(szLeader));
    AddIconItem(2, 21, 3, TranslateKorToEng(L"밀봉하기"));
}

bool cPopUpWindow::MouseSealMenu(int nState, int nValue)
{
    const bool bKnown = nValue == 1 || nValue == 2;
    // Tests for the primary button directly instead of calling IsPress as the neighbouring menus
    // do, so no other state triggers an entry.
    if (nState != CCursor::PRIMARY_DOWN || !bKnown)
        return bKnown;
    // The events carry no data, so whoever handles them has to know the card concerned from
    // elsewhere.
    FireGameEvent(nValue == 1 ? popup_event::SEAL_LEADER : popup_event::SEAL_SEAL, nullptr);
    Close();
    return true;
}
