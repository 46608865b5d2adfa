// The renderer's buffer data: multisample codes, engine pixel formats and Direct3D formats both ways,
// the bound-surface table and the additional depth/stencil buffers.
#include "support/d3d9/RendererTestSupport.h"

#include "engine/dx9/NiDX92DBufferData.h"
#include "engine/dx9/NiDX9AdditionalDepthStencilBufferData.h"
#include "engine/dx9/NiDX9Direct3DBufferData.h"
#include "engine/dx9/NiDX9PixelFormats.h"
#include "engine/main/render/NiDepthStencilBuffer.h"

#include <gtest/gtest.h>

TEST(NiDX92DBufferData, MultisampleCodesDecode)
{
    struct Case {
        uint16_t code;
        D3DMULTISAMPLE_TYPE type;
        DWORD quality;
    };
    // The high byte holds the sample type and the low byte the quality: 0x1001 is 16 samples at
    // quality 1. High bytes 0 and 1 both mean no multisampling, and 0xFF means nonmaskable. 0x11
    // is 17, more than the 16 samples Direct3D 9 can name, and becomes nonmaskable too.
    const Case cases[] = {
        {0x0400, D3DMULTISAMPLE_4_SAMPLES, 0},   {0xFF02, D3DMULTISAMPLE_NONMASKABLE, 2},
        {0x0100, D3DMULTISAMPLE_NONE, 0},        {0x0010, D3DMULTISAMPLE_NONE, 0x10},
        {0x1001, D3DMULTISAMPLE_16_SAMPLES, 1},  {0x1100, D3DMULTISAMPLE_NONMASKABLE, 0},
        {0x0200, D3DMULTISAMPLE_2_SAMPLES, 0},
    };
    for (const Case& entry : cases) {
        D3DMULTISAMPLE_TYPE type = D3DMULTISAMPLE_NONE;
        // No case expects 99, so a quality that was not written is noticed.
        DWORD quality = 99;
        NiDX92DBufferData::DecodeMultisample(entry.code, type, quality);
        EXPECT_EQ(type, entry.type) << std::hex << entry.code;
        EXPECT_EQ(quality, entry.quality) << std::hex << entry.code;
    }
}

TEST(NiDX92DBufferData, MultisampleCodesEncode)
{
    struct Case {
        D3DMULTISAMPLE_TYPE type;
        DWORD quality;
        uint16_t code;
    };
    // No multisampling is written as 0x0100, not as 0, although decoding accepts both. Only the
    // low byte of the quality fits: 0x1FF with two samples becomes 0x02FF, so a quality above 255
    // does not survive the way there and back.
    const Case cases[] = {
        {D3DMULTISAMPLE_NONE, 0, 0x0100},        {D3DMULTISAMPLE_NONMASKABLE, 3, 0xFF03},
        {D3DMULTISAMPLE_8_SAMPLES, 1, 0x0801},   {D3DMULTISAMPLE_16_SAMPLES, 0, 0x1000},
        {D3DMULTISAMPLE_2_SAMPLES, 0x1FF, 0x02FF},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(NiDX92DBufferData::EncodeMultisample(entry.type, entry.quality), entry.code) << entry.type;
    }
}

TEST(NiDX9PixelFormats, EngineLayoutsGiveDirect3DFormats)
{
    struct Case {
        const NiPixelFormat* format;
        D3DFORMAT d3d;
    };
    // Engine names list the channels from the lowest bits up, Direct3D names from the highest
    // down, so BGRA32 pairs with A8R8G8B8 and RGBA32 with A8B8G8R8. RG32, R32 and RGBA128 map to
    // floating-point formats. RGB555 has no counterpart and gives D3DFMT_UNKNOWN instead of the
    // similar format with red and blue swapped.
    const Case cases[] = {
        {&NiPixelFormat::S8D24, D3DFMT_D24S8},       {&NiPixelFormat::X8D24, D3DFMT_D24X8},
        {&NiPixelFormat::D16, D3DFMT_D16},           {&NiPixelFormat::S1D15, D3DFMT_D15S1},
        {&NiPixelFormat::S4X4D24, D3DFMT_D24X4S4},   {&NiPixelFormat::D32, D3DFMT_D32},
        {&NiPixelFormat::BGRA32, D3DFMT_A8R8G8B8},   {&NiPixelFormat::BGRX32, D3DFMT_X8R8G8B8},
        {&NiPixelFormat::RGBA32, D3DFMT_A8B8G8R8},   {&NiPixelFormat::BGR565, D3DFMT_R5G6B5},
        {&NiPixelFormat::BGRX5551, D3DFMT_X1R5G5B5}, {&NiPixelFormat::BGRA5551, D3DFMT_A1R5G5B5},
        {&NiPixelFormat::BGRA4444, D3DFMT_A4R4G4B4}, {&NiPixelFormat::BGRX4444, D3DFMT_X4R4G4B4},
        {&NiPixelFormat::BGR24, D3DFMT_R8G8B8},      {&NiPixelFormat::BUMP16, D3DFMT_V8U8},
        {&NiPixelFormat::L8, D3DFMT_L8},             {&NiPixelFormat::A8, D3DFMT_A8},
        {&NiPixelFormat::L8A8, D3DFMT_A8L8},         {&NiPixelFormat::RG32, D3DFMT_G16R16F},
        {&NiPixelFormat::R32, D3DFMT_R32F},          {&NiPixelFormat::RGBA128, D3DFMT_A32B32G32R32F},
        {&NiPixelFormat::DXT1, D3DFMT_DXT1},         {&NiPixelFormat::DXT5, D3DFMT_DXT5},
        {&NiPixelFormat::PAL8, D3DFMT_P8},           {&NiPixelFormat::RGB555, D3DFMT_UNKNOWN},
    };
    for (const Case& entry : cases) {
        EXPECT_EQ(NiDX9GetD3DFormat(*entry.format), entry.d3d) << entry.d3d;
    }
}

