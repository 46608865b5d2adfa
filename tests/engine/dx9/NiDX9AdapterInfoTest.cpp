// Adapter descriptions built on the scriptable IDirect3D9 (and once on Wine's real one): display modes
// with their refresh rates, display formats per device type, depth/stencil choice.
#include "engine/dx9/NiDX9AdapterInfo.h"
#include "engine/dx9/NiDX9DeviceInfo.h"
#include "engine/dx9/NiDX9DisplayFormatInfo.h"
#include "engine/dx9/NiDX9DisplayModeInfo.h"
#include "engine/dx9/NiDX9SystemInfo.h"

#include "support/d3d9/ComRef.h"
#include "support/d3d9/FakeDirect3D9.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

using test::ComRef;
using test::FakeAdapter;
using test::FakeDirect3D9;

// Most tests pass this list to system.Create with a count of 3, which has to match the array
// length. D3DFMT_UNKNOWN sits in the middle on purpose: the HAL device is later expected to list
// two display formats, so the entry must be passed over without ending the list early.
const D3DFORMAT kCandidates[] = {D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, D3DFMT_R5G6B5};

// A fake with one adapter: X8R8G8B8 desktop, modes in two formats, a HAL device and no REF device.
ComRef<FakeDirect3D9> MakeFake()
{
    auto d3d = ComRef<FakeDirect3D9>::Adopt(FakeDirect3D9::Create());
    FakeAdapter adapter = FakeAdapter::Default();
    // Start from an empty list, so the mode counts in the tests depend on nothing but the six
    // calls below.
    adapter.modes.clear();
    adapter.AddMode(800, 600, 60, D3DFMT_X8R8G8B8);
    adapter.AddMode(1024, 768, 70, D3DFMT_X8R8G8B8);
    // The rates of one size are enumerated apart from each other, and 1024x768 gets 70 before 60.
    // Merging therefore can't rely on neighbouring entries, and the order of enumeration stays
    // visible in the tie case of the FindMode test.
    adapter.AddMode(800, 600, 75, D3DFMT_X8R8G8B8);
    adapter.AddMode(1024, 768, 60, D3DFMT_X8R8G8B8);
    adapter.AddMode(800, 600, 60, D3DFMT_R5G6B5);
    adapter.AddMode(640, 480, 60, D3DFMT_A8R8G8B8);  // not a candidate
    d3d->Adapters().push_back(adapter);
    // Windowed only in the desktop's own format.
    d3d->Answer().checkDeviceType = [](UINT, D3DDEVTYPE, D3DFORMAT display, D3DFORMAT backBuffer, BOOL windowed) {
        // Full screen passes for every pair of formats. Windowed needs equal display and back
        // buffer formats, so A8R8G8B8 on an X8R8G8B8 display is refused windowed and accepted full
        // screen.
        return !windowed || display == backBuffer ? D3D_OK : D3DERR_NOTAVAILABLE;
    };
    return d3d;
}

// Render targets in the two 32-bit formats; depth/stencil formats from `depthFormats`.
void SupportDepthFormats(FakeDirect3D9& d3d, std::set<D3DFORMAT> depthFormats)
{
    // The set is captured by value because the handler stays in the fake after this function
    // returns. The tests install it before system.Create, so the answers are in place when the
    // descriptions are built.
    d3d.Answer().checkDeviceFormat = [depthFormats](UINT, D3DDEVTYPE, D3DFORMAT, DWORD usage, D3DRESOURCETYPE,
                                                    D3DFORMAT format) -> HRESULT {
        if (usage == D3DUSAGE_RENDERTARGET) {
            // R5G6B5 is refused as a render target, although it is a display format. The tests
            // rely on this when they expect no record for it.
            return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 ? D3D_OK : D3DERR_NOTAVAILABLE;
        }
        if (usage == D3DUSAGE_DEPTHSTENCIL) {
            return depthFormats.count(format) ? D3D_OK : D3DERR_NOTAVAILABLE;
        }
        // Queries with any other usage succeed, so just the two usages above decide the results.
        return D3D_OK;
    };
}

} // namespace

