// The partner enchant window's frame: controls, tabs, the mouse pass, drawing and its life.
#include "client/windows/character/cEnchantTactics.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cIcon.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/windows/system/cMoneyIF.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/scenes/CKestCenter.h"

#include <cstring>
#include <initializer_list>

namespace {

constexpr int kClicked = 4;  // a button's and the tabs' answer for a click
constexpr int kWindowX = 150;
constexpr int kWindowY = 65;
constexpr float kGrey = 0.98f;
constexpr int kMaskWidth = 63;
constexpr int kMaskHeight = 20;
constexpr CsPoint kMoneyAt{52, 157};
constexpr CsPoint kPanelAt{20, 75};
constexpr int kPanelWidth = 207;
constexpr int kPanelHeight = 113;
constexpr CsPoint kRemoveCloneAt{86, 132};
// One remove button serves the second item on both tabs and is moved between these two points.
// Each lies 2 pixels right of its item area: SecondArea ends at x 202 and the button stands at
// 204, CapsuleArea ends at 139 and the button stands at 141.
constexpr CsPoint kRemoveSecondEnchantAt{204, 132};
constexpr CsPoint kRemoveSecondResetAt{141, 132};
constexpr int kLevelIconKind = 36;
constexpr int kStatTooltipKind = 6;
constexpr int kItemTooltipKind = 1;
constexpr int kItemTooltipValue = 55;
constexpr int kTooltipMinWidth = 310;
constexpr int kButtonStyle = 0;
constexpr const char* kCloseTexture = "System\\Ch_Close.tga";
constexpr const char* kSelectedMaskName = "State_Selected_AT";

} // namespace

// Destroy has to run here, while this class's members still exist: it unlocks the registered
// inventory positions, and a virtual call from the base destructor would no longer reach this
// override.
cEnchantTactics::~cEnchantTactics()
{
    if (IsCreated())
        Destroy();
}

