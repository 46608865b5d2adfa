// Textures the renderer makes on Wine's device: rendered textures drawn into as render targets,
// rendered cube maps, dynamic textures written between lock and unlock (with and without the
// device's dynamic textures), what a device reset and a purge leave, and the texture binding of a
// pass stage through the renderer's texture preparer.
#include "TextureTestSupport.h"
#include "support/d3d9/RendererTestSupport.h"

#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiDX9DynamicTextureData.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9TexturePreparer.h"
#include "engine/main/image/NiDynamicTexture.h"
#include "engine/main/image/NiRenderedCubeMap.h"
#include "engine/main/image/NiRenderedTexture.h"
#include "engine/main/image/NiSourceTexture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using test::DataOf;
using test::Prefs;
using test::RealRenderer;
using test::ShapeOf;

namespace {

// Asks for a single level; the purge test counts on this when it expects the mipmapped flag to
// come back false.
constexpr uint32_t MIP_NO = NiTexture::FormatPrefs::MIPMAP_NO;

// Null both for a texture without data and for one with data of another kind. The static_cast
// checks nothing itself, so IsDynamicData has to be asked first.
NiDX9DynamicTextureData* DynamicDataOf(const NiTexture* texture)
{
    NiDX9BaseTextureData* data = DataOf(texture);
    return data && data->IsDynamicData() ? static_cast<NiDX9DynamicTextureData*>(data) : nullptr;
}

// Draws one frame that only clears `group` to `color`; true when every step worked.
bool ClearInto(NiRenderer& renderer, NiRenderTargetGroup* group, const NiColorRGBA& color)
{
    // The clear fills the target with the renderer's background colour, so it has to be set before
    // the group is begun.
    renderer.SetBackgroundColor(color);
    if (!renderer.BeginFrame()) {
        return false;
    }
    // The group is ended only if it was begun, because && stops at the first failure.
    const bool drawn = renderer.BeginUsingRenderTargetGroup(group, NiRenderer::CLEAR_ALL) &&
                       renderer.EndRenderTargetGroup();
    // Kept out of the condition below so that a frame that was begun is ended even when drawing
    // into the group failed.
    const bool ended = renderer.EndFrame();
    return drawn && ended && renderer.DisplayFrame();
}

// The colour (0xRRGGBB) of texel (x, y) of level 0 (face `face` of a cube) of a render-target
// texture, copied to system memory first (render targets cannot be locked).
uint32_t TargetRgbAt(IDirect3DBaseTexture9* texture, uint32_t x, uint32_t y, uint32_t face = 0)
{
    IDirect3DSurface9* target = nullptr;
    if (!texture) {
        // Real results are masked to 24 bits, so this value, with its top byte set, can never be
        // mistaken for a colour.
        return 0xDEADBEEF;
    }
    // The base interface gives no access to surfaces, so the type decides which cast is valid. The
    // face number matters for cubes only.
    if (texture->GetType() == D3DRTYPE_CUBETEXTURE) {
        static_cast<IDirect3DCubeTexture9*>(texture)->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(face), 0,
                                                                        &target);
    } else {
        static_cast<IDirect3DTexture9*>(texture)->GetSurfaceLevel(0, &target);
    }
    if (!target) {
        return 0xDEADBEEF;
    }
    uint32_t rgb = 0xDEADBEEF;
    D3DSURFACE_DESC desc{};
    IDirect3DDevice9* device = nullptr;
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData needs a system-memory surface of the same size and format as the target,
    // so the copy is made from the target's own description. A failing step ends the chain and
    // leaves the later pointers null, which the releases below test for.
    if (SUCCEEDED(target->GetDesc(&desc)) && SUCCEEDED(target->GetDevice(&device)) &&
        SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(target, copy))) {
        D3DLOCKED_RECT locked{};
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            // Rows are Pitch bytes apart, which may be more than width times 4. Texel (63, 31)
            // lies at 31 * Pitch + 252. The fixed 4 bytes a texel mean that this helper suits
            // 32-bit formats only.
            std::memcpy(&rgb, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
            // Drops the top byte, which is alpha or, in an X8 format, has no defined content.
            rgb &= 0xFFFFFF;
            copy->UnlockRect();
        }
    }
    if (copy) {
        copy->Release();
    }
    // GetDevice adds a reference to the device, so it is given back here like those of the
    // surfaces. A default-pool surface still held would make a later device reset fail.
    if (device) {
        device->Release();
    }
    target->Release();
    return rgb;
}

