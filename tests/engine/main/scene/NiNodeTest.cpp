// Nodes: the child array with its holes, bounds, and a scene built in code that is updated, saved,
// reloaded and cloned.
#include "support/NifFileBuilder.h"
#include "SceneTestClasses.h"
#include "support/engine/TestRenderer.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiAmbientLight.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiDirectionalLight.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/scene/NiZBufferProperty.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using test::TestLeaf;

namespace {

// An absolute tolerance for values that pass through several rotations and scales; results that
// should be carried over untouched are compared exactly instead.
constexpr float EPSILON = 1e-5f;

void ExpectNear(const NiPoint3& actual, const NiPoint3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, EPSILON) << what;
    EXPECT_NEAR(actual.y, expected.y, EPSILON) << what;
    EXPECT_NEAR(actual.z, expected.z, EPSILON) << what;
}

// A quarter turn that carries +x onto +y (the engine's elementary rotations turn the other way).
NiMat3 QuarterTurnXToY()
{
    // The rows map (x, y, z) to (-y, x, z), so (1,0,0) becomes (0,1,0) and z is unchanged.
    return NiMat3(0, -1, 0, 1, 0, 0, 0, 0, 1);
}

NiPointer<TestLeaf> MakeLeaf(const char* name, const NiPoint3& translate, float radius = 1.0f)
{
    // The bound is centred on the leaf's own origin, so its world centre is the leaf's world
    // translation. A radius of 0 makes a leaf without extent.
    NiPointer<TestLeaf> leaf(new TestLeaf(name, NiBound(NiPoint3::ZERO, radius)));
    leaf->SetTranslate(translate);
    return leaf;
}

// Lists the slots up to the array size, with null for a hole, so a comparison checks positions as
// well as children. GetChildCount, by contrast, counts filled slots only.
std::vector<NiAVObject*> Slots(const NiNode& node)
{
    std::vector<NiAVObject*> slots;
    for (unsigned int i = 0; i < node.GetArrayCount(); ++i) {
        slots.push_back(node.GetAt(i));
    }
    return slots;
}

std::vector<uint32_t> LightIndices(const NiDynamicEffectState* state)
{
    std::vector<uint32_t> names;
    // A null state gives an empty list. The indices come out in list order and are not sorted
    // here, so callers can test the order the state keeps.
    for (const auto* item = state ? state->GetLightList() : nullptr; item; item = item->m_pkNext) {
        names.push_back(static_cast<uint32_t>(item->m_pkItem->GetIndex()));
    }
    return names;
}

std::vector<std::string> EffectNames(const NiNode& node)
{
    std::vector<std::string> names;
    // GetNext returns the item at `pos` and moves `pos` on, which is why the loop has no step of
    // its own; it ends when `pos` becomes null.
    for (NiTListIterator pos = node.GetEffectList().GetHeadPos(); pos;) {
        names.push_back(node.GetEffectList().GetNext(pos)->GetName().CStr());
    }
    return names;
}

std::vector<std::string> PropertyTypeNames(const NiAVObject& object)
{
    std::vector<std::string> names;
    for (NiTListIterator pos = object.GetPropertyList().GetHeadPos(); pos;) {
        names.push_back(object.GetPropertyList().GetNext(pos)->GetType()->GetName());
    }
    return names;
}

// Writes the tree under `root` to memory and reads it back as separate objects. It returns null
// when the load fails, so callers assert on the result before using it.
NiPointer<NiNode> SaveAndLoad(NiNode* root)
{
    char* buffer = nullptr;
    uint32_t size = 0;
    {
        NifStream saver;
        saver.InsertTopObject(root);
        // EXPECT is used because gtest's ASSERT macros can only return from functions without a
        // result.
        EXPECT_TRUE(saver.SaveBuffer(buffer, size));
    }
    NifStream loader;
    const bool loaded = loader.LoadBuffer(buffer, size);
    // SaveBuffer allocated the buffer and the caller has to free it. Once LoadBuffer has returned
    // it is no longer needed, whether the load worked or not.
    NiMemFree(buffer);
    EXPECT_TRUE(loaded) << loader.GetLastErrorText();
    // The returned smart pointer is made before `loader` is destroyed, so the loaded tree has an
    // owner when the stream goes.
    return loaded ? NiTypeCastTo<NiNode>(loader.GetTopObjectAt(0)) : nullptr;
}

} // namespace

// --- the child array ------------------------------------------------------------------------------

// The picker and the shadow generator treat an object whose node bit is set as an NiNode: a light
// whose file flags carried the bit crashed the picker when it was cast and its children read.
TEST(NiNode, OnlyNodesLoadAsNodesWhateverTheFileFlagsSay)
{
    NiPointer<NiNode> root(new NiNode());
    NiPointer<NiPointLight> light(new NiPointLight());
    light->SetFlags(static_cast<uint16_t>(light->GetFlags() | NiAVObject::IS_NODE_MASK));
    root->AttachChild(light);
    // Shows that the bit really is on the light before saving, so if it is gone after the load,
    // saving or loading cleared it.
    ASSERT_TRUE(light->IsNode()) << "as written";

    NiPointer<NiNode> loaded = SaveAndLoad(root);
    ASSERT_NE(loaded, nullptr);
    // The root must still answer as a node, so dropping the bit from everything that is loaded
    // would not pass.
    EXPECT_TRUE(loaded->IsNode());
    ASSERT_NE(loaded->GetAt(0), nullptr);
    EXPECT_FALSE(loaded->GetAt(0)->IsNode());
}

TEST(NiNode, DetachingKeepsTheIndicesOfTheOtherChildrenAndShrinksOnlyFromTheLastSlot)
{
    NiPointer<NiNode> node(new NiNode());
    NiPointer<TestLeaf> a = MakeLeaf("a", NiPoint3::ZERO);
    NiPointer<TestLeaf> b = MakeLeaf("b", NiPoint3::ZERO);
    NiPointer<TestLeaf> c = MakeLeaf("c", NiPoint3::ZERO);
    node->AttachChild(a);
    node->AttachChild(b);
    node->AttachChild(c);
    EXPECT_TRUE(node->IsNode());
    EXPECT_EQ(a->GetParent(), node.Get());

    // The result is held in a smart pointer because the node gives up its reference to the child
    // here.
    NiAVObjectPtr detached = node->DetachChildAtIndex(1);
    EXPECT_EQ(detached.Get(), b.Get());
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(node->GetArrayCount(), 3u) << "a hole in the middle keeps the size";
    EXPECT_EQ(node->GetChildCount(), 2u);
    EXPECT_EQ(node->DetachChildAtIndex(1), nullptr) << "an empty slot";

    // The slots are {a, null, c} at this point. Removing c drops slot 2 alone; the size goes from
    // 3 to 2 and not to 1, although slot 1 is empty as well.
    node->DetachChild(c);
    EXPECT_EQ(node->GetArrayCount(), 2u) << "the last slot goes, the hole below it stays";
    EXPECT_EQ(Slots(*node), (std::vector<NiAVObject*>{a, nullptr}));
    EXPECT_EQ(node->DetachChild(c), nullptr) << "not a child any more";
    // Index 7 is past the end of the array and is answered with null, like an empty slot.
    EXPECT_EQ(node->DetachChildAtIndex(7), nullptr);
}

