// Buffers, depth/stencil buffers, render-target groups and rendered textures on the test renderer:
// what each create operation refuses, and how groups keep and drop their renderer data.
#include "support/engine/TestRenderer.h"

#include "engine/main/image/NiPixelFormat.h"
#include "engine/main/image/NiRenderedCubeMap.h"
#include "engine/main/image/NiRenderedTexture.h"

#include <gtest/gtest.h>

using test::TestRenderer;

namespace {

// Group renderer data that reports its deletion.
class ProbeGroupData : public NiRenderTargetGroup::RendererData {
public:
    // Keeps a reference, not a copy, so the caller's flag must outlive the data. The tests reuse
    // one local flag and set it back to false before they hand over the next probe.
    explicit ProbeGroupData(bool& deleted) : m_rbDeleted(deleted) {}
    ~ProbeGroupData() override { m_rbDeleted = true; }

private:
    bool& m_rbDeleted;
};

// Allocates fresh renderer data for the buffer, with the BGRA32 format and no multisampling. That
// data is what gives the buffer a pixel format and lets it take part in copies; a buffer created
// from a width and height alone has neither.
Ni2DBufferPtr ColourBuffer(uint32_t width, uint32_t height)
{
    return Ni2DBuffer::Create(width, height,
                              new Ni2DBuffer::RendererData(&NiPixelFormat::BGRA32, Ni2DBuffer::MULTISAMPLE_NONE));
}

} // namespace

// Runs one renderer through several maximums, since the limit is compared when a group is created.
// A refusal shows as a null pointer, not as a smaller group.
TEST(NiRenderTargetGroup, CreateRefusesCountsTheRendererCannotBind)
{
    struct Case {
        uint32_t count;
        uint32_t rendererMax;
        bool created;
    };
    // Two limits are probed at their edges. 4 of 4 passes and 5 of 4 fails on the renderer's
    // maximum, while 9 of 16 fails although the renderer would allow it, so a group has a ceiling
    // of eight of its own. With a maximum of 0 even one buffer is refused.
    const Case cases[] = {{1, 4, true}, {4, 4, true}, {5, 4, false}, {8, 16, true}, {9, 16, false}, {1, 0, false}};
    NiPointer<TestRenderer> renderer = new TestRenderer();
    for (const Case& c : cases) {
        renderer->m_uiMaxBuffers = c.rendererMax;
        NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(c.count, renderer);
        EXPECT_EQ(bool(group), c.created) << c.count << " of " << c.rendererMax;
        // EXPECT_EQ lets the test run on after a mismatch, so this guard keeps a null group from
        // being dereferenced.
        if (group) {
            EXPECT_EQ(group->GetBufferCount(), c.count);
        }
    }
    EXPECT_FALSE(NiRenderTargetGroup::Create(1, nullptr)) << "no renderer";
}

// Renderer data describes a group as it was when the data was made, so an attach call discards it.
// The test plants a probe before such calls and reads the flag afterwards.
TEST(NiRenderTargetGroup, AttachingDropsTheRendererDataEvenWhenRefused)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(2, renderer);
    ASSERT_TRUE(group);
    Ni2DBufferPtr buffer = ColourBuffer(64, 32);

    bool deleted = false;
    group->SetRendererData(new ProbeGroupData(deleted));
    // A group of two has the indices 0 and 1, so 2 is the first one refused. The data is gone all
    // the same: a caller cannot take a false result to mean that the group is unchanged.
    EXPECT_FALSE(group->AttachBuffer(buffer, 2)) << "index equal to the count";
    EXPECT_TRUE(deleted);
    EXPECT_EQ(group->GetRendererData(), nullptr);

    // The first probe left the flag true. Without this reset the next check would pass even if the
    // second probe were still alive.
    deleted = false;
    group->SetRendererData(new ProbeGroupData(deleted));
    EXPECT_TRUE(group->AttachBuffer(buffer, 1));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(group->GetBuffer(1), buffer.Get());
    EXPECT_EQ(group->GetWidth(1), 64u);
    EXPECT_EQ(group->GetPixelFormat(1), &NiPixelFormat::BGRA32);

    // Slot 0 lies within the count but was not filled. Its getters answer 0 or null, so callers
    // may query a partly filled group without first checking that a buffer is there.
    EXPECT_EQ(group->GetWidth(0), 0u) << "an absent buffer";
    EXPECT_EQ(group->GetHeight(0), 0u);
    EXPECT_EQ(group->GetPixelFormat(0), nullptr);
    EXPECT_EQ(group->GetBuffer(5), nullptr) << "beyond the count";
    EXPECT_EQ(group->GetBufferRendererData(5), nullptr);
    EXPECT_EQ(group->GetDepthStencilWidth(), 0u);
    EXPECT_EQ(group->GetDepthStencilPixelFormat(), nullptr);

    deleted = false;
    group->SetRendererData(new ProbeGroupData(deleted));
    // Attaching a depth/stencil buffer drops the renderer data just as attaching a colour buffer
    // does.
    EXPECT_TRUE(group->AttachDepthStencilBuffer(renderer->GetDefaultDepthStencilBuffer()));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(group->GetDepthStencilWidth(), TestRenderer::WINDOW_WIDTH);

    deleted = false;
    group->SetRendererData(new ProbeGroupData(deleted));
    // Clearing this pointer gives up the last reference, so the destructor has run by the next
    // line and the flag can be read at once.
    group = nullptr;
    EXPECT_TRUE(deleted) << "the group deletes its data when it dies";
}

