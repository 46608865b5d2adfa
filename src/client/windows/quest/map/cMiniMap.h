#pragma once
// The mini map (type 13, "MiniMap"), one of the window manager's fixed windows: a 176 x 176 cut of the
// current map's mini image centred on the player's tamer (the image stands for a square of the map's
// larger extent, 512 x zoom pixels wide, world +y upwards), an arrow for the camera's heading, the NPC
// and party marks, the map and region names, four zoom levels (0.7, 1.0, 1.3, 1.6; a map without a zone
// image forces 1.6 and the next ordinary map restores the zoom the player chose), and the cancel button
// and portrait of the quest arrow's target. Its buttons open the zone map and the NPC finder.
//
// The world tells it of a map load (ChangeMap), of the organisation centre's card scene
// (SetOrganisationImage), of a region entered (SetRegionName) and the quest arrow of a new target
// (SetTrackingTarget).
//
// Files: cMiniMap.cpp (life, map, view), cMiniMap_render.cpp (frame and drawing),
// cMiniMap_mouse.cpp (mouse, names, tracking target).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/quest/map/MapMarksRender.h"
#include "client/windows/quest/map/MapNpcMarks.h"

#include <cstdint>
#include <memory>
#include <string>

class CMapContents;
class cButton;
class cCharImage;
class cMapSprite;
class cText;

class cMiniMap : public cBaseWindow, public IUIContentObserver<CMapContents>
{
public:
    static constexpr int kWindowType = WT_MINIMAP;
    static constexpr const char* kWindowName = "MiniMap";
    static constexpr int kX = 842;
    static constexpr int kY = 2;
    static constexpr int kWidth = 180;
    static constexpr int kHeight = 221;
    static constexpr int kViewX = 2;       // the map view inside the window
    static constexpr int kViewY = 43;
    static constexpr int kViewSize = 176;
    static constexpr int kCentreX = 90;    // the view's centre: the player's place
    static constexpr int kCentreY = 131;
    static constexpr int kNameCut = 135;   // a region name wider than this is cut with "..."
    static constexpr int kMapNameLength = 64;
    static constexpr int kRegionNameLength = 128;
    static constexpr float kZoomMin = 0.7f;
    static constexpr float kZoomMax = 1.6f;
    static constexpr float kZoomStep = 0.3f;
    static constexpr float kImagePixels = 512.0f; // the mini image's width at zoom 1
    static constexpr uint8_t kZoneEmpty = 4;       // the area kind of a map without a zone image
    static constexpr int kMessageCancel = 30113;
    static constexpr int kCancelSound = 6;
    static constexpr int kShopModelEvent = 307;
    static constexpr int kPlayModeNoFinder = 3;
    static constexpr int32_t kOrganisationScene = 3;

    // The view: how the loaded map's square lies under the 176-pixel cut.
    struct sVIEW_FRAME
    {
        bool bHeightAxis = false;
        float fOffset = 0.0f;        // half the difference of the map's extents
        float fSide = 0.0f;          // the larger extent
        float fPixelsPerUnit = 0.0f; // zoom x 512 / side
        float fTexPerPixel = 0.0f;   // 1 / (zoom x 512)
        float fSpan = 0.0f;          // 176 pixels in texture units
        float fPlayerX = 0.0f;       // the player's place at the last view update
        float fPlayerY = 0.0f;
    };
    // The texture rectangle the view shows.
    struct sVIEW_CUT
    {
        float fLeft = 0.0f;
        float fTop = 0.0f;
        float fRight = 0.0f;
        float fBottom = 0.0f;
    };

    cMiniMap();
    ~cMiniMap() override; // the marks stay in the pool's blocks

    // --- cBaseWindow ---
    bool BindContents() override;
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override;
    void Destroy() override;
    void CloseInternal() override; // and every mark back to the pool
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override;
    void Render() override;
    void ResetDevice() override;

    // --- IUIContentObserver ---
    void Notify(const int&, ContentsStream&) override {}

    // --- what the world tells it ---
    // After a map load: the loaded map's image, marks and names (nothing for the map loaded already;
    // a map without an area record keeps what is shown).
    void ChangeMap();
    // The organisation centre's image (bInside) or the map's own; the arrow follows the scene mode.
    void SetOrganisationImage(bool bInside);
    // The region the tamer entered: a name equal to the map's shows one line.
    void SetRegionName(const wchar_t* szName);
    // The quest arrow's new target: its cancel button and portrait.
    void SetTrackingTarget();

