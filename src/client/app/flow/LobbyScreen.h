#pragma once
// The lobby windows framed as flow screens. Each window names its operations its own way (Build or
// Create, Render or RenderParts, one 3D pass for the content's background, another for the models), so
// a steps record per window class maps the screen's steps onto them, and one adapter, LobbyScreen, owns
// the window and forwards every step through its record. What a window lacks is a step that does
// nothing.

#include "client/app/flow/IFlowScreen.h"

#include "client/lobby/CCharacterCreate.h"
#include "client/lobby/CCharacterSelect.h"
#include "client/lobby/CLoading.h"
#include "client/lobby/CLogin.h"
#include "client/lobby/CLogo.h"
#include "client/lobby/CPelkoCreate.h"
#include "client/lobby/CSelectServer.h"
#include "client/lobby/CServerRelocatePage.h"
#include "client/lobby/cSecondPassword.h"

#include <cstdint>

namespace Flow {

// The steps of a window: Bind (set-up), Load, Step (the logic step, skipped while a message box is open),
// Frame (frame time, game time), Message, Background, Render3D, RenderUI (the interface pass) and
// ResetDevice. Every window class has a specialisation.
template <class TWindow>
struct sWindowSteps;

template <class TWindow, class TSteps = sWindowSteps<TWindow>>
class LobbyScreen final : public IFlowScreen
{
public:
    TWindow& GetWindow() { return m_kWindow; }