TEST(NiNode, AttachFillsTheFirstHoleOnlyWhenAsked)
{
    NiPointer<NiNode> node(new NiNode());
    NiPointer<TestLeaf> a = MakeLeaf("a", NiPoint3::ZERO);
    NiPointer<TestLeaf> b = MakeLeaf("b", NiPoint3::ZERO);
    NiPointer<TestLeaf> c = MakeLeaf("c", NiPoint3::ZERO);
    NiPointer<TestLeaf> d = MakeLeaf("d", NiPoint3::ZERO);
    node->AttachChild(a);
    node->AttachChild(b);
    // Slot 0 is emptied while b holds slot 1, so the array keeps its size of 2 and has one hole to
    // fill.
    node->DetachChildAtIndex(0);
    node->AttachChild(c);  // appended at the size
    EXPECT_EQ(Slots(*node), (std::vector<NiAVObject*>{nullptr, b, c}));
    // With the second argument true the first hole is used, slot 0 here, so the size stays at 3.
    node->AttachChild(d, true);
    EXPECT_EQ(Slots(*node), (std::vector<NiAVObject*>{d, b, c}));
    node->AttachChild(nullptr);
    EXPECT_EQ(node->GetArrayCount(), 3u) << "null is ignored";
}

TEST(NiNode, ReattachingAChildMovesItToTheEndUnlessItWasLast)
{
    NiPointer<NiNode> node(new NiNode());
    NiPointer<TestLeaf> a = MakeLeaf("a", NiPoint3::ZERO);
    NiPointer<TestLeaf> b = MakeLeaf("b", NiPoint3::ZERO);
    node->AttachChild(a);
    node->AttachChild(b);
    // The child first leaves slot 0, which stays as a hole, and is then appended at index 2.
    // Indices held by others, such as b's, do not shift.
    node->AttachChild(a);
    EXPECT_EQ(Slots(*node), (std::vector<NiAVObject*>{nullptr, b, a}));
    // Without the exception for the last child, this would leave another hole behind and give
    // {null, b, null, a}.
    node->AttachChild(a);
    EXPECT_EQ(Slots(*node), (std::vector<NiAVObject*>{nullptr, b, a})) << "the last child keeps its slot";
    EXPECT_EQ(node->GetChildCount(), 2u) << "never listed twice";
}

TEST(NiNode, AChildAttachedElsewhereLeavesItsFirstParentAndSurvivesTheMove)
{
    NiPointer<NiNode> first(new NiNode());
    NiPointer<NiNode> second(new NiNode());
    TestLeaf* leaf = new TestLeaf("moving", NiBound());  // owned by the nodes only
    first->AttachChild(leaf);
    // The second node has to hold its reference before the first one lets go. With no other owner,
    // the count would otherwise reach zero and the leaf would be destroyed during the move.
    second->AttachChild(leaf);
    EXPECT_EQ(first->GetChildCount(), 0u);
    EXPECT_EQ(leaf->GetParent(), second.Get());
    // One reference, held by the second node: the first has released its own and the move left no
    // extra one.
    EXPECT_EQ(leaf->GetRefCount(), 1u);
    // The array had one slot and grows to four, so slots 1 and 2 are holes that were never filled,
    // and slot 0 is the one the leaf just left.
    second->SetChildAt(3, leaf);  // the same node: its old slot empties
    EXPECT_EQ(Slots(*second), (std::vector<NiAVObject*>{nullptr, nullptr, nullptr, leaf}));
}

TEST(NiNode, SetChildAtGrowsToTheIndexPlusTheGrowthStepAndReturnsTheOccupant)
{
    NiPointer<NiNode> node(new NiNode());
    NiPointer<TestLeaf> a = MakeLeaf("a", NiPoint3::ZERO);
    NiPointer<TestLeaf> b = MakeLeaf("b", NiPoint3::ZERO);
    // The array is empty, so storing at index 5 makes slots 0 to 4 as holes and sets both the size
    // and the capacity to 6.
    EXPECT_EQ(node->SetChildAt(5, a), nullptr);
    EXPECT_EQ(node->GetArrayCount(), 6u);
    EXPECT_EQ(node->GetChildCapacity(), 6u);
    EXPECT_EQ(Slots(*node), (std::vector<NiAVObject*>{nullptr, nullptr, nullptr, nullptr, nullptr, a}));

    // The child that is pushed out is returned and loses its parent. Holding it in a smart pointer
    // keeps it alive whoever else owns it.
    NiAVObjectPtr previous = node->SetChildAt(5, b);
    EXPECT_EQ(previous.Get(), a.Get());
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(b->GetParent(), node.Get());

    EXPECT_EQ(node->SetChildAt(8, nullptr), nullptr);
    EXPECT_EQ(node->GetArrayCount(), 9u) << "a null child also sets the size";
    // Cut down to 16 bits, 70000 would become 4464 and land in a valid slot, so the index has to
    // be checked before it is narrowed. The child was pushed out above and must stay without a
    // parent.
    EXPECT_EQ(node->SetChildAt(70000, a), nullptr);
    EXPECT_EQ(a->GetParent(), nullptr) << "an index the 16-bit array cannot hold changes nothing";
}

// --- bounds and culling ----------------------------------------------------------------------------

