// Dynamic effects, effect states and the four light kinds.
#include "support/NifFileBuilder.h"
#include "SceneTestClasses.h"
#include "support/engine/TestRenderer.h"

#include "engine/main/scene/NiAmbientLight.h"
#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/scene/NiSpotLight.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using test::AVObjectFields;
using test::NifBytes;
using test::NifFileSpec;
using test::TestProjectedEffect;

namespace {

// Flattens a linked list from its head into a vector, so one comparison checks content, order and
// absence of duplicates together. A null list gives an empty vector. The pointers are borrowed, so
// the effects must outlive the result.
std::vector<const NiDynamicEffect*> Items(const NiDynamicEffectState::ListItem* list)
{
    std::vector<const NiDynamicEffect*> items;
    for (; list; list = list->m_pkNext) {
        items.push_back(list->m_pkItem);
    }
    return items;
}

// Loads a buffer and hands out one top object. The stream is destroyed on return; the returned
// smart pointer holds its own reference, which keeps the object alive. A failed load is reported
// and yields null, so callers assert on the cast result before using it. EXPECT is used because
// the fatal ASSERT macros need a function returning void.
NiObjectPtr LoadTop(const std::vector<uint8_t>& bytes, uint32_t top = 0)
{
    NifStream stream;
    const bool loaded = stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(loaded) << stream.GetLastErrorText();
    return loaded ? stream.GetTopObjectAt(top) : nullptr;
}

} // namespace

// --- effect states ---------------------------------------------------------------------------------

TEST(NiDynamicEffectState, LightsComeOutInCreationOrderWithoutDuplicates)
{
    NiPointer<NiPointLight> first(new NiPointLight());
    NiPointer<NiSpotLight> second(new NiSpotLight());
    NiPointer<NiAmbientLight> third(new NiAmbientLight());
    EXPECT_LT(first->GetIndex(), second->GetIndex());
    EXPECT_LT(second->GetIndex(), third->GetIndex());

    NiDynamicEffectStatePtr state(new NiDynamicEffectState());
    state->AddEffect(third);
    state->AddEffect(first);
    state->AddEffect(second);
    state->AddEffect(first);
    state->AddEffect(nullptr);
    EXPECT_EQ(Items(state->GetLightList()), (std::vector<const NiDynamicEffect*>{first, second, third}));
    EXPECT_FALSE(state->GetMultiTexture()) << "lights leave the texture flag alone";

    // The copy is taken before the removal, so a list shared between the two states would lose the
    // second light in both.
    NiDynamicEffectStatePtr copy(state->Copy());
    state->RemoveEffect(second);
    EXPECT_EQ(Items(state->GetLightList()), (std::vector<const NiDynamicEffect*>{first, third}));
    EXPECT_EQ(Items(copy->GetLightList()), (std::vector<const NiDynamicEffect*>{first, second, third}))
        << "the copy has lists of its own";
}

