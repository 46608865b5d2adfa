#pragma once
// The loading screen's window: the map picture, before a battle the two teams, otherwise a random tip, and
// the progress bar that its content (content 7) moves from 0 to 100 while the world is built. Its
// panels are placed against the real screen (centred), not scaled from the design screen.
//
// The loading flow creates it, binds it, builds it when the binding succeeded, draws it every frame and
// deletes it when it ends. Unbound, it draws nothing.

#include "client/lobby/LoadingContents.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/ui/cScriptUI.h"

#include <list>
#include <string>
#include <vector>

class cProgressBar;
class cImage;

class CLoading : public cScriptUI, public IUIContentObserver<LoadingContents>
{
public:
    static constexpr int kPanelWidth = 1024;
    static constexpr int kPanelHeight = 768;
    static constexpr int kCellSize = 86;
    static constexpr int kGridColumns = 8; // a team of 8 or more fills rows of 8
    static constexpr int kOwnGridCentreY = 298;
    static constexpr int kOtherGridCentreY = 623;
    static constexpr int kVersusCellHeight = 93;
    static constexpr int kTipBound = 99;   // tips of a level below this
    static constexpr int kTipPictures = 3; // "loading\tip_01.tga" to "loading\tip_03.tga"
    static constexpr int kTipWrap = 620;
    static constexpr int kTipPanelHeight = 278;
    static constexpr int kBarWidth = 804;
    static constexpr int kBarHeight = 11;
    static constexpr const char* kBarPicture = "loading\\Bar.tga";

    // One team's grid: its place on the screen, its size in cells and, cell by cell, the member shown.
    struct sGRID
    {
        int x = 0;
        int y = 0;
        int nColumns = 0;
        int nRows = 0;
        std::vector<LoadingContents::sMEMBER> kCells;
    };

    CLoading() = default;
    ~CLoading() override; // deletes every part
    CLoading(const CLoading&) = delete;
    CLoading& operator=(const CLoading&) = delete;

    // Content 7 when it is a LoadingContents; notification 0. True when bound.
    bool BindContents();
    // 0: the progress (a 4-byte int) moves the bar; other ids do nothing.
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // The map picture, the battle panel (in a battle) or the tip panel, and the progress panel.
    void Build();
    // The window's parts, then the tip's picture and text.
    void Render();

    LoadingContents* GetContents() const { return m_kContents; }
    cProgressBar* GetProgressBar() const { return m_pBar; }
    const std::string& GetMapPicture() const { return m_strMapPicture; }
    const sGRID& GetOwnGrid() const { return m_kOwnGrid; }
    const sGRID& GetOtherGrid() const { return m_kOtherGrid; }
    bool HasBattlePanel() const { return m_bBattlePanel; }
    bool HasTip() const { return m_bTip; }
    cImage* GetVersusImage() const { return m_pVersus; }

    // The grid of a team of n members whose cells centre on (512, nCentreY), cells in the team's order
    // with a highlighted member first; members beyond the grid's cells are not placed.
    static sGRID LayOutGrid(int nTeamSize, int nCentreY, const std::list<LoadingContents::sMEMBER>& kMembers);

private:
    void BuildBattlePanel(int nLeft, int nTop);
    void BuildGrid(const sGRID& kGrid, int nLeft, int nTop);
    void BuildTip();
    void BuildProgress();

    ContentsBinding<LoadingContents> m_kContents{this, {LoadingContents::NOTIFY_PROGRESS}};
    cProgressBar* m_pBar = nullptr; // owned by the window's controls
    cImage* m_pVersus = nullptr;    // owned by the window's controls
    std::string m_strMapPicture;
    sGRID m_kOwnGrid;
    sGRID m_kOtherGrid;
    bool m_bBattlePanel = false;
    bool m_bTip = false;
};