// Creates groups from one buffer, first letting the create call pick the depth/stencil buffer and
// then naming it through CreateWithBuffer, which refuses instead of picking another.
TEST(NiRenderTargetGroup, OneBufferGroupsChooseTheirDepthStencilBuffer)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    NiDepthStencilBuffer* windowDepth = renderer->GetDefaultDepthStencilBuffer();
    ASSERT_NE(windowDepth, nullptr);

    Ni2DBufferPtr small = ColourBuffer(256, 256);
    // The last argument permits making a new depth/stencil buffer. It is true here too, yet the
    // window's buffer is preferred because it covers 256 by 256.
    NiRenderTargetGroupPtr group = NiRenderTargetGroup::Create(small, renderer, true, true);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetDepthStencilBuffer(), windowDepth) << "the window's buffer is large enough";
    EXPECT_EQ(group->GetBuffer(0), small.Get());
    EXPECT_EQ(group->GetBufferCount(), 1u);

    Ni2DBufferPtr large = ColourBuffer(2048, 1024);
    group = NiRenderTargetGroup::Create(large, renderer, true, true);
    ASSERT_TRUE(group);
    // The new buffer copies the size and multisampling of the colour buffer. Its format comes from
    // the renderer, which is asked with the 32 bits of BGRA32 and 8 bits of stencil and answers
    // S8D24.
    NiDepthStencilBuffer* made = group->GetDepthStencilBuffer();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, windowDepth) << "too small: a compatible buffer is made";
    EXPECT_EQ(made->GetWidth(), 2048u);
    EXPECT_EQ(made->GetHeight(), 1024u);
    EXPECT_EQ(made->GetPixelFormat(), &NiPixelFormat::S8D24);
    EXPECT_EQ(made->GetMultisample(), Ni2DBuffer::MULTISAMPLE_NONE);
    EXPECT_TRUE(renderer->WasCalled("FindClosestDepthStencilFormat(32,8)"));

    // The same large buffer, but now nothing may be made. Creation still succeeds and the group
    // simply has no depth/stencil buffer, so callers must be ready for null here.
    group = NiRenderTargetGroup::Create(large, renderer, true, false);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetDepthStencilBuffer(), nullptr) << "neither suits nor may be made";

    EXPECT_FALSE(NiRenderTargetGroup::CreateWithBuffer(large, renderer, windowDepth)) << "depth buffer too small";
    // The small buffer fits the window's depth buffer, as shown above, so size is no obstacle and
    // the device's answer alone decides this refusal.
    renderer->m_bDeviceDepthMatch = false;
    EXPECT_FALSE(NiRenderTargetGroup::CreateWithBuffer(small, renderer, windowDepth)) << "the device says no";
    EXPECT_FALSE(NiRenderTargetGroup::CreateWithBuffer(nullptr, renderer, nullptr));
    // With a maximum of 0 a single valid buffer is refused, the same rule as in the last row of
    // the count table above.
    renderer->m_uiMaxBuffers = 0;
    EXPECT_FALSE(NiRenderTargetGroup::CreateWithBuffer(small, renderer, nullptr));
}

