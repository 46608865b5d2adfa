// The renderer's frame protocol on a renderer that records its back-end calls: frame states,
// render-target groups and the renderer lock, camera set-up, the current renderer and its forwarders.
#include "support/engine/TestRenderer.h"

#include "engine/main/image/NiPixelFormat.h"
#include "engine/main/scene/NiPropertyState.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using test::TestRenderer;

namespace {

// Adds nothing to the base class; the tests need just an object whose reference count can be
// watched.
class TestShader : public NiShader {};

// Turns the names in the step tables into calls. An unknown name records a failure besides
// returning false, so a misspelt step cannot pass as an expected refusal.
bool RunFrameOperation(NiRenderer& renderer, const std::string& operation)
{
    if (operation == "BeginFrame") {
        return renderer.BeginFrame();
    }
    if (operation == "EndFrame") {
        return renderer.EndFrame();
    }
    if (operation == "DisplayFrame") {
        return renderer.DisplayFrame();
    }
    ADD_FAILURE() << "unknown operation " << operation;
    return false;
}

// One call and what must hold right after it. The state is given for refused calls too, since a
// refusal may leave the state alone or send it back to idle.
struct FrameStep {
    const char* operation;
    bool result;
    NiRenderer::FrameState stateAfter;
};

struct FrameCase {
    const char* name;
    // These are the back end's names with the Do_ prefix, unlike the step names, which are the
    // public calls.
    std::vector<std::string> failing;  // back-end operations that fail
    std::vector<FrameStep> steps;
    uint32_t framesDisplayed;
};

} // namespace

// Walks each table row through a renderer of its own, so failures and frame counts from one row do
// not reach the next.
TEST(NiRenderer, FrameStatesFollowTheProtocol)
{
    using S = NiRenderer::FrameState;
    const S idle = S::FRAMESTATE_OUTSIDE_FRAME;
    const S inside = S::FRAMESTATE_INSIDE_FRAME;
    const S ended = S::FRAMESTATE_WAITING_FOR_DISPLAY;
    // A call made in the wrong state returns false and changes nothing. A back-end failure differs
    // by step: a failed begin stays idle, while a failed end or display drops the frame and goes
    // back to idle, so the next BeginFrame can start afresh.
    const FrameCase cases[] = {
        {"end outside a frame", {}, {{"EndFrame", false, idle}, {"DisplayFrame", false, idle}}, 0},
        {"a whole frame", {}, {{"BeginFrame", true, inside}, {"EndFrame", true, ended}, {"DisplayFrame", true, idle}}, 1},
        {"display twice", {},
         {{"BeginFrame", true, inside}, {"EndFrame", true, ended}, {"DisplayFrame", true, idle},
          {"DisplayFrame", false, idle}}, 1},
        {"begin twice", {}, {{"BeginFrame", true, inside}, {"BeginFrame", false, inside}}, 0},
        {"end twice", {}, {{"BeginFrame", true, inside}, {"EndFrame", true, ended}, {"EndFrame", false, ended}}, 0},
        {"display inside a frame", {}, {{"BeginFrame", true, inside}, {"DisplayFrame", false, inside}}, 0},
        {"failed begin stays idle", {"Do_BeginFrame"}, {{"BeginFrame", false, idle}, {"EndFrame", false, idle}}, 0},
        {"failed end goes idle", {"Do_EndFrame"},
         {{"BeginFrame", true, inside}, {"EndFrame", false, idle}, {"DisplayFrame", false, idle}}, 0},
        {"failed display goes idle uncounted", {"Do_DisplayFrame"},
         {{"BeginFrame", true, inside}, {"EndFrame", true, ended}, {"DisplayFrame", false, idle}}, 0},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        NiPointer<TestRenderer> renderer = new TestRenderer();
        for (const std::string& name : c.failing) {
            renderer->FailOperation(name);
        }
        for (const FrameStep& step : c.steps) {
            EXPECT_EQ(RunFrameOperation(*renderer, step.operation), step.result) << step.operation;
            EXPECT_EQ(renderer->GetFrameState(), step.stateAfter) << "after " << step.operation;
        }
        // The count rises when a display succeeds. A whole frame gives 1; a frame that ended but
        // failed to display gives 0.
        EXPECT_EQ(renderer->GetFrameCount(), c.framesDisplayed);
    }
}

