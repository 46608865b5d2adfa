/*
 * Puts the registration views over the model's room and drives both: Build takes the room camera
 * and lays out the views, Update advances the room before the controls, and UpdateMouse stops at
 * the first view that takes the mouse. The contents must be bound before Build, which otherwise
 * does nothing. The view pointers are only borrowed from the script UI, so ForgetViews runs before
 * each DeleteScript.
 */
#include "client/windows/event/battle/CBattleRegister.h"

#include "client/shell/AppMessage.h"
#include "client/shell/event/ContentsStream.h"
#include "client/ui/cButton.h"
#include "client/windows/event/battle/BattleScreenParts.h"
#include "client/windows/event/battle/CBattleRegistViews.h"

// The observer goes first, then the views, and the room closes last, so the views are gone before
// the room they lie over. A screen that was bound but never built did not take the camera and
// leaves the room alone.
CBattleRegister::~CBattleRegister()
{
    m_kContents.RemoveObserver();
    ForgetViews();
    DeleteScript();
    if (m_bBuilt && m_kContents != nullptr)
        m_kContents->CloseRegistRoom();
}

void CBattleRegister::ForgetViews()
{
    m_pTypeSelect = nullptr;
    m_pBack = nullptr;
    m_pModeInfo = nullptr;
    m_pMapInfo = nullptr;
    m_pPelkoList = nullptr;
}

std::array<CBattleRegistView*, 5> CBattleRegister::Views() const
{
    return {m_pTypeSelect, m_pBack, m_pModeInfo, m_pMapInfo, m_pPelkoList};
}

void CBattleRegister::Build()
{
    if (m_kContents == nullptr)
        return;
    m_kContents->SetRegistCamera();
    m_bBuilt = true;
    Layout();
}

void CBattleRegister::Layout()
{
    const CsPoint kScreen = battle_screen::ScreenSize();
    InitScript(nullptr, 0, 0, kScreen.x, kScreen.y, false);
    battle_screen::AddBands(*this, kScreen);
    m_pTypeSelect = AddView<CBattleTypeSelectUI>(true);
    m_pBack = AddView<CBattleRegistBackUI>(false);
    m_pModeInfo = AddView<CBattleModeInfoUI>(false);
    m_pMapInfo = AddView<CBattleMapInfoUI>(false);
    m_pPelkoList = AddView<CBattlePelkoListUI>(false);
}

// Bind comes before Build because the views read the model while they are built. A view that
// cannot bind has no parent yet, so it is deleted here; its pointer stays null, which the loops
// over Views() check.
template <class TView>
TView* CBattleRegister::AddView(bool bShown)
{
    auto* pView = new TView;
    if (!pView->Bind()) {
        delete pView;
        return nullptr;
    }
    pView->Build();
    pView->SetVisible(bShown);
    AddChildScriptUI(pView);
    return pView;
}

void CBattleRegister::ResetDevice()
{
    if (!m_bBuilt || m_kContents == nullptr)
        return;
    // Read before the old button is deleted, so that a request still waiting for its answer keeps
    // the new button disabled. Without a button it counts as enabled.
    const bool bRegisterEnabled =
        m_pBack == nullptr || m_pBack->GetRegisterButton() == nullptr || m_pBack->GetRegisterButton()->IsEnable();
    ForgetViews();
    DeleteScript();
    // Layout shows the type selection and hides the rest, as at step 0, so only step 1 has to be
    // replayed below.
    Layout();
    // The views show the model's step as its notification would.
    if (m_kContents->GetRegistStep() == 1) {
        ContentsStream kStep;
        kStep.WriteInt(1);
        for (CBattleRegistView* pView : Views()) {
            // The views share one stream and each reads the step from it. Without the rewind the
            // second view would find no bytes left and ignore the step.
            kStep.SetReadPos(0);
            if (pView != nullptr)
                pView->Notify(BN_STEP_CHANGED, kStep);
        }
    }
    if (m_pBack != nullptr && m_pBack->GetRegisterButton() != nullptr)
        m_pBack->GetRegisterButton()->SetEnable(bRegisterEnabled);
}

void CBattleRegister::Update(float fFrameTime, float fTime)
{
    if (m_kContents == nullptr)
        return;
    m_kContents->UpdateRegistRoom(fFrameTime);
    m_kContents->UpdateRegistRoomNode(fTime);
    UpdateScript(fFrameTime);
}

int CBattleRegister::UpdateMouse()
{
    for (CBattleRegistView* pView : Views()) {
        if (pView != nullptr && pView->UpdateMouse() != 0)
            return 1;
    }
    return 0;
}

// The answer is 0 whether or not the key was used.
intptr_t CBattleRegister::OnKeyMessage(const App::sAPP_MESSAGE& kMessage)
{
    if (kMessage.uMessage == WM_KEYDOWN && kMessage.wParam == VK_ESCAPE && m_kContents != nullptr)
        m_kContents->CancelStep();
    return 0;
}

void CBattleRegister::Render3D()
{
    if (m_kContents != nullptr)
        m_kContents->RenderRegistRoom();
}

void CBattleRegister::Render()
{
    RenderScript();
}

CBattleRegistView::~CBattleRegistView()
{
    DeleteScript();
}