// Fog and environment maps have a single slot each, while projected shadows and projected lights
// are kept in lists. The multi-texture flag depends on what remains in these four places; a light
// in the light list does not hold it up.
TEST(NiDynamicEffectState, TextureEffectsGoByTextureTypeAndSetTheFlagWhileAnyRemains)
{
    NiPointer<TestProjectedEffect> fog(new TestProjectedEffect(NiDynamicEffect::FOG_MAP));
    NiPointer<TestProjectedEffect> environment(new TestProjectedEffect(NiDynamicEffect::ENVIRONMENT_MAP));
    NiPointer<TestProjectedEffect> otherEnvironment(new TestProjectedEffect(NiDynamicEffect::ENVIRONMENT_MAP));
    NiPointer<TestProjectedEffect> shadow(new TestProjectedEffect(NiDynamicEffect::PROJECTED_SHADOW));
    NiPointer<TestProjectedEffect> projected(new TestProjectedEffect(NiDynamicEffect::PROJECTED_LIGHT));
    NiPointer<NiPointLight> light(new NiPointLight());

    NiDynamicEffectStatePtr state(new NiDynamicEffectState());
    state->AddEffect(fog);
    EXPECT_TRUE(state->GetMultiTexture());
    EXPECT_EQ(state->GetFogMap(), fog.Get());
    state->RemoveEffect(fog);
    EXPECT_FALSE(state->GetMultiTexture()) << "nothing texture-based remains";
    EXPECT_EQ(state->GetFogMap(), nullptr);

    state->AddEffect(environment);
    state->AddEffect(shadow);
    state->AddEffect(projected);
    state->AddEffect(light);
    EXPECT_EQ(Items(state->GetProjShadowList()), (std::vector<const NiDynamicEffect*>{shadow}));
    EXPECT_EQ(Items(state->GetProjLightList()), (std::vector<const NiDynamicEffect*>{projected}));
    // Removal goes by object identity and not by texture type: both effects are environment maps,
    // but this one was not added, so the slot keeps its content.
    state->RemoveEffect(otherEnvironment);
    EXPECT_EQ(state->GetEnvironmentMap(), environment.Get()) << "not the stored map: nothing changes";
    // Emptying the environment slot and the shadow list is not enough to clear the flag, because
    // the projected light list still has an entry.
    state->RemoveEffect(environment);
    state->RemoveEffect(shadow);
    EXPECT_TRUE(state->GetMultiTexture()) << "a projected light remains";
    state->RemoveEffect(projected);
    EXPECT_FALSE(state->GetMultiTexture());
    state->RemoveEffect(light);
    EXPECT_EQ(state->GetLightList(), nullptr);

    std::vector<const NiDynamicEffect*> visited;
    state->AddEffect(fog);
    state->AddEffect(light);
    // Fog was added first but is visited second: the walk covers the light list before the fog
    // slot.
    state->ForEachEffect([&](NiDynamicEffect* effect) { visited.push_back(effect); });
    EXPECT_EQ(visited, (std::vector<const NiDynamicEffect*>{light, fog}));
}

// --- affected and unaffected nodes -----------------------------------------------------------------

TEST(NiDynamicEffect, NodeAndEffectListEachOtherOnceFromEitherSide)
{
    NiPointer<NiNode> node(new NiNode());
    NiPointer<NiDirectionalLight> light(new NiDirectionalLight());
    light->AttachAffectedNode(node);
    light->AttachAffectedNode(node);
    node->AddEffect(light);
    EXPECT_EQ(light->GetAffectedNodeList().GetSize(), 1u);
    EXPECT_EQ(node->GetEffectList().GetSize(), 1u);

    node->DetachEffect(light);
    EXPECT_EQ(light->GetAffectedNodeList().GetSize(), 0u);
    EXPECT_EQ(node->GetEffectList().GetSize(), 0u);

    node->AddEffect(light);
    light->DetachAffectedNode(node);
    EXPECT_EQ(node->GetEffectList().GetSize(), 0u);

    // The unaffected list is one-sided: it lives in the light, ignores a repeated node and leaves
    // the node's effect list untouched.
    light->AttachUnaffectedNode(node);
    light->AttachUnaffectedNode(node);
    EXPECT_EQ(light->GetUnaffectedNodeList().GetSize(), 1u);
    EXPECT_TRUE(light->IsUnaffectedNode(node));
    EXPECT_EQ(node->GetEffectList().GetSize(), 0u) << "the node is not told";
    light->DetachAllUnaffectedNodes();
    EXPECT_FALSE(light->IsUnaffectedNode(node));
}

// The affected relation does not keep its partner alive. An owning entry in the node's list would
// let the light survive its scope and leave the size at 1, so the size of 0 shows both that the
// light died and that it removed itself.
TEST(NiDynamicEffect, WhicheverGoesFirstLeavesNoDanglingEntryInTheOther)
{
    NiPointer<NiNode> node(new NiNode());
    {
        NiPointer<NiPointLight> light(new NiPointLight());
        node->AddEffect(light);
    }
    EXPECT_EQ(node->GetEffectList().GetSize(), 0u) << "a destroyed light leaves the node's list";

    NiPointer<NiPointLight> light(new NiPointLight());
    {
        NiPointer<NiNode> shortLived(new NiNode());
        shortLived->AddEffect(light);
        // The list holds two nodes until the inner scope ends. The survivor shows that the dying
        // node removed its own entry and no other.
        light->AttachAffectedNode(node);
    }
    EXPECT_EQ(light->GetAffectedNodeList().GetSize(), 1u) << "a destroyed node leaves the light's list";
    EXPECT_EQ(light->GetAffectedNodeList().GetHead(), node.Get());
}