TEST(NiDX9AdapterInfo, ModesOfOneFormatAndSizeShareOneRecordWithTheirRatesInOrder)
{
    auto d3d = MakeFake();
    NiDX9SystemInfo system;
    ASSERT_TRUE(system.Create(d3d.Get(), kCandidates, 3));
    ASSERT_EQ(system.GetAdapterCount(), 1u);
    const NiDX9AdapterInfo* adapter = system.GetAdapter(0);
    ASSERT_NE(adapter, nullptr);
    EXPECT_STREQ(adapter->GetIdentifier().Description, "Fake adapter");
    EXPECT_EQ(adapter->GetDesktopMode().Format, D3DFMT_X8R8G8B8);
    // Five modes are in candidate formats. The two X8R8G8B8 sizes each fold a pair of rates into
    // one record, and 800x600 in R5G6B5 keeps its own because the format differs: 5 modes, 3
    // records.
    ASSERT_EQ(adapter->GetModeCount(), 3u) << "800x600 and 1024x768 in X8R8G8B8, 800x600 in R5G6B5";

    // FindMode takes the rate by reference, as the wanted rate going in and the chosen one coming
    // out. This test looks at the record alone.
    uint32_t rate = 0;
    const NiDX9DisplayModeInfo* mode = adapter->FindMode(800, 600, D3DFMT_X8R8G8B8, rate);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetRefreshRates(), (std::vector<uint32_t>{60, 75}));
    // The unused X8 bits count, so X8R8G8B8 is 32 bits deep and not 24.
    EXPECT_EQ(mode->GetBitDepth(), 32);
    EXPECT_EQ(adapter->FindMode(800, 600, D3DFMT_R5G6B5, rate)->GetBitDepth(), 16);
    // An index past the last adapter answers null, so callers can probe without checking the count
    // first.
    EXPECT_EQ(system.GetAdapter(1), nullptr);
}

TEST(NiDX9AdapterInfo, FindModeAnswersTheClosestRefreshRate)
{
    auto d3d = MakeFake();
    NiDX9SystemInfo system;
    ASSERT_TRUE(system.Create(d3d.Get(), kCandidates, 3));
    const NiDX9AdapterInfo* adapter = system.GetAdapter(0);
    struct Case {
        uint32_t width;
        uint32_t height;
        uint32_t request;
        uint32_t expected;
    };
    // 800x600 offers 60 and 75. A request for 70 is 10 from 60 and 5 from 75, so 75 wins; 200 and
    // 1 lie outside the range and get the nearest end. A request of 0 stays 0 and is not moved to
    // the nearest rate, since Direct3D 9 reads 0 as the default rate.
    const Case cases[] = {
        {800, 600, 70, 75}, {800, 600, 60, 60}, {800, 600, 0, 0}, {800, 600, 200, 75}, {800, 600, 1, 60},
        {1024, 768, 65, 70},  // 70 and 60 are as near; 70 was enumerated first
    };
    for (const Case& c : cases) {
        // FindMode overwrites its argument, so each case works on a copy and c.request stays
        // intact for the message.
        uint32_t rate = c.request;
        ASSERT_NE(adapter->FindMode(c.width, c.height, D3DFMT_X8R8G8B8, rate), nullptr);
        EXPECT_EQ(rate, c.expected) << c.width << "x" << c.height << " at " << c.request;
    }
    uint32_t rate = 72;
    EXPECT_EQ(adapter->FindMode(640, 480, D3DFMT_A8R8G8B8, rate), nullptr) << "not a candidate format";
    EXPECT_EQ(rate, 72u) << "untouched without a mode";
}

