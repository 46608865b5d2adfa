#pragma once
// The logo pictures (flow 1): each fades in, holds and fades out over a white background. The sequence
// and the change to the login flow are the logo screen's; the flow feeds it the frame time and draws it
// into the renderer's default target group.

#include "client/app/flow/IFlowScreen.h"
#include "client/shell/flow/CFlow.h"

#include <memory>

namespace Flow {

// Flow 0: a flow with every default.
class CIntroFlow final : public CFlow
{
public:
    CIntroFlow();
};

class CLogoFlow final : public CFlow
{
public:
    CLogoFlow();
    ~CLogoFlow() override;

    bool OnDeviceReset(bool bBefore, void* pUserData) override; // the screen rebuilds its objects
    IFlowScreen* GetScreen() const { return m_pLogo.get(); }

protected:
    bool Initialize() override;    // the screen, its pictures, a white background
    void Uninitialize() override;  // the background black again, the screen deleted
    void PreRender() override;     // the sequence, with the frame time
    bool BeginTarget() override;   // always the default group (clear flags 7)
    void RenderOverlay() override; // screen-space camera, the current picture

private:
    std::unique_ptr<IFlowScreen> m_pLogo;
};

} // namespace Flow