NiD3DPassStagePtr NewStage()
{
    NiD3DPassStage* stage = nullptr;
    NiD3DPassStage::CreateNewStage(stage);
    // The pointer has to take its own reference before the one from creation is dropped; the other
    // way round the count would reach zero and the stage would be gone.
    NiD3DPassStagePtr held = stage;
    stage->DecRefCount();  // the pointer holds the only reference now
    return held;
}

} // namespace

TEST(NiDX9RenderedTextureData, ARenderedTextureIsDrawnIntoAndReadsBack)
{
    // Declared before the textures and groups, so it is destroyed after them and they can still
    // release their data through a living renderer.
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    NiRenderedTexturePtr texture = NiRenderedTexture::Create(64, 32, renderer);
    ASSERT_NE(texture, nullptr);
    NiDX9BaseTextureData* data = DataOf(texture);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->IsRenderedData());
    const test::TextureShape shape = ShapeOf(data->GetD3DTexture());
    EXPECT_EQ(shape.width, 64u);
    EXPECT_EQ(shape.height, 32u);
    EXPECT_EQ(shape.levels, 1u);
    ASSERT_NE(texture->GetBuffer()->GetRendererData(), nullptr) << "the render buffer draws into the texture";
    EXPECT_TRUE(renderer->GetTexturePreparer()->IsReady(texture));

    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(texture->GetBuffer(), renderer, false, false);
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(ClearInto(*renderer, group, NiColorRGBA(1.0f, 0.0f, 0.0f, 1.0f)));
    // The last texel of the 64 by 32 texture, so the clear must have reached the far corner. The
    // second clear is read at the opposite corner, in a new colour, which shows that the target
    // can be drawn into again after it was read.
    EXPECT_EQ(TargetRgbAt(data->GetD3DTexture(), 63, 31), 0xFF0000u);
    ASSERT_TRUE(ClearInto(*renderer, group, NiColorRGBA(0.0f, 0.0f, 1.0f, 1.0f)));
    EXPECT_EQ(TargetRgbAt(data->GetD3DTexture(), 0, 0), 0x0000FFu);
}

TEST(NiDX9RenderedTextureData, ARenderedCubeMapHasSixFaceTargets)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    NiRenderedCubeMapPtr cube = NiRenderedCubeMap::Create(16, renderer);
    ASSERT_NE(cube, nullptr);
    NiDX9BaseTextureData* data = DataOf(cube);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(ShapeOf(data->GetD3DTexture()).type, D3DRTYPE_CUBETEXTURE);
    for (uint32_t face = 0; face < NiRenderedCubeMap::FACE_COUNT; ++face) {
        ASSERT_NE(cube->GetFaceBuffer(face)->GetRendererData(), nullptr) << "face " << face;
    }
    // The group below is built from the buffer GetBuffer returns at that moment, so the face is
    // chosen first. The readback then looks at the same face 3.
    ASSERT_TRUE(cube->SetCurrentCubeFace(3));
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(cube->GetBuffer(), renderer, false, false);
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(ClearInto(*renderer, group, NiColorRGBA(0.0f, 1.0f, 0.0f, 1.0f)));
    EXPECT_EQ(TargetRgbAt(data->GetD3DTexture(), 5, 5, 3), 0x00FF00u);
}

