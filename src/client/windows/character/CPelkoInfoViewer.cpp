// The information view's life, its grids (main partner and party), the party icons and the drawing.
#include "client/windows/character/CPelkoInfoViewer.h"

#include "client/object/CsC_ModelTable.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/CCursor.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cGridListBox.h"
#include "client/ui/cImage.h"
#include "client/ui/cRenderTex.h"
#include "client/ui/cText.h"
#include "client/windows/character/CPelkoArchiveViewer.h"
#include "client/windows/character/PelkoArchiveCell.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelko.h"
#include "client/world/skills/KeyedTamerSkill.h"

namespace {

// Shows the details of one partner together with the main partner's cell and the party cells, and
// lets party members be dragged or sent to storage. CreateView builds texts, grids, rank picture
// and preview and locks the portable storage items; DeleteScript releases them and lifts the lock.
// The grids' events become calls on the archive content in m_kContents, which keeps the selections
// and the armed drag between a press and a release. Party cells are numbered from 0 and party
// slots from 1, so the handlers add 1 wherever a slot is wanted. The model preview, the rank
// picture and the icon line are not child controls, so RenderView draws them itself.
constexpr char kBackground[] = "TacticsHouse\\Storage_info_01.tga";
constexpr CsPoint kViewAt{55, 125};
constexpr CsPoint kViewSize{274, 459};
constexpr int kTextPointSize = 12;
constexpr float kTextColor[3] = {0.3945f, 0.9961f, 0.7852f};
constexpr CsPoint kLevelAt{35, 122};
constexpr CsPoint kNameAt{120, 122};
constexpr CsPoint kSizeLabelAt{50, 301};
constexpr CsPoint kSizeAt{50, 329};
constexpr CsPoint kEnchantLabelAt{50, 352};
constexpr CsPoint kEnchantAt{50, 378};
constexpr CsPoint kTypeLabelAt{50, 403};
constexpr CsPoint kTypeAt{50, 427};
constexpr char kRankTexture[] = "CommonUI\\pelko_rank.tga";
constexpr int kRankWidth = 72;
constexpr int kRankHeight = 62;
constexpr char kLockTexture[] = "TacticsHouse\\Storage_lock.tga";
constexpr char kMouseOverTexture[] = "Lobby\\CharacterCreate\\pelko_glow.tga";
constexpr char kSelectTexture[] = "TacticsHouse\\Storage_select.tga";
constexpr int kCellSize = 46;
constexpr CsPoint kMainGridAt{21, 21};
constexpr CsPoint kMainGridSize{50, 60};
constexpr CsPoint kPartyGridAt{98, 21};
constexpr CsPoint kPartyGridSize{200, 60};
constexpr int kPartyGap = 14;
constexpr CsPoint kPartyCellSize{33, 41};
constexpr CsRect kPartyLock{11, 5, 35, 39};
constexpr char kPreviewBackground[] = "TacticsHouse\\Storage_info_02.tga";
constexpr CsPoint kPreviewAt{22, 151};
constexpr CsPoint kIconsAt{25, 275};
constexpr CsPoint kRankAt{25, 155};
// An icon of 44 at 1, 1 leaves a border of one pixel inside the 46 pixel grid cell.
constexpr int kIconSize = 44;
constexpr CsPoint kIconAt{1, 1};

const cGridListBoxItem* Cell(const void* pArgument) { return static_cast<const cGridListBoxItem*>(pArgument); }

} // namespace

CPelkoInfoViewer::CPelkoInfoViewer() { BindContents(); }

// DeleteScript calls DeleteModel as well, so DeleteModel must cope with a second call when the
// model is already gone. The preview and the rank picture are held by smart pointers and free
// themselves.
CPelkoInfoViewer::~CPelkoInfoViewer()
{
    DeleteModel();
}

// Returns false when the content could not be bound. The event handlers test m_kContents for that
// case and then do nothing.
bool CPelkoInfoViewer::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

