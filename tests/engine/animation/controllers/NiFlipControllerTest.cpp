// The flip controller: image selection from the interpolated value, the map the slot names, and the
// step keys made for 10.1.0.103 files.
#include "InterpTestSupport.h"

#include "engine/animation/controllers/NiFlipController.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/object/NifStream.h"
#include "support/NifFileBuilder.h"

#include <gtest/gtest.h>

using test::NifBytes;
using test::NifFileSpec;

namespace {

// The smallest texture that can be created. The tests tell textures apart by address, so its size
// of 1 by 1 plays no part.
class FlipTexture : public NiTexture {
    NI_DECLARE_RTTI

public:
    uint32_t GetWidth() const override { return 1; }
    uint32_t GetHeight() const override { return 1; }
};

NI_IMPLEMENT_RTTI(FlipTexture, NiTexture);

// A controller over `count` textures in `slot`, answering `value`.
NiPointer<NiFlipController> Flipper(uint32_t count, uint32_t slot, test::TestProbeInterpolator*& probe)
{
    // The probe is handed back through the reference parameter so that a test can change its value
    // between updates. The controller holds the interpolator, so the raw pointer is good only
    // while the controller keeps it.
    NiPointer<NiFlipController> controller(new NiFlipController());
    for (uint32_t i = 0; i < count; ++i) {
        controller->PutTexture(new FlipTexture(), i);
    }
    controller->SetTextureSlot(slot);
    probe = new test::TestProbeInterpolator();
    // The tests change the value and update again at the same time 1.0, so the probe has to be
    // asked on every update; otherwise a later case could still show the earlier image.
    probe->m_bEveryFrame = true;
    controller->PutInterpolator(probe, 0);
    return controller;
}

// A texturing property with four base maps and three shader maps.
NiPointer<NiTexturingProperty> FourMaps()
{
    // The maps start without a texture, so any texture found later was put there by the
    // controller.
    NiPointer<NiTexturingProperty> property(new NiTexturingProperty());
    for (unsigned int slot = 0; slot < 4; ++slot) {
        property->SetMap(slot, new NiTexturingProperty::Map(nullptr, 0));
    }
    for (unsigned int i = 0; i < 3; ++i) {
        property->SetShaderMap(i, new NiTexturingProperty::ShaderMap(nullptr, 0, i));
    }
    return property;
}

} // namespace

// The small addition keeps a value just under a whole number, as rounding may leave it, from
// selecting the image before. The truncation goes towards zero, which matters for negative values.
TEST(NiFlipController, TheValuePlusAHundredthTruncatedSelectsTheImage)
{
    // 2.995 becomes 3.005 and selects 3, while 2.989 becomes 2.999 and still selects 2. -1.0
    // becomes -0.99, which truncates to 0. 7.0 and -2.0 give 7 and -1, outside the four images,
    // and both end at image 3.
    const struct {
        float value;
        uint32_t image;
    } cases[] = {{2.995f, 3}, {2.989f, 2}, {0.0f, 0}, {7.0f, 3}, {-2.0f, 3}, {-1.0f, 0}};
    NiPointer<NiTexturingProperty> property = FourMaps();
    test::TestProbeInterpolator* probe = nullptr;
    NiPointer<NiFlipController> controller = Flipper(4, 0, probe);
    controller->SetTarget(property);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        probe->m_fValue = c.value;
        controller->Update(1.0f);
        EXPECT_EQ(controller->GetCurrentImage(), c.image);
        // Choosing the image is half the work; the chosen texture must also reach the map in slot
        // 0.
        EXPECT_EQ(property->GetMap(0)->GetTexture(), controller->GetTextureAt(c.image));
    }
    float read = 0.0f;
    controller->ReadTargetValue(read);
    EXPECT_EQ(read, 0.0f);
    controller->SetTarget(nullptr);
}