TEST(NiNode, ANodeWithoutExtentEndsWithRadiusZeroAndCullsNothing)
{
    NiPointer<NiNode> root(new NiNode());
    NiPointer<NiNode> empty(new NiNode());
    root->AttachChild(empty);
    // The leaf sits away from the origin, so the test also shows that a child's position adds no
    // extent when its radius is zero.
    root->AttachChild(MakeLeaf("point", NiPoint3(1, 2, 3), 0.0f));
    root->Update(0.0f);
    EXPECT_EQ(root->GetWorldBound().GetRadius(), 0.0f);

    test::TestCullingProcess culler;
    // OnVisible is called directly on the root instead of through Cull, so the empty list speaks
    // for what OnVisible hands on to the children.
    root->OnVisible(culler);
    EXPECT_TRUE(culler.m_kProcessed.empty());
}

TEST(NiNode, CullingSkipsAppCulledChildrenAndDescendsIntoVisibleNodes)
{
    NiPointer<NiNode> root(new NiNode());
    NiPointer<NiNode> inner(new NiNode());
    NiPointer<TestLeaf> hidden = MakeLeaf("hidden", NiPoint3::ZERO);
    NiPointer<TestLeaf> deep = MakeLeaf("deep", NiPoint3::ZERO);
    hidden->SetAppCulled(true);
    root->AttachChild(hidden);
    root->AttachChild(inner);
    inner->AttachChild(deep);
    root->Update(0.0f);

    test::TestCullingProcess culler;
    root->Cull(culler);
    // The order is depth first and by slot, with a node ahead of its children. The hidden leaf in
    // slot 0 leaves no entry.
    EXPECT_EQ(culler.m_kProcessed, (std::vector<NiAVObject*>{root, inner, deep}));
    root->SetAppCulled(true);
    // The culler adds to its list on every pass, so the entries of the first pass have to go
    // before the second one is checked.
    culler.m_kProcessed.clear();
    root->Cull(culler);
    EXPECT_TRUE(culler.m_kProcessed.empty());
}

TEST(NiNode, ApplyTransformHandsTheChildrenTheChangeInTheirOwnSpace)
{
    NiPointer<NiNode> node(new NiNode());
    // The rotation, offset and scale all differ from the identity, so a conversion that ignored
    // one of them would fail the check below.
    node->SetRotate(QuarterTurnXToY());
    node->SetTranslate(NiPoint3(1, 2, 3));
    node->SetScale(2.0f);
    NiPointer<TestLeaf> leaf = MakeLeaf("leaf", NiPoint3::ZERO);
    node->AttachChild(leaf);

    NiMat3 m;
    m.MakeXRotation(0.5f);
    const NiPoint3 t(4, 5, 6);
    // With false the change goes to the children as it is, whatever the node's own transform.
    node->ApplyTransform(m, t, false);
    ASSERT_EQ(leaf->m_kApplied.size(), 1u);
    EXPECT_EQ(leaf->m_kApplied[0].first, m) << "passed on unchanged";
    EXPECT_EQ(leaf->m_kApplied[0].second, t);

    node->ApplyTransform(m, t, true);
    ASSERT_EQ(leaf->m_kApplied.size(), 2u);
    // Applying (M, T) on the left of the node equals applying (B, T') on the left of its children:
    // node o (B, T') = (M, T) o node, checked on a sample point.
    NiTransform childChange;
    // With R, s and N as the node's rotation, scale and translation, the equation gives B = R^-1 *
    // M * R and T' = R^-1 * (M * N + T - N) / s. The scale cancels out of B, so a rotation and a
    // translation are enough to describe the child's change.
    childChange.m_Rotate = leaf->m_kApplied[1].first;
    childChange.m_Translate = leaf->m_kApplied[1].second;
    NiTransform change;
    change.m_Rotate = m;
    change.m_Translate = t;
    // The three coordinates differ in size and sign, so swapped axes or a wrong sign would show in
    // the result.
    const NiPoint3 sample(0.3f, -1.2f, 2.0f);
    ExpectNear((node->GetLocalTransform() * childChange).TransformPoint(sample),
               (change * node->GetLocalTransform()).TransformPoint(sample), "converted transform");
}

// --- a scene built in code -------------------------------------------------------------------------

namespace {

// root (translate (10,0,0), scale 2, quarter turn; alpha and z-buffer; effects "sun" and "bulb")
//   [0] nodeA (translate (1,0,0); its own alpha; effect "fill")  -> leafA (translate (0,1,0))
//   [1] empty
//   [2] nodeB (unaffected by "sun")                               -> leafB (translate (0,0,3); material)
//   [3] sun (directional)     [4] bulb (point)     [5] fill (ambient, shines on nodeA only)
struct Scene {
    // The smart pointers let tests compare against the exact objects the scene was built from, and
    // keep them alive beside the tree's own references.
    NiPointer<NiNode> root;
    NiPointer<NiNode> nodeA;
    NiPointer<NiNode> nodeB;
    NiPointer<TestLeaf> leafA;
    NiPointer<TestLeaf> leafB;
    NiPointer<NiDirectionalLight> sun;
    NiPointer<NiPointLight> bulb;
    NiPointer<NiAmbientLight> fill;
    NiPointer<NiAlphaProperty> rootAlpha;
    NiPointer<NiZBufferProperty> rootZBuffer;
    NiPointer<NiAlphaProperty> nodeAlpha;
    NiPointer<NiMaterialProperty> leafMaterial;

    Scene()
    {
        // The order of creation matters: lights take rising indices as they are made, and the
        // effect state test expects sun, bulb, fill.
        sun = new NiDirectionalLight();
        bulb = new NiPointLight();
        fill = new NiAmbientLight();
        sun->SetName("sun");
        bulb->SetName("bulb");
        fill->SetName("fill");

        root = new NiNode();
        root->SetName("root");
        root->SetTranslate(NiPoint3(10, 0, 0));
        root->SetScale(2.0f);
        root->SetRotate(QuarterTurnXToY());
        rootAlpha = new NiAlphaProperty();
        rootZBuffer = new NiZBufferProperty();
        // The property list reads back newest first, z-buffer before alpha, and the reload test
        // checks for that order.
        root->AddProperty(rootAlpha);
        root->AddProperty(rootZBuffer);

        nodeA = new NiNode();
        nodeA->SetName("A");
        nodeA->SetTranslate(NiPoint3(1, 0, 0));
        nodeAlpha = new NiAlphaProperty();
        nodeAlpha->SetAlphaBlending(true);
        nodeA->AddProperty(nodeAlpha);
        leafA = MakeLeaf("leafA", NiPoint3(0, 1, 0));
        nodeA->AttachChild(leafA);

        nodeB = new NiNode();
        nodeB->SetName("B");
        leafB = MakeLeaf("leafB", NiPoint3(0, 0, 3));
        leafMaterial = new NiMaterialProperty();
        leafB->AddProperty(leafMaterial);
        // Sharing one property between the root and a leaf two levels down lets the clone test
        // check that both end up with the same copy.
        leafB->AddProperty(rootZBuffer);  // shared with the root
        nodeB->AttachChild(leafB);

        // Holds slot 1 until the children after it are attached. Detached while it was still the
        // last child, it would have taken its slot with it, and nodeB would have landed in slot 1.
        NiPointer<NiNode> placeholder(new NiNode());
        root->AttachChild(nodeA);
        root->AttachChild(placeholder);
        root->AttachChild(nodeB);
        root->AttachChild(sun);
        root->AttachChild(bulb);
        root->AttachChild(fill);  // the children keep the effects alive, as in files
        root->DetachChild(placeholder);

        // The effect list also reads back newest first, as bulb then sun.
        root->AddEffect(sun);
        root->AddEffect(bulb);
        // The light is a child of the root but shines on nodeA only. Cloning nodeA alone therefore
        // does not copy it, which the effect relation test relies on.
        nodeA->AddEffect(fill);
        sun->AttachUnaffectedNode(nodeB);
    }

