#pragma once
// The zone map (type 14, "ZoneMap"): the large map of the game, a 512 x 512 picture centred on the screen
// with a 34-pixel strip below it, on five levels. The zone level shows one map's zone image with the
// player's arrow (current map only), quest NPCs, party members, region labels, the tracked target and the
// search panel; the back button climbs to the area view (the areas of one world), the world view (the
// worlds of one kind) and the overview (the two kinds); buttons on each level descend again. The jump
// gate uses a jump item of the bag to travel to the zone shown, and Ctrl + a left press asks the server
// for an administrator move to the point pressed.
//
// The search panel's five find tabs choose what the zone lists and marks: nothing, the NPCs of the shown
// map, its monsters, the target the quest arrow tracks, or the player's consignment merchant. NPC and
// monster rows (six to a page) start tracking when clicked.
//
// Close only hides the window; it forgets the find mode, and the next Create starts at the current map
// (or the tracked target's map while the quest arrow is active).
//
// Files: cZoneMap.cpp (life, frame, device), cZoneMap_levels.cpp (the five levels and the jump gate),
// cZoneMap_target.cpp (player arrow, target mark, rings and pulse), cZoneMap_render.cpp (drawing and
// the mouse pass), cZoneMap_search.cpp (the search panel).

#include "client/network/port/WindowTypes.h"
#include "client/shell/cTickTimer.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/quest/map/MapMarksRender.h"
#include "client/windows/quest/map/MapNpcMarks.h"
#include "client/windows/quest/map/ZoneImageFrame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMapContents;
class cButton;
class cCharImage;
class cCheckBox;
class cMapSprite;
class cRadioButton;
class cScrollBar;
class cSprite;
class cString;
class cText;

class cZoneMap : public cBaseWindow, public IUIContentObserver<CMapContents>
{
public:
    static constexpr int kWindowType = WT_ZONE_MAP;
    static constexpr const char* kWindowName = "ZoneMap";
    static constexpr int kSide = 512;        // the picture of every level
    static constexpr int kHeight = 546;      // with the strip below it
    static constexpr int kMarker = 22;       // party and target markers
    static constexpr int kNpcMarkWidth = 22;
    static constexpr int kNpcMarkHeight = 16;
    static constexpr int kAnchorX = 20;      // the target anchor's offset from its marker's corner
    static constexpr int kAnchorY = 12;
    static constexpr int kRingSide = 120;
    static constexpr int kArrowSide = 32;
    static constexpr uint32_t kSoundInterval = 1200;  // ms between the tracking sounds
    static constexpr int kButtonSound = 3;            // the back and navigation buttons' click
    // Messages and game events.
    static constexpr int kMsgOwnMap = 30056;
    static constexpr int kMsgUseJumpItem = 30055;
    static constexpr int kMsgNoJumpItem = 11040;
    static constexpr int kShopMapEvent = 305;
    static constexpr int kShopModelEvent = 307;
    // The held modifier of an administrator move (left Ctrl) and the cursor's primary press.
    static constexpr uint32_t kGmMoveModifier = 1;
    // Search rows.
    static constexpr int kRowsPerPage = 6;
    static constexpr int kRowX = 13;
    static constexpr int kRowY = 48;
    static constexpr int kRowWidth = 250;
    static constexpr int kRowHeight = 36;
    static constexpr int32_t kSingleMapPlayMode = 3;  // only rows of kSingleMap may start tracking
    static constexpr uint32_t kSingleMap = 4;

    enum eLEVEL : int {
        LEVEL_ZONE = 0,        // the current map
        LEVEL_OTHER_ZONE = 1,  // another map
        LEVEL_AREA = 2,
        LEVEL_WORLD = 3,
        LEVEL_OVERVIEW = 4,
    };
    enum eFIND : int {
        FIND_GENERAL = 0, FIND_NPC = 1, FIND_MONSTER = 2, FIND_POSITION = 3, FIND_CONSIGNMENT = 4,
        FIND_COUNT = 5
    };
    enum eROW_KIND : int32_t { ROW_NPC = 0, ROW_MONSTER = 1 };

    // A navigation button of the area, world or overview level; deleting the record deletes its button.
    struct sBTN_INFO
    {
        std::unique_ptr<cButton> pButton;
        uint32_t nID = 0;  // the area (map) id, the world id or the world kind
    };
    using ButtonList = std::vector<std::unique_ptr<sBTN_INFO>>;

    // One result row of the search panel: owns its button and texts; its portrait goes back to the world
    // marks with the row.
    struct sFIND_INFO
    {
        sFIND_INFO() = default;
        sFIND_INFO(const sFIND_INFO&) = delete;
        sFIND_INFO& operator=(const sFIND_INFO&) = delete;
        ~sFIND_INFO();