// Takes down what CreateView built. The order matters at the end: the selections are released
// while the grids still exist, then the base class removes the controls, and last the pointers to
// them are nulled.
void CPelkoInfoViewer::DeleteScript()
{
    m_strIcons.Delete();
    m_pPreview.reset();
    DeleteModel();
    ::SendKeyedTamerSkill(kKeyedSkillKind);
    // The flag makes sure an unlock only follows a lock made by this view. A second call, or one
    // without a CreateView before it, leaves the inventory's locks alone.
    if (m_bItemsLocked && g_pDataMng != nullptr)
        g_pDataMng->GetInven().UnlockItemByType(kPortableStorageType, kPortableStorageSubType);
    m_bItemsLocked = false;
    m_pRankImage.reset();
    // This works through the two grid pointers, so it has to run before the base class call.
    DeselectAll();
    cScriptUI::DeleteScript();
    m_pLevelText = m_pNameText = m_pSizeText = m_pTypeText = m_pEnchantText = nullptr;
    m_pEnchantLabel = m_pTypeLabel = m_pSizeLabel = nullptr;
    m_pMainGrid = m_pPartyGrid = nullptr;
}

// The preview's display and the rank picture are outside the script's control list, so the base
// class call does not reach them and they are reset by hand.
void CPelkoInfoViewer::ResetDeviceScript()
{
    cScriptUI::ResetDeviceScript();
    if (m_pPreview != nullptr && m_pPreview->GetDisplay() != nullptr)
        m_pPreview->GetDisplay()->ResetDevice();
    if (m_pRankImage != nullptr)
        m_pRankImage->ResetDevice();
}

// Child controls are attached to the root window, so InitScriptWithParent has to come first. The
// cells start out as locks, and RefreshPartyIcons later replaces them with the real state.
void CPelkoInfoViewer::CreateView(cWindow* pParent, int)
{
    InitScriptWithParent(pParent, kBackground, kViewAt.x, kViewAt.y, kViewSize.x, kViewSize.y, false);
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(kTextPointSize, kTextColor[0], kTextColor[1], kTextColor[2]);
    // One sTEXTINFO serves all texts. It is captured by reference and gets its new string before
    // each AddText, so only the wording and the position differ between them.
    const auto Text = [this, &kInfo](CsPoint kAt, const std::wstring& strText) {
        kInfo.SetText(strText);
        return AddText(&kInfo, kAt.x, kAt.y);
    };
    m_pLevelText = Text(kLevelAt, L"");
    m_pNameText = Text(kNameAt, L"");
    m_pSizeLabel = Text(kSizeLabelAt, GetUIText("Pelko_Storage_PelkoTall"));
    m_pSizeText = Text(kSizeAt, L"");
    m_pEnchantLabel = Text(kEnchantLabelAt, GetUIText("Pelko_Storage_PelkoInt"));
    m_pEnchantText = Text(kEnchantAt, L"");
    m_pTypeLabel = Text(kTypeLabelAt, GetUIText("Pelqo_Storage_PelkoType1"));
    m_pTypeText = Text(kTypeAt, L"");

    // The rank picture has no parent, since RenderView places it over the preview itself. It stays
    // hidden for now because no partner is shown yet.
    m_pRankImage = std::make_unique<cImage>();
    m_pRankImage->Init(nullptr, 0, 0, kRankWidth, kRankHeight, kRankTexture, false, 1.0f, 1.0f, 1.0f);
    m_pRankImage->SetTexToken(kRankWidth, kRankHeight);
    m_pRankImage->SetVisible(false);

    // Both grids share cell size, highlight pictures and parent, and differ in position, size and
    // gap. The grid is handed to the script as a child control, so the returned pointer is only
    // for access.
    const auto MakeGrid = [this](CsPoint kAt, CsPoint kSize, int nGap) {
        auto* pGrid = new cGridListBox;
        pGrid->Init(GetRoot(), kAt.x, kAt.y, kSize.x, kSize.y, nGap, 0, kCellSize, kCellSize, 0,
                    cGridListBox::ANCHOR_TOP_LEFT, nullptr, false, 0);
        pGrid->SetMouseOverImg(kMouseOverTexture);
        pGrid->SetSelectImg(kSelectTexture);
        pGrid->SetHighlightBehind(false);
        AddChildControl(pGrid);
        return pGrid;
    };
    m_pMainGrid = MakeGrid(kMainGridAt, kMainGridSize, 0);
    // The main grid holds this single cell, and its id 0 is what RefreshPartyIcons looks up.
    auto* pMain = new PelkoArchiveCell(0, kCellSize, kCellSize);
    pMain->AddPicture(kLockTexture, 0, 0, kCellSize, kCellSize);
    m_pMainGrid->AddItem(pMain);
    // The main grid has no press event, so the main partner cannot be picked up from here.
    m_pMainGrid->AddEvent(cGridListBox::EVENT_SELECT_TRY, this, &CPelkoInfoViewer::OnMainClick);
    m_pMainGrid->AddEvent(cGridListBox::EVENT_RELEASE, this, &CPelkoInfoViewer::OnMainRelease);
    m_pMainGrid->AddEvent(cGridListBox::EVENT_MOUSE_OVER, this, &CPelkoInfoViewer::OnMainHover);

    m_pPartyGrid = MakeGrid(kPartyGridAt, kPartyGridSize, kPartyGap);
    m_pPartyGrid->SetUseMouseOver(true);
    // The cell id is the party slot minus 1: cell 0 stands for slot 1, cell 1 for slot 2.
    for (int nCell = 0; nCell < kPartyCells; ++nCell) {
        auto* pCell = new PelkoArchiveCell(nCell, kPartyCellSize.x, kPartyCellSize.y);
        SetCellLock(pCell);
        m_pPartyGrid->AddItem(pCell);
    }
    m_pPartyGrid->AddEvent(cGridListBox::EVENT_SELECT_TRY, this, &CPelkoInfoViewer::OnPartyClick);
    m_pPartyGrid->AddEvent(cGridListBox::EVENT_PRESS, this, &CPelkoInfoViewer::OnPartyPress);
    m_pPartyGrid->AddEvent(cGridListBox::EVENT_RELEASE, this, &CPelkoInfoViewer::OnPartyRelease);
    m_pPartyGrid->AddEvent(cGridListBox::EVENT_MOUSE_OVER, this, &CPelkoInfoViewer::OnPartyHover);
    m_pPartyGrid->AddEvent(cGridListBox::EVENT_SECONDARY_UP, this, &CPelkoInfoViewer::OnPartyRightClick);

    // A preview the renderer cannot make is dropped: the view then shows no model.
    m_pPreview = std::make_unique<cRenderTex>();
    if (!m_pPreview->Init(kPreviewWidth, kPreviewHeight, kPreviewBackground))
        m_pPreview.reset();
    // These points are offsets from the root's client origin, which RenderView adds on drawing, so
    // the pictures follow the window when it moves.
    m_ptPreview = kPreviewAt;
    m_ptUnused = {};
    m_ptIcons = kIconsAt;
    m_ptRank = kRankAt;

    // The portable storage items stay locked while the storage they opened is shown.
    if (g_pDataMng != nullptr) {
        g_pDataMng->GetInven().LockItemByType(kPortableStorageType, kPortableStorageSubType);
        // Remembers that the lock was taken, so that DeleteScript knows it has to undo it.
        m_bItemsLocked = true;
    }
}