// The state is checked before the back end is called, so an idle renderer refuses both operations
// with an empty call record.
TEST(NiRenderer, RefusedFrameOperationsNeverReachTheBackEnd)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    EXPECT_FALSE(renderer->EndFrame());
    EXPECT_FALSE(renderer->DisplayFrame());
    EXPECT_TRUE(renderer->m_kCalls.empty());
}

// Binding a group takes the renderer lock and ending it gives the lock back. The test reads owner
// and count at each stage, then compares the complete order of back-end calls.
TEST(NiRenderer, AGroupHoldsTheRendererLockUntilItEnds)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    // A reference into the renderer, so it shows the live lock and is valid for as long as the
    // renderer exists.
    const NiCriticalSection& lock = renderer->GetRendererLock();
    ASSERT_TRUE(renderer->BeginFrame());

    ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    EXPECT_TRUE(renderer->IsRenderTargetGroupActive());
    EXPECT_EQ(renderer->GetCurrentRenderTargetGroup(), renderer->GetDefaultRenderTargetGroup());
    EXPECT_EQ(renderer->m_uiLastClearFlags, NiRenderer::CLEAR_ALL);
    EXPECT_EQ(lock.GetOwningThreadId(), GetCurrentThreadId());
    EXPECT_EQ(lock.GetLockCount(), 1u);
    // The test renderer notes the lock's owner while its hook runs. This thread's id there means
    // that the lock was entered before the hook was called.
    EXPECT_EQ(renderer->m_uiLockOwnerDuringHook, GetCurrentThreadId()) << "the hook runs inside the lock";

    // Explicit locking nests inside the group without calling the hooks again.
    renderer->LockRenderer();
    // The lock can be taken again by its owner: the group holds it once and this call makes it 2.
    // The hooks belong to the outermost entry and exit, so going from 2 back to 1 calls neither.
    EXPECT_EQ(lock.GetLockCount(), 2u);
    renderer->UnlockRenderer();
    EXPECT_EQ(renderer->CallCount("Do_LockRenderer"), 1u);
    EXPECT_EQ(renderer->CallCount("Do_UnlockRenderer"), 0u);

    ASSERT_TRUE(renderer->EndRenderTargetGroup());
    EXPECT_FALSE(renderer->IsRenderTargetGroupActive());
    EXPECT_EQ(lock.GetLockCount(), 0u);
    EXPECT_EQ(lock.GetOwningThreadId(), 0u);
    EXPECT_EQ(renderer->m_uiLockOwnerDuringHook, GetCurrentThreadId()) << "the unlock hook runs before leaving";
    // The unlock hook comes once the back end has unbound the group.
    EXPECT_EQ(renderer->m_kCalls, (std::vector<std::string>{"Do_BeginFrame", "Do_LockRenderer",
                                                            "Do_BeginUsingRenderTargetGroup",
                                                            "Do_EndRenderTargetGroup", "Do_UnlockRenderer"}));
}

