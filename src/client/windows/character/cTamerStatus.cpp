// The tamer status window's life, frame and dispatch to its tabs.
#include "client/windows/character/cTamerStatus.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cRadioButton.h"
#include "client/ui/cRenderTex.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/characters/CharacterPools.h"

#include "client/ui/cIcon.h"

namespace {

constexpr int kRadioStyle = 6;  // "System\\Btn_Radio1.tga"
constexpr int kRadioWidth = 70;
constexpr int kRadioHeight = 23;
constexpr int kCloseX = 235;
constexpr int kCloseY = 7;
constexpr int kCloseSize = 16;
constexpr int kCloseSound = 23;  // the close button plays none of its own: the window's close does
constexpr char kCloseTexture[] = "System\\Ch_Close.tga";

} // namespace

CTamerUser* GetPlayerTamerUser()
{
    CsC_AvObject* pTamer = g_pCharMng != nullptr ? g_pCharMng->GetMyTamer() : nullptr;
    // The class ID is what makes the static_cast below valid; a tamer object of another class is
    // answered with null, like no tamer at all.
    if (pTamer == nullptr || pTamer->GetClassID() != CHAR_CLASS_TAMER_USER)
        return nullptr;
    return static_cast<CTamerUser*>(pTamer);
}

cTamerStatus::~cTamerStatus()
{
    // Destroy runs only for a window still built. The dialog is closed separately afterwards, so
    // that happens even when Destroy was skipped.
    if (IsCreated())
        Destroy();
    m_kDelete.Close();
}

// --- life ---

void cTamerStatus::Create(int /*nValue*/)
{
    // Runs before BeginCreate is asked, so the position is set back to (100, 100) even when
    // BeginCreate refuses and nothing is built.
    SetRootClientDirect(kDesignPos.x, kDesignPos.y);
    if (!BeginCreate())
        return;
    InitScript(nullptr, kDesignPos.x, kDesignPos.y, kWidth, kHeight, true, ANCHOR_NONE, ANCHOR_NONE, true);
    m_pClose = AddButton(kCloseX, kCloseY, kCloseSize, kCloseSize, 0, kCloseSize, kCloseTexture, kCloseSound);

    CreateTamerTab();
    CreateVokarTab();
    CreateSkillTab();

    // The nodes must be added in the order of eTAB, because GetTab's check index is compared with
    // those values. They sit edge to edge: x is 1, 71 and 141, one node width of 70 apart.
    m_pRadio = AddRadioButtonString(1, 3, kRadioWidth, kRadioHeight, kRadioStyle, TranslateKorToEng(L"테이머"));
    if (m_pRadio != nullptr) {
        m_pRadio->AddNodeText(71, 3, kRadioWidth, kRadioHeight, kRadioStyle, TranslateKorToEng(L"보카르"));
        m_pRadio->AddNodeText(141, 3, kRadioWidth, kRadioHeight, kRadioStyle, TranslateKorToEng(L"스킬"));
        // Passes false where SelectTab passes true, so building the window does not fire the
        // radio's change event.
        m_pRadio->SetCheckIndex(TAB_TAMER, false);
    }
}

void cTamerStatus::Destroy()
{
    // The dialog, portraits and model views go first, then the owned controls, then the script's.
    // The raw pointers between are only second references into the owned vectors or the script, so
    // they are cleared, not deleted; one left set would dangle after a close. With m_pRadio null,
    // GetTab gives -1 and the tab switches in this class take their default branch.
    CloseDeleteDialog();
    ReleasePortraits();
    m_pTamerView.reset();
    m_pDeviceView.reset();
    DeleteOwnedControls();
    m_kTamerTexts.clear();
    m_kVokarTexts.clear();
    m_kSkillTexts.clear();
    m_apStatValue = {};
    m_apSkillDelete = {};
    m_pName = m_pGuild = nullptr;
    m_pTamerBack = m_pVokarBack = m_pSkillBack = nullptr;
    m_pOpenFrame = m_pLockedFrame = m_pCardFrame = m_pChipFrame = nullptr;
    m_pRadio = nullptr;
    m_pClose = nullptr;
    DeleteScript();
}

void cTamerStatus::PlayOpenSound()
{
    PlayInterfaceSound(UI_SOUND_WINDOW_OPEN);
}

bool cTamerStatus::OnEscape()
{
    Close(true);
    return true;
}

// --- the tab's own controls ---

void cTamerStatus::RenderLockMask(CsPoint kAt)
{
    if (g_pIcon != nullptr)
        g_pIcon->RenderMask(SlotMouseState::FIXED, kAt.x, kAt.y, kSlotSize, kSlotSize);
}

