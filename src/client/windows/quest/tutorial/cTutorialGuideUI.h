#pragma once
// The tutorial's guide window (type 87, "Tutorial"): the current step's guide picture in a small framed
// window near the lower left, with the Skip button and a title bar that shows a tooltip and drags the
// window. The tutorial model opens it for steps with a picture and sends the picture's path
// (notification 0); Skip asks with box 30410 whether to leave the tutorial (its OK fires 346, which
// stops it). Esc and hot keys are not taken. Main thread only.
//
// The world's start data build reaches the tutorial through it: StartTutorial on a new character's first
// build, ContinueTutorial on every later build while the tutorial runs.

#include "client/network/port/WindowTypes.h"
#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/UITypes.h"
#include "client/ui/cBaseWindow.h"

#include <cstdint>

class CTutorialContents;
class cButton;
class cSprite;

class cTutorialGuideUI : public cBaseWindow, public IUIContentObserver<CTutorialContents>
{
public:
    static constexpr int kWindowType = WT_TUTORIAL;
    static constexpr const char* kWindowName = "Tutorial";
    static constexpr int kX = 10;
    static constexpr int kBottomGap = 520; // y = screen height - 520
    static constexpr int kWidth = 386, kHeight = 512;
    static constexpr int kPictureX = 1, kPictureY = 32, kPictureWidth = 384, kPictureHeight = 480;
    static constexpr CsRect kTitleBar{0, 0, 386, 31}; // window-local
    static constexpr int kSkipCode = 30410;           // the box that asks to leave the tutorial
    static constexpr const char* kTitleKey = "TUTORIAL_WINDOW_TITLE_NAME";
    static constexpr const char* kTooltipKey = "TUTORIAL_WINDOW_TITLE_TOOLTIP";

    cTutorialGuideUI();
    ~cTutorialGuideUI() override;

    // --- cBaseWindow ---
    bool BindContents() override; // content 36, notification 0
    int GetWindowType() const override { return kWindowType; }
    void Create(int nValue) override; // built once
    void Destroy() override;
    void Update(float* pfElapsed) override; // dragging only
    // The base pass; Skip's click; the title bar's tooltip and drag start.
    int Update_ForMouse() override;
    void Render() override { RenderScript(); }
    void ResetDevice() override { ResetDeviceScript(); }
    void OnFlowChange() override { CloseInternal(); }
    void OnExtraClose() override { CloseInternal(); }

    // --- IUIContentObserver: 0 sets the picture (a text; nothing at the stream's end) ---
    void Notify(const int& nNotifyID, ContentsStream& kStream) override;

    // Box 30410, when bound and none of it is open.
    void OnSkip();

    // --- the world's start data build (answers of the world host) ---
    // A new character's first build: the tutorial model starts and shows its first guide. The guide NPC
    // is the tutorial's first quest giver; the windows show nothing of it.
    static void StartTutorial(uint32_t nNpcID, const wchar_t* szNpcName);
    // A later build (after a map change) while it runs: the tracker's conditions start over and the
    // current step is shown again.
    static void ContinueTutorial();

    cButton* GetSkipButton() const { return m_pSkip; }
    cSprite* GetPicture() const { return m_pPicture; }

private:
    ContentsBinding<CTutorialContents> m_kContents;
    cSprite* m_pPicture = nullptr; // the script's controls own these
    cButton* m_pSkip = nullptr;
};
