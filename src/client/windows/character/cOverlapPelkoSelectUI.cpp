/*
 * Shows a small box with a grid of partner icons, from which the player picks one for the
 * evolution store. The contents drive it through two notifications: one brings a creature and a
 * least level, fills the grid and shows the box, the other hides and empties it. A pick or the
 * close button is passed to the contents, and the box does not hide itself in answer. The closing
 * notification can therefore arrive while the grid is still handling the mouse, so emptying the
 * grid is put off until that call has returned.
 */
#include "client/windows/character/cOverlapPelkoSelectUI.h"

#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/windows/character/cEvolutionStoreContents.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"

#include <vector>

namespace {

constexpr int kButtonClick = 1;
constexpr float kWhite = 0.98f;

} // namespace

cOverlapPelkoSelectUI::cOverlapPelkoSelectUI()
    : m_kContents(this,
                  {cEvolutionStoreContents::NOTIFY_CHOOSE_PARTNER, cEvolutionStoreContents::NOTIFY_CLOSE_SELECTION})
{
    // Bound on construction and not in Create, so a notification may come before the grid exists;
    // the methods that fill or empty it check for that.
    BindContents();
}

cOverlapPelkoSelectUI::~cOverlapPelkoSelectUI()
{
    Destroy();
}

bool cOverlapPelkoSelectUI::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void cOverlapPelkoSelectUI::Create(cWindow* pParent)
{
    InitScriptWithParent(pParent, "SpiritEvo\\Spirit_Selectbox.tga", 149, 119, 180, 98, false);
    AddTitle(GetUIText("EVOLUTION_STORE_OVERLAP_PELKO_SELECT_WINDOW_TITLE").c_str(), 0, 0, 11, kWhite, kWhite, kWhite);
    m_pClose = AddButton(155, 7, 16, 16, 0, 16, "System\\Ch_Close.tga", UI_SOUND_NONE);
    m_pClose->AddEvent(kButtonClick, this, &cOverlapPelkoSelectUI::OnCloseClick);

    m_pGrid = new cGridListBox;
    m_pGrid->Init(GetRoot(), 22, 47, 136, 32, 20, 0, kCellSize, kCellSize, 0, cGridListBox::ANCHOR_TOP_LEFT, nullptr,
                  false, 0);
    m_pGrid->SetMouseOverImg("Icon\\Mask_Over.tga");
    m_pGrid->SetSelectImg("Icon\\Mask_Over.tga");
    m_pGrid->SetHighlightBehind(false);
    m_pGrid->AddEvent(cGridListBox::EVENT_SELECT_CHANGED, this, &cOverlapPelkoSelectUI::OnCandidateSelected);
    // The grid is handed to the script's controls, so there is no delete for it in this class. The
    // box starts hidden until candidates arrive.
    AddChildControl(m_pGrid);
    SetVisible(false);
}

// Both pointers are cleared because they are not usable after DeleteScript; the null checks
// elsewhere then hold.
void cOverlapPelkoSelectUI::Destroy()
{
    DeleteScript();
    m_pClose = nullptr;
    m_pGrid = nullptr;
}

void cOverlapPelkoSelectUI::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    switch (nNotifyID) {
    case cEvolutionStoreContents::NOTIFY_CHOOSE_PARTNER: {
        int32_t nCreatureID = 0;
        int32_t nLeastLevel = 0;
        // The stream is read in the order it was written: the creature first, then the least
        // level.
        kStream.ReadInt(nCreatureID);
        kStream.ReadInt(nLeastLevel);
        // The cells are filled before the box is shown, so the candidates of an earlier choice do
        // not appear.
        SetCandidates(nCreatureID, nLeastLevel);
        SetVisible(true);
        break;
    }
    case cEvolutionStoreContents::NOTIFY_CLOSE_SELECTION:
        SetVisible(false);
        // A pick closes the selection from inside the grid's own event: the cells go once it returned.
        if (m_bInGridInput)
            m_bClearAfterInput = true;
        else
            ClearCells();
        break;
    default:
        break;
    }
}

void cOverlapPelkoSelectUI::ClearCells()
{
    // Any clearing that was put off is done by this one, so the flag goes down even when there is
    // no grid.
    m_bClearAfterInput = false;
    if (m_pGrid != nullptr)
        m_pGrid->RemoveAllItem();
}