// Slots from 1024 up count shader maps, lower ones base maps. A slot that names no existing map
// changes nothing.
TEST(NiFlipController, TheSlotNamesABaseOrAShaderMap)
{
    // 1026 is shader map 1026 - 1024 = 2. Slot 5 exceeds the four base maps, and 1030 would be
    // shader map 6 of three, so both leave all maps without a texture.
    const struct {
        uint32_t slot;
        int base;    // the base map that changes, -1 none
        int shader;  // the shader map that changes, -1 none
    } cases[] = {{2, 2, -1}, {1026, -1, 2}, {1024, -1, 0}, {5, -1, -1}, {1030, -1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        NiPointer<NiTexturingProperty> property = FourMaps();
        test::TestProbeInterpolator* probe = nullptr;
        NiPointer<NiFlipController> controller = Flipper(2, c.slot, probe);
        probe->m_fValue = 1.0f;
        controller->SetTarget(property);
        controller->Update(1.0f);
        for (unsigned int i = 0; i < 4; ++i) {
            // The loop counter is cast to int so that the -1 for "none" is compared as a signed
            // number and matches no map.
            EXPECT_EQ(property->GetMap(i)->GetTexture(), int(i) == c.base ? controller->GetTextureAt(1) : nullptr);
        }
        for (unsigned int i = 0; i < 3; ++i) {
            EXPECT_EQ(property->GetShaderMap(i)->GetTexture(),
                      int(i) == c.shader ? controller->GetTextureAt(1) : nullptr);
        }
        // The key is the slot number in decimal, also for slots that name no map.
        EXPECT_STREQ(controller->GetControllerKey(), std::to_string(c.slot).c_str());
        controller->SetTarget(nullptr);
    }
}

// The file carries a start time and a time per image instead of an interpolator. Loading must turn
// these into a float interpolator with one step key per image.
TEST(NiFlipController, AnOldFilePlaysItsImagesFromStepKeys)
{
    NifFileSpec spec;
    spec.version = NifPackVersion(10, 1, 0, 103);
    spec.types = {"NiFlipController"};
    NifBytes block = spec.NewBlock();
    block.U32(0);
    block.I32(-1).U16(NiTimeController::DEFAULT_FLAGS).F32(1).F32(0).F32(0).F32(0).I32(-1);
    block.U32(0).F32(0).F32(0.25f);  // slot, first key time, time per image
    // Four texture links, all empty. The count still has to be 4, because it decides how many step
    // keys are made.
    block.U32(4).I32(-1).I32(-1).I32(-1).I32(-1);
    spec.AddBlock(0, block);
    spec.tops = {0};
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::BuildNif(spec))) << stream.GetLastErrorText();
    auto* controller = NiTypeCastTo<NiFlipController>(stream.GetTopObjectAt(0));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetTextureCount(), 4u);
    EXPECT_EQ(controller->GetBeginKeyTime(), 0.0f);
    ASSERT_NE(NiTypeCastTo<NiFloatInterpolator>(controller->GetInterpolator()), nullptr);

    // With 0.25 per image the steps begin at 0, 0.25, 0.5 and 0.75. Time 0.6 lies in the third
    // step and gives image 2; from 0.75 on the last image stays, even at 1.5.
    const struct {
        float time;
        uint32_t image;
    } samples[] = {{0.0f, 0}, {0.3f, 1}, {0.6f, 2}, {0.8f, 3}, {1.0f, 3}, {1.5f, 3}};
    NiPointer<NiTexturingProperty> property = FourMaps();
    controller->SetTarget(property);
    for (const auto& sample : samples) {
        SCOPED_TRACE(sample.time);
        controller->Update(sample.time);
        EXPECT_EQ(controller->GetCurrentImage(), sample.image);
    }
    controller->SetTarget(nullptr);

    // More textures than the 16-bit list holds fails the load.
    NifFileSpec many = spec;
    NifBytes big = spec.NewBlock();
    big.U32(0).I32(-1).U16(NiTimeController::DEFAULT_FLAGS).F32(1).F32(0).F32(0).F32(0).I32(-1);
    // 65536 is one more than a 16-bit count can express. The links are all written out below, so
    // the load fails because of the count and not because the block ends early.
    big.U32(0).F32(0).F32(0.25f).U32(65536);
    for (int i = 0; i < 65536; ++i) {
        big.I32(-1);
    }
    // The copied spec keeps version, types and top object; just the contents of block 0 are
    // replaced.
    many.blocks[0] = {0, big.Data(), {}};
    NifStream failing;
    EXPECT_FALSE(test::LoadNif(failing, test::BuildNif(many)));
    EXPECT_EQ(failing.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}