int CPelkoInfoViewer::UpdateView_ForMouse()
{
    if (g_pCursor == nullptr)
        return 0;
    const CsPoint kCursor = g_pCursor->GetPos();
    // The main grid is asked first. When it uses the mouse, the party grid is not updated in this
    // pass.
    if (m_pMainGrid != nullptr && m_pMainGrid->Update_ForMouse(kCursor.x, kCursor.y) != 0)
        return 1;
    if (m_pPartyGrid != nullptr && m_pPartyGrid->Update_ForMouse(kCursor.x, kCursor.y) != 0)
        return 1;
    return 0;
}

// Draws what is not a child control, from back to front. The rank picture at 25, 155 lies inside
// the preview that starts at 22, 151, so it has to be drawn after it.
void CPelkoInfoViewer::RenderView()
{
    if (!IsVisible())
        return;
    const CsPoint kOrigin = GetRoot() != nullptr ? GetRoot()->GetClient() : GetTotalRootClient();
    // Both may be missing: the model when no partner is shown, the preview when the renderer could
    // not create it in CreateView.
    if (m_pModel != nullptr && m_pPreview != nullptr) {
        CsGBSubCamera* pCamera = UI::GetCameraView().GetSubCamera(kPreviewCamera);
        // The character is rendered between BeginRender and EndRender, and EndRender gets the
        // screen position at which the result appears.
        m_pPreview->BeginRender();
        m_pPreview->RenderCharacter(pCamera, m_pModel, false);
        m_pPreview->EndRender(pCamera, kOrigin.x + m_ptPreview.x, kOrigin.y + m_ptPreview.y);
    }
    if (m_pRankImage != nullptr)
        m_pRankImage->RenderAt(kOrigin.x + m_ptRank.x, kOrigin.y + m_ptRank.y);
    m_strIcons.Render(kOrigin.x + m_ptIcons.x, kOrigin.y + m_ptIcons.y);
}

