/*
 * Draws one mercenary slot as a stack of sprites over a 36 pixel background and opens a menu or
 * tooltip for it. SetTactics turns a creature id into a portrait, while the lock and the dead mask
 * are not stored but worked out anew from the player data and the partner frame whenever they are
 * asked for. Update_ForMouse arms the menu and OnLButtonUp opens it, so a release counts only
 * after a press was seen over the slot.
 */
#include "client/windows/hud/cTacticsWindow.h"

#include "client/object/CsC_ModelTable.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/RecordLookup.h"
#include "client/ui/CCursor.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSprite.h"
#include "client/windows/OwnedControls.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/hud/cMainPelkoWindow.h"
#include "client/windows/common/cPopUpWindow.h"
#include "client/windows/common/cTooltip.h"
#include "client/world/playerdata/CDataMng.h"

#include <string>

namespace {

constexpr int kSize = 36;
constexpr int kTooltipWidth = 140;
constexpr int kMenuExtraWidth = 120;

std::unique_ptr<cSprite> MakeOverlay(cWindow* pParent, const char* pcTexture)
{
    return MakeOwnedSprite(pParent, 0, 0, kSize, kSize, pcTexture);
}

// Without player data the count is 0, which makes every slot locked.
int OpenPlaces()
{
    return g_pDataMng != nullptr ? g_pDataMng->GetTactics().GetOpenSlotCount() : 0;
}

// Death is read from the partner frame's blink state; with no such frame the partner counts as
// alive.
bool IsPartnerDead()
{
    const auto* pFrame = cGameInterface::GetWindowSafe<cMainPelkoWindow>();
    return pFrame != nullptr && pFrame->IsBlink();
}

} // namespace

cTacticsWindow::~cTacticsWindow()
{
    Destroy();
}

// The creature id is kept, so a later Create can show the same creature again.
void cTacticsWindow::Destroy()
{
    DeleteScript();
    for (std::unique_ptr<cSprite>* pp : {&m_pPortrait, &m_pActiveFrame, &m_pDeadMask, &m_pLock})
        pp->reset();
}

void cTacticsWindow::Create(int nSlot)
{
    if (!BeginCreate())
        return;
    // An index out of range falls back to slot 0. The slots stand side by side: slot 2 is at x =
    // 76 + 36 * 2 = 148.
    m_nSlot = nSlot >= 0 && nSlot < SLOT_COUNT ? nSlot : 0;
    InitScript("TargetWindow\\TacticsTarget.tga", 76 + kSize * m_nSlot, 158, kSize, kSize, false);
    m_pActiveFrame = MakeOverlay(GetRoot(), "TargetWindow\\TacticsTarget_X.tga");
    m_pDeadMask = MakeOverlay(GetRoot(), "TargetWindow\\Pelko_Sub_Mask.tga");
    m_pLock = MakeOverlay(GetRoot(), "TargetWindow\\TacticsTarget_Lock.tga");
    // Builds the portrait for an id that was set before the window had a root to attach it to.
    SetTactics(m_nCreatureID);
}

void cTacticsWindow::SetTactics(uint32_t nCreatureID)
{
    // The old portrait goes and the id is stored before the checks, so an unknown creature leaves
    // an empty slot rather than the previous picture.
    m_pPortrait.reset();
    m_nCreatureID = nCreatureID;
    m_bDimmed = false;
    m_bActive = false;
    if (nCreatureID == 0 || GetRoot() == nullptr || g_pPelkoMng == nullptr || g_pModelTable == nullptr)
        return;
    const CsPelkoMng::sINFO* pRecord = FindRecord(g_pPelkoMng->GetPelkoMap(), nCreatureID);
    if (pRecord == nullptr)
        return;
    const std::string strPath = g_pModelTable->GetLargeIconPath(pRecord->nModelId);
    m_pPortrait = std::make_unique<cSprite>();
    m_pPortrait->Init(GetRoot(), 2, 2, 32, 32, strPath.c_str(), false, 0.98f, 0.98f, 0.98f, false);
}

void cTacticsWindow::SetDimmed()
{
    m_bDimmed = true;
    if (m_pPortrait != nullptr)
        m_pPortrait->SetColor(0.5f, 0.5f, 0.5f);
}

bool cTacticsWindow::RenderPortraitAt(int x, int y, int nWidth, int nHeight)
{
    if (m_pPortrait == nullptr)
        return false;
    // This kSize is the portrait's own size and hides the 36 pixel constant. It is put back after
    // drawing because Render uses the same sprite for the slot.
    const CsPoint kSize = m_pPortrait->GetSize();
    m_pPortrait->RenderSize(x, y, nWidth, nHeight);
    m_pPortrait->SetSize(kSize.x, kSize.y);
    return true;
}

bool cTacticsWindow::IsLocked() const
{
    // Slots open from the left: with one place open, slot 0 is usable and slots 1 and 2 are
    // locked.
    return m_nSlot >= OpenPlaces();
}

bool cTacticsWindow::ShowsDeadMask() const
{
    return !IsLocked() && IsPartnerDead() && hud_frames::BattleTagSlot() < 0;
}

int cTacticsWindow::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    if (nResult == 0 || g_pCursor == nullptr)
        return nResult;
    // A button down or held arms the menu and no button disarms it. Other states leave the flag
    // alone, so that OnLButtonUp can still find it set on release.
    switch (g_pCursor->GetButtonState()) {
    case CCursor::PRIMARY_DOWN:
    case CCursor::PRIMARY_HELD:
    case CCursor::SECONDARY_DOWN:
    case CCursor::SECONDARY_HELD:
        m_bMenuReady = true;
        break;
    case CCursor::NONE:
        m_bMenuReady = false;
        break;
    default:
        break;
    }
    if (!IsLocked() && g_pDataMng != nullptr && g_pDataMng->GetTactics().IsSlotUsed(m_nSlot)) {
        if (cTooltip* pTooltip = hud_frames::MainTooltip()) {
            const CsPoint kRoot = GetRootClient();
            pTooltip->SetTooltip(kRoot.x, kRoot.y, kSize, kSize, kTooltipWidth, cTooltip::KIND_SLOT_LEVEL, m_nSlot,
                                 static_cast<int>(m_nCreatureID));
        }
    }
    return nResult;
}

bool cTacticsWindow::OnLButtonUp(CsPoint kPos)
{
    if (!IsShowWindow() || !IsInWindow(kPos) || !m_bMenuReady || m_pPortrait == nullptr || IsLocked())
        return false;
    m_bMenuReady = false;
    const CsPoint kRoot = GetRootClient();
    hud_frames::OpenPopup(kRoot.x, kRoot.y, kSize + kMenuExtraWidth, kSize, cPopUpWindow::KIND_MERCENARY, m_nSlot);
    return true;
}

void cTacticsWindow::Render()
{
    RenderScript();
    // Create makes the lock last, so once it exists the active frame and dead mask exist too and
    // need no test below. The portrait may still be missing.
    if (m_pLock == nullptr)
        return;
    if (IsLocked()) {
        m_pLock->Render();
        return;
    }
    // The order sets the layers: active frame, portrait, then the dead mask over both.
    if (m_bActive)
        m_pActiveFrame->Render();
    if (m_pPortrait != nullptr)
        m_pPortrait->Render();
    if (ShowsDeadMask())
        m_pDeadMask->Render();
}

void cTacticsWindow::ResetDevice()
{
    ResetDeviceScript();
    for (cSprite* pSprite : {m_pPortrait.get(), m_pActiveFrame.get(), m_pDeadMask.get(), m_pLock.get()})
        if (pSprite != nullptr)
            pSprite->ResetDevice();
}
