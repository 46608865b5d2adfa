// Shadow generators on a small scene built in code: which geometry receives shadows, activation
// through the shadow manager and the light type that follows it, marking and releasing shadow
// maps, and the click generator's dispatch by light type.
#include "engine/main/scene/NiAmbientLight.h"
#include "engine/main/geometry/NiLines.h"
#include "engine/main/geometry/NiLinesData.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/render/NiShadowClickGenerator.h"
#include "engine/main/render/NiShadowCubeMap.h"
#include "engine/main/render/NiShadowGenerator.h"
#include "engine/main/render/NiShadowManager.h"
#include "engine/main/render/NiShadowMap.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A triangle shape that counts the requests to re-check its material.
class CountingShape : public NiTriShape {
public:
    // The data object is default-constructed, so what the receiver tests measure depends on the
    // shape's type and its place in the scene, not on vertices.
    CountingShape() : NiTriShape(new NiTriShapeData()) {}
    // Counts only requests that pass true, then forwards either value to the base class so that
    // the shape keeps its normal behaviour.
    void SetMaterialNeedsUpdate(bool needsUpdate) override
    {
        if (needsUpdate) {
            ++m_uiMaterialUpdates;
        }
        NiTriShape::SetMaterialNeedsUpdate(needsUpdate);
    }
    unsigned int m_uiMaterialUpdates = 0;
};

// A generator whose technique keeps its maps in a plain vector.
class TechniqueGenerator : public NiShadowGenerator {
public:
    // Passing the effect to the base links light and generator at once. The three callbacks are
    // static functions, so each is handed the generator and must find its way back to the maps
    // through Self.
    explicit TechniqueGenerator(NiDynamicEffect* effect) : NiShadowGenerator(effect)
    {
        SetTechniqueCallbacks(&Count, &MapAt, &CleanUp);
    }
    std::vector<NiShadowMapPtr> m_kMaps;
    unsigned int m_uiCleanUps = 0;

private:
    // The cast is unchecked. It holds because the constructor above installs these callbacks on a
    // TechniqueGenerator, so the generator passed back is one.
    static TechniqueGenerator* Self(NiShadowGenerator* generator) { return static_cast<TechniqueGenerator*>(generator); }
    static unsigned int Count(NiShadowGenerator* generator)
    {
        return static_cast<unsigned int>(Self(generator)->m_kMaps.size());
    }
    static NiShadowMap* MapAt(NiShadowGenerator* generator, unsigned int index)
    {
        // An index past the end gives null instead of reading outside the vector. A slot inside
        // the range may be null as well, as in the release test, so callers must cope with null in
        // both cases.
        return index < Self(generator)->m_kMaps.size() ? Self(generator)->m_kMaps[index].Get() : nullptr;
    }
    static void CleanUp(NiShadowGenerator* generator)
    {
        // Clearing the vector drops the technique's references to its maps. The release tests rely
        // on that when they compare reference counts afterwards, and the counter shows how often
        // the hook ran.
        ++Self(generator)->m_uiCleanUps;
        Self(generator)->m_kMaps.clear();
    }
};

// Records the handler each dispatch reached.
class RecordingClickGenerator : public NiShadowClickGenerator {
public:
    // The handlers return true so that a dispatch that reached one can be told from a dispatch
    // that found no handler and returned false.
    bool HandleSpotLight(NiShadowGenerator*) override { m_kCalls.push_back("spot"); return true; }
    bool HandlePointLight(NiShadowGenerator*) override { m_kCalls.push_back("point"); return true; }
    bool HandleDirectionalLight(NiShadowGenerator*) override { m_kCalls.push_back("directional"); return true; }
    std::vector<std::string> m_kCalls;
};

