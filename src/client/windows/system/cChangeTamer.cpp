/*
 * Runs the windows in which the player picks a tamer to change into. The shared base builds the
 * parts, handles the mouse, draws the rows and opens the confirmation, while the derived classes
 * supply the rows through Entries and fill them in Create. m_pSelected points into those rows and
 * decides the OK button, the selection bar and the description. The change itself is not made
 * here: the confirmation box takes the tamer id and item position with it.
 */
#include "client/windows/system/cChangeTamer.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/IMessageBoxes.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/system/cOwnerBoundDialog.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/ICharacters.h"

#include <iterator>
#include <string>

namespace {

constexpr int kSilent = 23;
constexpr float kGrey = 0.98f;
constexpr CsPoint kWindowPos{200, 262};
constexpr int kWidth = 217;
constexpr CsPoint kButtonSize{76, 26};

// The window y bands of the rows (first and last y of each).
struct sBAND
{
    int nTop, nBottom;
};
// Both ends are inclusive and the bands leave no gaps, though their heights differ (50, 48, 49 and
// 50). Drawing uses kRowTop and kRowStep instead, so a layout change has to touch both.
constexpr sBAND kRowBands[] = {{30, 79}, {80, 127}, {128, 176}, {177, 226}};

} // namespace

// --- shared ---

int32_t cChangeTamerBase::PlayerTamerID()
{
    CsC_AvObject* pTamer = GetCharacters().GetPlayerTamer();
    return pTamer != nullptr ? static_cast<int32_t>(pTamer->GetModelID()) : 0;
}

bool cChangeTamerBase::CheckInventoryRoom()
{
    // Without the player data nothing can be counted, so the answer is no, without a message.
    if (g_pDataMng == nullptr)
        return false;
    // With 5 items worn, 4 empty slots are refused and 5 are enough.
    if (g_pDataMng->GetInven().CountEmptySlots() < g_pDataMng->GetEquip().CountEquipped()) {
        PrintMessageByCode(kMsgNoRoom);
        return false;
    }
    return true;
}

int cChangeTamerBase::RowAt(int y, int nRows)
{
    // Stopping at nRows keeps clicks below a shorter list from picking a row: with 3 rows, y = 200
    // lies in the fourth band but gives -1.
    for (int i = 0; i < nRows && i < static_cast<int>(std::size(kRowBands)); ++i)
        if (y >= kRowBands[i].nTop && y <= kRowBands[i].nBottom)
            return i;
    return -1;
}

void cChangeTamerBase::Select(int nRow)
{
    const std::span<sTAMER_INFO> kEntries = Entries();
    // The -1 that RowAt gives for a miss fails this test, so a click beside the rows keeps the
    // current selection.
    if (nRow >= 0 && nRow < static_cast<int>(kEntries.size()))
        m_pSelected = &kEntries[static_cast<size_t>(nRow)];
}

void cChangeTamerBase::BuildParts(CsPoint kOk)
{
    AddTitle(TranslateKorToEng(L"테이머 변경"), 0, 0, 11, kGrey, kGrey, kGrey);
    m_pOk = AddButtonType(kOk.x, kOk.y, kButtonSize.x, kButtonSize.y, 0, TranslateKorToEng(L"확인"), kSilent);
    // No row is chosen yet; Update enables the button once m_pSelected is set.
    m_pOk->SetEnable(false);
    m_pClose = AddButton(196, 6, 16, 16, 0, 16, "System\\Ch_Close.tga", kSilent);
    m_pSelectionBar = std::make_unique<cSprite>();
    m_pSelectionBar->Init(nullptr, 0, 0, 218, 48, "Talk\\Common_Seletbar.tga", false, 1.0f, 1.0f, 1.0f);
    m_pDescriptionFrame = std::make_unique<cSprite>();
    // Unlike the selection bar, this sprite is a child of the root, so InitScript must run before
    // BuildParts.
    m_pDescriptionFrame->Init(GetRoot(), kDescriptionPos.x, kDescriptionPos.y, 272, 208,
                              "Control_G\\Popup\\NDlg5.tga", false, 1.0f, 1.0f, 1.0f);
    m_pSelected = nullptr;
}

