#pragma once
// The battle result screen: the 2D layer of the result flow (14) over the model's result room, where
// copies of the player's tamer and partner pose. A full-screen script UI in real screen pixels: the two
// bands, a notice that the rewards come by mail, a close button that ends the flow and a panel with the
// outcome picture (win, draw, lose) and the reward list. Everything is read from the model once, when it
// is built; it registers for no notification.
//
// Files: CBattleResult.cpp (binding, frame, mouse, destruction), CBattleResult_panel.cpp (the panel).

#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/CUSTOMDATA.h"
#include "client/ui/cScriptUI.h"
#include "client/windows/event/battle/CBattleSystemContents.h"

#include <cstdint>

namespace UI {
class UIEventMng;
}
class cButton;
class cListBox;
class cSprite;

class CBattleResult final : public cScriptUI, public IUIContentObserver<CBattleSystemContents>
{
public:
    static constexpr int kLineHeight = 64;
    static constexpr int kNameWidth = 150;

    struct sRewardItemData : public CUSTOMDATA
    {
        explicit sRewardItemData(uint32_t nItemID) : nItemID(nItemID) {}
        uint32_t nItemID;
    };

    CBattleResult() = default;
    // The room closed: the camera is the world's again and the copies are gone.
    ~CBattleResult() override;

    // Content 30 when it is the battle model; no notification is registered. True when bound.
    bool BindContents() { return m_kContents.Bind() != nullptr; }
    void Notify(const int&, ContentsStream&) override {}

    // The room camera taken, then the bands, the notice, the close button and the reward panel.
    void Build();
    // The copies on the frame time and the room node on the flow's time, then the controls.
    void Update(float fFrameTime, float fTime);
    // 1 when the close button was clicked, or while the cursor is over the reward list (a reward line
    // under it shows its item tooltip).
    int UpdateMouse();
    void Render3D(); // the room
    void Render();
    // Laid out again for the new screen size.
    void ResetDevice();

    // The outcome picture's texture for the model's outcome (1 win, 0 draw, -1 lose).
    static const char* OutcomePicture(int nOutcome);

    CBattleSystemContents* GetContents() const { return m_kContents; }
    cButton* GetCloseButton() const { return m_pClose; }
    cListBox* GetRewardList() const { return m_pRewards; }
    cSprite* GetOutcome() const { return m_pOutcome; }
    const char* GetOutcomePath() const { return m_pcOutcome; }

    void OnClose(UI::UIEventMng* pSender, void* pArgument);

private:
    void Layout();
    // The outcome picture, the panel back, the title and the reward list as a child script UI.
    void BuildPanel(const CsPoint& kScreen);
    void FillRewards();

    ContentsBinding<CBattleSystemContents> m_kContents{this, {}};
    bool m_bBuilt = false;
    cButton* m_pClose = nullptr;
    cListBox* m_pRewards = nullptr; // the panel's
    cSprite* m_pOutcome = nullptr;  // the panel's
    const char* m_pcOutcome = nullptr;
};