// Tries to bind a group from different states and checks the lock count afterwards. A refusal must
// give back what it took and no more.
TEST(NiRenderer, GroupRefusalsLeaveTheLockAsItWas)
{
    struct Case {
        const char* name;
        NiRenderer::FrameState state;
        // Such a row starts with a lock count of 1, held by the first group.
        bool groupActive;  // a group bound first
        bool nullGroup;
        const char* failing;
        bool result;
        uint32_t lockCountAfter;
    };
    using S = NiRenderer::FrameState;
    // A refused nested bind leaves the first group's 1. State 4 permits nesting, so there the
    // count becomes 1+1 = 2. When the back end refuses the bind, the lock is taken and left again,
    // which ends at 0.
    const Case cases[] = {
        {"outside a frame", S::FRAMESTATE_OUTSIDE_FRAME, false, false, nullptr, false, 0},
        {"after the frame ended", S::FRAMESTATE_WAITING_FOR_DISPLAY, false, false, nullptr, false, 0},
        {"a null group", S::FRAMESTATE_INSIDE_FRAME, false, true, nullptr, false, 0},
        {"a nested group", S::FRAMESTATE_INSIDE_FRAME, true, false, nullptr, false, 1},
        {"a nested group in state 4", S::FRAMESTATE_INTERNAL_FRAME, true, false, nullptr, true, 2},
        {"a group in state 2", S::FRAMESTATE_INSIDE_OFFSCREEN_FRAME, false, false, nullptr, true, 1},
        {"a bind the back end refuses", S::FRAMESTATE_INSIDE_FRAME, false, false, "Do_BeginUsingRenderTargetGroup",
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NiPointer<TestRenderer> renderer = new TestRenderer();
        renderer->SetFrameState(S::FRAMESTATE_INSIDE_FRAME);
        if (c.groupActive) {
            ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(0));
        }
        // The row's state is set after the optional first group is bound, because binding that
        // group needs a state that permits it.
        renderer->SetFrameState(c.state);
        if (c.failing) {
            renderer->FailOperation(c.failing);
        }
        const size_t lockHooksBefore = renderer->CallCount("Do_LockRenderer");
        // The default group is a valid one, so in the other rows a refusal cannot be blamed on the
        // group.
        NiRenderTargetGroup* group = c.nullGroup ? nullptr : renderer->GetDefaultRenderTargetGroup();
        EXPECT_EQ(renderer->BeginUsingRenderTargetGroup(group, NiRenderer::CLEAR_BACKBUFFER), c.result);
        EXPECT_EQ(renderer->GetRendererLock().GetLockCount(), c.lockCountAfter);
        if (c.nullGroup) {
            EXPECT_EQ(renderer->CallCount("Do_LockRenderer"), lockHooksBefore) << "the lock is not touched";
        }
        if (c.failing) {
            EXPECT_FALSE(renderer->IsRenderTargetGroupActive());
            // The group does not count as active after a failed bind, so no EndRenderTargetGroup
            // will follow. The bind has to leave the lock itself, and the unlock hook runs once.
            EXPECT_EQ(renderer->CallCount("Do_UnlockRenderer"), 1u) << "the lock taken for the bind is left";
        }
        // Leave the lock balanced for the renderer's destruction.
        renderer->SetFrameState(S::FRAMESTATE_INTERNAL_FRAME);
        // This thread owns the lock, so each call lowers the count by one and the loop ends after
        // at most two passes.
        while (renderer->GetRendererLock().GetLockCount() > 0) {
            renderer->UnlockRenderer();
        }
    }
}

// Ending goes wrong in two ways: with no group bound, and with a back end that fails to unbind.
// The second leaves the group in place so that the call can be repeated.
TEST(NiRenderer, EndingAGroupNeedsAnActiveOne)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    ASSERT_TRUE(renderer->BeginFrame());
    EXPECT_FALSE(renderer->EndRenderTargetGroup()) << "no group is active";
    EXPECT_FALSE(renderer->WasCalled("Do_EndRenderTargetGroup"));

    ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(0));
    renderer->FailOperation("Do_EndRenderTargetGroup");
    EXPECT_FALSE(renderer->EndRenderTargetGroup());
    // Group and lock stay together: as long as the group counts as active, the thread keeps the
    // lock. Leaving it here would let another thread in while the target is still bound.
    EXPECT_TRUE(renderer->IsRenderTargetGroupActive());
    EXPECT_EQ(renderer->GetRendererLock().GetLockCount(), 1u) << "a failed unbind keeps the lock";

    renderer->SucceedOperation("Do_EndRenderTargetGroup");
    EXPECT_TRUE(renderer->EndRenderTargetGroup());
    EXPECT_EQ(renderer->GetRendererLock().GetLockCount(), 0u);
    EXPECT_TRUE(renderer->EndFrame());
}

// The main thread holds the lock through a bound group while a second thread first tries to
// release it and then to take it.
TEST(NiRenderer, AnotherThreadWaitsForTheLockAndCannotReleaseIt)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    ASSERT_TRUE(renderer->BeginFrame());
    ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(0));

    // Both threads use these two values, so they are atomic. The worker stores the owner before it
    // sets the flag, so a true flag means that the owner has been recorded.
    std::atomic<bool> locked{false};
    std::atomic<uint32_t> ownerSeen{0};
    std::thread other([&] {
        // If this call were obeyed, the main thread's count would drop to 0 and the worker could
        // enter. The checks after the pause find the count still at 1 and the owner unchanged.
        renderer->UnlockRenderer();  // not the owner: ignored
        renderer->LockRenderer();
        ownerSeen = renderer->GetRendererLock().GetOwningThreadId();
        locked = true;
        renderer->UnlockRenderer();
    });
    // Gives the worker time to reach the lock. A worker that starts late cannot upset the next
    // check, because the flag stays false until the group ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(locked) << "the other thread must wait while a group is bound";
    EXPECT_EQ(renderer->GetRendererLock().GetOwningThreadId(), GetCurrentThreadId());
    EXPECT_EQ(renderer->GetRendererLock().GetLockCount(), 1u);

    // The group must end before the join: the worker waits for the lock that the group holds, so
    // joining first would block both threads.
    ASSERT_TRUE(renderer->EndRenderTargetGroup());
    other.join();
    EXPECT_TRUE(locked);
    EXPECT_NE(ownerSeen.load(), 0u);
    EXPECT_NE(ownerSeen.load(), GetCurrentThreadId());
    EXPECT_EQ(renderer->GetRendererLock().GetLockCount(), 0u);
}

