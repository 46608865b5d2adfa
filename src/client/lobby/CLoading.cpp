/*
 * Lays out the screen shown while a map loads and moves its progress bar. A successful
 * BindContents has to come before Build, which reads the content to choose between the battle
 * panel and a tip and adds nothing when unbound. Build works from the back forward: map picture,
 * then panel, then bar. Notify drops progress that arrives before the bar exists. The controls
 * belong to the window's script, and DeleteScript frees them in the destructor.
 */
#include "client/lobby/CLoading.h"

#include "client/lobby/LobbyLayout.h"
#include "client/network/cNetwork.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/event/ContentsStream.h"
#include "client/table/CsTalkMng.h"
#include "client/ui/cImage.h"
#include "client/ui/cProgressBar.h"

#include "base/StringFormat.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kBattleTop = "Battle\\BattleTypeSelect\\battle_mode_Top.tga";
constexpr const char* kBattleWindow = "Battle\\Loading\\batte_Loading_Window.tga";
constexpr const char* kVersus = "Battle\\BattleModeSelect\\battle_versus.tga";
constexpr const char* kSlotBack = "Battle\\BattleModeSelect\\Slot_Bg.tga";
constexpr const char* kSlotSelected = "Battle\\BattleModeSelect\\SelectedSlot_Img.tga";

} // namespace

CLoading::~CLoading()
{
    DeleteScript();
}

bool CLoading::BindContents()
{
    return m_kContents.Bind() != nullptr;
}

void CLoading::Notify(const int& nNotifyID, ContentsStream& kStream)
{
    if (nNotifyID != LoadingContents::NOTIFY_PROGRESS)
        return;
    // Comparing read positions tells a failed read from a genuine progress of 0, since nProgress
    // is 0 in both cases.
    const size_t uBefore = kStream.GetReadPos();
    int32_t nProgress = 0;
    kStream.ReadInt(nProgress);
    if (kStream.GetReadPos() != uBefore && m_pBar != nullptr) // a short stream leaves the bar alone
        m_pBar->SetBarPos(nProgress);
}

// Sizes the grid from the team size, not from the member list, and centres it by stepping back
// half a cell (43) per column and row. With nCentreY 298, a team of 3 gets 3 x 1 cells at (383,
// 255), and a team of 16 gets 8 x 2 at (168, 212). The position is relative to the panel;
// BuildGrid adds the panel's corner.
CLoading::sGRID CLoading::LayOutGrid(int nTeamSize, int nCentreY, const std::list<LoadingContents::sMEMBER>& kMembers)
{
    sGRID kGrid;
    if (nTeamSize >= kGridColumns) {
        kGrid.nColumns = kGridColumns;
        kGrid.nRows = nTeamSize / kGridColumns;
    } else {
        kGrid.nColumns = nTeamSize;
        kGrid.nRows = 1;
    }
    const int nHalfCell = kCellSize / 2;
    kGrid.x = kPanelWidth / 2 - kGrid.nColumns * nHalfCell;
    kGrid.y = nCentreY - kGrid.nRows * nHalfCell;

    const size_t uCells = static_cast<size_t>(kGrid.nColumns) * static_cast<size_t>(kGrid.nRows);
    for (const LoadingContents::sMEMBER& kMember : kMembers) {
        if (kGrid.kCells.size() >= uCells)
            break;
        // Inserting at the front moves the others back by one: a, b, c with b highlighted becomes
        // b, a, c.
        if (kMember.bHighlight != 0)
            kGrid.kCells.insert(kGrid.kCells.begin(), kMember);
        else
            kGrid.kCells.push_back(kMember);
    }
    return kGrid;
}

void CLoading::Build()
{
    if (m_kContents == nullptr)
        return;
    const int nWidth = g_nScreenWidth;
    const int nHeight = g_nScreenHeight;
    InitScript(nullptr, 0, 0, nWidth, nHeight, false);

    // The panel keeps its size on any screen. At 1280 x 1024 its corner is (128, 128); on a screen
    // narrower than 1024 nLeft is negative, so both sides are cut equally.
    const int nLeft = (nWidth - kPanelWidth) / 2;
    const int nTop = (nHeight - kPanelHeight) / 2;
    FormatA(m_strMapPicture, "loading\\loading_%d.dds", static_cast<int>(net::g_nMapID));
    AddSprite(nLeft, nTop, kPanelWidth, kPanelHeight, m_strMapPicture.c_str());

    if (m_kContents->GetBattleInfo().bBattle != 0)
        BuildBattlePanel(nLeft, nTop);
    else
        BuildTip();
    BuildProgress();
}