// root
//  +- lit (the light's affected node)
//  |   +- a, b (shapes), lines (not triangle-based)
//  |   +- inner: c
//  |   +- shaded (unaffected by the light): d
//  |   +- excluded (excluded receiver of the generator): e
//  +- outside: f
class ShadowTest : public testing::Test {
protected:
    // Builds the tree drawn above. The order of the AttachChild calls is part of the expectations,
    // because receivers are compared as an ordered list.
    void SetUp() override
    {
        root = new NiNode();
        lit = new NiNode();
        inner = new NiNode();
        shaded = new NiNode();
        excluded = new NiNode();
        outside = new NiNode();
        // Walks the addresses of the six fixture pointers, so the assignment fills the members
        // themselves and not copies.
        for (NiPointer<CountingShape>* shape : {&a, &b, &c, &d, &e, &f}) {
            *shape = new CountingShape();
        }
        root->AttachChild(lit);
        root->AttachChild(outside);
        lit->AttachChild(a);
        // Geometry that must be filtered out by kind. It sits between a and the inner node, so
        // without the filter it would show up between a and c.
        lit->AttachChild(new NiLines(new NiLinesData()));
        lit->AttachChild(inner);
        lit->AttachChild(shaded);
        lit->AttachChild(excluded);
        // b goes in after the child nodes on purpose. A depth-first walk then yields a, c, b,
        // while a walk that took direct shapes first would yield a, b, c.
        lit->AttachChild(b);
        inner->AttachChild(c);
        shaded->AttachChild(d);
        excluded->AttachChild(e);
        outside->AttachChild(f);

        light = new NiPointLight();
        light->AttachAffectedNode(lit);
        // This exclusion belongs to the light and the one attached to the generator below belongs
        // to the generator, so a receiver has to pass both lists.
        light->AttachUnaffectedNode(shaded);
        // Construction attaches the generator to the light, so each test starts with the light
        // already at its shadow type although the generator is not active.
        generator = new TechniqueGenerator(light);
        generator->AttachExcludedReceiver(excluded);
    }
    // The manager is a single global object and Create refuses while one exists, so one left
    // behind would make the next test's Create fail. This runs before the fixture's pointers are
    // released.
    void TearDown() override { NiShadowManager::Destroy(); }

    // Copies the engine's list into a vector so that contents and order can be compared in one
    // expectation.
    std::vector<NiGeometry*> Receivers() const
    {
        NiGeometryList list;
        generator->GetReceiverGeometry(list);
        std::vector<NiGeometry*> receivers;
        // GetNext returns the element at pos and moves pos on, which is why the loop header has no
        // step of its own.
        for (NiTListIterator pos = list.GetHeadPos(); pos;) {
            receivers.push_back(list.GetNext(pos));
        }
        return receivers;
    }

    NiNodePtr root, lit, inner, shaded, excluded, outside;
    NiPointer<CountingShape> a, b, c, d, e, f;
    // Members are destroyed in reverse order, so the generator's pointer is released before the
    // light's, and both before the scene's.
    NiPointer<NiPointLight> light;
    NiPointer<TechniqueGenerator> generator;
};

} // namespace

TEST_F(ShadowTest, ReceiversAreTheTriangleGeometryUnderTheAffectedNodesMinusTheExcluded)
{
    // d is missing because of the light's unaffected node, e because of the generator's excluded
    // receiver, f because it lies outside lit, and the lines because they are not triangle-based.
    EXPECT_EQ(Receivers(), (std::vector<NiGeometry*>{a, c, b})) << "depth first, in child order";

    generator->DetachExcludedReceiver(excluded);
    light->DetachUnaffectedNode(shaded);
    // With both exclusions lifted, d and e take their places by child order: shaded and excluded
    // were attached after inner and before b.
    EXPECT_EQ(Receivers(), (std::vector<NiGeometry*>{a, c, d, e, b}));

    light->AttachAffectedNode(outside);  // at the head of the affected list
    EXPECT_EQ(Receivers(), (std::vector<NiGeometry*>{f, a, c, d, e, b}));

    NiGeometryList stale;
    // The list starts with an entry so that a call which returned early for want of an effect,
    // without clearing, would be noticed.
    stale.AddTail(f);
    NiShadowGenerator orphan;  // no effect: nothing receives
    orphan.GetReceiverGeometry(stale);
    EXPECT_TRUE(stale.IsEmpty()) << "the list is emptied first";
}

TEST_F(ShadowTest, GeometryUnderANodeIsFoundAtAnyDepth)
{
    EXPECT_TRUE(NiShadowGenerator::IsGeometryUnder(lit, a));
    EXPECT_TRUE(NiShadowGenerator::IsGeometryUnder(lit, c)) << "below a child node";
    EXPECT_TRUE(NiShadowGenerator::IsGeometryUnder(root, e));
    EXPECT_FALSE(NiShadowGenerator::IsGeometryUnder(lit, f));
    EXPECT_FALSE(NiShadowGenerator::IsGeometryUnder(nullptr, a));
    // e itself was not attached as an excluded receiver; its parent was. The check therefore
    // covers everything below an excluded node. d lies under the light's unaffected node, which
    // this check does not consult.
    EXPECT_TRUE(generator->IsExcludedReceiver(e));
    EXPECT_FALSE(generator->IsExcludedReceiver(d));
}

