#pragma once
// The one fake of Flow::IFlowHost: a host whose every service is there. It records each call by the
// operation's name ("UpdateEngine", "SetStencilClear 5", "BeginTarget 1", "CursorMessage 512", ...) in
// kCalls and hands it to kOnCall when set, and answers the frame-rate, scene and target questions as the
// test sets them (yes by default). The test installs it (Flow::SetFlowHost), since a flow's leaving may
// still reach the host after the test body.

#include "client/shell/AppMessage.h"
#include "client/shell/flow/IFlowHost.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {

class FakeFlowHost : public Flow::IFlowHost
{
public:
    void SetStencilClear(uint32_t uValue) override { Note("SetStencilClear " + std::to_string(uValue)); }
    void UpdateEngine() override { Note("UpdateEngine"); }
    bool UpdateFrameRate() override
    {
        Note("UpdateFrameRate");
        return bFrameRate;
    }
    bool BeginScene() override
    {
        Note("BeginScene");
        return bScene;
    }
    bool BeginTarget(bool bDefaultGroup) override
    {
        Note(std::string("BeginTarget ") + (bDefaultGroup ? "1" : "0"));
        return bTarget;
    }
    void EndTarget() override { Note("EndTarget"); }
    void EndScene() override { Note("EndScene"); }
    void Present() override { Note("Present"); }
    void UpdateCamera() override { Note("UpdateCamera"); }
    void UpdateSound() override { Note("UpdateSound"); }
    void UpdateEditComposition() override { Note("UpdateEditComposition"); }
    void CursorMessage(const App::sAPP_MESSAGE& kMessage) override
    {
        Note("CursorMessage " + std::to_string(kMessage.uMessage));
    }
    void CursorEndFrame() override { Note("CursorEndFrame"); }
    void CursorRenderIcon() override { Note("CursorRenderIcon"); }
    void CursorReset() override { Note("CursorReset"); }

    // --- answers ---
    bool bFrameRate = true;
    bool bScene = true;
    bool bTarget = true;
    std::function<void(const std::string& kCall)> kOnCall;

    // --- records ---
    std::vector<std::string> kCalls;

private:
    void Note(const std::string& kCall)
    {
        kCalls.push_back(kCall);
        if (kOnCall)
            kOnCall(kCall);
    }
};

} // namespace test