void cOverlapPelkoSelectUI::SetCandidates(int32_t nCreatureID, int32_t nLeastLevel)
{
    if (m_pGrid == nullptr)
        return;
    // The old cells go before the contents are checked, so without contents the grid ends up empty
    // and not out of date.
    m_pGrid->RemoveAllItem();
    if (m_kContents == nullptr)
        return;
    std::vector<cEvolutionStoreContents::sPartnerCandidate> kCandidates;
    m_kContents->CollectCandidates(nCreatureID, nLeastLevel, kCandidates);
    int nCell = 0;
    for (const cEvolutionStoreContents::sPartnerCandidate& kCandidate : kCandidates) {
        // Picture, line and cell are created here and passed on in turn, the cell last to the
        // grid; no pointer to them is kept.
        auto* pPicture = new cSprite;
        pPicture->Init(nullptr, 0, 0, kCellSize, kCellSize, kCandidate.strIcon.c_str(), false, 1.0f, 1.0f, 1.0f, false);
        auto* pLine = new cString;
        pLine->AddSprite(pPicture, 0, 0, kCellSize, kCellSize)->SetDeleteControl(1);
        auto* pCell = new cGridListBoxItem(nCell++, kCellSize, kCellSize);
        pCell->SetItem(pLine);
        // Both the pick and the tooltip read this pair back, so the cell's number in the grid is
        // not needed to find the partner.
        pCell->SetUserData(new sTactisData(kCandidate.nStoredIndex, nCreatureID));
        m_pGrid->AddItem(pCell);
    }
}

// Runs inside the grid's mouse call in Update_ForMouse. A selection change without a cell, or a
// cell with other user data, is ignored.
void cOverlapPelkoSelectUI::OnCandidateSelected(UI::UIEventMng*, void* pArgument)
{
    const auto* pCell = static_cast<const cGridListBoxItem*>(pArgument);
    const auto* pData = pCell != nullptr ? dynamic_cast<const sTactisData*>(pCell->GetUserData()) : nullptr;
    if (pData != nullptr && m_kContents != nullptr)
        m_kContents->SelectCandidate(pData->nStoredIndex, pData->nCreatureID);
}

void cOverlapPelkoSelectUI::OnCloseClick(UI::UIEventMng*, void*)
{
    // Just asks the contents to close; the box is hidden when NOTIFY_CLOSE_SELECTION comes back.
    if (m_kContents != nullptr)
        m_kContents->CloseCandidates();
}

// Returns false while hidden. A visible box returns true on each path, wherever the cursor is.
bool cOverlapPelkoSelectUI::Update_ForMouse()
{
    if (!IsVisible())
        return false;
    if (m_pClose != nullptr && m_pClose->Update_ForMouse() != 0)
        return true;
    if (m_pGrid == nullptr || g_pCursor == nullptr)
        return true;
    const CsPoint kCursor = g_pCursor->GetPos();
    // Set around this one call, so that Notify can tell a close caused by a pick from one that
    // comes at another time.
    m_bInGridInput = true;
    m_pGrid->Update_ForMouse(kCursor.x, kCursor.y);
    m_bInGridInput = false;
    // The grid's call has returned, so its cells can be removed now. The tooltip is skipped, as
    // the box has just been closed.
    if (m_bClearAfterInput) {
        ClearCells();
        return true;
    }
    // The hit test needs the cursor in the grid's own coordinates, while the tooltip below is
    // placed by the cell's drawn position.
    const cGridListBoxItem* pCell = m_pGrid->HitTest(m_pGrid->ScreenToLocal(kCursor.x, kCursor.y));
    const auto* pData = pCell != nullptr ? dynamic_cast<const sTactisData*>(pCell->GetUserData()) : nullptr;
    if (pData != nullptr && g_pTooltipMng != nullptr && g_pTooltipMng->GetTooltip() != nullptr) {
        const CsPoint kAt = pCell->GetDrawnPos();
        g_pTooltipMng->GetTooltip()->SetTooltip(kAt.x, kAt.y, kCellSize, kCellSize, kTooltipWidth, kTooltipKind,
                                                pData->nStoredIndex, 0, pData->nCreatureID);
    }
    return true;
}
