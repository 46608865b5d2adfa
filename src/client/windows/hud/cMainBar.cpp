/*
 * Draws a row of icon buttons over a long strip and turns clicks into window toggles, popup menus
 * or game events. The button table and m_apButton are read with the same index, so the table's
 * order must match the eBUTTON values. A mouse pass asks the buttons in kMouseOrder and stops at
 * the first that reacts; OnClick runs if it was clicked, and its tooltip is shown either way.
 */
#include "client/windows/hud/cMainBar.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/event/GameEventMng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/PopUpMenuSupport.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/playerdata/CDataMng.h"

#include <cstdint>
#include <string>

namespace {

constexpr int kButtonSize = 26;
constexpr int kButtonCell = 26;
constexpr int kNoClickSound = 23;
constexpr int kTooltipTextSize = 9;

// Windows and events the buttons reach.
constexpr int kEventGameEvent = 142;
constexpr int kEventEncyclopediaKnown = 162;
constexpr int kEventTalkRequest = 226;
constexpr int kSealMasterTalk = 3;
constexpr int kMsgEncyclopediaWait = 10019;
constexpr int kMenuWidth = 120;

struct sBUTTON_ROW
{
    // From the window's left. The entries step by 30, so the 26-wide buttons stand 4 apart.
    int x;
    const char* pcTexture;
    const wchar_t* szName;  // null: the name is a UI text
    int nKeyAction;         // -1: no bound key shown
};

// In the order they stand (cMainBar::eBUTTON).
const sBUTTON_ROW kButtons[cMainBar::BUTTON_COUNT] = {
    {5, "MainBar\\Main_event_icon.tga", L"이벤트", 53},
    {35, "MainBar\\Main_Seal_icon.tga", L"씰 마스터", 26},
    {65, "MainBar\\Main_Book_Icon.tga", L"도감", -1},
    {95, "MainBar\\Main_Inven_icon.tga", L"가방", 25},
    {125, "MainBar\\Main_Mission_icon.tga", L"임무", -1},
    {155, "MainBar\\Main_Party_icon.tga", L"커뮤니티", -1},
    {185, "MainBar\\Main_Store_icon.tga", nullptr, -1},
    {215, "MainBar\\Main_Option_icon.tga", L"옵션 [Esc]", -1},
};

// The order the mouse asks the buttons in.
const int kMouseOrder[cMainBar::BUTTON_COUNT] = {
    cMainBar::BUTTON_EVENT,   cMainBar::BUTTON_ENCYCLOPEDIA, cMainBar::BUTTON_SEAL_MASTER, cMainBar::BUTTON_BAG,
    cMainBar::BUTTON_MISSION, cMainBar::BUTTON_COMMUNITY,    cMainBar::BUTTON_STORE,       cMainBar::BUTTON_OPTION,
};

// Gives the name, followed by the bound key in brackets when the row has a key action. The option
// row has its key written into the name and uses -1, so no second bracket is added.
std::wstring TooltipText(const sBUTTON_ROW& kRow)
{
    std::wstring strName = kRow.szName != nullptr ? TranslateKorToEng(kRow.szName)
                                                   : popup_menu::UIText("MAINBAR_MEMU_STORAGE");
    if (kRow.nKeyAction < 0)
        return strName;
    // Zeroed so that it is a valid empty string even if no key name is written; the brackets then
    // come out empty.
    wchar_t szKey[64] = {};
    cGameInput::GetKeyName(g_pGameInput != nullptr ? g_pGameInput->GetBindings() : nullptr, kRow.nKeyAction, szKey,
                           std::size(szKey));
    return strName + L" [" + szKey + L"]";
}

} // namespace

cMainBar::~cMainBar()
{
    // Called from a destructor, this runs cMainBar's own Destroy, never an override of a derived
    // class.
    Destroy();
}

void cMainBar::Destroy()
{
    DeleteScript();
    // The buttons went with the script's controls, so the pointers are only cleared; GetButton
    // then answers null.
    m_apButton.fill(nullptr);
    m_pStrip.reset();
}

void cMainBar::Create(int nValue)
{
    (void)nValue;
    if (!BeginCreate())
        return;
    InitScript("MainBar\\Main_SubBar.tga", 779, 735, 255, 33, false, ANCHOR_FAR_EDGE, ANCHOR_FAR_EDGE);
    m_pStrip = std::make_unique<cSprite>();
    // The strip covers -1765 to 155 from the root: it runs far out to the left, and its right end
    // lies beneath the first 155 of the window's 255 pixels.
    m_pStrip->Init(GetRoot(), -1765, 17, 1920, 16, "MainBar\\Main_Bar.tga", false, 1.0f, 1.0f, 1.0f);
    for (int i = 0; i < BUTTON_COUNT; ++i)
        m_apButton[static_cast<size_t>(i)] = AddButton(kButtons[i].x, 4, kButtonSize, kButtonSize, 0, kButtonCell,
                                                       kButtons[i].pcTexture, kNoClickSound);
}

// Null for an index out of range as well as for a missing button, so callers need just one check.
cButton* cMainBar::GetButton(int nIndex) const
{
    return nIndex >= 0 && nIndex < BUTTON_COUNT ? m_apButton[static_cast<size_t>(nIndex)] : nullptr;
}

void cMainBar::SetButtonEnable(int nIndex, bool bEnable)
{
    if (cButton* pButton = GetButton(nIndex))
        pButton->SetEnable(bEnable);
}