void cTamerStatus::RequestTooltip(const sSLOT_RECT& kSlot, int nMinWidth, int nKind, int nMainId, int nValue1,
                                  int nValue3, void* pData, CsPoint kArea)
{
    cTooltip* pTooltip = g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
    if (pTooltip == nullptr)
        return;
    // The slot is kept in window coordinates, while the tooltip is placed on the screen: with the
    // root at (100, 100), a slot at (42, 90) is passed as (142, 190).
    const CsPoint kAt = ScreenOf(kSlot);
    pTooltip->SetTooltip(kAt.x, kAt.y, kArea.x, kArea.y, nMinWidth, nKind, nMainId, 0, nValue1, 0, nValue3, 0, 0, 0,
                         pData);
}

// --- frame ---

void cTamerStatus::Update(float* /*pfElapsed*/)
{
    // The stats are refreshed only while their tab is shown; moving the window goes on under any
    // tab.
    if (GetTab() == TAB_TAMER)
        RefreshStats();
    UpdateMoveWindow();
}

// Offers the mouse to one taker after another: the deletion dialog, the base window, the radio,
// the close button, the current tab, and last the title bar. The order matters, because the radio
// and the close button lie inside the 28 pixel title strip that starts a move. An open dialog that
// takes the mouse ends the pass with 2, which is how it keeps the window under it from reacting.
int cTamerStatus::Update_ForMouse()
{
    if (UpdateDeleteDialog())
        return 2;
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0)
        return nResult;
    if (m_pRadio != nullptr) {
        const int nRadio = m_pRadio->Update_ForMouse();
        if (nRadio == 4)
            PlayInterfaceSound(kTabSound);
        // Here -1 means that no node is concerned; any other answer ends the pass, so pressing a
        // tab neither reaches the slots nor drags the window.
        if (nRadio != -1)
            return nResult;
    }
    const int nClose = m_pClose != nullptr ? m_pClose->Update_ForMouse() : 0;
    if (nClose == 4) {
        // Return straight after closing: Destroy frees the controls, so m_pClose and the tab's
        // slots must not be used any further in this pass.
        Close(true);
        return nResult;
    }
    if (nClose == 0) {
        const int nCursor = g_pCursor != nullptr ? g_pCursor->GetButtonState() : CCursor::NONE;
        bool bTaken = false;
        switch (GetTab()) {
        case TAB_TAMER: bTaken = MouseTamerTab(nCursor); break;
        case TAB_VOKAR: bTaken = MouseVokarTab(nCursor); break;
        case TAB_SKILL: bTaken = MouseSkillTab(nCursor); break;
        default: break;
        }
        if (bTaken)
            return nResult;
    }
    if (g_pCursor != nullptr) {
        const CsPoint kRoot = GetRootClient();
        if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, kWidth, kTitleHeight) != CCursor::OUTSIDE)
            BeginMoveWindow();
    }
    return nResult;
}

void cTamerStatus::OnMouseOutWindow()
{
    cBaseWindow::OnMouseOutWindow();
    // Only a held primary button with no icon on the cursor yet goes on. This catches a drag that
    // leaves the window before the slot code saw the pointer leave the slot; the false passed
    // below means that the pointer is outside the pressed slot.
    if (g_pCursor == nullptr || g_pCursor->GetButtonState() != CCursor::PRIMARY_HELD || g_pCursor->GetIconKind() != 0)
        return;
    const CsPoint kPoint = WindowPoint();
    switch (GetTab()) {
    case TAB_TAMER: EquipButtonUp(SlotMouseState::LEFT_PRESSED, false, kPoint); break;
    case TAB_VOKAR: ChipButtonUp(SlotMouseState::LEFT_PRESSED, false, kPoint); break;
    case TAB_SKILL: SkillButtonUp(SlotMouseState::LEFT_PRESSED, false, kPoint); break;
    default: break;
    }
}

bool cTamerStatus::OnLButtonUp(CsPoint kPos)
{
    const CsPoint kRoot = GetRootClient();
    // The position comes in screen coordinates, the slots are in window ones. With the root at
    // (100, 100), a release at (150, 210) becomes (50, 110), which lies in the first basic skill
    // slot.
    const CsPoint kPoint{kPos.x - kRoot.x, kPos.y - kRoot.y};
    switch (GetTab()) {
    case TAB_TAMER: EquipButtonUp(SlotMouseState::LEFT_PRESSED, true, kPoint); break;
    case TAB_VOKAR:
        PartnerButtonUp(SlotMouseState::LEFT_PRESSED, kPoint);
        ChipButtonUp(SlotMouseState::LEFT_PRESSED, true, kPoint);
        break;
    case TAB_SKILL: SkillButtonUp(SlotMouseState::LEFT_PRESSED, true, kPoint); break;
    default: break;
    }
    return true;
}

