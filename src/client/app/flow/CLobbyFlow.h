#pragma once
// The lobby screens' common flow (login, server selection, second password, character selection and
// creation, partner creation): the screen framed by its fade, the opening music and the lobby blur;
// the content of the screen told after the base Enter and Leave; a fade-out before every change. The
// subclasses differ only in what the table of each screen says (order of the set-up steps, which
// requests fade out, where the 3D pass is drawn, the order of the overlay).

#include "client/app/flow/CScreenFlow.h"

namespace Flow {

class CLobbyFlow : public CScreenFlow
{
public:
    // The order of Initialize's steps.
    enum eSETUP : int {
        SETUP_LOAD_THEN_FADE, // screen (set-up, load), fade-in, music, blur
        SETUP_FADE_THEN_LOAD, // screen, fade-in, load, music, blur
        SETUP_MUSIC_FIRST,    // music, screen (set-up, load), fade-in, blur
    };
    // nContentsID: the content told on Enter and Leave, -1 none.
    CLobbyFlow(int nFlowID, int nContentsID, eSETUP eSetup);

    void Enter() override;
    void Leave(int nNextFlowID) override;
    intptr_t MsgProc(const App::sAPP_MESSAGE& kMessage) override;
    void OnChangeRequested(int nFlowID) override; // fade out

protected:
    bool Initialize() override;
    void Uninitialize() override;
    void Update() override;
    void PreRender() override;
    void RenderBackground() override;
    void Render3D() override;
    void RenderOverlay() override;

private:
    int m_nContentsID;
    eSETUP m_eSetup;
};

class CLoginFlow final : public CLobbyFlow
{
public:
    CLoginFlow();

protected:
    bool Initialize() override; // also clears the stored second password
};

class CServerSelectFlow final : public CLobbyFlow
{
public:
    CServerSelectFlow();

protected:
    void Render3D() override;      // the tooltips after the screen's 3D part
    void RenderOverlay() override; // screen, fade, notice panel, message boxes
};

class CSecondPasswordFlow final : public CLobbyFlow
{
public:
    CSecondPasswordFlow();
    // The page takes no messages: only the cursor (fed by the flow manager) sees them.
    intptr_t MsgProc(const App::sAPP_MESSAGE& kMessage) override;
};

class CCharacterSelectFlow final : public CLobbyFlow
{
public:
    CCharacterSelectFlow();
    void OnCovered(int nNewFlowID) override;        // frames skipped while covered
    void OnUncovered(int nTargetFlowID) override;   // frames again, with a fade-in
    void OnPushRequested(int nFlowID) override;     // fade out
};

class CCharacterCreateFlow final : public CLobbyFlow
{
public:
    CCharacterCreateFlow();
    void OnPopRequested() override; // fade out
};

class CPelkoCreateFlow : public CLobbyFlow
{
public:
    CPelkoCreateFlow();
    void OnPopRequested() override; // fade out

protected:
    void Render3D() override {}     // the 3D pass is drawn in Render3DExtra
    void Render3DExtra() override;
};

} // namespace Flow