TEST(NiDX9PixelFormats, Direct3DFormatsGiveEngineLayoutsThatRememberThem)
{
    struct Case {
        D3DFORMAT d3d;
        const NiPixelFormat* layout;
    };
    // Several Direct3D formats can share one layout: D16_LOCKABLE gives the D16 layout, and that
    // layout's constant converts to plain D3DFMT_D16 in the test above.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, &NiPixelFormat::BGRA32},  {D3DFMT_X8R8G8B8, &NiPixelFormat::BGRX32},
        {D3DFMT_D24S8, &NiPixelFormat::S8D24},      {D3DFMT_D24X8, &NiPixelFormat::X8D24},
        {D3DFMT_D16_LOCKABLE, &NiPixelFormat::D16}, {D3DFMT_A16B16G16R16, &NiPixelFormat::RGBA64},
        {D3DFMT_D24FS8, &NiPixelFormat::S8D24F},    {D3DFMT_DXT3, &NiPixelFormat::DXT3},
    };
    for (const Case& entry : cases) {
        const NiPixelFormat made = NiDX9CreatePixelFormat(entry.d3d);
        // Equality compares the layout and ignores the renderer hint: the D16 case is equal
        // although its hint names the lockable format.
        EXPECT_TRUE(made == *entry.layout) << entry.d3d;
        // The hint holds the exact Direct3D format, which is what lets the conversion back return
        // D16_LOCKABLE and not D16.
        EXPECT_EQ(made.GetRendererHint(), uint32_t(entry.d3d));
        EXPECT_EQ(made.GetExtraData(), 0u);
        EXPECT_EQ(NiDX9GetD3DFormat(made), entry.d3d) << "the format comes back as it was given";
    }
    // YUY2 has no engine layout, yet the hint still carries it back. Code that finds
    // FORMAT_UNKNOWN can therefore still ask for the Direct3D format.
    const NiPixelFormat unknown = NiDX9CreatePixelFormat(D3DFMT_YUY2);
    EXPECT_EQ(unknown.GetFormat(), NiPixelFormat::FORMAT_UNKNOWN);
    EXPECT_EQ(NiDX9GetD3DFormat(unknown), D3DFMT_YUY2);
}

