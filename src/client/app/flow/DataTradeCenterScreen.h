#pragma once
// The data trade centre's screen (flow 11): the flow's frame steps handed to the centre's scene. Set-up
// makes the scene and binds it to the data trade model; a bound scene builds its room on Load. The scene
// lives from Setup as long as the screen; its deletion gives the game back its camera, sounds and music.

#include "client/app/flow/IFlowScreen.h"

#include <memory>

class CDataTradeCenter;

namespace Flow {

class DataTradeCenterScreen final : public IFlowScreen
{
public:
    DataTradeCenterScreen();
    ~DataTradeCenterScreen() override;

    bool Setup() override; // the scene made and bound to content 14
    void Load() override;  // the room built
    void UpdateOverWorld(float fFrameTime, int nMouseResult) override;
    void Render3D() override;
    void ResetDevice() override;

    CDataTradeCenter* GetScene() const { return m_pScene.get(); } // null before Setup

private:
    std::unique_ptr<CDataTradeCenter> m_pScene;
};

} // namespace Flow