// Kind 0 is the party grid and kind 1 the main grid. Other values, and a grid that does not exist,
// are ignored.
void CPelkoInfoViewer::Deselect(int nKind)
{
    cGridListBox* pGrid = nKind == 0 ? m_pPartyGrid : nKind == 1 ? m_pMainGrid : nullptr;
    if (pGrid != nullptr)
        pGrid->ReleaseSelect();
}

void CPelkoInfoViewer::DeselectAll()
{
    Deselect(0);
    Deselect(1);
}

// ---------------------------------------------------------------- party icons

void CPelkoInfoViewer::SetCellLock(cGridListBoxItem* pCell)
{
    // The cast also gives null for a null cell, so a failed lookup by id in RefreshPartyIcons ends
    // here without effect.
    auto* pArchiveCell = dynamic_cast<PelkoArchiveCell*>(pCell);
    if (pArchiveCell == nullptr)
        return;
    // Clearing first keeps pictures from piling up, since the same cell is set again on each
    // refresh.
    pArchiveCell->Clear();
    pArchiveCell->AddPicture(kLockTexture, kPartyLock.left, kPartyLock.top, kPartyLock.right - kPartyLock.left,
                             kPartyLock.bottom - kPartyLock.top);
}

// Replaces the cell's pictures with the partner's icon and, on top of it, the grade picture for
// the level. If the base id has no creature record, the cell gets no icon and no lock either,
// which sets it apart from a closed slot.
void CPelkoInfoViewer::SetCellIcon(cGridListBoxItem* pCell, int nBaseID, int nLevel)
{
    auto* pArchiveCell = dynamic_cast<PelkoArchiveCell*>(pCell);
    if (pArchiveCell == nullptr)
        return;
    pArchiveCell->Clear();
    const CsPelkoMng::sINFO* pCreature =
        g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), static_cast<uint32_t>(nBaseID)) : nullptr;
    if (pCreature != nullptr && g_pModelTable != nullptr)
        pArchiveCell->AddPicture(g_pModelTable->GetSmallIconPath(pCreature->nModelId).c_str(), kIconAt.x, kIconAt.y,
                                 kIconSize, kIconSize, nullptr, false);
    // The grade picture is optional, a null path for the level simply leaves it out. It is added
    // after the icon because it covers the same 44 by 44 area.
    if (const char* pcGrade = CPelkoArchiveViewer::GetGradeTexture(nLevel))
        pArchiveCell->AddPicture(pcGrade, kIconAt.x, kIconAt.y, kIconSize, kIconSize);
}

// Brings the cells in line with the current party. With two open slots, cells 0 and 1 get icons
// for slots 1 and 2, and the cells from 2 on get the lock. An open count above kPartyCells does no
// harm, since the loop ends at the last cell.
void CPelkoInfoViewer::RefreshPartyIcons()
{
    // The main partner is passed with level 0 instead of its real level.
    if (m_pMainGrid != nullptr)
        SetCellIcon(m_pMainGrid->GetItemFromID(0), CPelkoArchiveContents::GetMainPelkoBaseID(), 0);
    if (m_pPartyGrid == nullptr)
        return;
    const int nOpen = CPelkoArchiveContents::GetOpenPartySlotCount();
    for (int nSlot = 1; nSlot <= kPartyCells; ++nSlot) {
        cGridListBoxItem* pCell = m_pPartyGrid->GetItemFromID(nSlot - 1);
        if (nSlot > nOpen) {
            SetCellLock(pCell); // a slot closed again shows its lock again
            continue;
        }
        const sCHAR_INFO* pInfo = CPelkoArchiveContents::GetPartyPelkoInfo(nSlot);
        // An unused slot may still have an info record, so its level is only read when IsUsed
        // confirms it. Otherwise 0 is passed.
        SetCellIcon(pCell, CPelkoArchiveContents::GetPartyPelkoBaseID(nSlot),
                    pInfo != nullptr && pInfo->IsUsed() ? pInfo->nLevel : 0);
    }
}

