#pragma once
// The one fake of Flow::IFlowHost: a host whose every service is there, installed for its lifetime (the
// host it replaced is put back when it goes). It records each call by the operation's name ("UpdateEngine",
// "SetStencilClear 5", "BeginTarget 1", "CursorMessage 512", ...) in kCalls and hands it to kOnCall when
// set, and answers the frame-rate, scene and target questions as the test sets them (yes by default). A
// flow's leaving still reaches the host: a test keeps it until its flows are released.

#include "client/shell/AppMessage.h"
#include "client/shell/flow/IFlowHost.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace test {

class FakeFlowHost final : public Flow::IFlowHost
{
public:
    FakeFlowHost() : m_pReplaced(Flow::SetFlowHost(this)) {}
    ~FakeFlowHost() override { Flow::SetFlowHost(m_pReplaced); }
    FakeFlowHost(const FakeFlowHost&) = delete;
    FakeFlowHost& operator=(const FakeFlowHost&) = delete;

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
    Flow::IFlowHost* m_pReplaced;

    void Note(const std::string& kCall)
    {
        kCalls.push_back(kCall);
        if (kOnCall)
            kOnCall(kCall);
    }
};

} // namespace test