// Makes two groups of controls. Those from AddButton, AddButtonType and AddRadioButtonString are
// kept as plain pointers that Destroy nulls after DeleteScript. The ones held in unique_ptr
// members must be rendered, updated and reset by this class itself, so a new one needs a place in
// Render, ResetChildPosition and Destroy.
void cEnchantTactics::Create(int)
{
    if (!BeginCreate())
        return;
    InitScript("EnchantTactics\\Win.tga", kWindowX, kWindowY, kWidth, kHeight, true, ANCHOR_NONE, ANCHOR_NONE);
    AddTitle(TranslateKorToEng(L"펠코 강화"), 0, 7, 11, kGrey, kGrey, kGrey);
    m_pEnchantPanel = MakeOwnedSprite(GetRoot(), kPanelAt.x, kPanelAt.y, kPanelWidth, kPanelHeight,
                                 "EnchantTactics\\Enchant_Win.tga");
    m_pResetPanel = MakeOwnedSprite(GetRoot(), kPanelAt.x, kPanelAt.y, kPanelWidth, kPanelHeight,
                               "EnchantTactics\\Weak_Win.tga");
    m_pClose = AddButton(433, 8, 16, 16, 0, 16, kCloseTexture, UI_SOUND_NONE);

    cText::sTEXTINFO kName;
    kName.InitDefaultFont(9, kGrey, kGrey, kGrey);
    kName.uAlign = cText::ALIGN_CENTER;
    CsC_AvObject* pPartner = g_pCharMng != nullptr ? g_pCharMng->GetMyPelko(0) : nullptr;
    kName.SetText(pPartner != nullptr ? pPartner->GetName() : nullptr);
    AddText(&kName, 337, 46);

    m_pMoney = std::make_unique<cMoneyIF>();
    m_pMoney->Init(cMoneyIF::DISPLAY_UNITS, sMONEY{}, false, kGrey, kGrey, kGrey, cText::ALIGN_LEFT, 9);
    m_pHoverMask = MakeOwnedSprite(GetRoot(), 0, 0, kMaskWidth, kMaskHeight, "EnchantTactics\\Power_Mask_02.tga");
    m_pDimMask = MakeOwnedSprite(GetRoot(), 0, 0, kMaskWidth, kMaskHeight, "EnchantTactics\\Power_Mask_01.tga");
    m_pSelectedMask = MakeOwnedSprite(GetRoot(), 0, 0, kMaskWidth, kMaskHeight, "EnchantTactics\\Power_Mask_03.tga");
    m_pStart = AddButtonType(355, 195, 75, 32, kButtonStyle, TranslateKorToEng(L"강화"), UI_SOUND_NONE);
    m_pFind = AddButtonType(250, 195, 85, 32, kButtonStyle, TranslateKorToEng(L"플렉손 장착"), UI_SOUND_NONE);
    m_pCaption = MakeOwnedText(GetRoot(), 240, 160, TranslateKorToEng(L"성공시 강화 능력치 :"), 9, kGrey, kGrey, kGrey,
                               cText::ALIGN_LEFT);
    m_pGain = MakeOwnedText(GetRoot(), 343, 160, L" ", 9, kGrey, kGrey, 0.0f, cText::ALIGN_LEFT);

    m_pTabs = AddRadioButtonString(25, 50, 75, 21, kButtonStyle, TranslateKorToEng(L"강화"));
    m_pTabs->AddNodeText(101, 50, 75, 21, kButtonStyle, TranslateKorToEng(L"초기화"));
    m_pTabs->SetCheckIndex(TAB_ENCHANT, false);

    m_pRemoveClone = std::make_unique<cButton>();
    m_pRemoveClone->Init(GetRoot(), kRemoveCloneAt.x, kRemoveCloneAt.y, 16, 16, kCloseTexture, false);
    m_pRemoveClone->SetTexToken(0, 16);
    m_pRemoveSecond = std::make_unique<cButton>();
    m_pRemoveSecond->Init(GetRoot(), kRemoveSecondEnchantAt.x, kRemoveSecondEnchantAt.y, 16, 16, kCloseTexture, false);
    m_pRemoveSecond->SetTexToken(0, 16);

    // Nulled by hand before ResetEnchantTab, because ForgetClone and ForgetSecond unlock a
    // position when their pointer is set; here nothing is registered yet.
    m_pClone = nullptr;
    m_nCloneIndex = kNoIndex;
    m_pSecond = nullptr;
    m_nSecondIndex = kNoIndex;
    // Comes last because it writes to the money display and the buttons made above; its null
    // checks would silently skip any control that did not exist yet.
    ResetEnchantTab();
}

// The two Forget calls come first, as they need the stored pointers and indices to unlock the
// positions. The selection and the waiting flag are left as they are; the next Create resets them
// through ResetEnchantTab.
void cEnchantTactics::Destroy()
{
    ForgetClone();
    ForgetSecond();
    m_pRemoveClone.reset();
    m_pRemoveSecond.reset();
    m_pHoverMask.reset();
    m_pDimMask.reset();
    m_pSelectedMask.reset();
    m_pEnchantPanel.reset();
    m_pResetPanel.reset();
    m_pMoney.reset();
    m_pCaption.reset();
    m_pGain.reset();
    DeleteScript();
    // These pointers are nulled because the other methods take a non-null pointer as a sign that
    // the control exists.
    m_pClose = m_pFind = m_pStart = nullptr;
    m_pTabs = nullptr;
    m_kGrades.clear();
}

// The base class closes the window first; after that only the global scene pointer is used, no
// member of this window.
void cEnchantTactics::CloseInternal()
{
    cBaseWindow::CloseInternal();
    if (g_pKestCenter != nullptr)
        g_pKestCenter->ReturnToRoom();
}

bool cEnchantTactics::OnEscape()
{
    Close(true);
    return true;
}

// Without the tab control, before Create or after Destroy, the enchant tab is reported.
int cEnchantTactics::GetTab() const
{
    return m_pTabs != nullptr ? m_pTabs->GetCheckIndex() : TAB_ENCHANT;
}