// ---------------------------------------------------------------- grid events

void CPelkoInfoViewer::OnMainClick(UI::UIEventMng*, void*)
{
    if (m_kContents != nullptr)
        m_kContents->ShowMainPelkoInfo();
}

void CPelkoInfoViewer::OnMainRelease(UI::UIEventMng*, void*)
{
    // The main cell accepts no drop. Letting go over it just takes the held icon off the cursor.
    if (g_pCursor != nullptr && g_pCursor->GetIconKind() != CCursor::ICON_NONE)
        g_pCursor->ReleaseIcon();
}

void CPelkoInfoViewer::OnMainHover(UI::UIEventMng*, void* pArgument)
{
    // Tooltip kind 0 is the main partner, which needs no slot number, so kNone is passed. The
    // party cells use kind 1 with their slot.
    if (pArgument != nullptr && m_kContents != nullptr)
        m_kContents->ShowPelkoTooltip(0, CPelkoArchiveContents::kNone);
}

void CPelkoInfoViewer::OnPartyClick(UI::UIEventMng*, void* pArgument)
{
    if (const cGridListBoxItem* pCell = Cell(pArgument); pCell != nullptr && m_kContents != nullptr)
        m_kContents->ShowPartyPelkoInfo(pCell->m_nID);
}

void CPelkoInfoViewer::OnPartyPress(UI::UIEventMng*, void* pArgument)
{
    if (const cGridListBoxItem* pCell = Cell(pArgument))
        PickPartyPelko(pCell->m_nID);
}

// Finishes a drag on a party cell. The pick-up has already recorded the source, so only the target
// is added here: a release on cell 2 selects slot 3. Without an armed drag the release is an
// ordinary click and nothing moves.
void CPelkoInfoViewer::OnPartyRelease(UI::UIEventMng*, void* pArgument)
{
    const cGridListBoxItem* pCell = Cell(pArgument);
    if (pCell == nullptr || m_kContents == nullptr || !m_kContents->IsDragArmed())
        return;
    m_kContents->SetSelection(CPelkoArchiveContents::SELECT_DST_PARTY, pCell->m_nID + 1);
    // The move reads the stored selections, so the target must be set before it, and the drag is
    // disarmed only afterwards.
    m_kContents->ApplyPendingMove();
    m_kContents->SetDragArmed(false);
}

void CPelkoInfoViewer::OnPartyHover(UI::UIEventMng*, void* pArgument)
{
    if (const cGridListBoxItem* pCell = Cell(pArgument); pCell != nullptr && m_kContents != nullptr)
        m_kContents->ShowPelkoTooltip(1, pCell->m_nID + 1);
}

void CPelkoInfoViewer::OnPartyRightClick(UI::UIEventMng*, void* pArgument)
{
    if (const cGridListBoxItem* pCell = Cell(pArgument); pCell != nullptr && m_kContents != nullptr)
        m_kContents->MovePartyPelkoToStorage(pCell->m_nID);
}

// The first press only arms the drag, in which case ArmArchiveDrag returns true and nothing is
// picked up yet. A later press puts the partner's icon on the cursor and records where it came
// from.
void CPelkoInfoViewer::PickPartyPelko(int nCell)
{
    if (m_kContents == nullptr || ArmArchiveDrag(*m_kContents))
        return;
    // Party slots count from 1, so cell 0 reads slot 1. An unused slot or a partner without a
    // creature record leaves the cursor empty.
    const sCHAR_INFO* pInfo = CPelkoArchiveContents::GetPartyPelkoInfo(nCell + 1);
    const CsPelkoMng::sINFO* pCreature = pInfo != nullptr && pInfo->IsUsed() && g_pPelkoMng != nullptr
                                             ? FindRecord(g_pPelkoMng->GetPelkoMap(), pInfo->nBaseEvoUnit)
                                             : nullptr;
    // The held icon gets the cell number, while SELECT_SRC_PARTY gets the slot number. For cell 0
    // these are 0 and 1, and mixing them up would move the neighbouring partner.
    if (pCreature != nullptr)
        HoldArchivePelko(*m_kContents, pCreature->nModelId, nCell, CPelkoArchiveContents::SELECT_SRC_PARTY, nCell + 1);
}