TEST_F(ShadowTest, UpdateReceiversMarksEachReceiversMaterial)
{
    // The update reaches the same set that GetReceiverGeometry lists. The counts of exactly one
    // also show that building the scene and attaching the generator requested no update.
    generator->UpdateReceivers();
    for (CountingShape* shape : {a.Get(), b.Get(), c.Get()}) {
        EXPECT_EQ(shape->m_uiMaterialUpdates, 1u);
    }
    for (CountingShape* shape : {d.Get(), e.Get(), f.Get()}) {
        EXPECT_EQ(shape->m_uiMaterialUpdates, 0u);
    }
}

TEST_F(ShadowTest, AttachingAGeneratorMakesALightItsShadowTypeAndOnlyALight)
{
    EXPECT_EQ(light->GetShadowGenerator(), generator.Get());
    EXPECT_EQ(generator->GetAssignedDynamicEffect(), light.Get());
    EXPECT_EQ(light->GetEffectType(), NiDynamicEffect::SHADOW_POINT_LIGHT);
    // Detaching from the light's side must clear the generator's pointer as well, or the generator
    // would go on naming a light that has dropped it.
    light->SetShadowGenerator(nullptr);
    EXPECT_EQ(light->GetEffectType(), NiDynamicEffect::POINT_LIGHT);
    EXPECT_EQ(generator->GetAssignedDynamicEffect(), nullptr) << "the link goes both ways";
    light->SetShadowGenerator(generator);
    EXPECT_EQ(generator->GetAssignedDynamicEffect(), light.Get());

    // Ambient lights and texture effects keep their types.
    NiPointer<NiShadowGenerator> spare = new NiShadowGenerator();
    NiPointer<NiAmbientLight> ambient = new NiAmbientLight();
    NiPointer<NiTextureEffect> projector = new NiTextureEffect();
    // The casts give both entries one type, which a braced list in a range-for needs.
    for (NiDynamicEffect* effect : {static_cast<NiDynamicEffect*>(ambient), static_cast<NiDynamicEffect*>(projector)}) {
        // The type is read before attaching and serves as the baseline for both checks below.
        const uint8_t type = effect->GetEffectType();
        effect->SetShadowGenerator(spare);
        EXPECT_EQ(effect->GetEffectType(), type);
        // Detaching on each pass leaves the spare generator free for the next effect and for the
        // takeover below.
        effect->SetShadowGenerator(nullptr);
        EXPECT_EQ(effect->GetEffectType(), type);
    }

    // One generator per effect: a second one takes the light over.
    spare->SetAssignedDynamicEffect(light);
    EXPECT_EQ(light->GetShadowGenerator(), spare.Get());
    EXPECT_EQ(generator->GetAssignedDynamicEffect(), nullptr);
    // The light's link is not a counted reference: this pointer was the last holder, so the
    // generator is destroyed here and its going clears the link and lowers the light's type.
    spare = nullptr;
    EXPECT_EQ(light->GetShadowGenerator(), nullptr);
    EXPECT_EQ(light->GetEffectType(), NiDynamicEffect::POINT_LIGHT);

    // Moving a generator to another light returns the first to its plain type.
    generator->SetAssignedDynamicEffect(light);
    NiPointer<NiPointLight> second = new NiPointLight();
    // Assigning a new light has to undo the old link first. Otherwise the first light would keep a
    // shadow type with no generator behind it.
    generator->SetAssignedDynamicEffect(second);
    EXPECT_EQ(light->GetShadowGenerator(), nullptr);
    EXPECT_EQ(light->GetEffectType(), NiDynamicEffect::POINT_LIGHT);
    EXPECT_EQ(second->GetEffectType(), NiDynamicEffect::SHADOW_POINT_LIGHT);

    // Whichever of the two goes first clears the other's link.
    second = nullptr;
    EXPECT_EQ(generator->GetAssignedDynamicEffect(), nullptr);
    generator->SetAssignedDynamicEffect(light);
    generator = nullptr;
    EXPECT_EQ(light->GetShadowGenerator(), nullptr);
    EXPECT_EQ(light->GetEffectType(), NiDynamicEffect::POINT_LIGHT);
}