cWindow* cEnchantTactics::GetControl(const char* pcName) const
{
    // The name stands for the mask on AT only. With BL selected the answer is null, even though
    // the same sprite is being drawn over BL. Other names, and null, go to the base class.
    if (pcName != nullptr && std::strcmp(pcName, kSelectedMaskName) == 0)
        return m_nSelected == STAT_AT ? m_pSelectedMask.get() : nullptr;
    return cBaseWindow::GetControl(pcName);
}

CsPoint cEnchantTactics::GetStatAreaPos(const char* pcName) const
{
    // The order must follow eSTAT, since the index found here also picks the rectangle. With the
    // client origin at (150, 65), "State_BL" is index 1 and gives (508, 151).
    static const char* const kNames[STAT_COUNT] = {"State_AT", "State_BL", "State_CT", "State_EV"};
    for (int i = 0; i < STAT_COUNT && pcName != nullptr; ++i) {
        if (std::strcmp(pcName, kNames[i]) == 0) {
            const CsPoint kRoot = GetRootClient();
            const CsRect kArea = StatArea(i);
            return {kRoot.x + kArea.left, kRoot.y + kArea.top};
        }
    }
    return {0, 0};
}

CsRect cEnchantTactics::StatArea(int nStat)
{
    // Window coordinates in eSTAT order. Each area is 63 by 20, the size of the masks drawn over
    // it (kMaskWidth, kMaskHeight), so both have to change together. An index outside the range,
    // such as STAT_NONE, gives a default rectangle.
    static const CsRect kAreas[STAT_COUNT] = {
        {257, 86, 320, 106}, {358, 86, 421, 106}, {257, 120, 320, 140}, {358, 120, 421, 140}};
    return nStat >= 0 && nStat < STAT_COUNT ? kAreas[nStat] : CsRect{};
}

// --- tabs ---

void cEnchantTactics::ResetEnchantTab()
{
    // Returns the window to an empty enchant tab: selection, waiting flag, both items, cost and
    // captions. The second item has to go too, because m_pSecond holds a capsule on the other tab
    // and a backup disk on this one.
    m_nSelected = m_nHovered = STAT_NONE;
    m_bWaiting = 0;
    ForgetClone();
    ForgetSecond();
    SetMoney(0);
    SetFindLabel(L"플렉손 장착");
    SetStartButton(L"강화", "EnchantStartBtn");
    if (m_pRemoveSecond != nullptr)
        m_pRemoveSecond->SetPos(kRemoveSecondEnchantAt.x, kRemoveSecondEnchantAt.y);
}

// The counterpart for the reset tab. The clone must be forgotten here: this tab neither draws it
// nor updates its remove button, so its position would stay locked with nothing on the tab to
// release it.
void cEnchantTactics::ResetResetTab()
{
    m_nSelected = m_nHovered = STAT_NONE;
    m_bWaiting = 0;
    ForgetClone();
    ForgetSecond();
    SetMoney(0);
    SetFindLabel(L"리셋캡슐 장착");
    SetStartButton(L"초기화", "EnchantResetBtn");
    if (m_pRemoveSecond != nullptr)
        m_pRemoveSecond->SetPos(kRemoveSecondResetAt.x, kRemoveSecondResetAt.y);
}

// The label names what the find button is to fit next. On the enchant tab that is the clone while
// none is registered, then the backup disk, so this has to be called whenever m_pClone changes.
void cEnchantTactics::UpdateFindLabel()
{
    if (GetTab() == TAB_RESET)
        SetFindLabel(L"리셋캡슐 장착");
    else
        SetFindLabel(m_pClone != nullptr ? L"백업디스크 장착" : L"플렉손 장착");
}