    bool Setup() override { return TSteps::Bind(m_kWindow); }
    void Load() override { TSteps::Load(m_kWindow); }
    void Update() override { TSteps::Step(m_kWindow); }
    void UpdateFrame(float fFrameTime, double dCurrentTime) override
    {
        TSteps::Frame(m_kWindow, fFrameTime, dCurrentTime);
    }
    intptr_t MsgProc(const App::sAPP_MESSAGE& kMessage) override { return TSteps::Message(m_kWindow, kMessage); }
    void RenderBackground() override { TSteps::Background(m_kWindow); }
    void Render3D() override { TSteps::Render3D(m_kWindow); }
    void RenderScreenUI() override { TSteps::RenderUI(m_kWindow); }
    void ResetDevice() override { TSteps::ResetDevice(m_kWindow); }

private:
    TWindow m_kWindow;
};

// The steps every window takes the same way, and the ones most windows leave out.
template <class TWindow>
struct sCommonSteps
{
    static bool Bind(TWindow& kWindow) { return kWindow.BindContents(); }
    static void Step(TWindow& kWindow) { kWindow.UpdateMouse(); }
    static intptr_t Message(TWindow& kWindow, const App::sAPP_MESSAGE& kMessage)
    {
        return kWindow.OnKeyMessage(kMessage);
    }
    static void Background(TWindow& /*kWindow*/) {}
    static void ResetDevice(TWindow& /*kWindow*/) {}
};

// The login, second-password and server-selection windows: built by Build, their content's animated
// background moved on to the game time every frame and drawn in the 3D pass, the window in the interface
// pass.
template <class TWindow>
struct sBackgroundWindowSteps : sCommonSteps<TWindow>
{
    static void Load(TWindow& kWindow) { kWindow.Build(); }
    static void Frame(TWindow& kWindow, float fFrameTime, double dCurrentTime)
    {
        kWindow.Update(fFrameTime);
        if (kWindow.GetContents() != nullptr)
            kWindow.GetContents()->UpdateBackground(static_cast<float>(dCurrentTime));
    }
    static void Render3D(TWindow& kWindow) { kWindow.Render3D(); }
    static void RenderUI(TWindow& kWindow) { kWindow.Render(); }
};

// The character selection and creation windows: built by Create, their own script (the full-screen
// picture) as the background, the models in the 3D pass, the parts in the interface pass.
template <class TWindow>
struct sCharacterWindowSteps : sCommonSteps<TWindow>
{
    static void Load(TWindow& kWindow) { kWindow.Create(); }
    static void Frame(TWindow& kWindow, float fFrameTime, double /*dCurrentTime*/) { kWindow.Update(fFrameTime); }
    static void Background(TWindow& kWindow) { kWindow.RenderScript(); }
    static void Render3D(TWindow& kWindow) { kWindow.RenderModel(); }
    static void RenderUI(TWindow& kWindow) { kWindow.RenderParts(); }
};

// The logo pictures read no input; their fade runs on the engine's frame time.
template <>
struct sWindowSteps<CLogo> : sCommonSteps<CLogo>
{
    static void Load(CLogo& kLogo) { kLogo.Build(); }
    static void Step(CLogo& /*kLogo*/) {}
    static void Frame(CLogo& kLogo, float /*fFrameTime*/, double /*dCurrentTime*/) { kLogo.Update(); }
    static intptr_t Message(CLogo& /*kLogo*/, const App::sAPP_MESSAGE& /*kMessage*/) { return 0; }
    static void Render3D(CLogo& /*kLogo*/) {}
    static void RenderUI(CLogo& kLogo) { kLogo.Render(); }
    static void ResetDevice(CLogo& kLogo) { kLogo.ResetDevice(); }
};

template <>
struct sWindowSteps<CLogin> : sBackgroundWindowSteps<CLogin>
{
};

template <>
struct sWindowSteps<CSelectServer> : sBackgroundWindowSteps<CSelectServer>
{
};

// The entry is made with the mouse only: no key reaches the window.
template <>
struct sWindowSteps<cSecondPassword> : sBackgroundWindowSteps<cSecondPassword>
{
    static intptr_t Message(cSecondPassword& /*kWindow*/, const App::sAPP_MESSAGE& /*kMessage*/) { return 0; }
};

template <>
struct sWindowSteps<CCharacterSelect> : sCharacterWindowSteps<CCharacterSelect>
{
    static void Render3D(CCharacterSelect& kWindow) { kWindow.RenderModels(); }
};

template <>
struct sWindowSteps<CCharacterCreate> : sCharacterWindowSteps<CCharacterCreate>
{
};

template <>
struct sWindowSteps<CPelkoCreate> : sCharacterWindowSteps<CPelkoCreate>
{
};

// The loading screen reads no input and moves only when its content tells it the progress.
template <>
struct sWindowSteps<CLoading> : sCommonSteps<CLoading>
{
    static void Load(CLoading& kWindow) { kWindow.Build(); }
    static void Step(CLoading& /*kWindow*/) {}
    static void Frame(CLoading& /*kWindow*/, float /*fFrameTime*/, double /*dCurrentTime*/) {}
    static intptr_t Message(CLoading& /*kWindow*/, const App::sAPP_MESSAGE& /*kMessage*/) { return 0; }
    static void Render3D(CLoading& /*kWindow*/) {}
    static void RenderUI(CLoading& kWindow) { kWindow.Render(); }
};

// The relocation page: its scene follows the frame time; only the mouse reaches it (the flow passes it no
// messages).
template <>
struct sWindowSteps<CServerRelocatePage> : sCommonSteps<CServerRelocatePage>
{
    static void Load(CServerRelocatePage& kPage) { kPage.Build(); }
    static void Frame(CServerRelocatePage& kPage, float fFrameTime, double /*dCurrentTime*/)
    {
        kPage.Update(fFrameTime);
    }
    static intptr_t Message(CServerRelocatePage& /*kPage*/, const App::sAPP_MESSAGE& /*kMessage*/) { return 0; }
    static void Render3D(CServerRelocatePage& kPage) { kPage.Render3D(); }
    static void RenderUI(CServerRelocatePage& kPage) { kPage.Render(); }
};

// The lobby window's screen for a flow id (logo, login, server selection, second password, character
// selection, tamer and partner creation, loading, server relocation); null for any other id.
IFlowScreen* CreateLobbyScreen(int nFlowID);

} // namespace Flow