int cMainBar::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0) {
        // Every button returns to its normal look.
        for (cButton* pButton : m_apButton)
            if (pButton != nullptr)
                pButton->Update_ForMouse();
        return 0;
    }
    // The buttons after the first one that reacts are not updated in this pass.
    for (int nIndex : kMouseOrder) {
        cButton* pButton = GetButton(nIndex);
        const int nState = pButton != nullptr ? pButton->Update_ForMouse() : 0;
        if (nState == 0)
            continue;
        if (nState == 4)
            OnClick(nIndex);
        ShowTooltip(nIndex);
        break;
    }
    return nResult;
}

void cMainBar::ShowTooltip(int nIndex)
{
    // Without the shared tooltip or the button nothing is shown, and the click has already been
    // handled by then.
    cTooltip* pTooltip = hud_frames::MainTooltip();
    cButton* pButton = GetButton(nIndex);
    if (pTooltip == nullptr || pButton == nullptr)
        return;
    const CsPoint kPos = pButton->GetClient();
    const CsPoint kSize = pButton->GetSize();
    const std::wstring strText = TooltipText(kButtons[nIndex]);
    pTooltip->SetTextTooltip(kPos.x, kPos.y, kSize.x, kSize.y, strText.c_str(), kTooltipTextSize);
}

void cMainBar::OnClick(int nIndex)
{
    switch (nIndex) {
    case BUTTON_EVENT:
        FireGameEvent(kEventGameEvent, nullptr);
        break;
    case BUTTON_ENCYCLOPEDIA:
        ToggleEncyclopedia();
        break;
    case BUTTON_SEAL_MASTER: {
        // The event gets the address of this local, so a handler has to read the number before
        // FireGameEvent returns.
        int nTalk = kSealMasterTalk;
        FireGameEvent(kEventTalkRequest, &nTalk);
        break;
    }
    case BUTTON_BAG:
        ToggleBag();
        break;
    case BUTTON_MISSION:
    case BUTTON_COMMUNITY:
    case BUTTON_STORE: {
        const int nKind = nIndex == BUTTON_MISSION     ? cPopUpWindow::KIND_MAINBAR_QUEST
                          : nIndex == BUTTON_COMMUNITY ? cPopUpWindow::KIND_MAINBAR_COMMUNITY
                                                       : cPopUpWindow::KIND_MAINBAR_STORAGE;
        // The menu opens beside the button, on the design screen.
        const CsPoint kPos = GetButton(nIndex)->GetClient();
        // Adding the button's width puts the menu at its right edge: a button at x 900 opens it at
        // 926.
        hud_frames::OpenPopup(kPos.x + kButtonSize, kPos.y, kMenuWidth, 0, nKind, 0);
        break;
    }
    case BUTTON_OPTION:
        if (g_pGameIF == nullptr)
            break;
        if (g_pGameIF->IsShowWindow(WT_MAIN_OPTION))
            g_pGameIF->CloseWindow(WT_MAIN_OPTION);
        else
            g_pGameIF->OpenWindow(WT_MAIN_OPTION, 0, 0, true);
        break;
    default:
        break;
    }
}

// Closes the window if it is shown. Otherwise it opens only when the event reports the data as
// known; if not, a message is printed and the data requested, and nothing here opens the window
// afterwards, so that takes another click.
void cMainBar::ToggleEncyclopedia()
{
    if (g_pGameIF == nullptr)
        return;
    if (g_pGameIF->IsShowWindow(WT_ENCYCLOPEDIA)) {
        g_pGameIF->CloseWindow(WT_ENCYCLOPEDIA);
        return;
    }
    // A handler answers by writing through the pointer. With no answer it stays 0, which leads to
    // the request below.
    uint8_t bKnown = 0;
    FireGameEvent(kEventEncyclopediaKnown, &bKnown);
    if (bKnown != 0) {
        g_pGameIF->OpenWindow(WT_ENCYCLOPEDIA, 0, 0, true);
        return;
    }
    PrintMessageByCode(kMsgEncyclopediaWait);
    if (net::g_pGame != nullptr)
        net::g_pGame->SendEncyclopedia_3234();
}

void cMainBar::ToggleBag()
{
    if (g_pGameIF == nullptr || g_pDataMng == nullptr)
        return;
    const int nPages = static_cast<int>(g_pDataMng->GetInven().GetPageCount());
    // Page 0 speaks for the whole bag. If it is shown, every page is closed; if it was closed on
    // its own, the click opens the pages again even though others may still be up.
    if (g_pGameIF->IsShowWindow(WT_INVENTORY, 0)) {
        for (int i = 0; i < nPages; ++i)
            g_pGameIF->CloseWindow(WT_INVENTORY, i);
        // The PC room inventory goes down together with the pages, but only when the flag is set.
        if (g_pDataMng->GetPcRoom().nFlag != 0)
            g_pGameIF->CloseWindow(WT_PCROOM_INVENTORY);
        return;
    }
    // Each page is a window of its own, told apart by the index that the closing loop also uses:
    // three pages give 0, 1 and 2.
    for (int i = 0; i < nPages; ++i)
        g_pGameIF->OpenWindow(WT_INVENTORY, i, i, true);
}

void cMainBar::Render()
{
    // Drawn first so that the window's background and buttons cover its right end.
    if (m_pStrip != nullptr)
        m_pStrip->Render();
    RenderScript();
}

void cMainBar::ResetDevice()
{
    ResetDeviceScript();
    // The strip is held apart from the script's controls, so it needs its own reset, just as it
    // needs its own draw call.
    if (m_pStrip != nullptr)
        m_pStrip->ResetDevice();
}