void cEnchantTactics::SetFindLabel(const wchar_t* pKorean)
{
    // The text is also kept in a member, so GetFindLabel answers even when the button does not
    // exist.
    m_strFindLabel = TranslateKorToEng(pKorean);
    if (m_pFind != nullptr)
        m_pFind->SetText(m_strFindLabel.c_str());
}

void cEnchantTactics::SetStartButton(const wchar_t* pKorean, const char* pcName)
{
    if (m_pStart == nullptr)
        return;
    m_pStart->SetText(TranslateKorToEng(pKorean));
    m_pStart->SetName(pcName);
}

void cEnchantTactics::SetMoney(int64_t nAmount)
{
    if (m_pMoney == nullptr)
        return;
    sMONEY kMoney{};
    // Negative amounts are shown as 0; cast directly, -1 would become 18446744073709551615.
    kMoney.Set(static_cast<uint64_t>(nAmount < 0 ? 0 : nAmount));
    m_pMoney->SetMoney(kMoney);
}

// Reads the cost back from the money display, as the window keeps no separate field for it.
// Without the display it is 0.
int64_t cEnchantTactics::GetShownCost() const
{
    return m_pMoney != nullptr ? m_pMoney->GetMoney().GetTotal() : 0;
}

// The unlock must come before the index is set to kNoIndex. With no clone registered nothing is
// unlocked, so repeated calls do no harm to other locks.
void cEnchantTactics::ForgetClone()
{
    if (m_pClone != nullptr && g_pDataMng != nullptr)
        g_pDataMng->UnlockPos(m_nCloneIndex);
    m_pClone = nullptr;
    m_nCloneIndex = kNoIndex;
}

// Works like ForgetClone but leaves the clone registered, so a backup disk can be taken out alone.
void cEnchantTactics::ForgetSecond()
{
    if (m_pSecond != nullptr && g_pDataMng != nullptr)
        g_pDataMng->UnlockPos(m_nSecondIndex);
    m_pSecond = nullptr;
    m_nSecondIndex = kNoIndex;
}

// --- mouse ---

CsPoint cEnchantTactics::CursorInWindow() const
{
    // Turns the screen position into window coordinates for the area rectangles. A cursor at (420,
    // 160) with the client origin at (150, 65) gives (270, 95), which lies in the AT area.
    const CsPoint kCursor = g_pCursor != nullptr ? g_pCursor->GetPos() : CsPoint{};
    const CsPoint kRoot = GetRootClient();
    return {kCursor.x - kRoot.x, kCursor.y - kRoot.y};
}

// The area is in window coordinates and the tooltip is placed on the screen, so the client origin
// is added. Nothing is shown without a record or a tooltip.
void cEnchantTactics::ItemTooltip(const CsRect& kArea, const cItemData* pSlot) const
{
    if (pSlot == nullptr || g_pTooltipMng == nullptr || g_pTooltipMng->GetTooltip() == nullptr)
        return;
    const CsPoint kRoot = GetRootClient();
    g_pTooltipMng->GetTooltip()->SetTooltip(kRoot.x + kArea.left, kRoot.y + kArea.top, 32, 32, kTooltipMinWidth,
                                            kItemTooltipKind, static_cast<int>(pSlot->GetId()), 0, kItemTooltipValue,
                                            0, 0, 0, 0, 0, const_cast<cItemData*>(pSlot));
}