// With the device's dynamic textures the texture itself is locked; without them a system-memory
// twin is, and unlocking copies it over.
TEST(NiDX9DynamicTextureData, BytesWrittenBetweenLockAndUnlockReachTheTexture)
{
    // Each pass makes its own renderer, because the capability is read from the caps it is given
    // when it is set up.
    for (const bool dynamic : {true, false}) {
        SCOPED_TRACE(dynamic ? "dynamic textures" : "no dynamic textures");
        RealRenderer real([dynamic](D3DCAPS9& caps) {
            if (dynamic) {
                caps.Caps2 |= D3DCAPS2_DYNAMICTEXTURES;
            } else {
                // Clears this one bit and leaves the other capabilities as the device reports
                // them.
                caps.Caps2 &= ~DWORD(D3DCAPS2_DYNAMICTEXTURES);
            }
        });
        if (!real.IsValid()) {
            // Skipping returns from the whole test, so the second pass does not run either.
            GTEST_SKIP() << real.Error();
        }
        NiDX9Renderer* renderer = real.Renderer();
        ASSERT_EQ(renderer->GetDynamicTexturesCapable(), dynamic);
        NiDynamicTexturePtr texture = renderer->CreateDynamicTexture(8, 4);
        ASSERT_NE(texture, nullptr);
        NiDX9DynamicTextureData* data = DynamicDataOf(texture);
        ASSERT_NE(data, nullptr);
        // The system-memory twin exists exactly when the device has no dynamic textures, so the
        // null check must equal the flag.
        EXPECT_EQ(data->GetStagingTexture() == nullptr, dynamic);
        ASSERT_EQ(ShapeOf(data->GetD3DTexture()).format, D3DFMT_X8R8G8B8) << "true colour by default";

        int32_t pitch = 0;
        auto* texels = static_cast<uint8_t*>(renderer->LockDynamicTexture(texture, pitch));
        ASSERT_NE(texels, nullptr);
        // A row holds 8 texels of 4 bytes, 32 in all, but the device may pad it. The writes below
        // therefore step by pitch.
        ASSERT_GE(pitch, 8 * 4);
        // Starts at a value other than 0, so that the 0 checked below must have been written by
        // the refused lock.
        int32_t secondPitch = 7;
        EXPECT_EQ(renderer->LockDynamicTexture(texture, secondPitch), nullptr) << "locked already";
        EXPECT_EQ(secondPitch, 0);
        for (uint32_t y = 0; y < 4; ++y) {
            for (uint32_t x = 0; x < 8; ++x) {
                // Column goes to red and row to green, so all 32 texels differ. The largest
                // values, 7 * 0x20 = 0xE0 and 3 * 0x40 = 0xC0, still fit in a byte.
                const uint32_t value = 0xFF000000u | (x * 0x20u) << 16 | (y * 0x40u) << 8 | 0x33u;
                std::memcpy(texels + y * pitch + x * 4, &value, 4);
            }
        }
        // Emptied just before the unlock, so the count of UpdateTexture below covers only the two
        // unlock calls. The refused second one must not copy again.
        real.Device()->Log().Clear();
        EXPECT_TRUE(renderer->UnLockDynamicTexture(texture));
        EXPECT_FALSE(renderer->UnLockDynamicTexture(texture)) << "not locked any more";
        EXPECT_EQ(real.Device()->Log().Count("UpdateTexture"), dynamic ? 0u : 1u);

        // The bytes as the device holds them: the dynamic texture itself, else the twin it was copied from.
        IDirect3DBaseTexture9* holder = dynamic ? data->GetD3DTexture() : data->GetStagingTexture();
        const std::vector<uint32_t> read = test::ReadTexels32(holder, 0);
        // An assertion, since the next line reads index 29 and would run past the end of a shorter
        // result.
        ASSERT_EQ(read.size(), 32u);
        // Texel (5, 3): red is 5 * 0x20 = 0xA0, green is 3 * 0x40 = 0xC0 and blue is 0x33, which
        // gives 0xA0C033. The top byte is masked off because X8R8G8B8 does not define it.
        EXPECT_EQ(read[3 * 8 + 5] & 0xFFFFFF, (5u * 0x20u) << 16 | (3u * 0x40u) << 8 | 0x33u);
    }
}

TEST(NiDX9DynamicTextureData, TiledAndOversizedDynamicTexturesAreRefused)
{
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    // One texel wider than the device allows; the refusal must come back as a null texture.
    EXPECT_EQ(renderer->CreateDynamicTexture(renderer->GetDeviceCaps().MaxTextureWidth + 1, 4), nullptr);
    // Made directly and not through the renderer, so it exists without data and can be marked
    // tiled before data is asked for.
    NiDynamicTexturePtr tiled = new NiDynamicTexture(8, 8);
    tiled->SetTiled(true);
    EXPECT_FALSE(renderer->CreateDynamicTextureRendererData(tiled));
    EXPECT_EQ(tiled->GetRendererData(), nullptr);
    int32_t pitch = 5;
    // Locking a texture that has no data must fail cleanly: a null pointer, and the pitch set to 0
    // instead of keeping its 5.
    EXPECT_EQ(renderer->LockDynamicTexture(tiled, pitch), nullptr);
    EXPECT_EQ(pitch, 0);
}