TEST_F(ShadowTest, SetActiveGoesThroughTheManagerAndTheLightTypeFollows)
{
    // The light arrives with the shadow type from SetUp. The refused call still has an effect: it
    // lowers the type to match the inactive generator.
    EXPECT_FALSE(generator->SetActive(true)) << "no shadow manager";
    EXPECT_FALSE(generator->IsActive());
    EXPECT_EQ(light->GetEffectType(), NiDynamicEffect::POINT_LIGHT) << "brought in line with the inactive flag";

    // The argument is the number of generators that may be active at once, as the full-list test
    // below shows with a limit of one.
    ASSERT_TRUE(NiShadowManager::Create(2));
    EXPECT_FALSE(NiShadowManager::Create(5)) << "one manager";
    NiShadowManager* manager = NiShadowManager::GetShadowManager();
    ASSERT_NE(manager, nullptr);

    EXPECT_TRUE(generator->SetActive(true));
    EXPECT_TRUE(generator->IsActive());
    EXPECT_EQ(generator->GetFlags() & NiShadowGenerator::ACTIVE, NiShadowGenerator::ACTIVE);
    EXPECT_EQ(light->GetEffectType(), NiDynamicEffect::SHADOW_POINT_LIGHT);
    EXPECT_EQ(manager->GetActiveShadowGenerators().GetSize(), 1u);
    // Activating twice succeeds without a second entry, so a repeated call does not use up another
    // of the two places.
    EXPECT_TRUE(generator->SetActive(true)) << "already active";
    EXPECT_EQ(manager->GetActiveShadowGenerators().GetSize(), 1u);

    // The second argument asks for an update of the receivers on top of the one that releasing the
    // maps brings, which is how the count of a reaches 2 below. The activations above left it at
    // 0.
    EXPECT_TRUE(generator->SetActive(false, true));
    EXPECT_FALSE(generator->IsActive());
    EXPECT_EQ(light->GetEffectType(), NiDynamicEffect::POINT_LIGHT);
    EXPECT_TRUE(manager->GetActiveShadowGenerators().IsEmpty());
    EXPECT_NE(generator->GetFlags() & NiShadowGenerator::MAPS_RELEASED, 0) << "deactivating releases the maps";
    EXPECT_EQ(a->m_uiMaterialUpdates, 2u) << "once by the release, once asked for";

    // The switch is consulted when activation is requested. It is turned on again before the
    // remaining checks.
    light->SetSwitch(false);
    EXPECT_FALSE(generator->SetActive(true)) << "a light that is off";
    EXPECT_FALSE(generator->IsActive());
    light->SetSwitch(true);

    NiShadowGenerator withoutEffect;
    // Without an effect both directions fail, so a false result from SetActive does not by itself
    // tell whether the generator was active.
    EXPECT_FALSE(withoutEffect.SetActive(true));
    EXPECT_FALSE(withoutEffect.SetActive(false));
}

TEST_F(ShadowTest, AFullActiveListRefusesActivationAndChangesNothing)
{
    ASSERT_TRUE(NiShadowManager::Create(1));
    NiShadowManager* manager = NiShadowManager::GetShadowManager();
    NiPointer<NiPointLight> other = new NiPointLight();
    NiPointer<NiShadowGenerator> first = new NiShadowGenerator(other);
    // Takes the single place, so the fixture's generator must be refused from here on.
    ASSERT_TRUE(first->SetActive(true));

    EXPECT_EQ(light->GetEffectType(), NiDynamicEffect::SHADOW_POINT_LIGHT) << "attached: the shadow type";
    EXPECT_FALSE(generator->SetActive(true));
    EXPECT_FALSE(generator->IsActive());
    EXPECT_EQ(light->GetEffectType(), NiDynamicEffect::POINT_LIGHT) << "lowered to the plain type";
    EXPECT_EQ(manager->GetActiveShadowGenerators().GetSize(), 1u);
    // The second refusal starts from the plain type, not the shadow type. It checks that the
    // failure path sets the type and does not toggle it.
    EXPECT_FALSE(generator->SetActive(true));
    EXPECT_EQ(light->GetEffectType(), NiDynamicEffect::POINT_LIGHT) << "and left there";

    // A generator that goes while active leaves the list, which then has room.
    first = nullptr;
    // The active list holds no counted reference; if it did, clearing the pointer above would have
    // kept the generator alive and listed.
    EXPECT_TRUE(manager->GetActiveShadowGenerators().IsEmpty());
    EXPECT_TRUE(generator->SetActive(true));
}