// Asks the controls in turn: close, tabs, start, find, the stat areas, then the remove buttons. A
// button that answers non-zero ends the pass, so a press on it does not reach the window drag at
// the end. The result is the base class's, whichever control answered.
int cEnchantTactics::Update_ForMouse()
{
    // Cleared before the base call and its early return, so the hover mark goes when the mouse
    // leaves the window.
    m_nHovered = STAT_NONE;
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return 0;
    const int nClose = m_pClose != nullptr ? m_pClose->Update_ForMouse() : 0;
    if (nClose == kClicked)
        Close(true);
    // A click on close also returns here, so no control is touched after Close has run.
    if (nClose != 0)
        return nResult;
    if (m_pTabs != nullptr) {
        const int nTab = m_pTabs->GetCheckIndex();
        // The index from before the update is compared with the new one: a click on the tab
        // already open changes nothing and keeps the registered items.
        if (m_pTabs->Update_ForMouse() == kClicked && m_pTabs->GetCheckIndex() != nTab) {
            if (m_pTabs->GetCheckIndex() == TAB_RESET)
                ResetResetTab();
            else
                ResetEnchantTab();
            return nResult;
        }
    }
    if (m_pStart != nullptr) {
        const int nStart = m_pStart->Update_ForMouse();
        if (nStart == kClicked) {
            OnStartButton();
            return nResult;
        }
        if (nStart != 0)
            return nResult;
    }
    if (m_pFind != nullptr) {
        const int nFind = m_pFind->Update_ForMouse();
        if (nFind == kClicked) {
            AutoRegister();
            return nResult;
        }
        if (nFind != 0)
            return nResult;
    }

    const CsPoint kPoint = CursorInWindow();
    const CsPoint kRoot = GetRootClient();
    // The areas do not overlap, so at most one matches. There is no return here, as the remove
    // buttons and the drag still have to be checked.
    for (int i = 0; i < STAT_COUNT; ++i) {
        const CsRect kArea = StatArea(i);
        if (!kArea.PtInRect(kPoint))
            continue;
        if (g_pTooltipMng != nullptr && g_pTooltipMng->GetTooltip() != nullptr)
            g_pTooltipMng->GetTooltip()->SetTooltip(kRoot.x + kArea.left, kRoot.y + kArea.top, 64, 32,
                                                    kTooltipMinWidth, kStatTooltipKind, i, 0);
        // The selected stat is never marked as hovered, though its tooltip is still shown.
        if (i != m_nSelected)
            m_nHovered = i;
    }
    // Handled before the tabs part ways because both use this button. Removing the second item
    // keeps the clone and the shown cost.
    if (m_pRemoveSecond != nullptr) {
        const int nRemove = m_pRemoveSecond->Update_ForMouse();
        if (nRemove == kClicked) {
            ForgetSecond();
            UpdateFindLabel();
            return nResult;
        }
        if (nRemove != 0)
            return nResult;
    }
    if (GetTab() == TAB_RESET) {
        if (m_pSecond != nullptr && CapsuleArea().PtInRect(kPoint))
            ItemTooltip(CapsuleArea(), m_pSecond);
    } else {
        const int nRemove = m_pRemoveClone != nullptr ? m_pRemoveClone->Update_ForMouse() : 0;
        if (nRemove == kClicked) {
            ForgetClone();
            // The cost and the gain are refreshed together with the clone's removal; a registered
            // backup disk stays.
            SetMoney(0);
            UpdateFindLabel();
            ShowGain();
            return nResult;
        }
        if (nRemove != 0)
            return nResult;
        if (m_pClone != nullptr && CloneArea().PtInRect(kPoint))
            ItemTooltip(CloneArea(), m_pClone);
        if (m_pSecond != nullptr && SecondArea().PtInRect(kPoint))
            ItemTooltip(SecondArea(), m_pSecond);
    }
    // Reached only when no button has answered, so dragging starts from the free parts of the
    // window, stat and item areas included.
    if (g_pCursor != nullptr && g_pCursor->GetButtonState() == CCursor::PRIMARY_DOWN)
        BeginMoveWindow();
    return nResult;
}

bool cEnchantTactics::OnLButtonUp(CsPoint kPos)
{
    // Every release is passed to SelectStat, which gets window coordinates; whether a stat area
    // was hit is not tested here.
    const CsPoint kRoot = GetRootClient();
    SelectStat({kPos.x - kRoot.x, kPos.y - kRoot.y});
    return true;
}

// --- drawing ---