// A reset loses default-pool textures: the renderer makes their data again, with the same size and
// format; managed source textures keep theirs.
TEST(NiDX9TextureReset, RenderedAndDynamicTexturesExistAgainAfterAReset)
{
    test::TextureTestScope scope;
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    NiRenderedTexturePtr rendered = NiRenderedTexture::Create(32, 16, renderer);
    NiRenderedCubeMapPtr cube = NiRenderedCubeMap::Create(8, renderer);
    NiDynamicTexturePtr dynamic = renderer->CreateDynamicTexture(16, 16);
    NiSourceTexturePtr source = NiSourceTexture::CreateFromPixelData(test::MakeRgbaImage(4, 4), Prefs(2, 2, MIP_NO));
    ASSERT_TRUE(rendered && cube && dynamic && source);
    // The size and format are copied out as plain values, since the reset replaces the texture
    // they were read from.
    const test::TextureShape renderedShape = ShapeOf(DataOf(rendered)->GetD3DTexture());
    NiTexture::RendererData* sourceData = source->GetRendererData();
    // The new size is that of the renderer's output; the textures must come back with their own
    // sizes, 32 by 16 for the rendered one.
    ASSERT_EQ(renderer->RecreateWithSize(200, 150), NiDX9Renderer::RECREATESTATUS_OK);

    // The data is looked up again after the reset, as a pointer from before it would refer to data
    // that is gone.
    ASSERT_NE(DataOf(rendered), nullptr);
    const test::TextureShape after = ShapeOf(DataOf(rendered)->GetD3DTexture());
    EXPECT_EQ(after.width, renderedShape.width);
    EXPECT_EQ(after.height, renderedShape.height);
    EXPECT_EQ(after.format, renderedShape.format);
    EXPECT_NE(rendered->GetBuffer()->GetRendererData(), nullptr);
    ASSERT_NE(DataOf(cube), nullptr);
    // Face 5 is the last of the six, so the rebuild must have got through to the end of the cube.
    EXPECT_NE(cube->GetFaceBuffer(5)->GetRendererData(), nullptr);
    ASSERT_NE(DynamicDataOf(dynamic), nullptr);
    EXPECT_NE(DynamicDataOf(dynamic)->GetD3DTexture(), nullptr);
    // Compares addresses, so it fails if the managed texture's data was thrown away and replaced
    // by an equal one.
    EXPECT_EQ(source->GetRendererData(), sourceData) << "managed textures live through a reset";

    // Made after the reset, so it draws through the new buffer data. The clear and readback show
    // that the new texture is usable and not merely present.
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(rendered->GetBuffer(), renderer, false, false);
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(ClearInto(*renderer, group, NiColorRGBA(1.0f, 1.0f, 0.0f, 1.0f)));
    EXPECT_EQ(TargetRgbAt(DataOf(rendered)->GetD3DTexture(), 1, 1), 0xFFFF00u);
}

TEST(NiDX9TextureReset, PurgingEveryTextureDropsAllDataAndPreparingMakesSourceDataAgain)
{
    test::TextureTestScope scope;
    RealRenderer real;
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    NiRenderedTexturePtr rendered = NiRenderedTexture::Create(16, 16, renderer);
    NiDynamicTexturePtr dynamic = renderer->CreateDynamicTexture(16, 16);
    NiSourceTexturePtr source;
    {
        // Holds back the data that loading would make, so that SetStatic(false) comes first. A
        // static texture would give up its pixels once its data exists, and nothing would be left
        // to build from after the purge. The guard ends with this block, before the preparer is
        // used.
        test::NoDataOnLoad noData;
        source = NiSourceTexture::CreateFromPixelData(test::MakeRgbaImage(4, 4), Prefs(2, 2, MIP_NO));
        source->SetStatic(false);  // keeps its pixels, so its data can be made again
        ASSERT_TRUE(renderer->CreateSourceTextureRendererData(source));
    }
    ASSERT_TRUE(rendered && dynamic && source);

    EXPECT_TRUE(renderer->PurgeAllTextures());
    EXPECT_EQ(rendered->GetRendererData(), nullptr);
    // The render buffer draws into the texture, so its data has to go along with the texture's.
    EXPECT_EQ(rendered->GetBuffer()->GetRendererData(), nullptr);
    EXPECT_EQ(dynamic->GetRendererData(), nullptr);
    EXPECT_EQ(source->GetRendererData(), nullptr);

    NiDX9TexturePreparer* preparer = renderer->GetTexturePreparer();
    EXPECT_FALSE(preparer->IsReady(rendered)) << "only source textures get data on demand";
    // The dynamic texture has lost its data by now, yet the preparer still answers with a format.
    EXPECT_EQ(preparer->GetTextureFormat(dynamic), D3DFMT_X8R8G8B8);
    // Each flag starts as the opposite of what is expected, so a flag the call leaves untouched
    // fails its check.
    bool changed = false, mipmapped = true, nonPowerOfTwo = true;
    IDirect3DBaseTexture9* made = preparer->PrepareForRendering(source, changed, mipmapped, nonPowerOfTwo);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(mipmapped);
    EXPECT_FALSE(nonPowerOfTwo);
    EXPECT_EQ(preparer->GetTextureFormat(source), D3DFMT_A8R8G8B8);
    // The first texel of the image, in the device's channel order, shows that the data was rebuilt
    // from the kept pixels and not just allocated.
    EXPECT_EQ(test::ReadTexels32(made, 0).front(), test::AsArgb(test::Rgba(0, 0, 0)));
}