TEST_F(ShadowTest, ReleasingMapsMarksTheClicksAndHandsTheMapsBack)
{
    ASSERT_TRUE(NiShadowManager::Create(4));
    NiShadowManager* manager = NiShadowManager::GetShadowManager();
    NiShadowMapPtr plain = new NiShadowMap();
    NiShadowCubeMapPtr cube = new NiShadowCubeMap();
    // A non-zero state, here and on the faces below, makes the reset to 0 visible.
    plain->GetRenderClick().m_uiState = 7;
    for (unsigned int face = 0; face < NiShadowCubeMap::FACE_COUNT; ++face) {
        cube->GetFaceClick(face).m_uiState = 7;
    }
    // The null slot in the middle checks that the release steps over it and still reaches the cube
    // map behind it. The slot counts, so the map count is 3.
    generator->m_kMaps = {plain, nullptr, cube};
    EXPECT_EQ(generator->GetShadowMapCount(), 3u);
    EXPECT_EQ(generator->GetShadowMap(2), cube.Get());
    EXPECT_EQ(cube->GetMapType(), NiShadowMap::TYPE_CUBE_MAP);

    // One call marks the clicks, resets their state, hands the maps to the manager's free lists,
    // runs the technique's clean-up and updates the receivers. The checks below take these in
    // turn.
    generator->ReleaseShadowMaps();
    EXPECT_EQ(generator->GetFlags() & (NiShadowGenerator::MAPS_MARKED | NiShadowGenerator::MAPS_RELEASED),
              NiShadowGenerator::MAPS_MARKED | NiShadowGenerator::MAPS_RELEASED);
    EXPECT_TRUE(plain->GetRenderClick().IsMarkedForRendering());
    // Compares the whole flag word, so no other bit may be set beside the mark.
    EXPECT_EQ(plain->GetRenderClick().m_uiFlags, NiShadowRenderClick::MARKED_FOR_RENDERING);
    EXPECT_EQ(plain->GetRenderClick().m_uiState, 0u);
    for (unsigned int face = 0; face < NiShadowCubeMap::FACE_COUNT; ++face) {
        EXPECT_TRUE(cube->GetFaceClick(face).IsMarkedForRendering()) << "face " << face;
        EXPECT_EQ(cube->GetFaceClick(face).m_uiState, 0u) << "face " << face;
    }
    EXPECT_FALSE(cube->GetRenderClick().IsMarkedForRendering()) << "a cube map draws through its faces";

    // Each size is asserted before the head is read. The two kinds go to separate lists, so a size
    // of 1 here also shows that the cube map was not filed among the plain ones.
    ASSERT_EQ(manager->GetFreeShadowMaps().GetSize(), 1u);
    EXPECT_EQ(manager->GetFreeShadowMaps().GetHead(), plain);
    ASSERT_EQ(manager->GetFreeShadowCubeMaps().GetSize(), 1u);
    EXPECT_EQ(manager->GetFreeShadowCubeMaps().GetHead(), cube);
    EXPECT_EQ(generator->m_uiCleanUps, 1u);
    EXPECT_EQ(generator->GetShadowMapCount(), 0u) << "the technique cleaned up";
    EXPECT_EQ(a->m_uiMaterialUpdates, 1u) << "the receivers were updated";
    // Before the release the count was held by this test and the technique's vector. The free list
    // added a reference and the clean-up dropped the vector's, which leaves 2.
    EXPECT_EQ(plain->GetRefCount(), 2u) << "this test and the free list";
}

TEST_F(ShadowTest, ReleasingWithMarkingSkippedLeavesTheClicksUnmarked)
{
    NiShadowMapPtr plain = new NiShadowMap();
    plain->GetRenderClick().m_uiState = 3;
    generator->m_kMaps = {plain};
    // Skipping affects the mark on each click and the MAPS_MARKED flag, but not the reset of the
    // click state, which still goes from 3 to 0.
    generator->SetSkipMarkOnRelease(true);
    generator->ReleaseShadowMaps();  // no manager: nothing to hand the map to
    EXPECT_FALSE(plain->GetRenderClick().IsMarkedForRendering());
    EXPECT_EQ(plain->GetRenderClick().m_uiState, 0u);
    EXPECT_EQ(generator->GetFlags() & NiShadowGenerator::MAPS_MARKED, 0);
    // The technique's clean-up dropped its reference and no free list took one, so the test's own
    // pointer is the sole holder.
    EXPECT_EQ(plain->GetRefCount(), 1u);

    NiShadowGenerator bare;  // no technique: no maps
    EXPECT_EQ(bare.GetShadowMapCount(), 0u);
    EXPECT_EQ(bare.GetShadowMap(0), nullptr);
    // The flag is set even with no maps to mark. The equality below also shows that a new
    // generator starts with no other flag set.
    bare.MarkMapsForRendering();
    EXPECT_EQ(bare.GetFlags(), NiShadowGenerator::MAPS_MARKED);
}

