/*
 * Opens, places, draws and hit-tests the one popup menu, leaving its content and actions to a
 * builder and a mouse handler looked up by kind. SetPopup empties the line list, lets the builder
 * fill it, then sizes the frame, bar and divider from the result. Render works out the final
 * corner and stores it; Update_ForMouse tests against that corner and hands back a hover mark that
 * the next Render uses up. Create has to come first, as it makes the sprites that the lines and
 * the frame draw with.
 */
#include "client/network/port/WindowTypes.h"
#include "client/windows/common/cPopUpWindow.h"

#include "client/shell/ShellGlobals.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cImage.h"
#include "client/ui/cPopUp.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cText.h"
#include "client/windows/InterfaceParts.h"
#include "client/windows/common/PopUpMenuSupport.h"

#include <algorithm>
#include <climits>
#include <iterator>

cPopUpWindow* g_pPopUpWindow = nullptr;

namespace {

constexpr int kFrameMargin = 20;       // 10 on each side
// The row origin given to the hit test is 5 pixels inside the frame, so a bar 10 narrower than the
// frame leaves 5 on each side. A divider starts at 8, from the text inset of 10 and its offset of
// -2, so 16 less leaves 8 on each side.
constexpr int kSelectBarMargin = 10;
constexpr int kDividerMargin = 16;
constexpr int kSelectBarHeight = 22;

// The title colour of menus and the item colour.
constexpr float kTitle[3] = {0.9686f, 0.8275f, 0.6f};
constexpr float kItem = 0.98f;

const char* const kMenuIconFiles[cPopUpWindow::MENU_ICON_COUNT] = {
    "MainBar\\Main_Quest_icon.tga",  "MainBar\\Main_Ach_icon.tga",   "MainBar\\Main_Battle_Info_icon.tga",
    "MainBar\\Main_Guild_icon.tga",  "MainBar\\Main_Friend_icon.tga", "MainBar\\Main_Ingame_icon.tga",
    "GiftStorage\\Main_Gift_icon.tga", "MainBar\\Main_Cash_icon.tga",
};

} // namespace

// The kinds in enum order: builder and mouse handler of each.
const cPopUpWindow::sKIND_ENTRY cPopUpWindow::s_akKinds[] = {
    {KIND_NONE, nullptr, nullptr},
    {KIND_MERCENARY, &cPopUpWindow::MakeMercenaryMenu, &cPopUpWindow::MouseMercenaryMenu},
    {KIND_MERCENARY_RELEASE, &cPopUpWindow::MakeMercenaryReleaseMenu, &cPopUpWindow::MouseMercenaryMenu},
    {KIND_CHANNEL, &cPopUpWindow::MakeChannelMenu, &cPopUpWindow::MouseChannelMenu},
    {KIND_TAMER, &cPopUpWindow::MakeTamerMenu, &cPopUpWindow::MouseTamerMenu},
    {KIND_PELKO, &cPopUpWindow::MakePelkoMenu, &cPopUpWindow::MousePelkoMenu},
    {KIND_PARTY, &cPopUpWindow::MakePartyMenu, &cPopUpWindow::MousePartyMenu},
    {KIND_GUILD, &cPopUpWindow::MakeGuildMenu, &cPopUpWindow::MouseGuildMenu},
    {KIND_ACTION, &cPopUpWindow::MakeActionMenu, &cPopUpWindow::MouseActionMenu},
    {KIND_FRIEND, &cPopUpWindow::MakeFriendMenu, &cPopUpWindow::MouseFriendMenu},
    {KIND_BLOCK, &cPopUpWindow::MakeBlockMenu, &cPopUpWindow::MouseBlockMenu},
    {KIND_MAINBAR_QUEST, &cPopUpWindow::MakeMainBarQuestMenu, &cPopUpWindow::MouseMainBarQuestMenu},
    {KIND_MAINBAR_COMMUNITY, &cPopUpWindow::MakeMainBarCommunityMenu, &cPopUpWindow::MouseMainBarCommunityMenu},
    {KIND_MAINBAR_STORAGE, &cPopUpWindow::MakeMainBarStorageMenu, &cPopUpWindow::MouseMainBarStorageMenu},
    {KIND_EXP_EVENT, &cPopUpWindow::MakeExpEventPanel, nullptr},
    {KIND_ACCESSORY_OPTION, &cPopUpWindow::MakeAccessoryOptionMenu, &cPopUpWindow::MouseAccessoryOptionMenu},
    {KIND_SEAL, &cPopUpWindow::MakeSealMenu, &cPopUpWindow::MouseSealMenu},
};

cPopUpWindow::~cPopUpWindow()
{
    DeleteControls();
}

void cPopUpWindow::DeleteControls()
{
    // The lines go first because divider lines hold a bare pointer to m_pDivider, which is freed
    // below.
    m_kLines.Delete();
    m_pFrame.reset();
    m_pDivider.reset();
    m_pSelectBar.reset();
    for (std::unique_ptr<cImage>& pImage : m_apChannelImage)
        pImage.reset();
    for (std::unique_ptr<cSprite>& pIcon : m_apMenuIcon)
        pIcon.reset();
}