void cEnchantTactics::Render()
{
    // Draws from back to front: the script's controls, the tab's panel, the cost, the masks, the
    // items with their remove buttons, the level icons and finally the overlay. What must stay
    // visible on top of the panel has to come after it.
    RenderScript();
    const bool bEnchantTab = GetTab() != TAB_RESET;
    cSprite* pPanel = bEnchantTab ? m_pEnchantPanel.get() : m_pResetPanel.get();
    if (pPanel != nullptr)
        pPanel->Render();
    const CsPoint kRoot = GetRootClient();
    if (m_pMoney != nullptr)
        m_pMoney->Render(kRoot.x + kMoneyAt.x, kRoot.y + kMoneyAt.y);
    // With no stat selected there are no masks at all, so a hovered stat then shows only its
    // tooltip.
    if (m_nSelected != STAT_NONE) {
        for (int i = 0; i < STAT_COUNT; ++i) {
            const CsRect kArea = StatArea(i);
            // Three sprites serve four areas, each drawn again at the next position. With BL
            // selected and EV hovered, BL gets the selected mask, EV the hover mask, and AT and CT
            // the dim one.
            cSprite* pMask = i == m_nSelected  ? m_pSelectedMask.get()
                             : i == m_nHovered ? m_pHoverMask.get()
                                               : m_pDimMask.get();
            if (pMask != nullptr)
                pMask->RenderAt(kArea.left, kArea.top);
        }
    }
    if (bEnchantTab) {
        if (m_nSelected != STAT_NONE) {
            if (m_pCaption != nullptr)
                m_pCaption->Render();
            if (m_pGain != nullptr)
                m_pGain->Render();
        }
        if (g_pIcon != nullptr) {
            if (m_pClone != nullptr)
                g_pIcon->RenderItem(m_pClone, kRoot.x + CloneArea().left, kRoot.y + CloneArea().top, true);
            if (m_pSecond != nullptr)
                g_pIcon->RenderItem(m_pSecond, kRoot.x + SecondArea().left, kRoot.y + SecondArea().top, true);
        }
        if (m_pRemoveClone != nullptr)
            m_pRemoveClone->Render();
        if (m_pRemoveSecond != nullptr)
            m_pRemoveSecond->Render();
    } else {
        if (g_pIcon != nullptr && m_pSecond != nullptr)
            g_pIcon->RenderItem(m_pSecond, kRoot.x + CapsuleArea().left, kRoot.y + CapsuleArea().top, true);
        if (m_pRemoveSecond != nullptr)
            m_pRemoveSecond->Render();
    }
    if (g_pIcon != nullptr) {
        // Drawn on both tabs. The level picks the picture, and the icon stands 23 pixels left of
        // the stat's area and 2 below its top: for AT at (234, 88) in the window.
        for (int i = 0; i < STAT_COUNT; ++i) {
            const CsRect kArea = StatArea(i);
            g_pIcon->RenderIconAt(kLevelIconKind, kRoot.x + kArea.left - 23, kRoot.y + kArea.top + 2,
                                  StatLevel(i));
        }
    }
    // Comes last so that the overlay covers everything drawn above while the window is disabled.
    if (!IsEnableWindow() && GetDisableOverlay() != nullptr)
        GetDisableOverlay()->Render();
}

// The first call handles the script's controls, the second the ones this class holds itself.
void cEnchantTactics::ResetDevice()
{
    ResetDeviceScript();
    ResetChildPosition();
}

void cEnchantTactics::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    // The owned controls are listed by hand, and one left out would miss its reset. The null check
    // covers calls made while the window has no controls.
    for (cWindow* pControl : std::initializer_list<cWindow*>{
             m_pMoney.get(), m_pHoverMask.get(), m_pDimMask.get(), m_pSelectedMask.get(), m_pRemoveClone.get(),
             m_pRemoveSecond.get(), m_pEnchantPanel.get(), m_pResetPanel.get()}) {
        if (pControl != nullptr)
            pControl->ResetDevice();
    }
    if (m_pCaption != nullptr)
        m_pCaption->ResetDevice();
    if (m_pGain != nullptr)
        m_pGain->ResetDevice();
}
