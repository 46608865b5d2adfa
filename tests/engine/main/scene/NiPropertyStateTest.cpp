// The property base and the property state: type codes, default instances, shared entries and
// reference counts, release order, and controller updates.
#include "NamedTestClasses.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiDitherProperty.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/scene/NiRendererSpecificProperty.h"
#include "engine/main/scene/NiShadeProperty.h"
#include "engine/main/scene/NiSpecularProperty.h"
#include "engine/main/scene/NiStencilProperty.h"
#include "engine/main/scene/NiVertexColorProperty.h"
#include "engine/main/scene/NiWireframeProperty.h"
#include "engine/main/scene/NiZBufferProperty.h"

#include <gtest/gtest.h>

#include <vector>

using test::TestController;
using test::TestProbeProperty;

TEST(NiProperty, EveryClassReportsItsTypeCode)
{
    // The table holds each property through NiPropertyPtr, so the raw `new` results are released
    // when the array goes out of scope. It has eleven rows against a TYPE_COUNT of 12, which means
    // one type code has no row here.
    const struct {
        NiPropertyPtr property;
        int expected;
    } cases[] = {
        {new NiAlphaProperty(), NiProperty::TYPE_ALPHA},
        {new NiDitherProperty(), NiProperty::TYPE_DITHER},
        {new NiFogProperty(), NiProperty::TYPE_FOG},
        {new NiMaterialProperty(), NiProperty::TYPE_MATERIAL},
        {new NiRendererSpecificProperty(), NiProperty::TYPE_RENDERER_SPECIFIC},
        {new NiShadeProperty(), NiProperty::TYPE_SHADE},
        {new NiSpecularProperty(), NiProperty::TYPE_SPECULAR},
        {new NiStencilProperty(), NiProperty::TYPE_STENCIL},
        {new NiVertexColorProperty(), NiProperty::TYPE_VERTEX_COLOR},
        {new NiWireframeProperty(), NiProperty::TYPE_WIREFRAME},
        {new NiZBufferProperty(), NiProperty::TYPE_ZBUFFER},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.property->Type(), c.expected) << c.property->GetType()->GetName();
        EXPECT_TRUE(NiIsKindOf(NiProperty::ms_kRTTI, c.property));
    }
    EXPECT_EQ(NiProperty::TYPE_COUNT, 12);
    EXPECT_EQ(NiAlphaProperty::GetDefault()->Type(), NiProperty::TYPE_ALPHA);
    // Compares addresses: the typed getter and the lookup by number must return the same shared
    // object.
    EXPECT_EQ(NiZBufferProperty::GetDefault(), NiProperty::GetDefaultOfType(NiProperty::TYPE_ZBUFFER));
    // Valid codes run from 0 to 11, so 12 is the first value past the end and -1 the first below
    // it. Both must give null instead of indexing outside the defaults.
    EXPECT_EQ(NiProperty::GetDefaultOfType(12), nullptr);
    EXPECT_EQ(NiProperty::GetDefaultOfType(-1), nullptr);
}

TEST(NiPropertyState, ADefaultStateHoldsTheSharedDefaultOfEveryType)
{
    NiPropertyStatePtr first(new NiPropertyState());
    NiPropertyStatePtr second(new NiPropertyState());
    // Runs over the full code range, so a type without a default instance stops the test here,
    // before its null entry is dereferenced on the next line.
    for (int type = 0; type < NiProperty::TYPE_COUNT; ++type) {
        ASSERT_NE(first->GetProperty(type), nullptr) << type;
        EXPECT_EQ(first->GetProperty(type)->Type(), type);
        EXPECT_EQ(first->GetProperty(type), second->GetProperty(type)) << "the same objects";
        EXPECT_EQ(first->GetProperty(type), NiProperty::GetDefaultOfType(type));
    }
    EXPECT_EQ(first->GetProperty(NiProperty::TYPE_COUNT), nullptr);
}

TEST(NiPropertyState, ACopySharesTheEntriesAndGivesTheirReferencesBack)
{
    NiPointer<NiAlphaProperty> alpha(new NiAlphaProperty());
    NiPropertyStatePtr state(new NiPropertyState());
    state->SetProperty(alpha);

    // Counts are sampled instead of written as constants because the defaults are shared, and
    // their counts depend on who else holds them. Only the alpha entry is predictable: one
    // reference from the local pointer and one from the state, so 2.
    std::vector<uint32_t> before;
    for (int type = 0; type < NiProperty::TYPE_COUNT; ++type) {
        before.push_back(state->GetProperty(type)->GetRefCount());
    }
    {
        NiPropertyStatePtr copy(new NiPropertyState(*state));
        for (int type = 0; type < NiProperty::TYPE_COUNT; ++type) {
            EXPECT_EQ(copy->GetProperty(type), state->GetProperty(type));
            // The copy adds exactly one reference per entry. For alpha that is 2 before, 3 while
            // the copy lives and 2 again after the inner scope ends.
            EXPECT_EQ(state->GetProperty(type)->GetRefCount(), before[type] + 1) << type;
        }
    }
    for (int type = 0; type < NiProperty::TYPE_COUNT; ++type) {
        EXPECT_EQ(state->GetProperty(type)->GetRefCount(), before[type]) << type;
    }
}

