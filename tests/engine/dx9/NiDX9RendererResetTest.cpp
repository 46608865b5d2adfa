// Device reset on Wine's device: a new back-buffer size, the reset notifications around it, what a
// refused or impossible reset leaves, and recovery from a lost device (scripted through the proxy).
// Also the renderer library's start-up and shutdown.
#include "support/d3d9/RendererTestSupport.h"

#include "engine/dx9/NiDX9RendererLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::RealRenderer;

namespace {

// Drives resets and a lost device on a renderer whose device logs its calls, then compares
// statuses, notification order and device calls. Notices collects the calls of several registered
// parties in one list, which makes their order across parties visible. ExpectDraws then shows that
// the renderer still works, by drawing a frame and reading a pixel back. A lost device is imitated
// by scripting the result of TestCooperativeLevel. The last test stops the renderer library, whose
// state is shared by the process, and must start it again before it ends.
constexpr NiColorRGBA kGreen(0.0f, 1.0f, 0.0f, 1.0f);
// kGreen packed as 0xRRGGBB, without alpha: red 0, green 255, blue 0.
constexpr uint32_t kGreenRgb = 0x00FF00;

// Reset notifications that write down each call and refuse as told.
struct Notices {
    // The address of a Party is the data pointer given to the renderer; the back pointer leads
    // from there to the shared list.
    struct Party {
        Notices* notices;
        int index;
        int refusalsLeft;  // before-reset calls still to refuse; -1 refuses every one
    };
    std::vector<std::string> calls;
    // Sized once in the constructor and not grown afterwards: the renderer holds the addresses of
    // the elements, and a reallocation would leave them dangling. The elements also point back at
    // this object, so a copy of it would still report to the original.
    std::vector<Party> parties;

    explicit Notices(int count) : parties(static_cast<size_t>(count))
    {
        for (int i = 0; i < count; ++i) {
            parties[static_cast<size_t>(i)] = {this, i, 0};
        }
    }
    // Static, so that it can be passed as a plain function pointer. The call is written down
    // before the decision, which is why refused calls show up in the list too.
    static bool Notify(bool beforeReset, void* data)
    {
        auto* party = static_cast<Party*>(data);
        party->notices->calls.push_back(std::to_string(party->index) + (beforeReset ? " before" : " after"));
        // A count of 1 refuses once, drops to 0 and accepts from then on; -1 is not decremented
        // and so keeps refusing. "After" calls do not use the count.
        if (beforeReset && party->refusalsLeft != 0) {
            if (party->refusalsLeft > 0) {
                --party->refusalsLeft;
            }
            return false;
        }
        return true;
    }
    // Expects a renderer without earlier reset notifications, because the index it returns must
    // equal the party's own, starting at 0.
    void Register(NiDX9Renderer& renderer)
    {
        for (Party& party : parties) {
            EXPECT_EQ(renderer.AddResetNotification(Notify, &party), static_cast<uint32_t>(party.index));
        }
    }
};

// The renderer draws a frame and reads it back in its colour, at `width` x `height`.
void ExpectDraws(NiDX9Renderer& renderer, uint32_t width, uint32_t height)
{
    // A failed assertion leaves this helper but not the test that called it, so the caller's later
    // checks still run.
    ASSERT_TRUE(test::DrawClearedFrame(renderer, kGreen));
    NiPixelDataPtr pixels = renderer.TakeScreenShot(nullptr);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->GetWidth(), width);
    EXPECT_EQ(pixels->GetHeight(), height);
    // The last pixel, (127, 95) for a 128 x 96 frame, shows that the clear reached the far corner
    // of the new size.
    EXPECT_EQ(test::RgbAt(*pixels, width - 1, height - 1), kGreenRgb);
}

// Shared by the whole file, so a test that uses it sets it to 0 first.
int s_iLostCalls = 0;
bool CountLost(void*)
{
    ++s_iLostCalls;
    return true;
}

} // namespace

TEST(NiDX9RendererReset, ANewSizeTakesEffectWithNotificationsAroundIt)
{
    RealRenderer real;
    // Without a working device there is nothing to judge, so the test is skipped instead of
    // failed.
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    Notices notices(2);
    notices.Register(*renderer);
    ASSERT_TRUE(test::DrawClearedFrame(*renderer, kGreen));

    EXPECT_EQ(renderer->RecreateWithSize(128, 96), NiDX9Renderer::RECREATESTATUS_OK);
    EXPECT_EQ(renderer->GetResetCount(), 1u);
    // Both parties hear "before" ahead of the reset, and "after" starts again with the first one.
    EXPECT_EQ(notices.calls, (std::vector<std::string>{"0 before", "1 before", "0 after", "1 after"}));
    EXPECT_EQ(real.Device()->Log().Count("Reset"), 1u);
    EXPECT_EQ(renderer->GetDefaultBackBuffer()->GetWidth(), 128u);
    EXPECT_EQ(renderer->GetDefaultDepthStencilBuffer()->GetHeight(), 96u);
    EXPECT_NE(renderer->GetDefaultTextureData(0), nullptr) << "the texture defaults are built again";
    ExpectDraws(*renderer, 128, 96);

    // Removal goes by function, not by data: one call takes out both parties, as the second call
    // finds nothing and the next reset leaves the list empty.
    EXPECT_TRUE(renderer->RemoveResetNotification(Notices::Notify));
    EXPECT_FALSE(renderer->RemoveResetNotification(Notices::Notify));
    notices.calls.clear();
    EXPECT_EQ(renderer->RecreateWithSize(256, 256), NiDX9Renderer::RECREATESTATUS_OK);
    EXPECT_TRUE(notices.calls.empty()) << "emptied entries are skipped";
    ExpectDraws(*renderer, 256, 256);
}