TEST(NiDX92DBufferData, BindingOneSurfaceTwiceCallsTheDeviceOnce)
{
    test::RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    test::RecordingDevice* device = real.Device();
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(device->CreateRenderTarget(64, 32, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &surface, nullptr),
              D3D_OK);
    Ni2DBufferPtr buffer;
    // The buffer pointer goes in null and comes back filled. Buffer and data then refer to each
    // other, and size, pixel format and multisample code are taken from the surface.
    NiDX9Direct3DBufferData* data = NiDX9Direct3DBufferData::Create(surface, buffer);
    ASSERT_NE(data, nullptr);
    ASSERT_NE(buffer, nullptr) << "a buffer of the surface's size is made around the data";
    EXPECT_EQ(buffer->GetWidth(), 64u);
    EXPECT_EQ(buffer->GetHeight(), 32u);
    EXPECT_EQ(buffer->GetRendererData(), static_cast<Ni2DBuffer::RendererData*>(data));
    EXPECT_EQ(data->GetBuffer(), buffer.Get());
    EXPECT_EQ(NiDX9GetD3DFormat(*buffer->GetPixelFormat()), D3DFMT_A8R8G8B8);
    EXPECT_EQ(buffer->GetMultisample(), 0x0100);

    device->Log().Clear();
    // Index 1 is used because Direct3D 9 does not allow target 0 to be set to null, which the
    // clearing below needs. The second call finds the surface already in the table and succeeds
    // without reaching the device.
    EXPECT_TRUE(data->SetRenderTarget(device, 1));
    EXPECT_TRUE(data->SetRenderTarget(device, 1));
    EXPECT_EQ(device->Log().Count("SetRenderTarget"), 1u);
    // The table is static and shared by all buffer data. A render target set directly on the
    // device would not be recorded here, and a later bind could then be skipped by mistake.
    EXPECT_EQ(NiDX92DBufferData::GetBoundRenderTarget(1), surface);
    // The maximum is a count, so it is itself the first invalid index. The call is refused before
    // it reaches the device, and the log stays at one.
    EXPECT_FALSE(data->SetRenderTarget(device, NiDX92DBufferData::GetMaxRenderTargets()))
        << "an index past the device's render targets";
    EXPECT_EQ(device->Log().Count("SetRenderTarget"), 1u);

    // Clearing also goes through SetRenderTarget, which brings the log to two; the repeat adds
    // nothing.
    EXPECT_TRUE(NiDX92DBufferData::ClearRenderTarget(device, 1));
    EXPECT_TRUE(NiDX92DBufferData::ClearRenderTarget(device, 1)) << "already empty: no call";
    EXPECT_EQ(device->Log().Count("SetRenderTarget"), 2u);
}

TEST(NiDX9AdditionalDepthStencilBufferData, AFormatTheDeviceRefusesMakesNoSurface)
{
    test::FakeRendererSetup setup;
    // Only D24X4S4 as a depth/stencil surface is refused and every other query succeeds, so the
    // renderer itself can still be created. The answer is installed before that creation, so it
    // applies from the start.
    setup.D3D().Answer().checkDeviceFormat = [](UINT, D3DDEVTYPE, D3DFORMAT, DWORD usage, D3DRESOURCETYPE,
                                                D3DFORMAT format) {
        return usage == D3DUSAGE_DEPTHSTENCIL && format == D3DFMT_D24X4S4 ? D3DERR_NOTAVAILABLE : D3D_OK;
    };
    NiDX9RendererPtr renderer = setup.Create(test::WindowedParameters(setup.Window()));
    ASSERT_NE(renderer, nullptr) << NiDX9Renderer::GetLastErrorString();
    test::RecordingDevice* device = setup.D3D().LastDevice();
    // The count is static and may include buffers from elsewhere, so the checks compare against
    // this starting value.
    const uint32_t live = NiDX9AdditionalDepthStencilBufferData::GetLiveCount();

    device->Log().Clear();
    // The layout is a valid depth format, so this refusal comes from the device's answer. The next
    // one fails for a different reason, being a colour format. Neither may reach
    // CreateDepthStencilSurface or leave an entry in the live list.
    EXPECT_EQ(NiDepthStencilBuffer::Create(128, 64, renderer, &NiPixelFormat::S4X4D24, 0x0100), nullptr);
    EXPECT_EQ(NiDepthStencilBuffer::Create(128, 64, renderer, &NiPixelFormat::BGRA32, 0x0100), nullptr)
        << "not a depth format";
    EXPECT_EQ(device->Log().Count("CreateDepthStencilSurface"), 0u);
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::GetLiveCount(), live);

    // The code 0x0400 is decoded on its way to the device, which receives
    // D3DMULTISAMPLE_4_SAMPLES, while the buffer reports the code unchanged.
    NiDepthStencilBufferPtr depth = NiDepthStencilBuffer::Create(128, 64, renderer, &NiPixelFormat::S8D24, 0x0400);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::GetLiveCount(), live + 1);
    ASSERT_EQ(device->Log().Count("CreateDepthStencilSurface"), 1u);
    const auto call = device->Log().Calls("CreateDepthStencilSurface")[0];
    EXPECT_EQ(call.args[0], 128);
    EXPECT_EQ(call.args[1], 64);
    EXPECT_EQ(call.args[2], D3DFMT_D24S8);
    EXPECT_EQ(call.args[3], D3DMULTISAMPLE_4_SAMPLES);
    EXPECT_EQ(depth->GetMultisample(), 0x0400);
    auto* data = dynamic_cast<NiDX9DepthStencilBufferData*>(depth->GetRendererData());
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->HasDepthBits());
    EXPECT_TRUE(data->HasStencilBits());

    // Dropping the last reference destroys the buffer together with its data, and the live count
    // returns to its starting value.
    depth = nullptr;
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::GetLiveCount(), live) << "it left the list as it went";
}