        int32_t nKind = ROW_NPC;
        cCharImage* pPortrait = nullptr;
        uint32_t nID = 0;     // NPC id or monster id
        uint32_t nMapID = 0;  // the NPC record's map or the monster's first spawn's
        std::unique_ptr<cButton> pButton;
        std::unique_ptr<cText> pName;
        std::unique_ptr<cText> pTitle;   // none without a title line
        std::unique_ptr<cString> pLevel; // monster rows only: "Lv " and the attribute icon
        std::wstring strName;            // what the arrow is given (31 characters at most)
    };
    using RowList = std::vector<std::unique_ptr<sFIND_INFO>>;

    cZoneMap();
    ~cZoneMap() override;

    // --- cBaseWindow ---
    bool BindContents() override;
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;
    bool Close(bool bSound = true) override;  // hides; forgets the find mode
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;
    bool OnEscape() override;
    void OnFlowChange() override { Close(false); }
    // The script's own lookup first; then "FindNpcBtn" and "FindMonsterBtn" name the NPC and monster tabs.
    cWindow* GetControl(const char* pcName) const override;

    // --- IUIContentObserver ---
    void Notify(const int&, ContentsStream&) override {}

    // --- the levels (cZoneMap_levels.cpp) ---
    // A map's zone (-1: the current map): level 0 for the current map, else 1. The search panel may put
    // the tracked target's map in its place.
    void ShowZone(int32_t nMapID);
    void ShowArea(uint32_t nWorldID);
    void ShowWorld(uint32_t nKind);
    void ShowOverview();
    // One level up: zone to the area view of its world, area to the world view of its kind, world to
    // the overview; the overview stays.
    void GoUp();
    // The jump gate's click.
    void UseJumpGate();
    // Whether the jump gate may be used now.
    bool CanUseJumpGate() const;
    // The map the world engine shows.
    static uint32_t CurrentMapID();

    // --- the player and the target (cZoneMap_target.cpp) ---
    void UpdateArrow();
    void SetTargetMark();
    void UpdateTargetRings(float fElapsed);
    // The pulse's size at t seconds: max(24, t x 72 x 0.7) x max(22, t x 60 x 0.7), truncated.
    static CsPoint PulseSize(float t);

    // --- the search panel (cZoneMap_search.cpp) ---
    // The tutorial's pointer: the row of that id when the panel is in that find mode (the scroll bar
    // moved to it), else none.
    cButton* GetSearchRowButton(int nFindMode, uint32_t nID);
    // The rows of a map (the previous rows and scroll bar deleted first).
    void BuildNpcRows(uint32_t nMapID);
    void BuildMonsterRows(uint32_t nMapID);
    // Whether the map has a monster the monster tab would list.
    static bool HasListableMonster(uint32_t nMapID);
    // A row's click: tracking when the arrow takes the target.
    void ChooseRow(const sFIND_INFO& kRow);
    // The checked tab's index becomes the find mode and the shown map is shown again.
    void ChangeTab(int nIndex);
    void SetFindMode(int nMode) { m_nFindMode = nMode; }

    // --- the player's region, as the tamer reports it ---
    void SetTamerRegion(uint32_t nMapID, int32_t nRegion);