    // Update computes world transforms and bounds; the two refresh calls pass the property and
    // effect states down to the leaves. Tests that read a leaf's m_spPropertyState or
    // m_spEffectState need those calls first.
    void UpdateAll()
    {
        root->Update(0.0f);
        root->RefreshPropertyState();
        root->RefreshEffectState();
    }
};

} // namespace

// For leafA the offsets add up to (1,1,0); the quarter turn makes that (-1,1,0), the scale
// (-2,2,0), and the root's translation brings it to (8,2,0).
TEST(NiNode, ASceneUpdatesToComposedTransformsAndMergedBounds)
{
    Scene scene;
    scene.UpdateAll();

    // leafA: root translation + 2 * R * (nodeA translation + leafA translation).
    ExpectNear(scene.leafA->GetWorldTranslate(), NiPoint3(8, 2, 0), "leafA");
    EXPECT_EQ(scene.leafA->GetWorldScale(), 2.0f);
    EXPECT_EQ(scene.leafA->GetWorldRotate(), QuarterTurnXToY());
    // The offset (0,0,3) lies on the axis of the turn, so only the scale changes it, to (0,0,6),
    // before the root's (10,0,0) is added.
    ExpectNear(scene.leafB->GetWorldTranslate(), NiPoint3(10, 0, 6), "leafB");
    EXPECT_FLOAT_EQ(scene.leafA->GetWorldBound().GetRadius(), 2.0f);

    // Two spheres of radius 2; the lights have no extent and the hole is skipped.
    const float distance = std::sqrt(44.0f);
    // The leaves are centred at (8,2,0) and (10,0,6). They differ by (2,-2,6), whose squared
    // length is 4 + 4 + 36 = 44, and with equal radii the merged centre is the midpoint.
    ExpectNear(scene.root->GetWorldBound().GetCenter(), NiPoint3(9, 1, 3), "root bound centre");
    // The merged sphere spans the distance plus a radius of 2 at each end, so its radius is about
    // (6.633 + 4) / 2 = 5.317.
    EXPECT_NEAR(scene.root->GetWorldBound().GetRadius(), (distance + 4.0f) / 2.0f, EPSILON);
    // With a single child there is nothing to merge, so the node's bound equals the child's
    // exactly.
    EXPECT_EQ(scene.nodeB->GetWorldBound(), scene.leafB->GetWorldBound());
}

TEST(NiNode, PropertyStatesTakeTheNearestPropertyOfEachType)
{
    Scene scene;
    scene.UpdateAll();

    const NiPropertyState* stateA = scene.leafA->m_spPropertyState;
    const NiPropertyState* stateB = scene.leafB->m_spPropertyState;
    ASSERT_NE(stateA, nullptr);
    ASSERT_NE(stateB, nullptr);
    // Both the root and nodeA carry an alpha property, and the one nearer to the leaf wins. The
    // z-buffer property is set on the root alone on this path, so it comes through from there.
    EXPECT_EQ(stateA->GetProperty(NiProperty::TYPE_ALPHA), scene.nodeAlpha.Get());
    EXPECT_EQ(stateA->GetProperty(NiProperty::TYPE_ZBUFFER), scene.rootZBuffer.Get());
    EXPECT_EQ(stateA->GetProperty(NiProperty::TYPE_MATERIAL), NiMaterialProperty::GetDefault());
    EXPECT_EQ(stateB->GetProperty(NiProperty::TYPE_ALPHA), scene.rootAlpha.Get());
    EXPECT_EQ(stateB->GetProperty(NiProperty::TYPE_MATERIAL), scene.leafMaterial.Get());
    // No object in the scene has a stencil property. The state still answers with the default of
    // that type, not null.
    EXPECT_EQ(stateB->GetProperty(NiProperty::TYPE_STENCIL), NiProperty::GetDefaultOfType(NiProperty::TYPE_STENCIL));
}

TEST(NiNode, EffectStatesSkipTheUnaffectedSubtreeAndListLightsByCreation)
{
    Scene scene;
    // Read before the update, because turning the light's world direction is what raises the
    // revision.
    const uint32_t sunRevision = scene.sun->GetRevisionID();
    scene.UpdateAll();

    ExpectNear(scene.sun->GetWorldDirection(), NiPoint3(0, 1, 0), "the quarter turn carries +x onto +y");
    // Exactly one step: the direction changed once, and the refresh passes must not count it
    // again.
    EXPECT_EQ(scene.sun->GetRevisionID(), sunRevision + 1);

    // Lights were made sun, bulb, fill: that is their index order whatever order they are added in.
    const auto sun = static_cast<uint32_t>(scene.sun->GetIndex());
    const auto bulb = static_cast<uint32_t>(scene.bulb->GetIndex());
    const auto fill = static_cast<uint32_t>(scene.fill->GetIndex());
    // The light added on nodeA joins the two inherited from the root, and the list is kept by
    // index and not by the order of the effect lists.
    EXPECT_EQ(LightIndices(scene.leafA->m_spEffectState), (std::vector<uint32_t>{sun, bulb, fill}));
    ASSERT_NE(scene.leafB->m_spEffectState, nullptr);
    // The sun is dropped because nodeB is on its list of unaffected nodes, and fill was added to
    // nodeA only, so the bulb is all that remains.
    EXPECT_EQ(LightIndices(scene.leafB->m_spEffectState), (std::vector<uint32_t>{bulb})) << "no sun under B";
    EXPECT_NE(scene.leafA->m_spEffectState.Get(), scene.leafB->m_spEffectState.Get());

    // The whole chain from the root gives the same answer as the downward pass.
    NiDynamicEffectStatePtr fromRoot = scene.nodeB->ComputeEffectStateFromRoot();
    EXPECT_EQ(LightIndices(fromRoot), (std::vector<uint32_t>{bulb}));
    // Starts at the leaf and still finds nodeA's alpha property ahead of the root's, as the pass
    // from above does.
    NiPropertyStatePtr properties = scene.leafA->ComputePropertyStateFromRoot();
    EXPECT_EQ(properties->GetProperty(NiProperty::TYPE_ALPHA), scene.nodeAlpha.Get());
}