bool cTamerStatus::OnRButtonUp(CsPoint kPos)
{
    const CsPoint kRoot = GetRootClient();
    const CsPoint kPoint{kPos.x - kRoot.x, kPos.y - kRoot.y};
    switch (GetTab()) {
    case TAB_TAMER: EquipButtonUp(SlotMouseState::RIGHT_PRESSED, true, kPoint); break;
    case TAB_VOKAR:
        PartnerButtonUp(SlotMouseState::RIGHT_PRESSED, kPoint);
        ChipButtonUp(SlotMouseState::RIGHT_PRESSED, true, kPoint);
        break;
    case TAB_SKILL: SkillButtonUp(SlotMouseState::RIGHT_PRESSED, true, kPoint); break;
    default: break;
    }
    return true;
}

bool cTamerStatus::OnDropIcon(int nKind, int nId, int /*nCount*/)
{
    switch (GetTab()) {
    case TAB_TAMER: return DropOnTamerTab(nKind, nId);
    case TAB_VOKAR: return DropOnVokarTab(nKind, nId);
    default:
        // The skill tab accepts no drops, so the carried icon is let go here; otherwise it would
        // stay on the cursor.
        if (g_pCursor != nullptr)
            g_pCursor->ReleaseIcon();
        return false;
    }
}

void cTamerStatus::Render()
{
    switch (GetTab()) {
    case TAB_TAMER: RenderTamerTab(); break;
    case TAB_VOKAR: RenderVokarTab(); break;
    case TAB_SKILL: RenderSkillTab(); break;
    default: break;
    }
    // Drawn after the tab, since the tab's background spans the full window width and would cover
    // the radio and the close button. The dialog comes last to lie over both.
    RenderScript();
    m_kDelete.Render();
}

void cTamerStatus::ResetDevice()
{
    ResetDeviceScript();
    // Also does the device reset of the owned controls and the two model views, so they are not
    // named again here.
    ResetChildPosition();
    m_kDelete.ResetDevice();
}

void cTamerStatus::ResetChildPosition()
{
    cStatusTabWindow::ResetChildPosition();
    ResetOwnedControls();
    if (m_pTamerView != nullptr && m_pTamerView->GetDisplay() != nullptr)
        m_pTamerView->GetDisplay()->ResetDevice();
    if (m_pDeviceView != nullptr && m_pDeviceView->GetDisplay() != nullptr)
        m_pDeviceView->GetDisplay()->ResetDevice();
}

// --- the deletion dialog ---

void cTamerStatus::OpenDeleteDialog(int nSlot)
{
    m_kDelete.Open(nSlot);
}

void cTamerStatus::CloseDeleteDialog()
{
    m_kDelete.Close();
}

bool cTamerStatus::UpdateDeleteDialog()
{
    return m_kDelete.Update();
}

// --- reading ---

cText* cTamerStatus::GetStatText(int nRow) const
{
    return nRow >= 0 && nRow < kStatCount ? m_apStatValue[static_cast<size_t>(nRow)] : nullptr;
}

sSLOT_RECT* cTamerStatus::GetEquipSlot(int i)
{
    // The bound is inclusive, unlike in the getters below: the array holds kEquipCount + 1 slots,
    // and index 12 is the device slot.
    return i >= 0 && i <= kEquipCount ? &m_akEquip[static_cast<size_t>(i)] : nullptr;
}

sSLOT_RECT* cTamerStatus::GetPartnerSlot(int i)
{
    return i >= 0 && i < kPartnerSlots ? &m_akPartner[static_cast<size_t>(i)] : nullptr;
}

sSLOT_RECT* cTamerStatus::GetChipSlot(int i)
{
    return i >= 0 && i < kChipSlots ? &m_akChip[static_cast<size_t>(i)] : nullptr;
}

sSLOT_RECT* cTamerStatus::GetBasicSlot(int i)
{
    return i >= 0 && i < kBasicSkills ? &m_akBasic[static_cast<size_t>(i)] : nullptr;
}

sSLOT_RECT* cTamerStatus::GetActiveSlot(int i)
{
    return i >= 0 && i < kGroupSkills ? &m_akActive[static_cast<size_t>(i)] : nullptr;
}

sSLOT_RECT* cTamerStatus::GetPassiveSlot(int i)
{
    return i >= 0 && i < kGroupSkills ? &m_akPassive[static_cast<size_t>(i)] : nullptr;
}

cButton* cTamerStatus::GetSkillDeleteButton(int i) const
{
    return i >= 0 && i < kGroupSkills ? m_apSkillDelete[static_cast<size_t>(i)] : nullptr;
}

cCharImage* cTamerStatus::GetPortrait(int i) const
{
    return i >= 0 && i < kPartnerSlots ? m_apPortrait[static_cast<size_t>(i)] : nullptr;
}
