#pragma once
// The special screens pushed over the world or changed to from it: the organisation centre's
// enchant-card scene (10), the data trade centre (11), the battle registration (12), the battle (13),
// the battle result (14) and the character server relocation (15).

#include "client/app/flow/CWorldFlow.h"

namespace Flow {

// The enchant-card scene, made and owned by the in-game controller; content 19 told on Enter and Leave.
class CKestCenterFlow final : public CWorldFlow
{
public:
    CKestCenterFlow();
    void Enter() override;
    void Leave(int nNextFlowID) override;
    void OnChangeRequested(int nFlowID) override; // fade out
    void OnPopRequested() override;               // fade out

protected:
    bool Initialize() override;
    void Uninitialize() override;
    void PreRender() override;
    void Render3D() override;
    void RenderOverlay() override;
};

// The data trade centre: game event 70 (payload byte 1) on entering; the camera kept across it; its four
// pages (windows 154-157) closed on leaving; content 14 told on Enter and Leave.
class CDataTradeCenterFlow final : public CWorldFlow
{
public:
    CDataTradeCenterFlow();
    void Enter() override;
    void Leave(int nNextFlowID) override;
    bool OnDeviceReset(bool bBefore, void* pUserData) override;
    void OnChangeRequested(int nFlowID) override; // fade out
    void OnPopRequested() override;               // fade out

protected:
    bool Initialize() override;
    void Uninitialize() override;
    void PreRender() override;
    void Render3D() override; // the screen's 3D pass while the post-effect mode is below 2
    void RenderOverlay() override;
};

// The battle itself: the world without the mini map and the tracked-quest list.
class CBattleFlow final : public CWorldFlow
{
public:
    CBattleFlow();
    void Enter() override; // mini map and quest list hidden, quest arrow stopped
    void OnCovered(int nNewFlowID) override;
    void OnUncovered(int nTargetFlowID) override;
    void OnChangeRequested(int nFlowID) override; // fade out
    void OnPopRequested() override;               // fade out

protected:
    bool Initialize() override;
    void Uninitialize() override;
    void PreRender() override;
    void Render3D() override;
    void RenderOverlay() override;
};

// The battle registration, the battle result and the server relocation: a screen framed like the lobby
// pages, with the camera kept across it.
class CBattleScreenFlow : public CWorldFlow
{
public:
    void OnChangeRequested(int nFlowID) override; // fade out
    void OnPopRequested() override;               // fade out
    intptr_t MsgProc(const App::sAPP_MESSAGE& kMessage) override;
    bool OnDeviceReset(bool bBefore, void* pUserData) override; // the screen laid out again after it

protected:
    // bScreenMessages: the screen gets the messages (registration only). bWindowChange: the windows are put
    // aside for the screen as for the data trade centre, and brought back after it (relocation only).
    CBattleScreenFlow(int nFlowID, bool bScreenMessages, bool bWindowChange);
    bool Initialize() override;
    void Uninitialize() override;
    void Update() override;
    void PreRender() override;
    void Render3D() override;
    void RenderOverlay() override;

private:
    bool m_bScreenMessages;
    bool m_bWindowChange;
};

class CBattleRegisterFlow final : public CBattleScreenFlow
{
public:
    CBattleRegisterFlow();
};

class CBattleResultFlow final : public CBattleScreenFlow
{
public:
    CBattleResultFlow();
};

class CCharacterServerRelocateFlow final : public CBattleScreenFlow
{
public:
    CCharacterServerRelocateFlow();
};

} // namespace Flow