TEST(NiDX9AdapterInfo, DeviceDescriptionsListWindowedAndFullScreenFormats)
{
    auto d3d = MakeFake();
    // With D24S8 as the one depth format, a record can show a supported entry and a refused one
    // side by side.
    SupportDepthFormats(*d3d, {D3DFMT_D24S8});
    NiDX9SystemInfo system;
    ASSERT_TRUE(system.Create(d3d.Get(), kCandidates, 3));
    const NiDX9AdapterInfo* adapter = system.GetAdapter(0);

    const NiDX9DeviceInfo* hal = adapter->GetHALDeviceInfo();
    ASSERT_NE(hal, nullptr);
    EXPECT_EQ(hal->GetCaps().DeviceType, D3DDEVTYPE_HAL);
    ASSERT_EQ(hal->GetDisplayFormatCount(), 2u);
    EXPECT_TRUE(hal->CanRenderWindowed());
    const NiDX9DisplayFormatInfo* desktop = hal->FindDisplayFormat(D3DFMT_X8R8G8B8);
    const NiDX9DisplayFormatInfo* r565 = hal->FindDisplayFormat(D3DFMT_R5G6B5);
    ASSERT_NE(desktop, nullptr);
    ASSERT_NE(r565, nullptr);
    EXPECT_TRUE(desktop->GetWindowed());
    EXPECT_TRUE(desktop->GetFullScreen());
    EXPECT_FALSE(r565->GetWindowed());
    EXPECT_TRUE(r565->GetFullScreen());

    // The first argument selects windowed or full screen, the second is the bit depth. 24 finds
    // nothing because X8R8G8B8 counts as 32.
    EXPECT_EQ(hal->FindFrameBufferFormat(true, 32), FBFMT_X8R8G8B8);
    EXPECT_EQ(hal->FindFrameBufferFormat(true, 16), FBFMT_UNKNOWN) << "R5G6B5 works only full screen";
    EXPECT_EQ(hal->FindFrameBufferFormat(false, 16), FBFMT_R5G6B5);
    EXPECT_EQ(hal->FindFrameBufferFormat(false, 24), FBFMT_UNKNOWN);

    // Only the two 32-bit render targets pass, each with a record.
    EXPECT_EQ(desktop->GetRecordCount(), 2u);
    const NiDX9DisplayFormatInfo::SupportRecord* record = r565->FindRecord(D3DFMT_A8R8G8B8);
    ASSERT_NE(record, nullptr);
    // The index stands for a depth/stencil format: in these tests 0 is D16_LOCKABLE, 3 is D24S8
    // and 8 is D16. Windowed and full-screen support are kept in separate arrays, so the same
    // format can differ between them.
    EXPECT_EQ(record->m_akWindowed[3].m_ucSupported, 0) << "D24S8 windowed: the format is not windowed";
    EXPECT_EQ(record->m_akFullScreen[3].m_ucSupported, 1) << "D24S8 full screen";
    EXPECT_EQ(record->m_akFullScreen[0].m_ucSupported, 0) << "D16_LOCKABLE was refused";
    EXPECT_EQ(r565->FindRecord(D3DFMT_R5G6B5), nullptr);

    const NiDX9DeviceInfo* ref = adapter->GetREFDeviceInfo();
    // The REF description exists even though the adapter has no such device. Code that wants to
    // know whether the device is usable must look at the caps or the format count, not at the
    // pointer.
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->GetCaps().DeviceType, 0) << "GetDeviceCaps failed";
    EXPECT_EQ(ref->GetDisplayFormatCount(), 0u);
    EXPECT_FALSE(ref->CanRenderWindowed());
}

TEST(NiDX9AdapterInfo, MultisampleQualityLevelsComeFromTheDepthFormat)
{
    auto d3d = MakeFake();
    SupportDepthFormats(*d3d, {D3DFMT_D24S8, D3DFMT_D16});
    // The handler gives 3 levels for D24S8 and 1 for every other format, render targets included.
    // A 3 in a record can therefore have come from nowhere but the query for the depth format.
    d3d->Answer().checkMultiSample = [](UINT, D3DDEVTYPE, D3DFORMAT format, BOOL, D3DMULTISAMPLE_TYPE type,
                                        DWORD* levels) -> HRESULT {
        if (type != D3DMULTISAMPLE_4_SAMPLES) {
            return D3DERR_NOTAVAILABLE;
        }
        // Direct3D 9 lets the caller pass null for the quality levels, so the handler writes them
        // only when asked.
        if (levels) {
            *levels = format == D3DFMT_D24S8 ? 3 : 1;
        }
        return D3D_OK;
    };
    NiDX9SystemInfo system;
    ASSERT_TRUE(system.Create(d3d.Get(), kCandidates, 3));
    const NiDX9DisplayFormatInfo::SupportRecord* record =
        system.GetAdapter(0)->GetHALDeviceInfo()->FindDisplayFormat(D3DFMT_X8R8G8B8)->FindRecord(D3DFMT_X8R8G8B8);
    ASSERT_NE(record, nullptr);
    // The second index is the sample count minus one: 3 stands for 4 samples and 1 for 2 samples.
    // It has nothing to do with the first 3, which picks D24S8.
    EXPECT_EQ(record->m_akWindowed[3].m_aucQualityLevels[3], 3) << "D24S8, 4 samples";
    EXPECT_EQ(record->m_akFullScreen[8].m_aucQualityLevels[3], 1) << "D16, 4 samples";
    EXPECT_EQ(record->m_akWindowed[3].m_aucQualityLevels[1], 0) << "2 samples are not supported";
}