// Reads the content without a null check, so it may be called only after Build has made that
// check.
void CLoading::BuildBattlePanel(int nLeft, int nTop)
{
    const LoadingContents::sBATTLE_INFO& kBattle = m_kContents->GetBattleInfo();
    m_bBattlePanel = true;
    AddSprite(nLeft, nTop, kPanelWidth, 128, kBattleTop);
    AddSprite(nLeft, nTop, kPanelWidth, kPanelHeight, kBattleWindow);

    m_pVersus = new cImage;
    m_pVersus->Init(GetRoot(), nLeft + 414, nTop + 413, 196, kVersusCellHeight, kVersus, false, 1.0f, 1.0f, 1.0f);
    m_pVersus->SetTexToken(0, kVersusCellHeight);
    // Battle types count from 1 and image states from 0, so type 1 shows state 0.
    m_pVersus->SetState(kBattle.nType - 1);
    AddChildControl(m_pVersus);

    // Both grids use the one team size, so they have the same shape even when the teams differ in
    // number. A cell without a member gets no sprites.
    const int nTeamSize = LoadingContents::GetTeamSize(kBattle.nType);
    m_kOwnGrid = LayOutGrid(nTeamSize, kOwnGridCentreY, kBattle.kOwnTeam);
    m_kOtherGrid = LayOutGrid(nTeamSize, kOtherGridCentreY, kBattle.kOtherTeam);
    BuildGrid(m_kOwnGrid, nLeft, nTop);
    BuildGrid(m_kOtherGrid, nLeft, nTop);
}

void CLoading::BuildGrid(const sGRID& kGrid, int nLeft, int nTop)
{
    // The column count is the divisor below, so an empty grid has to leave here.
    if (kGrid.nColumns <= 0)
        return;
    int nCell = 0;
    for (const LoadingContents::sMEMBER& kMember : kGrid.kCells) {
        // Cells fill row by row. With 8 columns, cell 9 falls in column 1 of row 1, 86 pixels
        // right of and below the grid's corner.
        const int x = nLeft + kGrid.x + (nCell % kGrid.nColumns) * kCellSize;
        const int y = nTop + kGrid.y + (nCell / kGrid.nColumns) * kCellSize;
        // The margins centre each sprite in the 86-pixel cell: 9 + 68 + 9 for the back and 11 + 64
        // + 11 for the picture.
        AddSprite(x + 9, y + 9, 68, 68, kSlotBack);
        if (kMember.bHighlight != 0)
            AddSprite(x, y, kCellSize, kCellSize, kSlotSelected);
        AddSprite(x + 11, y + 11, 64, 64, kMember.strPicture.c_str());
        ++nCell;
    }
}

// Without a talk manager or a tip the panel is left out and m_bTip stays false.
void CLoading::BuildTip()
{
    const CsTalkMng::sTIP* pTip = g_pTalkMng != nullptr ? g_pTalkMng->GetRandomTip(kTipBound) : nullptr;
    if (pTip == nullptr)
        return;
    m_bTip = true;
    const int nWidth = g_nScreenWidth;
    const int nPanelTop = g_nScreenHeight / 2 + 50;
    // The factor is 550 / 1024, so the centre is 550 at a width of 1024 and 1031 at 1920.
    const int nCentre = static_cast<int>(static_cast<float>(nWidth) * 0.537109375f);

    const cText::sTEXTINFO kInfo = Lobby::MakeTextInfo(11, 0.992157f, 1.0f, 0.0f);
    // Added at (0, 0) because its place depends on its width, which is known only once the text is
    // set and wrapped. The picture is then placed from the same width.
    cText* pText = AddText(&kInfo, 0, 0);
    pText->SetText(pTip->szText, kTipWrap);
    const int nTextWidth = pText->GetWidth();
    pText->SetPos(nCentre - nTextWidth / 2 + 30, nPanelTop + 222);

    char szPicture[32];
    // The remainder plus one gives 1 to 3. The fixed 0 in the name suits one-digit numbers, so
    // kTipPictures has to stay below 10.
    std::snprintf(szPicture, sizeof(szPicture), "loading\\tip_0%d.tga", std::rand() % kTipPictures + 1);
    AddSprite(nCentre - nTextWidth / 2 - 168, nPanelTop, kTipPanelHeight, kTipPanelHeight, szPicture);
}

void CLoading::BuildProgress()
{
    const int nLeft = g_nScreenWidth / 2 - kBarWidth / 2;
    const int nTop = g_nScreenHeight - 63;
    const cText::sTEXTINFO kInfo = Lobby::MakeTextInfo(15, 0.98f, cText::ALIGN_CENTER);
    cText* pText = AddText(&kInfo, nLeft + kBarWidth / 2, nTop);
    pText->SetText(L"Loading....");

    m_pBar = new cProgressBar;
    m_pBar->Init(GetRoot(), cProgressBar::DRAW_CUT, nLeft, nTop + 24, kBarWidth, kBarHeight, kBarWidth, 0, kBarPicture,
                 false);
    // The range is set before the position, so that 0 is placed within 0 to 100.
    m_pBar->m_nRangeMin = 0;
    m_pBar->m_nRangeMax = 100;
    m_pBar->SetBarPos(0);
    AddChildControl(m_pBar);
}

void CLoading::Render()
{
    if (m_kContents != nullptr)
        RenderScript();
}