TEST_F(ShadowTest, TheClickGeneratorDispatchesByLightType)
{
    NiPointer<RecordingClickGenerator> clicks = new RecordingClickGenerator();
    // Indexed by the type value. Types 2 to 4 and 5 to 7 reach the same three handlers in the same
    // order, while 0, 1 and 8 must reach none.
    const char* expected[] = {"", "", "point", "directional", "spot", "point", "directional", "spot", ""};
    for (uint8_t type = 0; type <= 8; ++type) {
        // The type is forced by hand, so one light and one generator serve for all nine values.
        light->SetEffectType(type);
        clicks->m_kCalls.clear();
        const bool handled = clicks->DispatchByLightType(generator);
        if (*expected[type]) {
            EXPECT_TRUE(handled) << int(type);
            EXPECT_EQ(clicks->m_kCalls, std::vector<std::string>{expected[type]}) << int(type);
        } else {
            EXPECT_FALSE(handled) << int(type);
            EXPECT_TRUE(clicks->m_kCalls.empty()) << int(type);
        }
    }
    NiShadowGenerator orphan;
    clicks->m_kCalls.clear();
    // No effect and no generator at all are both answered with false, before any handler is
    // called.
    EXPECT_FALSE(clicks->DispatchByLightType(&orphan));
    EXPECT_FALSE(clicks->DispatchByLightType(nullptr));
    EXPECT_TRUE(clicks->m_kCalls.empty());

    // The manager hands every generator it takes on to its click generator.
    light->SetEffectType(NiDynamicEffect::POINT_LIGHT);
    ASSERT_TRUE(NiShadowManager::Create(2));
    // The click generator has to be in place before the activation, because the dispatch happens
    // while the manager takes the generator on.
    NiShadowManager::GetShadowManager()->SetShadowClickGenerator(clicks);
    ASSERT_TRUE(generator->SetActive(true));
    // The comparison is with the full call list, so activation must dispatch exactly once. The
    // light carries a point type whether plain or shadow, and both lead to this handler.
    EXPECT_EQ(clicks->m_kCalls, std::vector<std::string>{"point"});
}

TEST_F(ShadowTest, TheManagerKeepsCountedGeneratorsUntilRemovedOrDestroyed)
{
    ASSERT_TRUE(NiShadowManager::Create(2));
    NiShadowManager* manager = NiShadowManager::GetShadowManager();
    EXPECT_TRUE(manager->AddShadowGenerator(new NiShadowGenerator()));  // held by the manager alone
    EXPECT_TRUE(manager->AddShadowGenerator(generator));
    EXPECT_FALSE(manager->AddShadowGenerator(generator)) << "listed once";
    EXPECT_FALSE(manager->AddShadowGenerator(nullptr));
    EXPECT_EQ(manager->GetShadowGenerators().GetSize(), 2u);
    // The fixture's pointer and the manager's list make 2. The refused second add took no extra
    // reference.
    EXPECT_EQ(generator->GetRefCount(), 2u);

    ASSERT_TRUE(generator->SetActive(true));
    // Removal also deactivates: the generator leaves the active list, and the list's counted
    // reference goes, which brings the count back to 1.
    EXPECT_TRUE(manager->RemoveShadowGenerator(generator));
    EXPECT_TRUE(manager->GetActiveShadowGenerators().IsEmpty()) << "removed from both lists";
    EXPECT_EQ(generator->GetRefCount(), 1u);
    EXPECT_FALSE(manager->RemoveShadowGenerator(generator));

    // Taken after the fixture's generator has been removed, so the one object that may vanish with
    // the manager is the generator it alone holds. A drop of exactly one also shows that no other
    // counted object goes with it.
    const uint32_t living = NiRefObject::GetTotalObjectCount();
    NiShadowManager::Destroy();
    EXPECT_EQ(NiShadowManager::GetShadowManager(), nullptr);
    EXPECT_EQ(NiRefObject::GetTotalObjectCount(), living - 1) << "the generator only the manager held";
}