    // --- state ---
    int GetLevel() const { return m_nLevel; }
    int GetFindMode() const { return m_nFindMode; }
    int32_t GetShownMapID() const { return m_nShownMap; }
    int32_t GetShownWorldID() const { return m_nShownWorld; }
    bool IsEmptyZone() const { return m_bEmptyZone; }
    const sZoneImageFrame& GetFrame() const { return m_kFrame; }
    const MapNpcMarkList& GetMarks() const { return m_kMarks; }
    const ButtonList& GetAreaButtons() const { return m_kAreaButtons; }
    const ButtonList& GetWorldButtons() const { return m_kWorldButtons; }
    const ButtonList& GetOverviewButtons() const { return m_kOverviewButtons; }
    const RowList& GetRows() const { return m_kRows; }
    cSprite* GetZoneImage() const { return m_pZoneImage.get(); }
    cSprite* GetAreaImage() const { return m_pAreaImage.get(); }
    cSprite* GetWorldImage() const { return m_pWorldImage.get(); }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetSwitchButton() const { return m_pSwitch; }
    cButton* GetBackButton() const { return m_pBack.get(); }
    cButton* GetJumpGateButton() const { return m_pJumpGate.get(); }
    cCheckBox* GetRegionSwitch() const { return m_pRegionSwitch.get(); }
    cRadioButton* GetFindTabs() const { return m_pTabs.get(); }
    cScrollBar* GetScrollBar() const { return m_pScrollBar.get(); }
    cMapSprite* GetArrow() const { return m_pArrow.get(); }
    cMapSprite* GetRing(int nIndex) const { return nIndex == 1 ? m_pRing1.get() : m_pRing2.get(); }
    CsPoint GetTargetAnchor() const { return m_kAnchor; }
    float GetTargetAngle() const { return m_fAngle; }
    float GetPulseTime() const { return m_fPulse; }
    cCharImage* GetTargetPortrait() const { return m_pPortrait; }
    uint32_t GetTamerRegionMap() const { return m_nRegionMap; }
    int32_t GetTamerRegion() const { return m_nRegion; }
    // Whether the target is marked now: the arrow is active, its target on the shown map and of a kind
    // with a place (0, 1, 2 or 4).
    bool IsTargetMarked() const;
    // The rows drawn and asked this frame: at most six from the scroll bar's position.
    size_t FirstShownRow() const;
    size_t ShownRowEnd() const;
    // A world point as the top-left of a w x h marker on the screen.
    CsPoint WorldToScreen(float x, float y, int nWidth, int nHeight) const;

private:
    // --- building (cZoneMap.cpp) ---
    void CreateControls();
    void CreateFindTabs();
    // --- levels ---
    void SetZoneImage(uint32_t nMapID);
    ButtonList& ButtonsOf(int nLevel);
    std::unique_ptr<sBTN_INFO> MakeNavButton(int x, int y, int nSide, int nHeight, const char* pcTexture,
                                             uint32_t nID, bool bEnable) const;
    // --- target ---
    void SetPortrait(uint32_t nModelID);
    void ReleasePortrait();
    void RenderTargetPulse();
    // --- search panel ---
    // The panel's part of ShowZone: tabs enabled and checked, rows built; the map to show.
    int32_t PreparePanel(int32_t nMapID);
    void TrackConsignment(uint32_t nMapID);
    void DeleteRows();
    void MakeScrollBar();
    void RenderRows();
    bool UpdateRowsMouse();
    // --- drawing and mouse (cZoneMap_render.cpp) ---
    void RenderZone();
    void RenderNpcMarks();
    sPARTY_MARKS PartyMarks() const;
    bool UpdateLevelButtons();
    void SendGmMove();

    ContentsBinding<CMapContents> m_kContents;
    CMapContents* m_pModel = nullptr;
    int m_nLevel = LEVEL_ZONE;
    int32_t m_nShownMap = -1;
    int32_t m_nShownWorld = -1;
    int m_nFindMode = FIND_GENERAL;
    bool m_bEmptyZone = false;
    sZoneImageFrame m_kFrame;
    MapNpcMarkList m_kMarks;
    CsPoint m_kAnchor{0, 0};
    float m_fAngle = 0.0f;
    float m_fPulse = 0.0f;
    cTickTimer m_kSoundTimer{kSoundInterval};
    cCharImage* m_pPortrait = nullptr;
    uint32_t m_nRegionMap = 0;
    int32_t m_nRegion = -1;

    // Script controls: drawn last, above the levels.
    cButton* m_pClose = nullptr;
    cButton* m_pSwitch = nullptr;
    // Owned: drawn by level.
    std::unique_ptr<cButton> m_pBack;
    std::unique_ptr<cButton> m_pJumpGate;
    std::unique_ptr<cSprite> m_pStrip;
    std::unique_ptr<cSprite> m_pZoneImage;
    std::unique_ptr<cSprite> m_pAreaImage;
    std::unique_ptr<cSprite> m_pWorldImage;
    std::unique_ptr<cSprite> m_pOverviewImage;
    std::unique_ptr<cSprite> m_pZoneMask;
    std::unique_ptr<cMapSprite> m_pArrow;
    std::unique_ptr<cMapSprite> m_pRing1;
    std::unique_ptr<cMapSprite> m_pRing2;
    std::unique_ptr<cSprite> m_pRegionMarker;
    std::unique_ptr<cText> m_pRegionName;
    std::unique_ptr<cText> m_pRegionLabel;
    std::unique_ptr<cCheckBox> m_pRegionSwitch;
    std::unique_ptr<cRadioButton> m_pTabs;
    std::unique_ptr<cScrollBar> m_pScrollBar;
    std::unique_ptr<cSprite> m_pRowFrame;
    ButtonList m_kAreaButtons;
    ButtonList m_kWorldButtons;
    ButtonList m_kOverviewButtons;
    RowList m_kRows;
};