TEST(NiDX9AdapterInfo, DepthStencilChoiceFollowsTheDistanceRule)
{
    struct Case {
        const char* what;
        std::set<D3DFORMAT> supported;
        uint32_t depth;
        uint32_t stencil;
        D3DFORMAT expected;
    };
    // The cases fit one rule: a later format replaces the choice when it is no farther from the
    // target in depth and no farther in stencil. For 24/0, D16_LOCKABLE is 8 and 0 bits away and
    // D24S8 is 0 and 8, so the first choice stays. For 16/1 the target becomes 15/1; D16 is 1 and
    // 1 away, D24S8 9 and 7, so D16 wins.
    const Case cases[] = {
        {"16/1 asks for 15/1", {D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D16}, 16, 1, D3DFMT_D15S1},
        {"without D15S1, D16 is nearer in both", {D3DFMT_D24S8, D3DFMT_D16}, 16, 1, D3DFMT_D16},
        {"D24FS8 counts as 0/0", {D3DFMT_D24S8, D3DFMT_D24FS8}, 16, 1, D3DFMT_D24S8},
        {"D32F_LOCKABLE counts as 0/0: D32 is not tied by it", {D3DFMT_D32, D3DFMT_D32F_LOCKABLE}, 32, 0, D3DFMT_D32},
        {"a nearer depth does not replace a choice with a nearer stencil", {D3DFMT_D16_LOCKABLE, D3DFMT_D24S8}, 24, 0,
         D3DFMT_D16_LOCKABLE},
        {"24/1 asks for 24/1", {D3DFMT_D24X4S4, D3DFMT_D24S8, D3DFMT_D24X8}, 24, 1, D3DFMT_D24X8},
        {"stencil 4 asks for 24/8", {D3DFMT_D24X4S4, D3DFMT_D24S8}, 16, 4, D3DFMT_D24S8},
        {"later candidates win ties", {D3DFMT_D16_LOCKABLE, D3DFMT_D16}, 16, 0, D3DFMT_D16},
        {"no depth format at all", {}, 16, 0, D3DFMT_UNKNOWN},
    };
    for (const Case& c : cases) {
        // Each case needs its own fake and its own system, because the supported depth formats
        // differ and the descriptions are built from the fake's answers.
        auto d3d = MakeFake();
        SupportDepthFormats(*d3d, c.supported);
        NiDX9SystemInfo system;
        ASSERT_TRUE(system.Create(d3d.Get(), kCandidates, 3));
        const NiDX9DeviceInfo* hal = system.GetAdapter(0)->GetHALDeviceInfo();
        EXPECT_EQ(hal->FindDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, c.depth, c.stencil), c.expected)
            << c.what;
        // A8R8G8B8 is not among the candidates, so the lookup fails at the display format,
        // whatever depth formats the case supports.
        EXPECT_EQ(hal->FindDepthStencilFormat(D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, c.depth, c.stencil), D3DFMT_UNKNOWN)
            << "no such display format";
        // Here the display format is found, but SupportDepthFormats refuses R5G6B5 as a render
        // target, so there is no record to choose from.
        EXPECT_EQ(hal->FindDepthStencilFormat(D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, c.depth, c.stencil), D3DFMT_UNKNOWN)
            << "no record for that render target";
    }
}

TEST(NiDX9AdapterInfo, WineListsTheDesktopFormatAsWindowed)
{
    IDirect3D9* real = Direct3DCreate9(D3D_SDK_VERSION);
    // Without a usable display this is a skip and not a failure, as the test depends on the
    // machine it runs on.
    if (!real) {
        GTEST_SKIP() << "Direct3DCreate9 failed on this display";
    }
    auto d3d = ComRef<FakeDirect3D9>::Adopt(FakeDirect3D9::PassThrough(real));
    // This drops the test's own reference. The fake goes on forwarding to the real object, so it
    // has to hold a reference of its own.
    real->Release();
    const D3DFORMAT candidates[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5,
                                    D3DFMT_R5G6B5};
    NiDX9SystemInfo system;
    ASSERT_TRUE(system.Create(d3d.Get(), candidates, 5));
    ASSERT_GE(system.GetAdapterCount(), 1u);
    const NiDX9AdapterInfo* adapter = system.GetAdapter(0);
    const D3DFORMAT desktop = adapter->GetDesktopMode().Format;
    // The desktop format comes from the machine, so the test first makes sure that it is a
    // candidate. Otherwise the missing entry below would say nothing about the adapter code.
    ASSERT_NE(std::find(std::begin(candidates), std::end(candidates), desktop), std::end(candidates))
        << "desktop format " << desktop << " is not a candidate";
    const NiDX9DeviceInfo* hal = adapter->GetHALDeviceInfo();
    const NiDX9DisplayFormatInfo* entry = hal->FindDisplayFormat(desktop);
    ASSERT_NE(entry, nullptr) << "the desktop's modes enumerate";
    EXPECT_TRUE(entry->GetWindowed());
    EXPECT_TRUE(hal->CanRenderWindowed());
    EXPECT_GT(d3d->Log().Count("EnumAdapterModes"), 0u) << "the queries went through the pass-through";
}