// Camera and clear calls return nothing, so the record of back-end calls is the way to tell an
// ignored call from one that was carried out.
TEST(NiRenderer, CameraAndClearsNeedABoundGroup)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    const NiPoint3 location(1.0f, 2.0f, 3.0f);
    const NiFrustum frustum(-1.0f, 1.0f, 0.75f, -0.75f, 0.5f, 100.0f, false);
    const NiRect<float> port(0.0f, 0.5f, 1.0f, 0.0f);

    ASSERT_TRUE(renderer->BeginFrame());
    renderer->SetCameraData(location, NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z, frustum, port);
    renderer->SetScreenSpaceCameraData();
    renderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ZBUFFER);
    // The whole record is compared, so a call let through by mistake would show up whichever of
    // the three it was.
    EXPECT_EQ(renderer->m_kCalls, std::vector<std::string>{"Do_BeginFrame"}) << "no group: nothing reaches the back end";

    ASSERT_TRUE(renderer->BeginUsingDefaultRenderTargetGroup(0));
    renderer->SetCameraData(location, NiPoint3::UNIT_X, NiPoint3::UNIT_Y, NiPoint3::UNIT_Z, frustum, port);
    renderer->ClearBuffer(nullptr, NiRenderer::CLEAR_ZBUFFER);
    EXPECT_TRUE(renderer->WasCalled("Do_SetCameraData"));
    // Each axis argument is a different unit vector, so a swap between direction, up and right on
    // the way to the back end would be caught.
    EXPECT_EQ(renderer->m_kCamera.location, location);
    EXPECT_EQ(renderer->m_kCamera.direction, NiPoint3::UNIT_X);
    EXPECT_EQ(renderer->m_kCamera.up, NiPoint3::UNIT_Y);
    EXPECT_EQ(renderer->m_kCamera.right, NiPoint3::UNIT_Z);
    EXPECT_EQ(renderer->m_kCamera.frustum, frustum);
    EXPECT_EQ(renderer->m_kCamera.viewport, port);
    EXPECT_EQ(renderer->m_uiLastClearFlags, NiRenderer::CLEAR_ZBUFFER);
    ASSERT_TRUE(renderer->EndRenderTargetGroup());

    // The group has ended, so whatever reaches the back end from here on is allowed by the state
    // alone.
    renderer->SetFrameState(NiRenderer::FRAMESTATE_INTERNAL_FRAME);
    renderer->SetScreenSpaceCameraData();
    EXPECT_TRUE(renderer->WasCalled("Do_SetScreenSpaceCameraData")) << "state 4 needs no group";
}

// Converts against the default target's size when no group is passed, and against the given group
// otherwise.
TEST(NiRenderer, ConvertsWindowPointsToUnitCoordinates)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    struct Case {
        uint32_t x, y;
        float unitX, unitY;
    };
    // The vertical axis is flipped: window row 0 is the top and maps to 1. For the point 512,192
    // in a window of 1024 by 768, x is 512/1024 = 0.5 and y is 1 - 192/768 = 0.75.
    const Case cases[] = {{0, 0, 0.0f, 1.0f}, {1024, 768, 1.0f, 0.0f}, {512, 192, 0.5f, 0.75f}};
    for (const Case& c : cases) {
        // Starts outside the expected range of 0 to 1, so a result that was not written would be
        // noticed.
        float x = -1.0f;
        float y = -1.0f;
        ASSERT_TRUE(renderer->ConvertWindowPointToUnit(c.x, c.y, x, y));
        EXPECT_FLOAT_EQ(x, c.unitX) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(y, c.unitY) << c.x << "," << c.y;
    }

    // The group has a slot but no buffer in it, so there is no width or height to divide by. The
    // call returns false and leaves x as it was.
    NiRenderTargetGroupPtr empty = NiRenderTargetGroup::Create(1, renderer);
    ASSERT_TRUE(empty);
    float x = -1.0f;
    float y = -1.0f;
    EXPECT_FALSE(renderer->ConvertWindowPointToUnit(3, 4, x, y, empty)) << "buffer 0 is absent";
    EXPECT_EQ(x, -1.0f);
}

