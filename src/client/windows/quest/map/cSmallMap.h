#pragma once
// The small map (type 98, "SmallMap"): the whole zone image of the current map as a movable square of
// trunc(256 x scale) pixels (scales 0.7, 1.0, 1.3 and 1.6), with the player's point turned by the
// camera's heading, the point the quest arrow tracks, the quest NPCs, the region markers with their
// names, and buttons to zoom, to switch to the zone map and to close. Every build starts from nothing:
// a map load, a zoom step and the organisation centre's scene rebuild all controls and marks. Close only
// hides it, keeping its place and scale for the next Open.
//
// Files: cSmallMap.cpp (build, zoom, points), cSmallMap_render.cpp (drawing and mouse).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/shell/event/UIEventMng.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/quest/map/MapNpcMarks.h"
#include "client/windows/quest/map/ZoneImageFrame.h"

#include <cstdint>
#include <memory>

class CMapContents;
class cButton;
class cMapSprite;
class cSprite;
class cText;

class cSmallMap : public cBaseWindow, public IUIContentObserver<CMapContents>
{
public:
    static constexpr int kWindowType = WT_SMALL_MAP;
    static constexpr const char* kWindowName = "SmallMap";
    static constexpr int kX = 19;
    static constexpr int kY = 430;
    static constexpr int kImageSide = 256;  // the image's side at scale 1
    static constexpr float kScaleStep = 0.3f;
    static constexpr float kScaleLow = 0.6f;  // a step is accepted strictly between these
    static constexpr float kScaleHigh = 1.6f;
    static constexpr int kPointSize = 17;
    static constexpr int kMarkWidth = 14;
    static constexpr int kMarkHeight = 11;
    static constexpr uint8_t kZoneEmpty = 4;

    cSmallMap();
    ~cSmallMap() override;

    // --- cBaseWindow ---
    bool BindContents() override;
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override; // the first time at (19, 430), scale 1; then Build
    void Destroy() override;
    bool Close(bool bSound = true) override; // hides, keeping place and scale
    void CloseInternal() override;
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // --- IUIContentObserver ---
    void Notify(const int&, ContentsStream&) override {}

    // Everything again for the map (the current map by default).
    void Build(uint32_t nMapID);
    void Build();
    // The tamer and target points and the target's tooltip.
    void UpdatePoints();
    // A zoom step (+1 in, -1 out); false when the scale it reaches is refused (nothing changes).
    bool StepZoom(int nStep);
    // The map the world engine shows or loads.
    static uint32_t CurrentMapID();
    // The image's side at a scale, and the switch button's x (computed in double precision).
    static int SideOf(float fScale);
    static int SwitchXOf(float fScale);

    // --- state ---
    float GetScale() const { return m_fScale; }
    uint32_t GetMapID() const { return m_nMapID; }
    bool IsEmptyZone() const { return m_bEmptyZone; }
    const sZoneImageFrame& GetFrame() const { return m_kFrame; }
    const MapNpcMarkList& GetMarks() const { return m_kMarks; }
    int GetBuildCount() const { return m_nBuilds; }
    cSprite* GetImage() const { return m_pImage; }
    cMapSprite* GetTamerPoint() const { return m_pTamerPoint; }
    cMapSprite* GetTargetPoint() const { return m_pTargetPoint; }
    cButton* GetCloseButton() const { return m_pClose; }
    cButton* GetSwitchButton() const { return m_pSwitch; }
    cButton* GetMoveButton() const { return m_pMove; }
    cButton* GetZoomInButton() const { return m_pZoomIn; }
    cButton* GetZoomOutButton() const { return m_pZoomOut; }
    cText* GetRegionNameText() const { return m_pRegionName.get(); }
    // A world point as the top-left of a w x h marker on the screen (always inside the image).
    CsPoint WorldToScreen(float x, float y, int nWidth, int nHeight) const;

private:
    void OnMovePressed(UI::UIEventMng* pSender, void* pArgument); // the move button's press drags

    ContentsBinding<CMapContents> m_kContents;
    CMapContents* m_pModel = nullptr;
    float m_fScale = 1.0f;
    uint32_t m_nMapID = 0;
    bool m_bEmptyZone = false;
    int m_nBuilds = 0;
    sZoneImageFrame m_kFrame;
    MapNpcMarkList m_kMarks;
    cSprite* m_pImage = nullptr;
    cButton* m_pMove = nullptr;
    cButton* m_pClose = nullptr;
    cButton* m_pSwitch = nullptr;
    cMapSprite* m_pTamerPoint = nullptr;
    cMapSprite* m_pTargetPoint = nullptr;
    cButton* m_pZoomIn = nullptr;
    cButton* m_pZoomOut = nullptr;
    std::unique_ptr<cText> m_pRegionName;
    std::unique_ptr<cSprite> m_pRegionMarker;
};