TEST(NiNode, PushLocalEffectsCopiesOnlyWhenSomethingChanges)
{
    NiPointer<NiNode> plain(new NiNode());
    NiPointer<NiDirectionalLight> light(new NiDirectionalLight());
    NiDynamicEffectStatePtr parent(new NiDynamicEffectState());
    parent->AddEffect(light);

    // The pointers are compared, not the contents: a node that adds nothing must hand on the very
    // same state without allocating one.
    EXPECT_EQ(plain->PushLocalEffects(parent, true).Get(), parent.Get()) << "nothing applies: the same state";
    // No state comes in and the node has no effects, so none is made.
    EXPECT_EQ(plain->PushLocalEffects(nullptr, true), nullptr);

    NiPointer<NiPointLight> own(new NiPointLight());
    plain->AddEffect(own);
    // With true the parent's state is copied first and the node's light goes into the copy, so the
    // parent still lists 1 light and the copy lists 2.
    NiDynamicEffectStatePtr copied = plain->PushLocalEffects(parent, true);
    EXPECT_NE(copied.Get(), parent.Get());
    EXPECT_EQ(NiDynamicEffectState::CountList(parent->GetLightList()), 1u) << "the parent state is left alone";
    EXPECT_EQ(NiDynamicEffectState::CountList(copied->GetLightList()), 2u);
    // With false the light goes straight into the state passed in. This has to come after the
    // checks above, since from here on the parent lists 2 lights itself.
    NiDynamicEffectStatePtr inPlace = plain->PushLocalEffects(parent, false);
    EXPECT_EQ(inPlace.Get(), parent.Get());
    EXPECT_EQ(NiDynamicEffectState::CountList(parent->GetLightList()), 2u);
    // With no state to add to, a new one is made even though copying is off.
    EXPECT_NE(plain->PushLocalEffects(nullptr, false), nullptr) << "a node with effects makes a state";
}

TEST(NiNode, SaveAndReloadKeepChildIndicesEffectOrderAndPropertyOrder)
{
    Scene scene;
    scene.UpdateAll();
    NiPointer<NiNode> loaded = SaveAndLoad(scene.root);
    ASSERT_NE(loaded, nullptr);
    // Equality is asked from both sides, so a comparison that looked at one object's contents only
    // would be caught.
    EXPECT_TRUE(loaded->IsEqualTo(scene.root));
    EXPECT_TRUE(scene.root->IsEqualTo(loaded));

    ASSERT_EQ(loaded->GetArrayCount(), 6u);
    EXPECT_EQ(loaded->GetAt(1), nullptr) << "the hole survives";
    ASSERT_NE(loaded->GetAt(0), nullptr);
    EXPECT_STREQ(loaded->GetAt(0)->GetName().CStr(), "A");
    EXPECT_STREQ(loaded->GetAt(2)->GetName().CStr(), "B");
    EXPECT_STREQ(loaded->GetAt(4)->GetName().CStr(), "bulb");
    // The list must come back in the same order, head first. A loader that simply added the
    // effects again in file order would reverse it, since adding puts new ones in front.
    EXPECT_EQ(EffectNames(*loaded), EffectNames(*scene.root));
    EXPECT_EQ(EffectNames(*loaded), (std::vector<std::string>{"bulb", "sun"}));
    EXPECT_EQ(PropertyTypeNames(*loaded), (std::vector<std::string>{"NiZBufferProperty", "NiAlphaProperty"}));

    auto* loadedSun = NiTypeCastTo<NiDirectionalLight>(loaded->GetAt(3));
    auto* loadedB = NiTypeCastTo<NiNode>(loaded->GetAt(2));
    ASSERT_NE(loadedSun, nullptr);
    // The link has to point at the loaded nodeB, so the light's node lists were rebuilt with the
    // new objects.
    EXPECT_TRUE(loadedSun->IsUnaffectedNode(loadedB));
    EXPECT_EQ(loadedSun->GetAffectedNodeList().GetSize(), 1u);
    EXPECT_EQ(loadedSun->GetAffectedNodeList().GetHead(), loaded.Get());

    // The reloaded scene updates to the same world data and effect states.
    loaded->Update(0.0f);
    loaded->RefreshEffectState();
    // The bounds are compared exactly: the reloaded scene holds the same numbers and runs the same
    // calculation.
    EXPECT_EQ(loaded->GetWorldBound(), scene.root->GetWorldBound());
    auto* loadedLeafB = NiTypeCastTo<TestLeaf>(NiTypeCastTo<NiNode>(loadedB)->GetAt(0));
    ASSERT_NE(loadedLeafB, nullptr);
    // The single light is the bulb. Had the sun's unaffected node been lost in the file, there
    // would be 2.
    EXPECT_EQ(NiDynamicEffectState::CountList(loadedLeafB->m_spEffectState->GetLightList()), 1u);
}

namespace {

// A NiNode block of a 20.3.0.9 file: no name, identity transform, the given child links, no effects.
test::NifBytes NodeBlock(const test::NifFileSpec& spec, const std::vector<uint32_t>& children)
{
    test::NifBytes block = spec.NewBlock();
    // The fields must be written in the order the loader reads them. The block has no field names,
    // so one value too many or too few would shift everything after it.
    block.U32(NifStream::NULL_LINK).U32(0).U32(NifStream::NULL_LINK);  // name, extra data, controller
    block.U16(NiAVObject::DEFAULT_FLAGS).F32(0).F32(0).F32(0);
    // Every fourth of the nine values, 0, 4 and 8, lies on the diagonal, which makes this the
    // identity rotation.
    for (int i = 0; i < 9; ++i) {
        block.F32(i % 4 == 0 ? 1.0f : 0.0f);
    }
    block.F32(1.0f).U32(0).U32(NifStream::NULL_LINK);  // scale, properties, collision
    // The count covers null links too, as they stand for holes and keep the later children at
    // their indices.
    block.U32(static_cast<uint32_t>(children.size()));
    for (uint32_t child : children) {
        block.U32(child);
    }
    block.U32(0);  // effects
    return block;
}

} // namespace