TEST(NiDX9RendererReset, ParametersThatCannotBeBuiltChangeNothing)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    Notices notices(1);
    notices.Register(*renderer);
    // Supplies the arguments that stay the same, so the two requests below differ in size and in
    // the full-screen flag.
    const NiDX9Renderer::CreationParameters& p = renderer->GetCreationParameters();

    // Full screen at a size no display mode has.
    EXPECT_EQ(renderer->Recreate(777, 555, NiDX9Renderer::USE_FULLSCREEN, nullptr, p.m_uiFrameBufferFormat,
                                 p.m_uiDepthStencilFormat, p.m_uiPresentationInterval, p.m_uiSwapEffect,
                                 p.m_uiFrameBufferMode, p.m_uiBackBufferCount, 0),
              NiDX9Renderer::RECREATESTATUS_FAILED);
    // The request fails before anyone is notified, so there is no "before" left waiting for its
    // "after".
    EXPECT_TRUE(notices.calls.empty());
    EXPECT_EQ(real.Device()->Log().Count("Reset"), 0u);
    EXPECT_EQ(renderer->GetResetCount(), 0u);
    ExpectDraws(*renderer, 256, 256);

    // The same request in a window is fine.
    EXPECT_EQ(renderer->Recreate(200, 100, 0, nullptr, p.m_uiFrameBufferFormat, p.m_uiDepthStencilFormat,
                                 p.m_uiPresentationInterval, p.m_uiSwapEffect, p.m_uiFrameBufferMode,
                                 p.m_uiBackBufferCount, 0),
              NiDX9Renderer::RECREATESTATUS_OK);
    ExpectDraws(*renderer, 200, 100);
}

TEST(NiDX9RendererReset, RefusedNotificationsLeaveADrawingRenderer)
{
    struct Case {
        const char* name;
        int refusals;  // of the second of three parties, before a reset
        NiDX9Renderer::RecreateStatus status;
        std::vector<std::string> calls;
    };
    // Whoever heard "before" of a refused reset hears "after" at once; the third party never hears of it.
    const Case cases[] = {
        {"refusing once: the previous size comes back",
         1,
         NiDX9Renderer::RECREATESTATUS_RESTORED,
         {"0 before", "1 before", "0 after", "0 before", "1 before", "2 before", "0 after", "1 after", "2 after"}},
        {"refusing always: nothing is reset",
         -1,
         NiDX9Renderer::RECREATESTATUS_FAILED,
         {"0 before", "1 before", "0 after", "0 before", "1 before", "0 after"}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case gets its own renderer, so that the log, the notification indices and the size
        // start afresh.
        RealRenderer real;
        if (!real.IsValid()) {
            GTEST_SKIP() << real.Error();
        }
        NiDX9Renderer* renderer = real.Renderer();
        Notices notices(3);
        // The middle party refuses: the one ahead of it shows who must be told "after", the one
        // behind it who is left out.
        notices.parties[1].refusalsLeft = entry.refusals;
        notices.Register(*renderer);

        // A refusal leads to a second attempt at the old size. With one refusal that attempt
        // passes, giving three calls, then three "before" and three "after", and one device reset.
        // With -1 it stops at party 1 again, giving three calls twice and no reset.
        EXPECT_EQ(renderer->RecreateWithSize(128, 64), entry.status);
        EXPECT_EQ(notices.calls, entry.calls);
        EXPECT_EQ(real.Device()->Log().Count("Reset"),
                  entry.status == NiDX9Renderer::RECREATESTATUS_RESTORED ? 1u : 0u);
        // 256 x 256 is the size before the request, so neither case may leave 128 x 64 behind.
        ExpectDraws(*renderer, 256, 256);
    }
}

TEST(NiDX9RendererReset, ALostDeviceDrawsNothingUntilItCanBeReset)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    test::RecordingDevice* device = real.Device();
    s_iLostCalls = 0;
    EXPECT_EQ(renderer->AddLostDeviceNotification(CountLost, nullptr), 0u);
    Notices notices(1);
    notices.Register(*renderer);
    ASSERT_TRUE(test::DrawClearedFrame(*renderer, kGreen));

    // This result stands until it is cleared, so all three frames below find the device lost.
    // D3DERR_DEVICELOST means that it cannot be reset yet.
    device->Script().SetResult("TestCooperativeLevel", D3DERR_DEVICELOST);
    // Drops the calls of the good frame; otherwise its BeginScene, Clear and Present would spoil
    // the zero counts below.
    device->Log().Clear();
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(test::DrawClearedFrame(*renderer, kGreen)) << "a lost frame reports success";
        EXPECT_TRUE(renderer->IsDeviceLost());
    }
    EXPECT_EQ(s_iLostCalls, 1) << "the lost-device functions hear of it once";
    // One query per frame: a renderer that knows of the loss still has to ask whether it is over.
    EXPECT_EQ(device->Log().Count("TestCooperativeLevel"), 3u);
    for (const char* drawing : {"BeginScene", "Clear", "EndScene", "Present", "SetRenderTarget"}) {
        EXPECT_EQ(device->Log().Count(drawing), 0u) << drawing;
    }
    EXPECT_EQ(renderer->TakeScreenShot(nullptr), nullptr) << "no read-back of a lost device";
    EXPECT_EQ(renderer->GetResetCount(), 0u);

    device->Script().ClearResult("TestCooperativeLevel");
    // Queued, so it answers one query and the device then reports its real state.
    // D3DERR_DEVICENOTRESET says that a reset is now possible, and the next frame performs it
    // before drawing.
    device->Script().QueueResult("TestCooperativeLevel", D3DERR_DEVICENOTRESET);
    ASSERT_TRUE(test::DrawClearedFrame(*renderer, kGreen));
    EXPECT_FALSE(renderer->IsDeviceLost());
    EXPECT_EQ(renderer->GetResetCount(), 1u);
    EXPECT_EQ(device->Log().Count("Reset"), 1u);
    EXPECT_EQ(notices.calls, (std::vector<std::string>{"0 before", "0 after"}));
    EXPECT_EQ(device->Log().Count("Present"), 1u) << "the frame after the reset draws";
    ExpectDraws(*renderer, 256, 256);
    // Recovering does not call the lost-device functions a second time.
    EXPECT_EQ(s_iLostCalls, 1);
}

