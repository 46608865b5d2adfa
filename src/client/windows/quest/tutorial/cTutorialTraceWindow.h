#pragma once
// The tutorial's pointer (type 88, "TutorialTrace"): a 60 x 45 animated arrow that places itself every
// frame to the left of the current step's target and never takes the mouse. The tutorial model opens it
// for every displayed step and hands it the target (notification 1: window name, target kind, control
// name, target value, target value sub; the names "empty" become empty). By target kind:
//   1 Control  a control of the named window: its name, the zone map's search row ("ZoneMapControl":
//              find mode and id), or the enchant window's stat area ("State_AT" .. "State_EV")
//   2 Item     the first bag slot holding the item (the target value)
//   3 Quest    the NPC talk window's row of an action (and a parameter, when not 0)
//   4 Window   the same for the action alone, the talk window's other action rows greyed first
// A missing window, control, row or stat area hides the pointer; a missing item leaves it as it is. A
// step without a target window closes it. Divisions by 2 truncate toward zero. Main thread only.
//
// Files: cTutorialTraceWindow.cpp (life, notification), cTutorialTraceWindow_place.cpp (the placement).

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"
#include "client/windows/quest/tutorial/sTraceData.h"

#include <optional>

class CTutorialContents;
class cSpriteAni;

class cTutorialTraceWindow : public cBaseWindow, public IUIContentObserver<CTutorialContents>
{
public:
    static constexpr int kWindowType = WT_TUTORIAL_TRACE;
    static constexpr const char* kWindowName = "TutorialTrace";
    static constexpr int kWidth = 60, kHeight = 45;
    static constexpr int kGap = 10; // the arrow's tip reaches 10 pixels into the target
    static constexpr int kFrames = 11;
    static constexpr float kFrameSeconds = 0.1f;
    static constexpr const char* kZoneMapControl = "ZoneMapControl";

    cTutorialTraceWindow();
    ~cTutorialTraceWindow() override;

    // --- cBaseWindow ---
    bool BindContents() override; // content 36, notification 1
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override; // built once
    void Destroy() override;
    // Closes itself without a target window; otherwise the placement, then the animation.
    void Update(float* pfElapsed) override;
    int Update_ForMouse() override { return 0; } // the pointer never takes the mouse
    void Render() override { RenderScript(); }
    void ResetDevice() override { ResetDeviceScript(); }
    void OnFlowChange() override { CloseInternal(); }
    void OnExtraClose() override { CloseInternal(); }

    // --- IUIContentObserver: 1 takes the target ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    const sTraceData& GetTraceData() const { return m_kData; }
    cSpriteAni* GetAnimation() const { return m_pAnimation; }

private:
    // --- placement (cTutorialTraceWindow_place.cpp) ---
    void Place();
    void PlaceAtControl();
    void PlaceAtItem();
    void PlaceAtTalkRow(bool bFocus);
    // The pointer left of a target rectangle: (left + 10 - 60, top + (height - 45) / 2), shown.
    void ShowBeside(int nLeft, int nTop, int nHeight);
    void ShowAt(CsPoint kPoint);
    void Hide() { SetVisible(false); }

    ContentsBinding<CTutorialContents> m_kContents;
    sTraceData m_kData;
    cSpriteAni* m_pAnimation = nullptr; // the script's controls own it
};