void cPopUpWindow::Create()
{
    DeleteControls();
    m_pFrame = std::make_unique<cPopUp>();
    m_pFrame->Init(nullptr, 0, 0, kFrameMargin, kFrameMargin, 16, 16, "Control_G\\Popup\\N2Dlg", "tga", false);
    m_pDivider = std::make_unique<cSprite>();
    m_pDivider->InitDefaultColor(nullptr, 0, 0, 50, 1, "Control_G\\Popup\\N2Dlg_Line.tga", false);
    m_pSelectBar = std::make_unique<cSprite>();
    m_pSelectBar->InitDefaultColor(nullptr, 0, 0, 220, kSelectBarHeight, "Talk\\Common_Seletbar.tga", false);
    const char* const kChannelFiles[] = {"Channel\\Image1.tga", "Channel\\Image2.tga"};
    for (size_t i = 0; i < m_apChannelImage.size(); ++i) {
        m_apChannelImage[i] = std::make_unique<cImage>();
        m_apChannelImage[i]->InitDefaultColor(nullptr, 0, 0, 31, 17, kChannelFiles[i], false);
        m_apChannelImage[i]->SetTexToken(0, 17);
    }
    for (size_t i = 0; i < m_apMenuIcon.size(); ++i) {
        m_apMenuIcon[i] = std::make_unique<cSprite>();
        m_apMenuIcon[i]->InitDefaultColor(nullptr, 0, 0, 26, 26, kMenuIconFiles[i], false);
    }
    m_bShown = false;
    m_nTarget = 0;
    m_nExtra = 0;
}

void cPopUpWindow::Reset()
{
    m_bShown = false;
    m_nKind = KIND_NONE;
    m_nTarget = 0;
    m_nExtra = 0;
}

void cPopUpWindow::ResetDevice()
{
    if (m_pFrame != nullptr)
        m_pFrame->ResetDevice();
    if (m_pSelectBar != nullptr)
        m_pSelectBar->ResetDevice();
    m_kLines.ResetDevice();
}

void cPopUpWindow::CloseIfKind(int nKind)
{
    if (m_nKind == nKind)
        m_bShown = false;
}

void cPopUpWindow::SetPopup(int x, int y, int nMinWidth, int nYOffset, int nKind, int nTarget, int nExtra)
{
    // Refused before anything is changed, so a menu that is already open stays as it was.
    if (g_pGameIF != nullptr && g_pGameIF->IsShowWindow(WT_TRADE))
        return;
    m_ptAnchor = {x, y};
    m_ptDrawn = m_ptAnchor;
    m_nMinWidth = nMinWidth;
    m_nYOffset = nYOffset;
    m_bShown = true;
    m_bHover = false;
    m_kLines.Delete();
    m_nKind = nKind;
    m_nTarget = nTarget;
    m_nExtra = nExtra;
    // The divider still has the width it was given for the last menu. It is cut to one pixel
    // before the builder adds it to the lines, so the old width cannot widen this menu when it is
    // measured; the final width follows below.
    if (m_pDivider != nullptr)
        m_pDivider->SetSize(1, 1);

    // The kind is used as the index, so the table has to stay in enum order; this checks only the
    // number of entries. KIND_NONE and values out of range run no builder and add no lines.
    static_assert(std::size(s_akKinds) == KIND_COUNT, "one entry per kind");
    if (nKind > KIND_NONE && nKind < KIND_COUNT && s_akKinds[nKind].pfnMake != nullptr)
        (this->*s_akKinds[nKind].pfnMake)();

    const CsPoint kSize = m_kLines.CalMaxSize(LINE_GAP);
    m_nFrameHeight = kSize.y + kFrameMargin;
    m_nFrameWidth = std::max(kSize.x + kFrameMargin, nMinWidth);
    if (m_pFrame != nullptr)
        m_pFrame->ReSize(0, 0, m_nFrameWidth, m_nFrameHeight);
    if (m_pSelectBar != nullptr)
        m_pSelectBar->SetSize(m_nFrameWidth - kSelectBarMargin, kSelectBarHeight);
    if (m_pDivider != nullptr)
        m_pDivider->SetSize(m_nFrameWidth - kDividerMargin, 1);
}

void cPopUpWindow::Render()
{
    if (!m_bShown)
        return;
    int fx = m_ptAnchor.x;
    int fy = m_ptAnchor.y + m_nYOffset;
    // Right and below the point, flipped to its left or above it at the screen's edges.
    if (fx + m_nFrameWidth > g_nScreenWidth)
        fx = m_ptAnchor.x - m_nFrameWidth;
    // The offset counts only below the anchor and is dropped when the menu flips. With anchor y
    // 1000, offset 20, height 150 and a screen height of 1080, the bottom would be at 1170, so the
    // menu starts at 850 and ends at the anchor.
    if (fy + m_nFrameHeight > g_nScreenHeight)
        fy = m_ptAnchor.y - m_nFrameHeight;
    if (m_pFrame != nullptr)
        m_pFrame->RenderAt(fx, fy);
    // The mark lasts for one draw: Update_ForMouse has to set it again each frame or the bar
    // disappears. Drawn before the lines, the bar lies behind the text.
    if (m_bHover) {
        if (m_pSelectBar != nullptr)
            m_pSelectBar->RenderAt(m_ptHover.x, m_ptHover.y);
        m_bHover = false;
    }
    m_kLines.Render(fx + 10, fy + 10, LINE_GAP, 0);
    // Update_ForMouse tests against this corner, so a flipped menu takes clicks where it was
    // drawn.
    m_ptDrawn = {fx, fy};
}

