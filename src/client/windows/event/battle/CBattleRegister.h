#pragma once
// The battle registration screen: the 2D layer of the registration flow (12) over the model's
// registration room. A full-screen script UI in real screen pixels with the two bands and five views
// (CBattleRegistViews.h): the type selection at step 0, the back panel, mode, map and partner views at
// step 1. It keeps no registration state: the views show the model and hand every decision back to it.
//
// The flow makes it, binds it, builds it when the binding succeeded, then each frame updates it (the
// room, then the views), asks it for the mouse, passes it the key messages (Escape steps back or leaves)
// and draws the room in the 3D pass and the views in the interface pass. Deleting it closes the room and
// gives the world its camera back.

#include "client/shell/contents/ContentsBinding.h"
#include "client/shell/contents/IUIContentObserver.h"
#include "client/ui/cScriptUI.h"
#include "client/windows/event/battle/CBattleSystemContents.h"

#include <array>
#include <cstdint>

namespace App {
struct sAPP_MESSAGE;
}
class CBattleRegistView;
class CBattleTypeSelectUI;
class CBattleRegistBackUI;
class CBattleModeInfoUI;
class CBattleMapInfoUI;
class CBattlePelkoListUI;

class CBattleRegister final : public cScriptUI, public IUIContentObserver<CBattleSystemContents>
{
public:
    CBattleRegister() = default;
    // The views and the room go; the camera is the world's again.
    ~CBattleRegister() override;

    // Content 30 when it is the battle model; no notification is registered. True when bound.
    bool BindContents() { return m_kContents.Bind() != nullptr; }
    void Notify(const int&, ContentsStream&) override {}

    // The room camera taken, then the bands and the five views (the type selection shown).
    void Build();
    // The room's characters on the frame time and its node on the flow's time, then the views.
    void Update(float fFrameTime, float fTime);
    int UpdateMouse(); // 1 when a view, asked in order, took the mouse
    // Escape (a key going down) steps back, or leaves at the type selection.
    intptr_t OnKeyMessage(const App::sAPP_MESSAGE& kMessage);
    void Render3D(); // the room
    void Render();   // the bands and the views
    // Laid out again for the new screen size; the shown step and the register button's state kept.
    void ResetDevice();

    CBattleSystemContents* GetContents() const { return m_kContents; }
    CBattleTypeSelectUI* GetTypeSelect() const { return m_pTypeSelect; }
    CBattleRegistBackUI* GetBack() const { return m_pBack; }
    CBattleModeInfoUI* GetModeInfo() const { return m_pModeInfo; }
    CBattleMapInfoUI* GetMapInfo() const { return m_pMapInfo; }
    CBattlePelkoListUI* GetPelkoList() const { return m_pPelkoList; }

private:
    // The bands and the views for the current screen size.
    void Layout();
    // Bound, built and added as a child (hidden unless bShown); null when it cannot bind.
    template <class TView>
    TView* AddView(bool bShown);
    void ForgetViews();
    // The views in the order they are asked for the mouse.
    std::array<CBattleRegistView*, 5> Views() const;

    ContentsBinding<CBattleSystemContents> m_kContents{this, {}};
    bool m_bBuilt = false;
    // The views are children of the script UI, which frees them.
    CBattleTypeSelectUI* m_pTypeSelect = nullptr;
    CBattleRegistBackUI* m_pBack = nullptr;
    CBattleModeInfoUI* m_pModeInfo = nullptr;
    CBattleMapInfoUI* m_pMapInfo = nullptr;
    CBattlePelkoListUI* m_pPelkoList = nullptr;
};