// The constructor makes a renderer current and the destructor clears that again. The static Remove
// functions pass their call on to whichever renderer is current at that moment.
TEST(NiRenderer, TheLastConstructedRendererIsCurrentUntilItDies)
{
    // The current renderer is global state, so the test depends on no renderer being left alive by
    // an earlier one.
    ASSERT_EQ(NiRenderer::GetCurrent(), nullptr);
    NiPointer<TestRenderer> first = new TestRenderer();
    EXPECT_EQ(NiRenderer::GetCurrent(), first.Get());
    NiPointer<TestRenderer> second = new TestRenderer();
    EXPECT_EQ(NiRenderer::GetCurrent(), second.Get());

    struct Forwarder {
        const char* purge;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*call)();
    };
    const Forwarder forwarders[] = {
        {"PurgeGeometryData", [] { NiRenderer::RemoveGeometryData(nullptr); }},
        {"PurgeMaterial", [] { NiRenderer::RemoveMaterial(nullptr); }},
        {"PurgeEffect", [] { NiRenderer::RemoveEffect(nullptr); }},
        {"PurgeScreenTextureRendererData", [] { NiRenderer::RemoveScreenTextureRendererData(nullptr); }},
        {"PurgeSkinPartitionRendererData", [] { NiRenderer::RemoveSkinPartitionRendererData(nullptr); }},
        {"PurgeSkinInstance", [] { NiRenderer::RemoveSkinInstance(nullptr); }},
    };
    for (const Forwarder& forwarder : forwarders) {
        forwarder.call();
        // The table pairs a Remove function with the Purge operation it must reach. A count of 1
        // also shows that no other entry has triggered the same operation.
        EXPECT_EQ(second->CallCount(forwarder.purge), 1u) << forwarder.purge;
    }
    EXPECT_TRUE(first->m_kCalls.empty()) << "only the current renderer hears the forwarders";

    // A dying renderer clears the current pointer when it is the current one itself. Otherwise the
    // death of the first would cut off the second, which is still in use.
    first = nullptr;
    EXPECT_EQ(NiRenderer::GetCurrent(), second.Get()) << "an older renderer's death leaves the current one";
    second = nullptr;
    EXPECT_EQ(NiRenderer::GetCurrent(), nullptr);
    for (const Forwarder& forwarder : forwarders) {
        forwarder.call();  // nothing is current: no renderer to reach
    }
    EXPECT_EQ(NiRenderer::GetCurrent(), nullptr);
}

// The initial material exists from construction on, while the default material stays null until it
// is chosen. The test checks the first and then makes it the second.
TEST(NiRenderer, HoldsAnInitialisedStandardMaterialFromItsConstruction)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    // The cast is unchecked and relies on the test renderer creating a TestStandardMaterial; the
    // derived type is needed for IsInitialized.
    auto* material = static_cast<test::TestStandardMaterial*>(renderer->GetInitialDefaultMaterial());
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(material->IsInitialized());
    EXPECT_STREQ(material->GetName().CStr(), "NiStandardMaterial");
    EXPECT_EQ(renderer->GetDefaultMaterial(), nullptr) << "the back end chooses the default material";
    renderer->UseRendererDefaultMaterial();
    EXPECT_EQ(renderer->GetDefaultMaterial(), material);
    // The renderer now holds the material twice, as initial and as default. The local variable is
    // a plain pointer and adds nothing to the count.
    EXPECT_EQ(material->GetRefCount(), 2u);
}