int cPopUpWindow::Update_ForMouse()
{
    if (!m_bShown || g_pCursor == nullptr)
        return 0;
    if (g_pCursor->CheckClickBox(m_ptDrawn.x, m_ptDrawn.y, m_nFrameWidth, m_nFrameHeight) == CCursor::OUTSIDE) {
        // A press outside closes the menu and is used up here; other mouse states outside the
        // frame are left to the windows.
        if (!popup_menu::IsPress(g_pCursor->GetButtonState()))
            return 0;
        Close();
        return 1;
    }
    const Handler pfnMouse = m_nKind > KIND_NONE && m_nKind < KIND_COUNT ? s_akKinds[m_nKind].pfnMouse : nullptr;
    if (pfnMouse == nullptr)
        return 1;
    const bool bMainBar = m_nKind == KIND_MAINBAR_QUEST || m_nKind == KIND_MAINBAR_COMMUNITY ||
                          m_nKind == KIND_MAINBAR_STORAGE;
    CsPoint kPoint{m_ptDrawn.x + 5, m_ptDrawn.y + (bMainBar ? 12 : 7)};
    int nValue = INT_MAX;
    const int nState = m_kLines.Update_ForMouse(&nValue, nullptr, kPoint, LINE_GAP, m_nFrameWidth, ROW_HEIGHT);
    // kPoint goes in as the origin of the list and is read back as the bar's position, so this has
    // to follow the call.
    m_ptHover = kPoint;
    if ((this->*pfnMouse)(nState, nValue))
        m_bHover = true;
    return 1;
}

void cPopUpWindow::AddDividerLine()
{
    m_kLines.AddTail(new cString);
    cString* pLine = new cString;
    // Every divider line refers to the one sprite, so the SetSize at the end of SetPopup stretches
    // them all at once.
    pLine->AddSprite(m_pDivider.get(), -2, 0);
    pLine->AddSizeY(8);
    m_kLines.AddTail(pLine);
}

// --- line helpers ---

cString* cPopUpWindow::NewLine(int nValue)
{
    cString* pLine = new cString;
    pLine->SetValue(nValue);
    m_kLines.AddTail(pLine);
    return pLine;
}

void cPopUpWindow::AddColorText(cString* pLine, const wchar_t* szText, int nPointSize, float r, float g, float b)
{
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(nPointSize, r, g, b);
    kInfo.SetText(szText);
    pLine->AddText(&kInfo);
}

void cPopUpWindow::AddTitleText(cString* pLine, const wchar_t* szText, int nPointSize)
{
    AddColorText(pLine, szText, nPointSize, kTitle[0], kTitle[1], kTitle[2]);
}

void cPopUpWindow::AddItemText(cString* pLine, const wchar_t* szText, int nPointSize)
{
    AddColorText(pLine, szText, nPointSize, kItem, kItem, kItem);
}

void cPopUpWindow::AddIconItem(int nValue, int nIcon, int nSpace, const wchar_t* szText, int nPointSize)
{
    constexpr int kIconKind = 34;
    cString* pLine = NewLine(nValue);
    pLine->AddIcon(15, 15, kIconKind, nIcon);
    // Widens the line while the icon is its last part, so the gap falls between icon and text.
    pLine->TailAddSizeX(nSpace);
    AddItemText(pLine, szText, nPointSize);
}

void cPopUpWindow::AddTitleLine(int nValue, const wchar_t* szText, int nPointSize)
{
    cString* pLine = NewLine(nValue);
    AddTitleText(pLine, szText, nPointSize);
    pLine->AddSizeY(5);
}

// --- the window manager's part ---

sINTERFACE_PART_HANDLERS cPopUpWindow::PartHandlers()
{
    sINTERFACE_PART_HANDLERS kHandlers;
    // A repeated create replaces the old menu. The handlers capture nothing and go through
    // g_pPopUpWindow, so they work for whichever instance is current.
    kHandlers.Create = [] {
        delete g_pPopUpWindow;
        g_pPopUpWindow = new cPopUpWindow;
        g_pPopUpWindow->Create();
    };
    kHandlers.Destroy = [] {
        delete g_pPopUpWindow;
        g_pPopUpWindow = nullptr;
    };
    kHandlers.Render = [](int) {
        if (g_pPopUpWindow == nullptr || !g_pPopUpWindow->IsShown())
            return false;
        g_pPopUpWindow->Render();
        return true;
    };
    kHandlers.ResetDevice = [] {
        if (g_pPopUpWindow != nullptr)
            g_pPopUpWindow->ResetDevice();
    };
    return kHandlers;
}