void cChangeTamerBase::ResetParts()
{
    m_pSelectionBar.reset();
    m_pDescriptionFrame.reset();
    // Must not outlive the rows' contents, since Render and the OK button act on it.
    m_pSelected = nullptr;
    m_pOk = nullptr;
    m_pClose = nullptr;
}

void cChangeTamerBase::Destroy()
{
    if (g_pDataMng != nullptr)
        g_pDataMng->UnlockPos(m_nItemPos);
    // The rows in use are released first: the description frame is a child of the background.
    for (sTAMER_INFO& kEntry : Entries())
        kEntry.Release();
    ResetParts();
    DeleteScript();
}

void cChangeTamerBase::Update(float*)
{
    if (m_pOk != nullptr)
        m_pOk->SetEnable(m_pSelected != nullptr);
    UpdateMoveWindow();
}

int cChangeTamerBase::Update_ForMouse()
{
    const int nResult = cBaseWindow::Update_ForMouse();
    // A zero from the base class ends the handling, so neither the buttons nor the rows react.
    if (nResult == 0)
        return 0;
    if (OwnerBoundDialog::IsClicked(m_pClose)) {
        Close(true);
        return nResult;
    }
    if (OwnerBoundDialog::IsClicked(m_pOk)) {
        if (m_pSelected == nullptr || !CheckInventoryRoom())
            return nResult;
        // A row without a name text gives an empty string, so the message call still gets a valid
        // pointer.
        std::wstring strName = m_pSelected->pName != nullptr ? m_pSelected->pName->GetTextInfo().GetText() : L"";
        PrintMessageByCode(kMsgConfirm, strName.data());
        // The values are attached after the box has opened, which is why it is fetched as the last
        // one in the list. A missing box is skipped.
        if (cMessageBox* pBox = g_MessageBoxList.GetLastBox()) {
            pBox->m_nValue1 = m_pSelected->nTamerID;
            pBox->m_nValue2 = m_nItemPos;
        }
        return nResult;
    }
    if (g_pCursor == nullptr)
        return nResult;
    if (g_pCursor->GetButtonState() == CCursor::PRIMARY_UP) {
        const CsPoint kPos = g_pCursor->GetPos();
        const CsPoint kInWindow = MousePosToWindowPos(kPos.x, kPos.y);
        // Only y decides the row, measured from the window's top, so moving the window does not
        // shift the bands.
        Select(RowAt(kInWindow.y, static_cast<int>(Entries().size())));
    }
    const CsPoint kRoot = GetRootClient();
    // The drag area is the top 28 pixels over the full width and ends above the first row band at
    // y 30.
    if (g_pCursor->CheckClickBox(kRoot.x, kRoot.y, GetRootSize().x, kTitleBand) != CCursor::OUTSIDE)
        BeginMoveWindow();
    return nResult;
}

void cChangeTamerBase::Render()
{
    RenderScript();
    const CsPoint kRoot = GetRootClient();
    int nRow = 0;
    for (sTAMER_INFO& kEntry : Entries()) {
        // With the root at y 262 the third row is drawn at 262 + 29 + 98 = 389. The counter
        // advances here so that rows leaving through the continue are counted too.
        const int nTop = kRoot.y + kRowTop + kRowStep * nRow++;
        if (&kEntry != m_pSelected) {
            kEntry.RenderRow(kRoot.x + kRowLeft, nTop, nullptr);
            continue;
        }
        kEntry.RenderRow(kRoot.x + kRowLeft, nTop, m_pSelectionBar.get());
        // Drawn before the description, which lies over it at the same offset.
        if (m_pDescriptionFrame != nullptr)
            m_pDescriptionFrame->Render();
        kEntry.RenderDescription(kRoot.x + kDescriptionPos.x, kRoot.y + kDescriptionPos.y);
    }
}