// Checks the direct create call first and then CreateCompatible, which derives its arguments from
// a colour buffer. Both report failure as a null pointer.
TEST(NiDepthStencilBuffer, CreateNeedsADepthFormatAndRendererData)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    EXPECT_FALSE(NiDepthStencilBuffer::Create(64, 64, renderer, &NiPixelFormat::BGRA32, 0)) << "a colour format";
    EXPECT_FALSE(NiDepthStencilBuffer::Create(64, 64, renderer, nullptr, 0));

    // The multisample value 7 is passed through unchanged; the create call does not replace it
    // with a known constant.
    NiDepthStencilBufferPtr depth = NiDepthStencilBuffer::Create(64, 32, renderer, &NiPixelFormat::D16, 7);
    ASSERT_TRUE(depth);
    EXPECT_EQ(depth->GetPixelFormat(), &NiPixelFormat::D16);
    EXPECT_EQ(depth->GetMultisample(), 7u);

    // D16 was accepted just above, so this refusal comes from the back end failing to supply
    // renderer data.
    renderer->FailOperation("CreateDepthStencilRendererData");
    EXPECT_FALSE(NiDepthStencilBuffer::Create(64, 64, renderer, &NiPixelFormat::D16, 0));

    Ni2DBufferPtr bare = Ni2DBuffer::Create(16, 16);
    // A failure set on the test renderer lasts until it is lifted. CreateCompatible needs this
    // operation as well and would return null without this line.
    renderer->SucceedOperation("CreateDepthStencilRendererData");
    NiDepthStencilBufferPtr compatible = NiDepthStencilBuffer::CreateCompatible(bare, renderer);
    ASSERT_TRUE(compatible);
    EXPECT_EQ(compatible->GetMultisample(), Ni2DBuffer::MULTISAMPLE_NONE) << "a buffer without data";
    // Creating renderer data works again at this point, so the missing format is the sole cause of
    // the null result.
    renderer->FailOperation("FindClosestDepthStencilFormat");
    EXPECT_FALSE(NiDepthStencilBuffer::CreateCompatible(bare, renderer)) << "no format found";
    EXPECT_FALSE(NiDepthStencilBuffer::CreateCompatible(nullptr, renderer));
}

// The buffers are built without naming a renderer, so their copies reach the back end through the
// current one. That is why a renderer is constructed first.
TEST(Ni2DBuffer, CopiesNeedRendererDataOnBothSides)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    Ni2DBufferPtr source = ColourBuffer(8, 8);
    Ni2DBufferPtr destination = ColourBuffer(8, 8);
    Ni2DBufferPtr bare = Ni2DBuffer::Create(8, 8);

    // The bare buffer is the destination here and the source in the next call, so the check is
    // seen from both sides.
    EXPECT_FALSE(source->FastCopy(bare));
    EXPECT_FALSE(bare->Copy(destination, nullptr, nullptr, Ni2DBuffer::COPY_FILTER_POINT));
    // Both refusals happen before the renderer is involved, which is why the later call counts are
    // exactly 1.
    EXPECT_FALSE(renderer->WasCalled("FastCopy") || renderer->WasCalled("Copy"));
    EXPECT_TRUE(source->FastCopy(destination));
    EXPECT_TRUE(source->Copy(destination, nullptr, nullptr, Ni2DBuffer::COPY_FILTER_LINEAR));
    EXPECT_EQ(renderer->CallCount("FastCopy"), 1u);
    EXPECT_EQ(renderer->CallCount("Copy"), 1u);

    // Passing null data explicitly is refused, although the form with two arguments makes a buffer
    // without data.
    EXPECT_FALSE(Ni2DBuffer::Create(8, 8, nullptr));
    EXPECT_FALSE(Ni2DBuffer::Create(8, 8, new Ni2DBuffer::RendererData(nullptr, 0))) << "data without a format";
    EXPECT_EQ(bare->GetPixelFormat(), nullptr);
    EXPECT_EQ(bare->GetMultisample(), Ni2DBuffer::MULTISAMPLE_NONE);
}