    // A world point as the top-left corner of a w x h marker (times the scale s) on the screen; false
    // when the marker would leave the view by any pixel.
    bool WorldToView(float s, float x, float y, int nWidth, int nHeight, CsPoint& kOut) const;
    // The arrow's turn for a camera looking along (x, y): pi looking along +y, 0 along -y, negative
    // towards +x. Shared with the small map's tamer point.
    static float HeadingAngle(float x, float y);
    // HeadingAngle of the camera's current view direction.
    static float CameraHeadingAngle();
    // A zoom step (+1 in, -1 out) with the view at once; the chosen zoom is remembered.
    void StepZoom(int nStep);

    // --- state ---
    float GetZoom() const { return m_fZoom; }
    float GetRememberedZoom() const { return m_fRememberedZoom; }
    float GetMarkerScale() const;
    uint32_t GetLoadedMapID() const { return m_nLoadedMap; }
    uint8_t GetZoneKind() const { return m_nZoneKind; }
    const sVIEW_FRAME& GetViewFrame() const { return m_kFrame; }
    const sVIEW_CUT& GetViewCut() const { return m_kCut; }
    float GetArrowAngle() const { return m_fArrowAngle; }
    const std::wstring& GetMapName() const { return m_strMapName; }
    const std::wstring& GetRegionName() const { return m_strRegionName; }
    bool IsRegionLineShown() const { return m_bRegionLine; }
    const MapNpcMarkList& GetMarks() const { return m_kMarks; }
    cMapSprite* GetView() const { return m_pView.get(); }
    cMapSprite* GetArrow() const { return m_pArrow; }
    cText* GetRegionText() const { return m_pRegionText.get(); }
    cText* GetMapText() const { return m_pMapText.get(); }
    cButton* GetToggleButton() const { return m_pToggle; }
    cButton* GetZoomInButton() const { return m_pZoomIn.get(); }
    cButton* GetZoomOutButton() const { return m_pZoomOut.get(); }
    cButton* GetFindButton() const { return m_pFind.get(); }
    cButton* GetCancelButton(int nIndex) const { return nIndex == 0 ? m_pCancel1.get() : m_pCancel2.get(); }
    cButton* GetCurrentCancel() const { return m_pCurrentCancel; }
    cCharImage* GetPortrait() const { return m_pPortrait; }
    // Whether the NPC-find button is drawn and used (NPCs present, not play mode 3).
    static bool IsFinderOffered();
    // The in-game controller shows the organisation centre's card scene.
    static bool IsInOrganisationScene();

private:
    // --- the map (cMiniMap.cpp) ---
    void SetViewImage(const char* szFile);   // below the map image folder, clamped at the edges
    void LoadMapImage();                      // the loaded map's own mini image
    void ApplyZoneKind(uint8_t nKind);        // the zoom the kind forces or restores
    void RecomputeFrame();
    void RecomputeCut();
    void SetArrowShown(bool bShown);
    // --- the frame (cMiniMap_render.cpp) ---
    void RenderMarks();
    // The party marks' placing: this map, 22 pixels times the marker scale, members' live positions.
    sPARTY_MARKS PartyMarks() const;
    // --- tracking (cMiniMap_mouse.cpp) ---
    void SetPortrait(uint32_t nModelID);
    void ReleasePortrait();
    bool UpdateCancelMouse();
    void ShowNameTooltip();

    ContentsBinding<CMapContents> m_kContents;
    CMapContents* m_pModel = nullptr;
    // Drawn before the script's frame, or by steps of their own: owned outside the script.
    std::unique_ptr<cMapSprite> m_pView;
    std::unique_ptr<cText> m_pMapText;
    std::unique_ptr<cText> m_pRegionText;
    std::unique_ptr<cButton> m_pZoomOut;
    std::unique_ptr<cButton> m_pZoomIn;
    std::unique_ptr<cButton> m_pFind;
    std::unique_ptr<cButton> m_pCancel1;
    std::unique_ptr<cButton> m_pCancel2;
    // Script controls: the frame (the window's background), the toggle button and the arrow.
    cButton* m_pToggle = nullptr;
    cMapSprite* m_pArrow = nullptr;
    cButton* m_pCurrentCancel = nullptr;
    cCharImage* m_pPortrait = nullptr;
    uint32_t m_nLoadedMap = 0;
    bool m_bMapLoaded = false;
    uint8_t m_nZoneKind = 0;
    float m_fZoom = 1.0f;
    float m_fRememberedZoom = 1.0f;
    float m_fArrowAngle = 0.0f;
    std::wstring m_strMapName;
    std::wstring m_strRegionName;
    bool m_bRegionLine = true;
    MapNpcMarkList m_kMarks;
    sVIEW_FRAME m_kFrame;
    sVIEW_CUT m_kCut;
};
