/*
 * Builds a small text window near the middle of the screen for one inventory item and sends what
 * the player types together with that item's position. Create stores the position, then makes the
 * sprites, the buttons and last the edit box. Button and Enter both end in Send, which reads the
 * box, passes the text to the game connection and closes the window. The edit box pointer doubles
 * as the sign that the window is built, so the methods that use the box check it first.
 */
#include "client/windows/social/cShout.h"

#include "client/network/cCliGame.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/shell/ime/CIMEContext.h"
#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/windows/system/cOwnerBoundDialog.h"
#include "client/world/playerdata/CDataMng.h"

#include <iterator>

namespace {

constexpr int kClicked = 4;
constexpr int kTitlePoints = 11;
constexpr int kTextPoints = 9;
constexpr float kGrey = 0.98f;

constexpr const char* kKindIcons[] = {"Chat\\Ye_Icon.tga", "Chat\\Re_Icon.tga", "Chat\\Gr_Icon.tga",
                                      "Chat\\Bl_Icon.tga", "Chat\\Wh_Icon.tga"};
// Ties the table to the kind range: 169 - 165 + 1 = 5 icons. Widening the range without adding an
// icon stops the build instead of letting KindIcon read past the array.
static_assert(std::size(kKindIcons) == cShout::kLastKind - cShout::kFirstKind + 1);

std::wstring TrimRightSpaces(std::wstring strText)
{
    // Works on its own copy and removes plain spaces only, so a text of nothing but spaces ends up
    // empty and Send refuses it.
    while (!strText.empty() && strText.back() == L' ')
        strText.pop_back();
    return strText;
}

// The kind (item class) of the item at an inventory position; 0 without one.
int ItemKindAt(uint32_t nPosition, uint32_t& nItemID)
{
    nItemID = 0;
    if (g_pDataMng == nullptr)
        return 0;
    const cItemData* pSlot = g_pDataMng->GetInven().GetSlot(static_cast<int32_t>(nPosition));
    if (pSlot == nullptr)
        return 0;
    // The id is handed out even when no item info is found for it, so a caller can hold a valid id
    // together with kind 0.
    nItemID = pSlot->GetId();
    const CsItemMng::sINFO* pInfo = cData_Inven::FindItemInfo(nItemID);
    return pInfo != nullptr ? pInfo->nClass : 0;
}

} // namespace

cShout::cShout()
{
    SetWindowName(kWindowName);
}

cShout::~cShout()
{
    Destroy();
}

const char* cShout::KindIcon(int nKind)
{
    if (nKind < kFirstKind || nKind > kLastKind)
        return nullptr;
    // Kind 167, for example, gives index 167 - 165 = 2, the third icon.
    return kKindIcons[nKind - kFirstKind];
}

void cShout::Create(int nValue)
{
    // Shown already: the first item's position stays in use.
    if (IsCreated())
        return;
    m_nPosition = static_cast<uint32_t>(nValue);
    if (m_nPosition == kNoPosition)
        return;
    const int nKind = ItemKindAt(m_nPosition, m_nItemID);
    if (!BeginCreate())
        return;
    InitScript("Shout\\Win.tga", g_nScreenWidth / 2 - 176, g_nScreenHeight / 2 - 37, kWidth, kHeight, false);
    AddTitle(TranslateKorToEng(L"확 성 기"), 0, 0, kTitlePoints, kGrey, kGrey, kGrey);
    m_pClose = AddButton(325, 6, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pSend = AddButtonType(298, 32, 48, 33, 0, TranslateKorToEng(L"외치기"), UI_SOUND_NONE);
    // Any kind outside the range, including the 0 of an empty slot, gives no icon; the window
    // still opens, just without the sprite.
    if (const char* szIcon = KindIcon(nKind))
        m_pKindIcon = AddSprite(14, 43, 16, 16, szIcon);

    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kTextPoints, kGrey, kGrey, kGrey);
    m_pEdit = std::make_unique<cEditBox>();
    m_pEdit->Init(GetRoot(), 35, 42, 255, 16, kInfo, false);
    m_pEdit->CreateCaret(kGrey, kGrey, kGrey);
    m_pEdit->m_nMaxLength = kTextLimit;
    // The box has to take the focus here, because Update closes the window as soon as the focused
    // box is not this one.
    m_pEdit->SetFocus();
    g_IMEContext.SetConversionNative(static_cast<HWND>(g_hAppWindow));
    OwnerBoundDialog::CloseChatInput();
}

void cShout::Destroy()
{
    DeleteScript();
    // The buttons and the sprite belong to the script that was just deleted, so their pointers are
    // only cleared; the edit box is owned here and is freed by the reset.
    m_pClose = nullptr;
    m_pSend = nullptr;
    m_pKindIcon = nullptr;
    m_pEdit.reset();
}

bool cShout::Send()
{
    if (m_pEdit == nullptr)
        return false;
    const std::wstring strText = TrimRightSpaces(m_pEdit->GetFullText());
    if (strText.empty())
        return false;
    if (net::g_pGame != nullptr)
        net::g_pGame->SendShout(strText.c_str(), m_nPosition);
    Close(false);
    return true;
}

bool cShout::OnEnterKey()
{
    if (m_pEdit == nullptr)
        return false;
    Send();
    // True even when Send refused an empty text; in that case the window stays open.
    return true;
}

void cShout::Update(float*)
{
    UpdateMoveWindow();
    if (m_pEdit != nullptr && g_pFocusEditBox != m_pEdit.get())
        Close(false);
}

int cShout::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    if (m_pClose != nullptr && m_pClose->Update_ForMouse() == kClicked) {
        Close(true);
        // Leaves at once, since closing may already have torn down the controls that the lines
        // below would use. The Send branch returns for the same reason.
        return nResult;
    }
    if (m_pSend != nullptr && m_pSend->Update_ForMouse() == kClicked) {
        Send();
        return nResult;
    }
    if (m_pEdit != nullptr)
        m_pEdit->Update_ForMouse();
    // The strip asks for a move; the window is not movable, so the move does not start.
    if (g_pCursor != nullptr) {
        // The strip is tested in window coordinates and covers x 0 to 265 and y 0 to 27, so the
        // close button at x 325 lies outside it.
        const CsPoint kLocal = MousePosToWindowPos(g_pCursor->GetPos().x, g_pCursor->GetPos().y);
        if (kLocal.x >= 0 && kLocal.x < kMoveStripWidth && kLocal.y >= 0 && kLocal.y < kMoveStripHeight)
            BeginMoveWindow();
    }
    return nResult;
}

void cShout::Render()
{
    RenderScript();
    if (m_pEdit != nullptr)
        m_pEdit->Render();
}

void cShout::ResetDevice()
{
    ResetDeviceScript();
    if (m_pEdit != nullptr)
        m_pEdit->ResetDevice();
}