TEST(NiDX9RendererLibrary, StartUpRegistersTheDisplayFormatsAndShutdownReleasesDirect3D)
{
    ASSERT_TRUE(NiDX9RendererLibraryIsStarted()) << "EngineStartup ran it";
    EXPECT_EQ(NiDX9Renderer::GetDisplayFormatCount(), 5u);

    {
        auto fake = test::ComRef<test::FakeDirect3D9>::Adopt(test::FakeDirect3D9::Create());
        fake->Adapters().push_back(test::FakeAdapter::Default());
        // Put in place before GetSystemInfo, so that the enumeration runs against the fake and
        // lands in its log.
        NiDX9Renderer::UseDirect3D(fake.Get());
        ASSERT_NE(NiDX9Renderer::GetSystemInfo(), nullptr);
        std::vector<int64_t> formats;
        for (const test::D3D9Call& call : fake->Log().Calls("GetAdapterModeCount")) {
            // The arguments of GetAdapterModeCount are adapter and format, so index 1 is the
            // format.
            formats.push_back(call.args[1]);
        }
        const std::vector<int64_t> expected = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5,
                                               D3DFMT_R5G6B5};
        // Checked before the resize, which would pad a shorter list with zeros.
        ASSERT_GE(formats.size(), expected.size());
        formats.resize(expected.size());  // the device descriptions ask again, in the same order
        EXPECT_EQ(formats, expected) << "each display format once, in this order";

        // Taken right before the shutdown, so the difference of one is the shutdown's doing. The
        // test's own reference keeps the fake alive for reading the count afterwards.
        const ULONG held = fake->GetRefCount();
        NiDX9RendererLibraryShutdown();
        EXPECT_FALSE(NiDX9RendererLibraryIsStarted());
        EXPECT_EQ(NiDX9Renderer::GetDirect3D(), nullptr);
        EXPECT_EQ(fake->GetRefCount(), held - 1) << "the renderer's reference went";
        EXPECT_EQ(NiDX9Renderer::GetDisplayFormatCount(), 0u) << "the display formats are forgotten";
        NiDX9RendererLibraryShutdown();  // a second shutdown does nothing
    }

    // Later tests in this process need the library running. After two start-ups the format count
    // is 5 and not 10, so the second one registered nothing.
    NiDX9RendererLibraryStartup();
    NiDX9RendererLibraryStartup();  // a second start-up does nothing
    EXPECT_TRUE(NiDX9RendererLibraryIsStarted());
    EXPECT_EQ(NiDX9Renderer::GetDisplayFormatCount(), 5u);
}