// --- lights ----------------------------------------------------------------------------------------

TEST(NiLight, NewLightsAreWhiteAndCarryTheirTypeCode)
{
    NiPointer<NiAmbientLight> ambient(new NiAmbientLight());
    NiPointer<NiDirectionalLight> directional(new NiDirectionalLight());
    NiPointer<NiPointLight> point(new NiPointLight());
    NiPointer<NiSpotLight> spot(new NiSpotLight());
    const NiLight* lights[] = {ambient, directional, point, spot};
    const uint8_t types[] = {0, 3, 2, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lights[i]->GetEffectType(), types[i]);
        EXPECT_TRUE(lights[i]->IsLight());
        EXPECT_EQ(lights[i]->GetDimmer(), 1.0f);
        EXPECT_EQ(lights[i]->GetAmbientColor(), NiColor::WHITE);
        EXPECT_EQ(lights[i]->GetDiffuseColor(), NiColor::WHITE);
        EXPECT_EQ(lights[i]->GetSpecularColor(), NiColor::WHITE);
        EXPECT_TRUE(lights[i]->GetSwitch());
        EXPECT_EQ(lights[i]->GetRevisionID(), 1u);
    }
    EXPECT_EQ(point->GetLinearAttenuation(), 1.0f);
    EXPECT_EQ(spot->GetSpotExponent(), 1.0f);
    // 1 is the cosine of a zero angle.
    EXPECT_EQ(spot->GetSpotAngleCos(), 1.0f);
    EXPECT_EQ(directional->GetWorldDirection(), NiPoint3::UNIT_X);
}

// The revision starts at 1. A spot light's world update goes through the point light's step and
// then its own, which gives 1 + 1 + 1 = 3; a point light takes one step to 2. An ambient light has
// no such step and stays at 1.
TEST(NiLight, SpotAndPointLightsRaiseTheirRevisionOnEveryWorldUpdate)
{
    NiPointer<NiSpotLight> spot(new NiSpotLight());
    NiPointer<NiPointLight> point(new NiPointLight());
    NiPointer<NiAmbientLight> ambient(new NiAmbientLight());
    NiMat3 turn;
    turn.MakeYRotation(0.7f);
    spot->SetRotate(turn);
    spot->UpdateWorldData();
    point->UpdateWorldData();
    ambient->UpdateWorldData();
    EXPECT_EQ(spot->GetRevisionID(), 3u) << "the point-light step and its own";
    EXPECT_EQ(point->GetRevisionID(), 2u);
    EXPECT_EQ(ambient->GetRevisionID(), 1u);
    // The direction is the first column of the world rotation, which is where the model's +X axis
    // ends up. The light has no parent, so its world rotation equals the local one and exact
    // comparison works.
    EXPECT_EQ(spot->GetWorldDirection(), turn.GetCol(0));
}

