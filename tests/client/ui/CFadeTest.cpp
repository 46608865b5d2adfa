// The screen fade: it suspends the flows while it runs, ends in the first drawn frame after its time,
// then resumes them and announces which fade ended; on the device the overlay darkens the screen by
// the remaining time.
#include "support/ui/DeviceTestSupport.h"
#include "TickTestSupport.h"

#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/shell/flow/CFlowMgr.h"
#include "client/ui/CFade.h"

#include <map>

namespace test {
namespace {

constexpr uint32_t kStart = 1000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// Counts the fade events.
struct FadeEvents
{
    explicit FadeEvents(GameEventMng& kBus)
    {
        kBus.AddEvent(GE_FADE_IN_DONE, this, &FadeEvents::OnIn);
        kBus.AddEvent(GE_FADE_OUT_DONE, this, &FadeEvents::OnOut);
    }
    void OnIn(void*) { ++nIn; }
    void OnOut(void*) { ++nOut; }
    int nIn = 0;
    int nOut = 0;
};

// The bus, the flow manager and the clock a fade works with.
template <class Base>
class FadeFixture : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        m_kTick.Install(kStart);
    }
    void TearDown() override
    {
        m_kTick.Restore();
        Base::TearDown();
    }
    // The clock moves on by the milliseconds and the fade counts them.
    void Advance(CFade& kFade, uint32_t uMs)
    {
        m_uNow += uMs;
        m_kTick.Set(m_uNow);
        kFade.Update();
    }

    TickSource m_kTick;
    uint32_t m_uNow = kStart;
    GameEventMng m_kBus;
    FadeEvents m_kEvents{m_kBus};
    CFlowMgr m_kFlows;
};

using CFadeTest = FadeFixture<UITest>;
using CFadeDeviceTest = FadeFixture<DeviceUITest>;

TEST_F(CFadeTest, IsIdleUntilStarted)
{
    CFade kFade;
    kFade.Render();
    EXPECT_TRUE(kFade.IsFinished());
    EXPECT_FALSE(m_kFlows.IsSuspended());
    EXPECT_EQ(0, m_kEvents.nIn + m_kEvents.nOut);
}

TEST_F(CFadeTest, ThatIsNeverRenderedNeverFinishes)
{
    CFade kFade;
    kFade.Start(CFade::MODE_IN, 0.5f);
    for (int i = 0; i < 4; ++i)
        Advance(kFade, 1000);
    EXPECT_FLOAT_EQ(0.0f, kFade.GetRemaining()) << "updates stop counting at 0";
    EXPECT_FALSE(kFade.IsFinished());
    EXPECT_TRUE(m_kFlows.IsSuspended());
    EXPECT_EQ(0, m_kEvents.nIn);
}

// Each case: a fade started, one frame after a gap; which event ended it in that frame.
struct sEND_CASE
{
    const char* pcName;
    int nMode;
    float fDuration;
    uint32_t uGapMs;
    int nIn;
    int nOut;
};

TEST_F(CFadeTest, EndsInTheFirstFrameAfterItsTime)
{
    const sEND_CASE akCases[] = {
        {"fade in, exactly its time", CFade::MODE_IN, 0.5f, 500, 1, 0},
        {"fade in, a gap longer than its time", CFade::MODE_IN, 0.5f, 5000, 1, 0},
        {"fade out", CFade::MODE_OUT, 0.5f, 500, 0, 1},
        {"fade in of no length", CFade::MODE_IN, 0.0f, 0, 1, 0},
        {"fade out of no length", CFade::MODE_OUT, 0.0f, 0, 0, 1},
    };
    for (const sEND_CASE& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        m_kEvents.nIn = m_kEvents.nOut = 0;
        CFade kFade;
        kFade.Start(kCase.nMode, kCase.fDuration);
        EXPECT_TRUE(m_kFlows.IsSuspended());
        Advance(kFade, kCase.uGapMs);
        kFade.Render();
        EXPECT_TRUE(kFade.IsFinished());
        EXPECT_FALSE(m_kFlows.IsSuspended());
        kFade.Update();
        kFade.Render();  // a finished fade announces nothing more
        EXPECT_EQ(kCase.nIn, m_kEvents.nIn);
        EXPECT_EQ(kCase.nOut, m_kEvents.nOut);
    }
}

TEST_F(CFadeTest, StartedAgainBeginsFromTheFullDuration)
{
    CFade kFade;
    kFade.Start(CFade::MODE_IN, 0.5f);
    Advance(kFade, 400);
    kFade.Restart(CFade::MODE_OUT, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, kFade.GetRemaining());
    Advance(kFade, 300);
    EXPECT_FLOAT_EQ(0.3f, kFade.GetLastStep());
    kFade.Render();
    EXPECT_FALSE(kFade.IsFinished());
    EXPECT_TRUE(m_kFlows.IsSuspended());
}

TEST_F(CFadeDeviceTest, DarkensByTheRemainingTimeAndRevealsAtTheEnd)
{
    CFade kFade;
    kFade.Start(CFade::MODE_IN, 0.5f);
    EXPECT_TRUE(m_kFlows.IsSuspended());

    const NiColorRGBA kBackground(1.0f, 1.0f, 1.0f, 1.0f);
    Advance(kFade, 250);
    NiPixelDataPtr spHalf = DrawFrame(kBackground, [&] { kFade.Render(); });
    ASSERT_NE(spHalf, nullptr);
    EXPECT_TRUE(PixelNear(*spHalf, 128, 128, 0x808080, 2)) << "black at alpha 0.5 over white";
    EXPECT_TRUE(m_kFlows.IsSuspended());
    EXPECT_EQ(0, m_kEvents.nIn);

    Advance(kFade, 251);
    NiPixelDataPtr spEnd = DrawFrame(kBackground, [&] { kFade.Render(); });
    ASSERT_NE(spEnd, nullptr);
    EXPECT_TRUE(PixelNear(*spEnd, 128, 128, kWhite)) << "the last frame draws at alpha 0";
    EXPECT_FALSE(m_kFlows.IsSuspended());
    EXPECT_EQ(1, m_kEvents.nIn);
}

TEST_F(CFadeDeviceTest, FadeOutEndsOpaque)
{
    CFade kFade;
    kFade.Start(CFade::MODE_OUT, 0.5f);
    Advance(kFade, 600);
    NiPixelDataPtr spEnd = DrawFrame(NiColorRGBA(1.0f, 1.0f, 1.0f, 1.0f), [&] { kFade.Render(); });
    ASSERT_NE(spEnd, nullptr);
    EXPECT_TRUE(PixelNear(*spEnd, 200, 40, kBlack));
    EXPECT_EQ(1, m_kEvents.nOut);
}

} // namespace
} // namespace test