// Passing null does not clear the shader, so once set it can be replaced but not removed through
// this call.
TEST(NiRenderer, KeepsTheErrorShaderUnlessGivenNull)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    NiShaderPtr first = new TestShader();
    NiShaderPtr second = new TestShader();
    EXPECT_EQ(renderer->GetErrorShader(), nullptr);
    renderer->SetErrorShader(first);
    renderer->SetErrorShader(nullptr);
    EXPECT_EQ(renderer->GetErrorShader(), first.Get());
    renderer->SetErrorShader(second);
    EXPECT_EQ(renderer->GetErrorShader(), second.Get());
    // The count of 1 is the local pointer. The second shader has 2, one from the local pointer and
    // one from the renderer.
    EXPECT_EQ(first->GetRefCount(), 1u) << "the replaced shader is released";
    EXPECT_EQ(second->GetRefCount(), 2u);
    renderer = nullptr;
    EXPECT_EQ(second->GetRefCount(), 1u) << "the renderer releases its error shader when it dies";
}

// Calls the simple base operations one after another and checks the values they fall back on or
// hand to the back end.
TEST(NiRenderer, BaseOperationsPassTheEngineDefaults)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    renderer->SetDefaultProgramCache(renderer->GetInitialDefaultMaterial());
    EXPECT_TRUE(renderer->m_bProgramCacheFlags[0]);
    EXPECT_TRUE(renderer->m_bProgramCacheFlags[1]);
    EXPECT_TRUE(renderer->m_bProgramCacheFlags[2]);
    EXPECT_FALSE(renderer->m_bProgramCacheFlags[3]);
    EXPECT_EQ(renderer->m_pcProgramCacheDirectory, nullptr) << "null: the materials' default directory";

    // The short form asks with the 32 bits of the colour format and fills in 8 stencil bits, which
    // is what the recorded call shows.
    EXPECT_EQ(renderer->FindClosestDepthStencilFormat(&NiPixelFormat::BGRA32), &NiPixelFormat::S8D24);
    EXPECT_TRUE(renderer->WasCalled("FindClosestDepthStencilFormat(32,8)"));

    // Without support in the back end, saving a screenshot reports failure, whereas checking an
    // object reports success even for null.
    EXPECT_FALSE(renderer->SaveScreenShot("shot.png", NiRenderer::SCREENSHOT_PNG));
    EXPECT_TRUE(renderer->CheckObject(nullptr));

    NiPointer<NiPropertyState> properties = new NiPropertyState();
    // BeginBatch makes both states current. A null effect state is accepted and stays null,
    // without a default in its place.
    renderer->BeginBatch(properties, nullptr);
    EXPECT_EQ(renderer->GetCurrentPropertyState(), properties.Get());
    EXPECT_EQ(renderer->GetCurrentEffectState(), nullptr);

    // Values below the small positive limit are raised to it, so -2 becomes 0.00001 and the stored
    // value is neither zero nor negative.
    renderer->SetMaxFogValue(-2.0f);
    EXPECT_FLOAT_EQ(renderer->GetMaxFogValue(), 0.00001f);
}

TEST(NiRenderer, DescribesItselfAfterItsObjectLines)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    NiDebugStringList lines;
    renderer->CollectDebugStrings(lines);
    // The size is checked first, because the last line is read at size - 1 and an empty list has
    // no such entry.
    ASSERT_GE(lines.GetSize(), 4u);
    EXPECT_STREQ(lines.GetAt(0), "--- NiObject ---");
    EXPECT_STREQ(lines.GetAt(lines.GetSize() - 1), "--- NiRenderer ---");
    // The strings belong to the caller once they are collected, so they are freed here, after the
    // last line has been read.
    FreeDebugStrings(lines);
}

// Covers the base versions of two operations that depend on a device: one still fills in a usable
// result, the other does nothing.
TEST(NiRenderer, WithoutDeviceMatricesTheViewProjectionIsTheIdentityAndBordersAreIgnored)
{
    NiPointer<test::TestRenderer> renderer = new test::TestRenderer();
    float matrix[16];
    // The filler 7 is neither 0 nor 1, so an entry that the call left unwritten fails the
    // comparison below.
    std::fill(std::begin(matrix), std::end(matrix), 7.0f);
    // False means that no real matrix was available, yet the output is still written and callers
    // can use the identity.
    EXPECT_FALSE(renderer->GetViewProjectionMatrix(matrix));
    for (int i = 0; i < 16; ++i) {
        // In a 4 by 4 matrix stored in a row, the diagonal lies at 0, 5, 10 and 15, the indices
        // divisible by 5.
        EXPECT_EQ(matrix[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    }
    renderer->SetSamplerBorderColor(16, 0xFFFFFFFF);  // nothing to set, nothing fails
}