// Covers the size rules first, then a back-end failure with a size that is known to be fine.
TEST(NiRenderedTexture, CreateRefusesSizesTheRendererCannotUse)
{
    struct Case {
        uint32_t width, height;
        uint32_t flags;
        bool created;
    };
    // 128 by 64 needs no flag because both sides are powers of two. A side of 100 needs one of the
    // two NONPOW2 flags. The row with 64 by 100 shows that the height is checked too and that an
    // unrelated flag does not help.
    const Case cases[] = {
        {128, 64, 0, true},
        {100, 64, 0, false},
        {100, 64, NiRenderer::CAPS_NONPOW2_TEXT, true},
        {100, 64, NiRenderer::CAPS_NONPOW2_CONDITIONAL_TEXT, true},
        {64, 100, NiRenderer::CAPS_HARDWARESKINNING, false},
        {0, 64, 0, false},
    };
    NiPointer<TestRenderer> renderer = new TestRenderer();
    for (const Case& c : cases) {
        renderer->m_uiFlags = c.flags;
        NiRenderedTexturePtr texture = NiRenderedTexture::Create(c.width, c.height, renderer);
        EXPECT_EQ(bool(texture), c.created) << c.width << "x" << c.height << " flags " << c.flags;
        if (texture) {
            EXPECT_EQ(texture->GetWidth(), c.width);
            EXPECT_EQ(texture->GetHeight(), c.height);
            // The next line dereferences the buffer, so a null one has to end the test here.
            ASSERT_NE(texture->GetBuffer(), nullptr);
            EXPECT_NE(texture->GetBuffer()->GetRendererData(), nullptr);
            EXPECT_NE(texture->GetRendererData(), nullptr);
        }
    }
    EXPECT_FALSE(NiRenderedTexture::Create(64, 64, nullptr));

    // The loop's textures are already gone and the renderer lives on, so this count is a steady
    // baseline: equality after the refusal means that nothing created on the way was left behind.
    const uint32_t textureObjects = NiRefObject::GetTotalObjectCount();
    renderer->m_uiFlags = 0;
    renderer->FailOperation("CreateRenderedTextureRendererData");
    EXPECT_FALSE(NiRenderedTexture::Create(64, 64, renderer));
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), textureObjects) << "the refused texture and its buffer are freed";
}

// The cube map keeps one buffer per face and a current face index, and GetBuffer follows that
// index.
TEST(NiRenderedCubeMap, CreateMakesSixSquareFaceBuffersAndDrawsIntoTheCurrentFace)
{
    NiPointer<TestRenderer> renderer = new TestRenderer();
    EXPECT_FALSE(NiRenderedCubeMap::Create(16, nullptr));
    EXPECT_FALSE(NiRenderedCubeMap::Create(0, renderer));

    NiRenderedCubeMapPtr cube = NiRenderedCubeMap::Create(16, renderer);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetWidth(), 16u);
    EXPECT_EQ(cube->GetHeight(), 16u);
    for (uint32_t face = 0; face < NiRenderedCubeMap::FACE_COUNT; ++face) {
        ASSERT_NE(cube->GetFaceBuffer(face), nullptr);
        EXPECT_EQ(cube->GetFaceBuffer(face)->GetWidth(), 16u);
        // Comparing with the earlier faces alone covers each pair once: 0+1+2+3+4+5 = 15
        // comparisons for six faces.
        for (uint32_t other = 0; other < face; ++other) {
            EXPECT_NE(cube->GetFaceBuffer(face), cube->GetFaceBuffer(other)) << "every face has its own buffer";
        }
    }
    EXPECT_EQ(cube->GetFaceBuffer(NiRenderedCubeMap::FACE_COUNT), nullptr);
    // Face 0 is current until another is chosen. After SetCurrentCubeFace(4) the same getter
    // returns the buffer of face 4.
    EXPECT_EQ(cube->GetBuffer(), cube->GetFaceBuffer(0));
    EXPECT_TRUE(cube->SetCurrentCubeFace(4));
    EXPECT_EQ(cube->GetBuffer(), cube->GetFaceBuffer(4));
    // Valid faces are 0 to 5. The refused call leaves face 4 selected and does not clamp or reset
    // it.
    EXPECT_FALSE(cube->SetCurrentCubeFace(6));
    EXPECT_EQ(cube->GetCurrentCubeFace(), 4u);

    // The first cube map is still alive, so it is part of both counts and does not disturb the
    // comparison.
    const uint32_t objects = NiRefObject::GetTotalObjectCount();
    renderer->FailOperation("CreateRenderedCubeMapRendererData");
    EXPECT_FALSE(NiRenderedCubeMap::Create(16, renderer));
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), objects) << "the refused cube map and its buffers are freed";
}
