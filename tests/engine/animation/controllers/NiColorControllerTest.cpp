// Material colour, light colour and light dimmer controllers: clamped colour writes with one change
// per write, the light's modes, the dimmer written as it comes, controller keys and equality.
#include "InterpTestSupport.h"

#include "engine/animation/controllers/NiLightColorController.h"
#include "engine/animation/controllers/NiLightDimmerController.h"
#include "engine/animation/controllers/NiMaterialColorController.h"
#include "engine/animation/interpolators/NiPoint3Interpolator.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiPointLight.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Maps x, y, z to r, g, b without clamping, so a value outside 0 to 1 would still show in a
// comparison.
NiColor ColorOf(const NiPoint3& p)
{
    return NiColor(p.x, p.y, p.z);
}

} // namespace

TEST(NiMaterialColorController, WritesTheSelectedColourClampedWithOneChangePerWrite)
{
    // One component above the range, one below and one inside it: 1.5 becomes 1, -0.2 becomes 0
    // and 0.5 stays.
    const NiPoint3 value(1.5f, -0.2f, 0.5f);
    const NiColor clamped(1.0f, 0.0f, 0.5f);
    const struct {
        uint16_t field;
        // Null marks a field number that selects no colour. For 4 and 7 the update must write
        // nothing, leave the change counter alone and report no key.
        const char* key;
    } cases[] = {{0, "AMB"}, {1, "DIFF"}, {2, "SPEC"}, {3, "SELF_ILLUM"}, {4, nullptr}, {7, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        NiPointer<NiMaterialProperty> material(new NiMaterialProperty());
        NiPointer<NiMaterialColorController> controller(new NiMaterialColorController());
        controller->SetField(c.field);
        controller->PutInterpolator(new NiPoint3Interpolator(value), 0);
        controller->RefreshKeyTimeBounds();
        controller->SetTarget(material);
        // Ambient and diffuse are remembered because their starting values are not assumed.
        // Specular and emittance are expected to start equal to a default NiColor.
        const NiColor ambient = material->GetAmbientColor();
        const NiColor diffuse = material->GetDiffuseColor();
        const uint32_t revision = material->GetRevisionID();
        controller->Update(0.5f);
        // Each of these four checks covers both sides: the selected colour takes the clamped value
        // and the other three keep theirs.
        EXPECT_EQ(material->GetAmbientColor(), c.field == 0 ? clamped : ambient);
        EXPECT_EQ(material->GetDiffuseColor(), c.field == 1 ? clamped : diffuse);
        EXPECT_EQ(material->GetSpecularColor(), c.field == 2 ? clamped : NiColor());
        EXPECT_EQ(material->GetEmittance(), c.field == 3 ? clamped : NiColor());
        EXPECT_EQ(material->GetRevisionID(), revision + (c.key ? 1u : 0u));
        if (c.key) {
            EXPECT_STREQ(controller->GetControllerKey(), c.key);
            // Both sides are char pointers, so this compares addresses and not text. Equal shared
            // strings use one stored copy, so a key held as a plain literal would fail here.
            EXPECT_EQ(controller->GetControllerKey(), NiSharedString(c.key).CStr()) << "a shared-string handle";
            NiPoint3 read;
            // The value is read back from the material, so it is the clamped colour and not the
            // interpolator's 1.5 and -0.2.
            controller->ReadTargetValue(read);
            EXPECT_EQ(ColorOf(read), clamped);
        } else {
            EXPECT_EQ(controller->GetControllerKey(), nullptr);
        }
        controller->SetTarget(nullptr);
    }
}

// The ambient flag decides where the value goes: set, it goes to ambient, with black in diffuse
// and specular; clear, it goes to diffuse and specular, with black in ambient.
TEST(NiLightColorController, WritesEachModesThreeColoursThroughTheLight)
{
    // All components lie inside 0 to 1, so clamping would not change them and the colours can be
    // compared directly.
    const NiColor value(0.2f, 0.4f, 0.6f);
    const struct {
        bool ambient;
        NiColor amb, diff, spec;
        const char* key;
    } cases[] = {{false, NiColor::BLACK, value, value, "Diffuse"},
                 {true, value, NiColor::BLACK, NiColor::BLACK, "Ambient"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        NiPointer<NiPointLight> light(new NiPointLight());
        NiPointer<NiLightColorController> controller(new NiLightColorController());
        controller->SetAmbient(c.ambient);
        controller->PutInterpolator(new NiPoint3Interpolator(NiPoint3(value.r, value.g, value.b)), 0);
        controller->RefreshKeyTimeBounds();
        controller->SetTarget(light);
        // Read after the set-up, so only the writes of the one update below are counted.
        const uint32_t revision = light->GetRevisionID();
        controller->Update(1.0f);
        EXPECT_EQ(light->GetAmbientColor(), c.amb);
        EXPECT_EQ(light->GetDiffuseColor(), c.diff);
        EXPECT_EQ(light->GetSpecularColor(), c.spec);
        // One update writes three colours and so raises the revision by 3: the renderer rebuilds the light.
        EXPECT_EQ(light->GetRevisionID() - revision, 3u);
        EXPECT_STREQ(controller->GetControllerKey(), c.key);
        controller->SetTarget(nullptr);
    }
}

TEST(NiLightDimmerController, WritesTheDimmerAsItComes)
{
    NiPointer<NiPointLight> light(new NiPointLight());
    NiPointer<NiLightDimmerController> controller(new NiLightDimmerController());
    // The raw pointer is kept to change the probe later. The controller holds the object, so the
    // pointer is good only while the probe remains its interpolator.
    test::TestProbeInterpolator* probe = new test::TestProbeInterpolator(2.0f);
    controller->PutInterpolator(probe, 0);
    controller->RefreshKeyTimeBounds();
    controller->SetTarget(light);
    const uint32_t revision = light->GetRevisionID();
    controller->Update(1.0f);
    EXPECT_EQ(light->GetDimmer(), 2.0f) << "not clamped";
    EXPECT_EQ(light->GetRevisionID(), revision + 1);
    probe->m_bValid = false;
    // The time differs from the previous update, so the controller does ask the probe, and the
    // unchanged counter is due to the missing value.
    controller->Update(2.0f);
    EXPECT_EQ(light->GetRevisionID(), revision + 1) << "no value, no write";
    EXPECT_EQ(controller->GetControllerKey(), nullptr);
    // Only the light side is driven here, so a material must be refused as a target.
    EXPECT_FALSE(controller->AcceptsInterpTarget(NiPointer<NiMaterialProperty>(new NiMaterialProperty())));
    controller->SetTarget(nullptr);
}

// The selecting bits differ by class: the low three for the material controller, bit 0 alone for
// the light controller. Bits above them are stored but do not affect equality.
TEST(NiColorControllers, EqualityLooksAtTheSelectingBitsOnly)
{
    NiPointer<NiMaterialColorController> a(new NiMaterialColorController());
    NiPointer<NiMaterialColorController> b(new NiMaterialColorController());
    a->SetColorFlags(0x0001);
    // With the low three bits kept, 0x5 stays 5 against 1 and is unequal, while 0x9 below becomes
    // 1 and is equal.
    b->SetColorFlags(0x0005);  // differs in bit 2
    EXPECT_FALSE(a->IsEqualTo(b));
    b->SetColorFlags(0x0009);  // differs above bit 2
    EXPECT_TRUE(a->IsEqualTo(b));

    NiPointer<NiLightColorController> c(new NiLightColorController());
    NiPointer<NiLightColorController> d(new NiLightColorController());
    c->SetColorFlags(0x0000);
    // Bit 0 is clear in both values, so 0x2 selects the same mode as 0x0; 0x1 below selects the
    // other one.
    d->SetColorFlags(0x0002);  // differs in bit 1
    EXPECT_TRUE(c->IsEqualTo(d));
    d->SetColorFlags(0x0001);
    EXPECT_FALSE(c->IsEqualTo(d));

    // The flags survive a save and load.
    a->PutInterpolator(new NiPoint3Interpolator(NiPoint3(0.1f, 0.2f, 0.3f)), 0);
    a->RefreshKeyTimeBounds();
    const NiObjectPtr reloaded = test::RoundTrip(a);
    // Guards the calls below, which need the reloaded object to be of the same class.
    ASSERT_NE(NiTypeCastTo<NiMaterialColorController>(reloaded), nullptr);
    EXPECT_EQ(NiTypeCastTo<NiMaterialColorController>(reloaded)->GetColorFlags(), 0x0001);
    EXPECT_TRUE(reloaded->IsEqualTo(a));
}