// Code that compares revisions sees each ambient or diffuse set as a change, even when the colour
// is the same.
TEST(NiLight, EveryAmbientOrDiffuseColourSetRaisesTheRevisionByExactlyOne)
{
    NiPointer<NiAmbientLight> light(new NiAmbientLight());
    const NiColor same = light->GetAmbientColor();
    const uint32_t start = light->GetRevisionID();
    light->SetAmbientColor(same);
    EXPECT_EQ(light->GetRevisionID(), start + 1) << "no comparison: the same colour still counts";
    EXPECT_EQ(light->GetAmbientColor(), same);

    NiPointer<NiPointLight> point(new NiPointLight());
    const uint32_t before = point->GetRevisionID();
    point->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    point->SetDiffuseColor(NiColor(0.25f, 0.5f, 0.75f));
    point->SetDiffuseColor(NiColor(0.25f, 0.5f, 0.75f));
    // One ambient and two diffuse calls make 3, although the second diffuse call repeats the first
    // colour.
    EXPECT_EQ(point->GetRevisionID(), before + 3);
    EXPECT_EQ(point->GetDiffuseColor(), NiColor(0.25f, 0.5f, 0.75f));
    EXPECT_EQ(point->GetAmbientColor(), NiColor(0.0f, 0.0f, 0.0f));
    point->SetSpecularColor(NiColor(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(point->GetRevisionID(), before + 3) << "only the ambient and diffuse setters count";
}

TEST(NiLight, SpotLightsReadTheInnerAngleOnlyFrom20205AndCacheTheCosines)
{
    struct Case {
        uint32_t version;
        bool hasInner;
    };
    const Case cases[] = {{NifPackVersion(20, 2, 0, 4), false}, {NIF_VERSION_20_2_0_5, true}};
    for (const Case& c : cases) {
        NifFileSpec spec;
        spec.version = c.version;
        spec.types = {"NiSpotLight"};
        spec.strings = {"spot"};
        NifBytes block = spec.NewBlock();
        // The name is an index into spec.strings, so 0 selects "spot".
        AVObjectFields{.name = 0}.Write(block);  // identity transform, no properties
        block.U8(0).U32(0);                                   // switch off, no unaffected nodes
        // Dimmer 0.5, then pure red, green and blue as ambient, diffuse and specular, so that
        // swapped colours would be noticed.
        block.F32(0.5f).F32(1).F32(0).F32(0).F32(0).F32(1).F32(0).F32(0).F32(0).F32(1);  // dimmer, colours
        block.F32(0.1f).F32(0.2f).F32(0.3f);                  // attenuations
        block.F32(60.0f);
        // The exponent follows directly in the older layout. A reader that expected an inner angle
        // there would take the exponent's 2 for it and run past the end of the fields.
        if (c.hasInner) {
            block.F32(30.0f);
        }
        block.F32(2.0f);
        spec.AddBlock(0, block);
        spec.tops = {0};
        NiObjectPtr object = LoadTop(test::BuildNif(spec));
        auto* spot = NiTypeCastTo<NiSpotLight>(object);
        ASSERT_NE(spot, nullptr) << std::hex << c.version;
        EXPECT_FALSE(spot->GetSwitch());
        EXPECT_EQ(spot->GetDimmer(), 0.5f);
        EXPECT_EQ(spot->GetAmbientColor(), NiColor(1, 0, 0));
        EXPECT_EQ(spot->GetSpecularColor(), NiColor(0, 0, 1));
        EXPECT_EQ(spot->GetQuadraticAttenuation(), 0.3f);
        EXPECT_EQ(spot->GetSpotAngle(), 60.0f);
        EXPECT_EQ(spot->GetSpotExponent(), 2.0f);
        EXPECT_NEAR(spot->GetSpotAngleCos(), 0.5f, 1e-6f);
        EXPECT_EQ(spot->GetInnerSpotAngle(), c.hasInner ? 30.0f : 0.0f);
        EXPECT_NEAR(spot->GetInnerSpotAngleCos(), c.hasInner ? 0.8660254f : 1.0f, 1e-6f);
        EXPECT_EQ(spot->GetRevisionID(), 3u) << "loading raises it by 2";
    }
}

// The world direction is the first column of the rotation. In the row by row array that is entries
// 0, 3 and 6, which are 0, 1 and 0, hence world +Y. The nine colour components all differ, so a
// swapped or shifted field would be caught.
TEST(NiLight, ADirectionalLightReadsTheLightFieldsAndShinesAlongItsRotatedXAxis)
{
    // A turn by 90 degrees about Z, row by row: model +X becomes world +Y.
    test::AVObjectFields object;
    object.name = 0;
    const float turn[9] = {0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    std::copy(std::begin(turn), std::end(turn), std::begin(object.rotate));
    NifFileSpec spec;
    spec.types = {"NiDirectionalLight"};
    spec.strings = {"sun"};
    NifBytes block = spec.NewBlock();
    object.Write(block);
    block.U8(1).U32(0);                    // switch on, no unaffected nodes
    block.F32(0.75f);                      // dimmer
    block.F32(0.9f).F32(0.8f).F32(0.7f);   // ambient
    block.F32(0.3f).F32(0.2f).F32(0.1f);   // diffuse
    block.F32(0.0f).F32(0.5f).F32(1.0f);   // specular
    spec.AddBlock(0, block);
    spec.tops = {0};

    NiObjectPtr top = LoadTop(test::BuildNif(spec));
    auto* light = NiTypeCastTo<NiDirectionalLight>(top);
    ASSERT_NE(light, nullptr);
    EXPECT_STREQ(light->GetName().CStr(), "sun");
    EXPECT_TRUE(light->GetSwitch());
    EXPECT_EQ(light->GetDimmer(), 0.75f);
    EXPECT_EQ(light->GetAmbientColor(), NiColor(0.9f, 0.8f, 0.7f));
    EXPECT_EQ(light->GetDiffuseColor(), NiColor(0.3f, 0.2f, 0.1f));
    EXPECT_EQ(light->GetSpecularColor(), NiColor(0.0f, 0.5f, 1.0f));
    // The direction is checked after this update, which derives it from the rotation that was
    // loaded.
    light->Update(0.0f);
    const NiPoint3& direction = light->GetWorldDirection();
    EXPECT_NEAR(direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(direction.y, 1.0f, 1e-6f);
    EXPECT_NEAR(direction.z, 0.0f, 1e-6f);
}

// Reading puts each node at the head, so the file order one, two becomes the list two, one. Saving
// therefore has to write from the tail to get one, two back into the file; writing from the head
// would reverse the list on each round trip.
TEST(NiLight, UnaffectedNodesAreSavedInTheOrderTheyWereRead)
{
    // Block 0: a point light naming blocks 1 and 2 as unaffected; blocks 1, 2: nodes "one", "two".
    NifFileSpec spec;
    spec.types = {"NiPointLight", "NiNode"};
    spec.strings = {"one", "two"};
    NifBytes light = spec.NewBlock();
    AVObjectFields{}.Write(light);  // no name
    // Switch on, a count of two, then links to blocks 1 and 2.
    light.U8(1).U32(2).U32(1).U32(2);
    // The dimmer and three white colours make ten values; the three attenuations follow.
    light.F32(1).F32(1).F32(1).F32(1).F32(1).F32(1).F32(1).F32(1).F32(1).F32(1);
    light.F32(0).F32(1).F32(0);
    spec.AddBlock(0, light);
    for (uint32_t name : {0u, 1u}) {
        NifBytes node = spec.NewBlock();
        AVObjectFields{.name = name}.Write(node);
        // Two zero counts: the node has no children and no effects.
        node.U32(0).U32(0);
        spec.AddBlock(1, node);
    }
    // The nodes are top objects as well, so the stream gives access to them and the saver below
    // can be handed all three.
    spec.tops = {0, 1, 2};

    const std::vector<uint8_t> bytes = test::BuildNif(spec);
    // This stream stays in scope to the end of the test, because the loaded light is still needed
    // for the final comparison.
    NifStream first;
    ASSERT_TRUE(first.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()))) << first.GetLastErrorText();
    auto* loaded = NiTypeCastTo<NiPointLight>(first.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetUnaffectedNodeList().GetSize(), 2u);
    EXPECT_STREQ(loaded->GetUnaffectedNodeList().GetHead()->GetName().CStr(), "two")
        << "read in file order, each at the head";

    char* buffer = nullptr;
    uint32_t size = 0;
    {
        // The saver goes out of scope before the buffer is read, so the buffer has to be
        // independent of it. The caller owns the buffer and releases it with NiMemFree.
        NifStream saver;
        for (uint32_t i = 0; i < 3; ++i) {
            saver.InsertTopObject(first.GetTopObjectAt(i));
        }
        ASSERT_TRUE(saver.SaveBuffer(buffer, size));
    }
    NifStream second;
    const bool reloaded = second.LoadBuffer(buffer, size);
    // Freed before the assertion, so a failed load does not leak it. The objects checked
    // afterwards cannot depend on the buffer's memory.
    NiMemFree(buffer);
    ASSERT_TRUE(reloaded) << second.GetLastErrorText();
    auto* again = NiTypeCastTo<NiPointLight>(second.GetTopObjectAt(0));
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->GetUnaffectedNodeList().GetHead()->GetName().CStr(), "two");
    EXPECT_STREQ(again->GetUnaffectedNodeList().GetTail()->GetName().CStr(), "one");
    EXPECT_TRUE(again->IsEqualTo(loaded));
}

// The lights differ in index, switch and revision at first and still count as equal. After that
// one compared field at a time is made different and then matched again, so each failing
// comparison has a single cause.
TEST(NiLight, EqualityComparesColoursAndAttenuationsButNotIndexOrSwitch)
{
    NiPointer<NiSpotLight> a(new NiSpotLight());
    NiPointer<NiSpotLight> b(new NiSpotLight());
    b->SetSwitch(false);
    b->IncRevisionID();
    EXPECT_TRUE(a->IsEqualTo(b));
    b->SetInnerSpotAngle(10.0f);
    EXPECT_FALSE(a->IsEqualTo(b));
    a->SetInnerSpotAngle(10.0f);
    a->SetConstantAttenuation(0.5f);
    EXPECT_FALSE(a->IsEqualTo(b));
    b->SetConstantAttenuation(0.5f);
    // The attenuations match again at this point, which leaves the diffuse colour as the
    // difference being tested.
    b->SetDiffuseColor(NiColor(0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(a->IsEqualTo(b));
}

// The clone copies derived state as well as settings: the world direction, the cached cosine, the
// revision and the push count. The index is the exception, since effect states sort lights by it
// and two lights need different places.
TEST(NiLight, ClonesCopyColoursAndDirectionButTakeAnIndexOfTheirOwn)
{
    NiPointer<NiSpotLight> spot(new NiSpotLight());
    spot->SetDiffuseColor(NiColor(0.1f, 0.2f, 0.3f));
    spot->SetSpotAngle(45.0f);
    NiMat3 turn;
    turn.MakeZRotation(0.3f);
    spot->SetRotate(turn);
    // Moves the direction away from the default +X before cloning; a clone that merely started
    // with the default would otherwise pass.
    spot->UpdateWorldData();
    spot->SetPushCount(4);

    NiPointer<NiSpotLight> copy = NiTypeCastTo<NiSpotLight>(spot->Clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsEqualTo(spot));
    EXPECT_NE(copy->GetIndex(), spot->GetIndex());
    EXPECT_EQ(copy->GetWorldDirection(), spot->GetWorldDirection());
    EXPECT_EQ(copy->GetSpotAngleCos(), spot->GetSpotAngleCos());
    EXPECT_EQ(copy->GetRevisionID(), spot->GetRevisionID());
    EXPECT_EQ(copy->GetPushCount(), 4u);
}

// The renderer has to exist before the light dies, because the destructor reports to the renderer
// that is current at that moment.
TEST(NiLight, ADestroyedLightIsDroppedByTheCurrentRenderer)
{
    NiPointer<test::TestRenderer> renderer(new test::TestRenderer());
    // Kept for comparison and not dereferenced, since the light is gone by the time it is looked
    // up among the purged addresses.
    const void* address = nullptr;
    {
        NiPointer<NiPointLight> light(new NiPointLight());
        address = light.Get();
    }
    const auto& purged = renderer->m_kPurged;
    EXPECT_NE(std::find(purged.begin(), purged.end(), address), purged.end());
}

// The listing is collected twice: first without nodes, where no line may contain "node[", then
// with one affected and one unaffected node. The unaffected node gets number 1, not 0, because the
// count continues from the affected ones.
TEST(NiLight, TheDebugListingNumbersAffectedAndUnaffectedNodesWithOneCounter)
{
    NiPointer<NiSpotLight> spot(new NiSpotLight());
    NiPointer<NiNode> lit(new NiNode());
    NiPointer<NiNode> dark(new NiNode());
    NiDebugStringList list;
    spot->CollectDebugStrings(list);
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        // Each line is copied into a std::string, since FreeDebugStrings releases the originals
        // before the lines are searched.
        lines.emplace_back(list.GetAt(i));
    }
    FreeDebugStrings(list);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "--- NiDynamicEffect ---"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "m_kAmb = (1.000,1.000,1.000)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "m_kWorldDir = (1,0,0)"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "m_fSpotExponent = 1"), lines.end());
    EXPECT_EQ(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) { return line.find("node[") != std::string::npos; }),
              lines.end());

    lit->AddEffect(spot);
    spot->AttachUnaffectedNode(dark);
    // The same list is filled again, which relies on FreeDebugStrings having left it empty.
    spot->CollectDebugStrings(list);
    lines.clear();
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        lines.emplace_back(list.GetAt(i));
    }
    FreeDebugStrings(list);
    // Matches at the start of a line. A plain substring search for "affected node[" would also
    // find it inside "unaffected node[". The part after the equals sign is left unchecked.
    auto starts = [&](const char* prefix) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
                   return line.rfind(prefix, 0) == 0;
               }) != lines.end();
    };
    EXPECT_TRUE(starts("affected node[0] = "));
    EXPECT_TRUE(starts("unaffected node[1] = "));
}