// A pass stage binds what the renderer's preparer gives: the texture, no mip filter without levels,
// and clamped addressing with wrapping off for a size the device takes only under conditions.
TEST(NiDX9TexturePreparer, APassStageBindsThePreparedTexture)
{
    test::TextureTestScope scope;
    // With both bits set, Direct3D allows sizes that are not powers of two only under conditions:
    // clamped addressing, no texture wrapping and no mipmaps.
    RealRenderer real([](D3DCAPS9& caps) {
        caps.TextureCaps |= D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
    });
    if (!real.IsValid()) {
        GTEST_SKIP() << real.Error();
    }
    NiDX9Renderer* renderer = real.Renderer();
    NiDX9RenderStateManager& states = *renderer->GetRenderState();
    // Neither 100 nor 60 is a power of two, so the conditions apply. Mipmaps are asked for, but
    // the texture must still end up with one level.
    NiSourceTexturePtr texture =
        NiSourceTexture::CreateFromPixelData(test::MakeRgbaImage(100, 60), Prefs(3, 3, NiTexture::FormatPrefs::MIPMAP_YES));
    ASSERT_NE(DataOf(texture), nullptr);
    IDirect3DBaseTexture9* d3dTexture = DataOf(texture)->GetD3DTexture();
    ASSERT_NE(d3dTexture, nullptr);

    // One wrap state from each of the two ranges is switched on beforehand; otherwise the zeros
    // checked below could simply be the starting values.
    states.SetRenderState(D3DRS_WRAP2, D3DWRAP_U | D3DWRAP_V);
    states.SetRenderState(D3DRS_WRAP9, D3DWRAP_U);
    NiD3DPassStagePtr stage = NewStage();
    stage->SetTexture(texture);
    // Binding happens here: SetTexture only gives the stage its texture, and Setup passes the
    // prepared one on to the render state manager.
    stage->Setup();
    EXPECT_EQ(states.GetTexture(0), d3dTexture);
    EXPECT_EQ(states.GetSamplerState(0, 6), static_cast<DWORD>(D3DTEXF_NONE)) << "one level: no mip filter";
    EXPECT_EQ(states.GetSamplerState(0, 0), static_cast<DWORD>(D3DTADDRESS_CLAMP));
    EXPECT_EQ(states.GetSamplerState(0, 1), static_cast<DWORD>(D3DTADDRESS_CLAMP));
    for (DWORD state = D3DRS_WRAP0; state <= D3DRS_WRAP7; ++state) {
        EXPECT_EQ(states.GetRenderState(static_cast<D3DRENDERSTATETYPE>(state)), 0u) << "state " << state;
    }
    // A loop of its own, because Direct3D numbers WRAP8 to WRAP15 apart from WRAP0 to WRAP7 and
    // unrelated states lie between them.
    for (DWORD state = D3DRS_WRAP8; state <= D3DRS_WRAP15; ++state) {
        EXPECT_EQ(states.GetRenderState(static_cast<D3DRENDERSTATETYPE>(state)), 0u) << "state " << state;
    }

    // The texture's data going unbinds it from the stage it is bound to.
    stage->SetTexture(nullptr);
    // With the stage's reference already dropped, this releases the last one and the texture's
    // data goes with it. Setup is not called again, so the manager's slot can only have been
    // cleared by the data's removal. From here on d3dTexture must not be used.
    texture = nullptr;
    EXPECT_EQ(states.GetTexture(0), nullptr);
}