TEST(NiNode, LoadedChildLinksThatCloseALoopOrNameTheWrongKindAreRefused)
{
    struct Case {
        const char* what;
        // Entry i holds the child links of block i, and the links are block numbers. For example,
        // {{1}, {0}} is two nodes that name each other.
        std::vector<std::vector<uint32_t>> children;  // per node block
        bool loads;
    };
    const Case cases[] = {
        {"holes and a shared child", {{1, NifStream::NULL_LINK, 2, NifStream::NULL_LINK}, {2}, {}}, true},
        {"a node that is its own child", {{0}}, false},
        {"two nodes that are each other's child", {{1}, {0}}, false},
        {"a loop three deep", {{1}, {2}, {0}}, false},
    };
    for (const Case& c : cases) {
        test::NifFileSpec spec;
        spec.types = {"NiNode"};
        for (const auto& children : c.children) {
            // The first argument is an index into spec.types. Blocks are added in case order, so
            // their numbers match the links.
            spec.AddBlock(0, NodeBlock(spec, children));
        }
        spec.tops = {0};
        const std::vector<uint8_t> bytes = test::BuildNif(spec);
        NifStream stream;
        EXPECT_EQ(stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())), c.loads) << c.what;
        if (c.loads) {
            auto* root = NiTypeCastTo<NiNode>(stream.GetTopObjectAt(0));
            ASSERT_NE(root, nullptr);
            // Node 2 was listed by both: it stays with the last node that linked it.
            EXPECT_EQ(Slots(*root).size(), 4u);
            // The root's links were {1, null, 2, null}. Node 1 also names node 2 and takes it
            // over, so slot 2 is left empty and one child remains. The size stays at 4: empty
            // slots at the end of a loaded array are not trimmed.
            EXPECT_EQ(root->GetAt(2), nullptr) << c.what;
            EXPECT_EQ(root->GetChildCount(), 1u);
            auto* inner = NiTypeCastTo<NiNode>(root->GetAt(0));
            ASSERT_NE(inner, nullptr);
            ASSERT_NE(inner->GetAt(0), nullptr);
            EXPECT_EQ(inner->GetAt(0)->GetParent(), inner);
        } else {
            // A loop must end in an error and not in endless recursion. In the deepest case node 0
            // leads to 1, then 2, then back to 0, so looking only at a node's own links or its
            // direct parent is not enough.
            EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED) << c.what;
        }
    }

    // A child link to something that is not a scene object.
    test::NifFileSpec spec;
    spec.types = {"NiNode", "NiFloatExtraData"};
    // Block 1 exists, so the link itself is in range; it is the type of the object it names that
    // makes the load fail.
    spec.AddBlock(0, NodeBlock(spec, {1}));
    spec.AddBlock(1, spec.NewBlock().U32(NifStream::NULL_LINK).F32(1.0f));
    spec.tops = {0};
    const std::vector<uint8_t> bytes = test::BuildNif(spec);
    NifStream stream;
    EXPECT_FALSE(stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

// --- cloning ---------------------------------------------------------------------------------------

TEST(NiNode, ClonesNameTheirCopiesByTheCopyType)
{
    Scene scene;
    const struct {
        uint32_t copyType;
        const char* rootName;
    } cases[] = {
        {NiCloneContext::COPY_NONE, nullptr},
        {NiCloneContext::COPY_EXACT, "root"},
        {NiCloneContext::COPY_UNIQUE, "root$"},
    };
    for (const auto& c : cases) {
        NiCloneContext context;
        context.m_uiCopyType = c.copyType;
        NiPointer<NiNode> copy = NiTypeCastTo<NiNode>(scene.root->CloneWith(context));
        ASSERT_NE(copy, nullptr);
        // EXPECT_STREQ takes a null pointer as equal only to another null, so the first case
        // demands no name at all, not an empty one. COPY_UNIQUE puts a "$" after the source name.
        EXPECT_STREQ(copy->GetName().CStr(), c.rootName) << c.copyType;
        EXPECT_EQ(Slots(*copy).size(), 6u);
        EXPECT_EQ(copy->GetAt(1), nullptr) << "the same holes";
        EXPECT_NE(copy->GetAt(0), scene.nodeA.Get()) << "children are always new copies";
        EXPECT_EQ(copy->GetAt(0)->GetParent(), copy.Get());
        EXPECT_EQ(copy->GetParent(), nullptr) << "a clone is a root";
        EXPECT_EQ(PropertyTypeNames(*copy), PropertyTypeNames(*scene.root));
        // Each property is copied once per operation; objects that shared it share its copy.
        NiProperty* zbufferCopy = copy->GetPropertyByType(NiProperty::TYPE_ZBUFFER);
        EXPECT_NE(zbufferCopy, scene.rootZBuffer.Get());
        EXPECT_TRUE(zbufferCopy->IsEqualTo(scene.rootZBuffer));
        // Slot 2 is nodeB's copy and its slot 0 is leafB's, the other owner of the shared z-buffer
        // property.
        auto* leafBCopy = NiTypeCastTo<NiNode>(copy->GetAt(2))->GetAt(0);
        EXPECT_EQ(leafBCopy->GetPropertyByType(NiProperty::TYPE_ZBUFFER), zbufferCopy);
        // Asked of the exact copy only, the one case here where the name stays as it was.
        if (c.copyType == NiCloneContext::COPY_EXACT) {
            EXPECT_TRUE(copy->IsEqualTo(scene.root));
        }
    }
}

TEST(NiNode, ClonedEffectListsFollowTheEffectRelationMode)
{
    Scene scene;
    struct Case {
        uint32_t mode;
        std::vector<std::string> rootEffects;  // the clone of the whole scene
        // fill hangs under the root, so a clone of nodeA alone makes no copy of it. The list is
        // then empty, unless the mode falls back to the source effects.
        size_t nodeAEffects;                   // a clone of nodeA alone ("fill" is not among its children)
    };
    const Case cases[] = {
        {NiCloneContext::EFFECTS_NONE, {}, 0},
        {NiCloneContext::EFFECTS_CLONED_ONLY, {"bulb", "sun"}, 0},
        {NiCloneContext::EFFECTS_CLONED_ELSE_SOURCE, {"bulb", "sun"}, 1},
    };
    for (const Case& c : cases) {
        NiCloneContext context;
        context.m_uiCopyType = NiCloneContext::COPY_EXACT;
        // Cloned lights also attach their copies from their side; that follows the other mode.
        context.m_uiEffectRelationMode = c.mode;
        context.m_uiAffectedNodeRelationMode = c.mode;
        NiPointer<NiNode> copy = NiTypeCastTo<NiNode>(scene.root->CloneWith(context));
        // The lights are cloned as children in every mode, even with EFFECTS_NONE; the mode
        // decides only whether the clone's effect list refers to them.
        EXPECT_EQ(EffectNames(*copy), c.rootEffects) << c.mode;
        if (!c.rootEffects.empty()) {
            // The effects in the list are the copies that sit among the clone's children.
            EXPECT_EQ(copy->GetEffectList().GetHead(), copy->GetAt(4));
            // Slot 3 holds the sun's copy and slot 2 nodeB's. The copied light must name the
            // copied node and no longer the source one.
            auto* sunCopy = NiTypeCastTo<NiDynamicEffect>(copy->GetAt(3));
            EXPECT_TRUE(sunCopy->IsUnaffectedNode(NiTypeCastTo<NiNode>(copy->GetAt(2))))
                << "the unaffected node maps onto its copy";
            EXPECT_FALSE(sunCopy->IsUnaffectedNode(scene.nodeB));
        }

        NiCloneContext nodeContext;
        nodeContext.m_uiEffectRelationMode = c.mode;
        NiPointer<NiNode> nodeCopy = NiTypeCastTo<NiNode>(scene.nodeA->CloneWith(nodeContext));
        EXPECT_EQ(nodeCopy->GetEffectList().GetSize(), c.nodeAEffects) << c.mode;
        if (c.nodeAEffects) {
            EXPECT_EQ(nodeCopy->GetEffectList().GetHead(), scene.fill.Get()) << "the source effect itself";
            // An effect link has two ends, the node's effect list and the light's list of affected
            // nodes, so falling back to the source light also changes that light.
            EXPECT_NE(scene.fill->GetAffectedNodeList().FindPos(nodeCopy), nullptr) << "it now lights the copy too";
        }
    }
}

TEST(NiNode, AffectedNodeRelationModeDecidesWhichNodesAClonedLightKeeps)
{
    Scene scene;
    for (uint32_t mode : {NiCloneContext::EFFECTS_NONE, NiCloneContext::EFFECTS_CLONED_ONLY,
                          NiCloneContext::EFFECTS_CLONED_ELSE_SOURCE}) {
        // The light alone: none of its nodes is cloned with it.
        NiCloneContext context;
        context.m_uiAffectedNodeRelationMode = mode;
        NiPointer<NiDirectionalLight> copy = NiTypeCastTo<NiDirectionalLight>(scene.sun->CloneWith(context));
        ASSERT_NE(copy, nullptr);
        const bool keepsSources = mode == NiCloneContext::EFFECTS_CLONED_ELSE_SOURCE;
        // The sun was added as an effect on the root only, so falling back to the source nodes
        // gives one affected node. In the other modes the root was not cloned along with it, and
        // the list stays empty.
        EXPECT_EQ(copy->GetAffectedNodeList().GetSize(), keepsSources ? 1u : 0u) << mode;
        EXPECT_EQ(copy->IsUnaffectedNode(scene.nodeB), keepsSources) << mode;
        EXPECT_NE(copy->GetIndex(), scene.sun->GetIndex()) << "a clone has an index of its own";
        // The revision is carried over from the source, unlike the index.
        EXPECT_EQ(copy->GetRevisionID(), scene.sun->GetRevisionID());
        // In the last mode the copy is tied to the scene's own nodes, so those ties are cut before
        // the copy goes out of scope.
        copy->DetachAllAffectedNodes();
    }
}

// --- selective and rigid passes -----------------------------------------------------------------

namespace {

// root -> mover (moved by a controller) -> body -> {leaf1, leaf2}; root -> still -> leaf3.
struct MovingScene {
    NiPointer<NiNode> root;
    NiPointer<NiNode> mover;
    NiPointer<NiNode> body;
    NiPointer<NiNode> still;
    // The objects in a fixed order, the same for every instance, so two scenes can be compared
    // index by index. The pointers own nothing; the tree keeps the objects alive.
    std::vector<NiAVObject*> all;

    MovingScene()
    {
        root = new NiNode();
        root->SetTranslate(NiPoint3(0, 0, 5));
        mover = new NiNode();
        mover->SetRotate(QuarterTurnXToY());
        NiPointer<test::TestMoveController> controller(new test::TestMoveController());
        // The controller places its target at start + velocity * time: (1,2,1) at time 1 and
        // (1,4,2) at time 2, the values the tests below expect.
        controller->m_kStart = NiPoint3(1, 0, 0);
        controller->m_kVelocity = NiPoint3(0, 2, 1);
        controller->SetTarget(mover);
        body = new NiNode();
        // The scale and the offset make the bounds of this subtree depend on the whole chain of
        // transforms, so an error in carrying them along would show.
        body->SetScale(1.5f);
        body->SetTranslate(NiPoint3(0, 3, 0));
        NiPointer<TestLeaf> leaf1 = MakeLeaf("leaf1", NiPoint3(2, 0, 0), 1.0f);
        NiPointer<TestLeaf> leaf2 = MakeLeaf("leaf2", NiPoint3(-1, 1, 0), 0.5f);
        still = new NiNode();
        still->SetTranslate(NiPoint3(-4, 0, 0));
        NiPointer<TestLeaf> leaf3 = MakeLeaf("leaf3", NiPoint3(0, 0, 1), 2.0f);
        root->AttachChild(mover);
        mover->AttachChild(body);
        body->AttachChild(leaf1);
        body->AttachChild(leaf2);
        root->AttachChild(still);
        still->AttachChild(leaf3);
        all = {root, mover, body, leaf1, leaf2, still, leaf3};
    }
};

void ExpectSameWorldData(const MovingScene& a, const MovingScene& b)
{
    // Both lists come from the same constructor, so they have equal length and one index serves
    // both.
    for (size_t i = 0; i < a.all.size(); ++i) {
        ExpectNear(a.all[i]->GetWorldTranslate(), b.all[i]->GetWorldTranslate(), "translation");
        for (int row = 0; row < 3; ++row) {
            ExpectNear(a.all[i]->GetWorldRotate().GetRow(row), b.all[i]->GetWorldRotate().GetRow(row), "rotation");
        }
        EXPECT_FLOAT_EQ(a.all[i]->GetWorldScale(), b.all[i]->GetWorldScale()) << i;
        ExpectNear(a.all[i]->GetWorldBound().GetCenter(), b.all[i]->GetWorldBound().GetCenter(), "bound centre");
        EXPECT_NEAR(a.all[i]->GetWorldBound().GetRadius(), b.all[i]->GetWorldBound().GetRadius(), EPSILON) << i;
    }
}

} // namespace

TEST(NiNode, SelectiveUpdateFlagsMarkWhatMovesAndWhatIsRigid)
{
    MovingScene scene;
    // Both values are passed in and changed by the call. `selected` starts false and is raised
    // when something in the tree is selected; `rigid` starts true and is cleared when a child
    // moves by itself.
    bool selected = false;
    bool rigid = true;
    // The second argument says whether something above the node moves. With false, only the
    // controllers inside the tree cause nodes to be selected.
    scene.root->SetSelectiveUpdateFlags(selected, false, rigid);
    EXPECT_TRUE(selected);
    EXPECT_FALSE(rigid) << "a child moves by itself";
    EXPECT_FALSE(scene.root->GetSelectiveUpdateRigid());
    EXPECT_TRUE(scene.mover->GetSelectiveUpdate());
    EXPECT_TRUE(scene.mover->GetSelectiveUpdateTransforms());
    EXPECT_TRUE(scene.mover->GetSelectiveUpdateRigid()) << "nothing below it moves on its own";
    EXPECT_TRUE(scene.body->GetSelectiveUpdate()) << "carried along by the mover";
    EXPECT_TRUE(scene.body->GetSelectiveUpdateRigid());
    // This branch has no controller and nothing above it moves, so selective passes can skip it.
    EXPECT_FALSE(scene.still->GetSelectiveUpdate());
    EXPECT_FALSE(scene.still->GetSelectiveUpdateTransforms());
    EXPECT_FALSE(scene.root->GetSelectiveUpdateTransforms());
}

TEST(NiNode, SelectiveAndRigidPassesMatchAFullPass)
{
    MovingScene full;
    MovingScene selective;
    full.root->Update(0.0f);
    // The selective scene needs one full pass first. Its static branch is skipped later on, so the
    // world data there must already be right.
    selective.root->Update(0.0f);
    bool selected = false;
    bool rigid = true;
    selective.root->SetSelectiveUpdateFlags(selected, false, rigid);
    // Rigid nodes take their world bound from the model bound, so it has to be built before the
    // first selective pass.
    selective.root->UpdateModelBound();

    for (float time : {0.5f, 1.0f, 2.5f}) {
        full.root->Update(time);
        selective.root->UpdateSelective(time);
        ExpectSameWorldData(full, selective);
    }

    // The rigid pass reached the mover (its SelUpdateRigid bit is set), so its bound came from the
    // model bound; moving the whole tree from above keeps it in step as well.
    full.root->SetTranslate(NiPoint3(7, -2, 1));
    selective.root->SetTranslate(NiPoint3(7, -2, 1));
    // The first call left its answers in these two variables, so they are set back before they are
    // used again.
    selected = false;
    rigid = true;
    // The root was moved by hand, which no controller accounts for. Passing true marks the whole
    // tree as moved from above; otherwise the static branch would be skipped and keep its old
    // place.
    selective.root->SetSelectiveUpdateFlags(selected, true, rigid);
    full.root->Update(3.0f);
    selective.root->UpdateSelective(3.0f);
    ExpectSameWorldData(full, selective);
}

TEST(NiNode, ASelectiveUpdateLeavesStaticBranchesAlone)
{
    MovingScene scene;
    scene.root->Update(0.0f);
    bool selected = false;
    bool rigid = true;
    scene.root->SetSelectiveUpdateFlags(selected, false, rigid);
    scene.root->UpdateModelBound();
    const NiPoint3 stillBefore = scene.still->GetWorldTranslate();
    scene.still->SetTranslate(NiPoint3(100, 0, 0));  // changed behind the update's back
    scene.root->UpdateSelective(1.0f);
    // The branch stays at (-4,0,5), its own offset plus the root's. A full pass would have put it
    // at (100,0,5).
    EXPECT_EQ(scene.still->GetWorldTranslate(), stillBefore) << "not selected: not visited";
    // At time 1 the controller gives (1,0,0) + 1 * (0,2,1) = (1,2,1), so the pass did run and
    // skipped only the static branch.
    ExpectNear(scene.mover->GetTranslate(), NiPoint3(1, 2, 1), "the controller ran");
}

TEST(NiNode, RunAllControllersMovesNothingInTheWorld)
{
    MovingScene scene;
    scene.root->Update(0.0f);
    const NiPoint3 before = scene.mover->GetWorldTranslate();
    scene.root->RunAllControllers(2.0f);
    ExpectNear(scene.mover->GetTranslate(), NiPoint3(1, 4, 2), "local transform driven");
    // The world translation stays at (1,0,5), from the update at time 0. An Update is needed
    // before it follows the local transform.
    EXPECT_EQ(scene.mover->GetWorldTranslate(), before);
}

TEST(NiNode, PurgeRendererDataReachesMaterialsAndEffectsOfTheWholeTree)
{
    Scene scene;
    NiPointer<test::TestRenderer> renderer(new test::TestRenderer());
    scene.root->PurgeRendererData(renderer);
    const std::vector<const void*>& purged = renderer->m_kPurged;
    // The material sits on a leaf two levels down, so finding it shows that the call goes through
    // the child nodes.
    EXPECT_NE(std::find(purged.begin(), purged.end(), scene.leafMaterial.Get()), purged.end());
    EXPECT_NE(std::find(purged.begin(), purged.end(), static_cast<const void*>(scene.sun.Get())), purged.end());
    // fill is in nodeA's effect list and is also a child of the root; either path may have reached
    // it.
    EXPECT_NE(std::find(purged.begin(), purged.end(), static_cast<const void*>(scene.fill.Get())), purged.end());
}