void cChangeTamerBase::ResetDevice()
{
    ResetDeviceScript();
    for (cSprite* pSprite : {m_pSelectionBar.get(), m_pDescriptionFrame.get()})
        if (pSprite != nullptr)
            pSprite->ResetDevice();
    for (sTAMER_INFO& kEntry : Entries())
        kEntry.ResetDevice();
}

void cChangeTamerBase::ResetChildPosition()
{
    cBaseWindow::ResetChildPosition();
    // These sprites and the rows are made directly, not through the Add functions, so the window
    // refreshes them itself after the base class has placed its controls.
    for (cSprite* pSprite : {m_pSelectionBar.get(), m_pDescriptionFrame.get()})
        if (pSprite != nullptr)
            pSprite->ResetDevice();
    for (sTAMER_INFO& kEntry : Entries())
        kEntry.ResetDevice();
}

// --- the basic tamers (86) ---

cChangeTamer::~cChangeTamer()
{
    // Done here, not in the base destructor, because the row arrays and this class's Entries still
    // exist; Destroy depends on both.
    ResetWindow();
}

std::span<cChangeTamer::sTAMER_INFO> cChangeTamer::Entries()
{
    // Create makes the same test, so the row count matches the window picture and height it
    // chooses.
    if (PlayerTamerID() > kLastBasicTamer)
        return m_aAdventure;
    return m_aBasic;
}

void cChangeTamer::Create(int)
{
    if (!BeginCreate())
        return;
    const bool bAdventure = PlayerTamerID() > kLastBasicTamer;
    if (bAdventure)
        InitScript("_Etc\\AdChangeTamer_Win.tga", kWindowPos.x, kWindowPos.y, kWidth, 269, true, ANCHOR_PROPORTIONAL,
                   ANCHOR_PROPORTIONAL, true);
    else
        InitScript("_Etc\\ChangeTamer_Win.tga", kWindowPos.x, kWindowPos.y, kWidth, 218, true, ANCHOR_PROPORTIONAL,
                   ANCHOR_PROPORTIONAL, true);
    // Either position puts OK 34 pixels above the bottom: 269 - 235 and 218 - 184.
    BuildParts(bAdventure ? CsPoint{133, 235} : CsPoint{133, 184});
    const int32_t nOwn = PlayerTamerID();
    const std::span<sTAMER_INFO> kEntries = Entries();
    size_t nNext = 0;
    // For own id 80002 the rows become 80001, 80003 and 80004; an adventure tamer skips none and
    // gets all four. nNext moves only when a row is filled, so no gaps arise. The size test
    // matters when there is no player tamer (id 0): the three rows then end at 80003.
    for (int32_t nID = kFirstBasicTamer; nID <= kLastBasicTamer && nNext < kEntries.size(); ++nID)
        if (nID != nOwn)
            kEntries[nNext++].Build(nID);
}

// --- the granted adventure tamer (129) ---

cChangeAdventureTamer::~cChangeAdventureTamer()
{
    ResetWindow();
}

std::span<cChangeAdventureTamer::sTAMER_INFO> cChangeAdventureTamer::Entries()
{
    // A span over the single member lets the base class's loops treat it as a list of one.
    return {&m_kEntry, 1};
}

void cChangeAdventureTamer::Create(int nTamerID)
{
    if (!BeginCreate())
        return;
    InitScript("_Etc\\ChangeRusol_Win.tga", kWindowPos.x, kWindowPos.y, kWidth, 118, true, ANCHOR_PROPORTIONAL,
               ANCHOR_PROPORTIONAL, true);
    BuildParts({133, 86});
    m_nGranted = nTamerID;
    // The only row is not preselected: BuildParts cleared the selection, so the player must click
    // it before OK is enabled.
    m_kEntry.Build(nTamerID);
}