TEST(NiPropertyState, SetPropertyReplacesTheEntryOfItsType)
{
    NiPropertyStatePtr state(new NiPropertyState());
    NiPointer<NiStencilProperty> stencil(new NiStencilProperty());
    state->SetProperty(stencil);
    // Two references exist at this point, the local pointer's and the state's. Setting the same
    // property again must leave the total at 2.
    const uint32_t count = stencil->GetRefCount();
    const uint32_t defaultCount = NiAlphaProperty::GetDefault()->GetRefCount();
    state->SetProperty(stencil);
    EXPECT_EQ(stencil->GetRefCount(), count) << "the property already there changes nothing";
    // A null pointer has no type to select an entry with, so the call must change nothing. If it
    // emptied the alpha entry, the count of the alpha default would drop.
    state->SetProperty(nullptr);
    EXPECT_EQ(NiAlphaProperty::GetDefault()->GetRefCount(), defaultCount);

    // A second alpha property replaces the first, which goes when the state held its last reference.
    const uint32_t live = NiRefObject::GetTotalObjectCount();
    // The state becomes the sole owner of this object. The default it displaces stays alive
    // through its other holders, so the total rises by exactly one.
    state->SetProperty(new NiAlphaProperty());
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), live + 1);
    NiPointer<NiAlphaProperty> second(new NiAlphaProperty());
    // Creating the second property brings the total to live + 2. Replacing the first drops its
    // only reference and brings it back to live + 1.
    state->SetProperty(second);
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), live + 1) << "the first alpha property is deleted";
    EXPECT_EQ(state->GetProperty(NiProperty::TYPE_ALPHA), second.Get());
    EXPECT_EQ(state->GetProperty(NiProperty::TYPE_STENCIL), stencil.Get());

    state->Reset();
    EXPECT_EQ(state->GetProperty(NiProperty::TYPE_ALPHA), NiAlphaProperty::GetDefault());
    EXPECT_EQ(state->GetProperty(NiProperty::TYPE_STENCIL), NiStencilProperty::GetDefault());
    // Reset gave up the state's reference, which leaves the local pointer as the only holder.
    EXPECT_EQ(second->GetRefCount(), 1u);
}

TEST(NiPropertyState, DestructionReleasesTheLastEntryFirst)
{
    // The list is static and outlives a single test, so entries from earlier probes have to go
    // first.
    TestProbeProperty::ms_kDestroyedTypes.clear();
    {
        NiPropertyStatePtr state(new NiPropertyState());
        for (int type = 0; type < NiProperty::TYPE_COUNT; ++type) {
            // Each probe has a different type code, so none displaces another, and the state holds
            // the only reference to it. Its destruction therefore happens exactly when the state
            // lets go.
            state->SetProperty(new TestProbeProperty(type));
        }
        EXPECT_TRUE(TestProbeProperty::ms_kDestroyedTypes.empty());
    }
    const std::vector<int> expected = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    EXPECT_EQ(TestProbeProperty::ms_kDestroyedTypes, expected);
}

TEST(NiPropertyState, DefaultsReleasedAtShutdownOutliveTheirRelease)
{
    NiPropertyStatePtr state(new NiPropertyState());
    // This extra reference keeps the old default's memory occupied. Without it the address
    // comparison after CreateDefault would depend on the allocator not reusing the address.
    NiPointer<NiFogProperty> held = NiFogProperty::GetDefault();
    NiFogProperty::ReleaseDefault();
    EXPECT_EQ(NiFogProperty::GetDefault(), nullptr);
    EXPECT_EQ(state->GetProperty(NiProperty::TYPE_FOG), held.Get()) << "the state keeps it alive";
    // A state takes its entries from the defaults that exist when it is built, so this one gets
    // null for fog and has to be tolerated by readers.
    NiPropertyStatePtr fresh(new NiPropertyState());
    EXPECT_EQ(fresh->GetProperty(NiProperty::TYPE_FOG), nullptr) << "no default, no entry";

    // Also puts a fog default back for tests that run later in the same process. Existing states
    // do not pick it up by themselves; `fresh` needs the Reset below.
    NiFogProperty::CreateDefault();
    EXPECT_NE(NiFogProperty::GetDefault(), held.Get());
    fresh->Reset();
    EXPECT_EQ(fresh->GetProperty(NiProperty::TYPE_FOG), NiFogProperty::GetDefault());
}

TEST(NiProperty, UpdateRunsTheControllersFromHeadToTail)
{
    NiPointer<NiMaterialProperty> material(new NiMaterialProperty());
    material->Update(1.0f);  // no controllers: nothing happens

    NiPointer<TestController> tail(new TestController());
    NiPointer<TestController> head(new TestController());
    // A newly attached controller goes to the front of the list, so the one attached first ends up
    // last. That is why `tail` is attached before `head`.
    tail->SetTarget(material);
    head->SetTarget(material);
    TestController::ms_kUpdateOrder.clear();
    material->Update(2.5f);
    ASSERT_EQ(TestController::ms_kUpdateOrder.size(), 2u);
    EXPECT_EQ(TestController::ms_kUpdateOrder[0], head.Get());
    EXPECT_EQ(TestController::ms_kUpdateOrder[1], tail.Get());
    // Only 2.5 is recorded, since the update at 1.0 ran before the controllers were attached.
    EXPECT_EQ(head->m_kUpdates, std::vector<float>{2.5f});
}
