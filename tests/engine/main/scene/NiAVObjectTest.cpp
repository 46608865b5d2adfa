// Scene objects: world transforms, properties, name search, collision objects, the stream layout
// with its version rules, equality and the debug listing.
#include "NamedTestClasses.h"
#include "support/NifFileBuilder.h"
#include "SceneTestClasses.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiZBufferProperty.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::TestCollisionObject;
using test::TestLeaf;

namespace {

// Copies the object's debug strings into standard strings before FreeDebugStrings releases the
// originals, so the result stays valid after the list is gone.
std::vector<std::string> DebugLines(const NiObject* object)
{
    NiDebugStringList list;
    object->CollectDebugStrings(list);
    std::vector<std::string> lines;
    for (unsigned int i = 0; i < list.GetSize(); ++i) {
        lines.emplace_back(list.GetAt(i));
    }
    FreeDebugStrings(list);
    return lines;
}

// Matches whole lines, so an expected text must include the exact number formatting.
bool HasLine(const std::vector<std::string>& lines, const std::string& line)
{
    for (const std::string& each : lines) {
        if (each == line) {
            return true;
        }
    }
    return false;
}

// Returns a counted pointer, which keeps the top object alive after the local stream is destroyed.
// A failed load is recorded as a test failure and gives null, so callers still have to check.
NiObjectPtr LoadBytes(const std::vector<uint8_t>& bytes)
{
    NifStream stream;
    const bool loaded = stream.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(loaded) << stream.GetLastErrorText();
    return loaded ? stream.GetTopObjectAt(0) : nullptr;
}

// A TestLeaf block of `version`: the NiObject and NiObjectNET parts, the NiAVObject fields and the
// leaf's model bound.
test::NifFileSpec LeafFile(uint32_t version, uint16_t flags, const NiMat3& rotation)
{
    test::NifFileSpec spec;
    spec.version = version;
    spec.types = {"TestLeaf"};
    test::NifBytes block = spec.NewBlock();
    if (version <= NIF_VERSION_10_1_0_113) {
        block.U32(0);  // group id
    }
    if (version >= NIF_VERSION_20_1_0_1) {
        spec.strings = {"old"};
        block.U32(0);
    } else {
        block.Text("old");
    }
    block.U32(0).U32(NifStream::NULL_LINK);  // extra data, controller
    // Translation (1, 2, 3) directly after the flags, then the rotation row by row. The distinct
    // values make a wrong reading order visible.
    block.U16(flags).F32(1).F32(2).F32(3);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            block.F32(rotation.GetEntry(row, col));
        }
    }
    // Scale, no properties, no collision object.
    block.F32(0.5f).U32(0).U32(NifStream::NULL_LINK);
    block.F32(0).F32(0).F32(0).F32(4);  // model bound
    spec.AddBlock(0, block);
    spec.tops = {0};
    return spec;
}

} // namespace

// --- transforms and updates -----------------------------------------------------------------------

TEST(NiAVObject, ARootTakesItsLocalTransformAndAChildTheComposition)
{
    // Without a parent there is nothing to compose with, so the world transform must equal the
    // local one exactly.
    NiPointer<TestLeaf> root(new TestLeaf("root", NiBound()));
    root->SetTranslate(NiPoint3(1, 2, 3));
    root->SetScale(3.0f);
    root->UpdateWorldData();
    EXPECT_EQ(root->GetWorldTransform(), root->GetLocalTransform());

    NiPointer<NiNode> parent(new NiNode());
    NiMat3 r;
    // A quarter turn in radians.
    r.MakeZRotation(1.5707964f);
    parent->SetRotate(r);
    parent->SetScale(2.0f);
    parent->SetTranslate(NiPoint3(5, 0, 0));
    NiPointer<TestLeaf> child(new TestLeaf("child", NiBound(NiPoint3::ZERO, 1.0f)));
    child->SetTranslate(NiPoint3(1, 0, 0));
    parent->AttachChild(child);
    // Updating the parent is enough: the call goes down to the child, which composes its local
    // transform with the parent's new world transform.
    parent->Update(0.0f);
    // The engine's rotation about z by +90 degrees carries +x onto -y.
    const NiPoint3 expected = NiPoint3(5, 0, 0) + 2.0f * (r * NiPoint3(1, 0, 0));
    // The child's (1, 0, 0) is rotated to (0, -1, 0), scaled by 2 to (0, -2, 0) and moved by the
    // parent to (5, -2, 0). The positions get a tolerance because the sine and cosine of a rounded
    // angle are not exact; the scale is a plain product of 2 and 1.
    EXPECT_NEAR(child->GetWorldTranslate().x, expected.x, 1e-5f);
    EXPECT_NEAR(child->GetWorldTranslate().y, -2.0f, 1e-5f);
    EXPECT_EQ(child->GetWorldScale(), 2.0f);
}

TEST(NiAVObject, UpdateWithoutControllersStillMovesTheObjectAndRefreshesItsAncestorsBounds)
{
    NiPointer<NiNode> root(new NiNode());
    NiPointer<NiNode> middle(new NiNode());
    NiPointer<TestLeaf> leaf(new TestLeaf("leaf", NiBound(NiPoint3::ZERO, 1.0f)));
    root->AttachChild(middle);
    middle->AttachChild(leaf);
    // This controller counts its updates and so shows whether an Update call ran controllers.
    NiPointer<test::TestController> controller(new test::TestController());
    controller->SetTarget(leaf);
    // The default runs controllers. The single update recorded here is the baseline for the call
    // with false below.
    root->Update(0.0f);
    ASSERT_EQ(controller->m_kUpdates.size(), 1u);

    leaf->SetTranslate(NiPoint3(0, 10, 0));
    // Called on the leaf, not on the root. The transform moves down from here, while the bounds
    // have to be refreshed upwards through middle to root.
    leaf->Update(1.0f, false);
    EXPECT_EQ(controller->m_kUpdates.size(), 1u) << "no controller ran";
    EXPECT_EQ(leaf->GetWorldTranslate(), NiPoint3(0, 10, 0));
    EXPECT_EQ(root->GetWorldBound().GetCenter(), NiPoint3(0, 10, 0)) << "the bound went up to the root";
    // The leaf is the only thing under these nodes, so the merged bound keeps its radius of 1.
    EXPECT_EQ(middle->GetWorldBound().GetRadius(), 1.0f);
}

TEST(NiAVObject, PropertyControllersRunBeforeTheObjectsOwnWhenAsked)
{
    NiPointer<TestLeaf> leaf(new TestLeaf("leaf", NiBound()));
    NiPointer<NiAlphaProperty> alpha(new NiAlphaProperty());
    leaf->AddProperty(alpha);
    NiPointer<test::TestController> own(new test::TestController());
    NiPointer<test::TestController> animated(new test::TestController());
    own->SetTarget(leaf);
    // The second controller drives the property, not the leaf, so it is reached through the leaf's
    // property list.
    animated->SetTarget(alpha);
    EXPECT_TRUE(leaf->HasPropertyControllers());
    // The controller attached to the leaf is not one that moves it, so the two queries must give
    // different answers.
    EXPECT_FALSE(leaf->HasTransformController());

    // The order log is static and shared by all test controllers, so it has to be emptied before
    // each run that is compared.
    test::TestController::ms_kUpdateOrder.clear();
    leaf->RunControllers(2.0f, true);
    EXPECT_EQ(test::TestController::ms_kUpdateOrder,
              (std::vector<const test::TestController*>{animated, own}));
    test::TestController::ms_kUpdateOrder.clear();
    leaf->RunControllers(3.0f, false);
    EXPECT_EQ(test::TestController::ms_kUpdateOrder, (std::vector<const test::TestController*>{own}));
}

TEST(NiAVObject, ALeafWithATransformControllerIsNotRigid)
{
    // The first three fields are inputs: a moving controller on the leaf, the override forced on
    // it, and the transform update passed down from above. The last three are the expected
    // results.
    struct Case {
        bool moving;
        bool forced;
        bool selectiveTransforms;
        bool expectRigid;
        bool expectSelected;
        bool expectTransforms;
    };
    // A transform update inherited from above selects the leaf but leaves it rigid, because it
    // moves along with its parent. A transform controller of its own or the override makes it move
    // by itself, so rigid turns false.
    const Case cases[] = {
        {false, false, false, true, false, false},
        {false, false, true, true, true, true},
        {true, false, false, false, true, true},
        {false, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        NiPointer<TestLeaf> leaf(new TestLeaf("leaf", NiBound()));
        NiPointer<test::TestMoveController> mover(new test::TestMoveController());
        if (c.moving) {
            mover->SetTarget(leaf);
        }
        leaf->SetSelectiveUpdateTransformsOverride(c.forced);
        // Clears the rigid bit so that the last check in the loop shows the call setting it, and
        // not a value the leaf started with.
        leaf->SetFlags(leaf->GetFlags() & ~NiAVObject::SELECTIVE_RIGID_MASK);
        // Both variables are passed in and changed by the call. They start at the neutral values,
        // so a change comes from the leaf alone.
        bool selected = false;
        bool rigid = true;
        leaf->SetSelectiveUpdateFlags(selected, c.selectiveTransforms, rigid);
        // The message prints the three inputs as digits, for example 100 for the row with the
        // moving controller.
        EXPECT_EQ(rigid, c.expectRigid) << c.moving << c.forced << c.selectiveTransforms;
        EXPECT_EQ(selected, c.expectSelected);
        EXPECT_EQ(leaf->GetSelectiveUpdate(), c.expectSelected);
        EXPECT_EQ(leaf->GetSelectiveUpdateTransforms(), c.expectTransforms);
        // The leaf's own bit differs from the rigid value it reports back: in the last two rows
        // the reported value is false while the bit is set.
        EXPECT_TRUE(leaf->GetSelectiveUpdateRigid()) << "always set on a leaf";
    }
}

// --- properties and names --------------------------------------------------------------------------

TEST(NiAVObject, TheHeadPropertyIsFoundFirstButTheTailPropertyWinsTheState)
{
    NiPointer<TestLeaf> leaf(new TestLeaf("leaf", NiBound()));
    NiPointer<NiAlphaProperty> older(new NiAlphaProperty());
    NiPointer<NiAlphaProperty> newer(new NiAlphaProperty());
    NiPointer<NiZBufferProperty> zbuffer(new NiZBufferProperty());
    leaf->AddProperty(older);
    leaf->AddProperty(zbuffer);
    // New properties go to the head, so the list runs opposite to the order of the calls.
    leaf->AddProperty(newer);  // list: newer, zbuffer, older

    EXPECT_EQ(leaf->GetPropertyByType(NiProperty::TYPE_ALPHA), newer.Get());
    // The state has one place per property type and the list is applied from head to tail. newer
    // is written first and older then overwrites it, the opposite of what the search by type
    // finds. With no parent state given, a new one is made.
    NiPropertyStatePtr state = leaf->PushLocalProperties(nullptr, true);
    EXPECT_EQ(state->GetProperty(NiProperty::TYPE_ALPHA), older.Get());
    EXPECT_EQ(state->GetProperty(NiProperty::TYPE_ZBUFFER), zbuffer.Get());

    NiPropertyStatePtr parent(new NiPropertyState());
    // With true as the second argument the parent's state is copied before the leaf's properties
    // go in, so siblings sharing that state are not affected.
    EXPECT_NE(leaf->PushLocalProperties(parent, true).Get(), parent.Get());
    EXPECT_EQ(parent->GetProperty(NiProperty::TYPE_ALPHA), NiAlphaProperty::GetDefault()) << "copied, untouched";
    // With false the given state is changed in place and returned, which is why the next check
    // sees older in it.
    EXPECT_EQ(leaf->PushLocalProperties(parent, false).Get(), parent.Get());
    EXPECT_EQ(parent->GetProperty(NiProperty::TYPE_ALPHA), older.Get());

    NiPointer<TestLeaf> bare(new TestLeaf("bare", NiBound()));
    EXPECT_EQ(bare->PushLocalProperties(parent, true).Get(), parent.Get()) << "no properties: the same state";

    // Removal by type works from the head like the search, so it takes newer and leaves older to
    // be found next. The removed property is handed back to the caller.
    NiPropertyPtr removed = leaf->RemovePropertyByType(NiProperty::TYPE_ALPHA);
    EXPECT_EQ(removed.Get(), newer.Get());
    EXPECT_EQ(leaf->GetPropertyByType(NiProperty::TYPE_ALPHA), older.Get());
    // A type that is not in the list gives null.
    EXPECT_EQ(leaf->RemovePropertyByType(NiProperty::TYPE_FOG), nullptr);
}

TEST(NiAVObject, FindByNameComparesHandlesAndNeverMatchesTheNullName)
{
    NiPointer<NiNode> root(new NiNode());
    NiPointer<NiNode> unnamed(new NiNode());
    NiPointer<TestLeaf> first(new TestLeaf("target", NiBound()));
    NiPointer<TestLeaf> second(new TestLeaf("target", NiBound()));
    // unnamed sits at index 0 and holds first, so first lies a level deeper than second but comes
    // earlier in a depth-first walk.
    root->AttachChild(unnamed);
    unnamed->AttachChild(first);
    root->AttachChild(second);

    // The root and the node below it both have the null name. Comparing handles without a special
    // case would return the root here.
    EXPECT_EQ(root->FindByName(NiSharedString()), nullptr) << "the unnamed nodes do not match";
    EXPECT_EQ(root->FindByName(NiSharedString("target")), first.Get()) << "depth first, in index order";
    // Equal texts share one handle, so a new string made from the same text matches. A text that
    // differs in case has a handle of its own.
    EXPECT_EQ(root->FindByName(NiSharedString("Target")), nullptr) << "handles, not texts";
    unnamed->DetachChild(first);
    // The fixture pointer keeps first alive, but a search from the root reaches attached objects
    // only.
    EXPECT_EQ(root->FindByName(NiSharedString("target")), second.Get());
}

// --- collision objects -----------------------------------------------------------------------------

TEST(NiAVObject, CollisionObjectAndOwnerPointAtEachOther)
{
    NiPointer<TestLeaf> owner(new TestLeaf("owner", NiBound()));
    // The plain pointer is enough because the constructor hands the object to the owner, which
    // keeps it alive.
    TestCollisionObject* made = new TestCollisionObject(owner);
    EXPECT_EQ(owner->GetCollisionObject(), made);
    EXPECT_EQ(made->GetSceneGraphObject(), owner.Get());
    EXPECT_EQ(made->GetRefCount(), 1u) << "held by its owner";

    owner->UpdateWorldData();
    EXPECT_EQ(made->m_uiWorldUpdates, 1u) << "follows the owner's world update";

    NiPointer<TestCollisionObject> replacement(new TestCollisionObject());
    // Keeps the old collision object alive. Replacing it drops the owner's reference, the only
    // other one, and the check of its back pointer would then read a destroyed object.
    NiPointer<TestCollisionObject> keepFirst(made);
    owner->SetCollisionObject(replacement);
    EXPECT_EQ(replacement->GetSceneGraphObject(), owner.Get());
    EXPECT_EQ(made->GetSceneGraphObject(), nullptr) << "the old one no longer points back";

    NiPointer<TestLeaf> other(new TestLeaf("other", NiBound()));
    // Here the link is made from the collision object's side, and the new owner must receive its
    // pointer as well.
    replacement->SetSceneGraphObject(other);
    EXPECT_EQ(other->GetCollisionObject(), replacement.Get());
}

// --- stream ----------------------------------------------------------------------------------------

TEST(NiAVObject, SavingWritesNearZeroRotationEntriesAsZeroAndKeepsThemSo)
{
    NiPointer<NiNode> root(new NiNode());
    NiMat3 rotation = NiMat3::IDENTITY;
    rotation.SetEntry(0, 1, 1e-09f);
    // A negative entry checks that the size of the value is compared and not the value itself;
    // otherwise every negative entry would count as small.
    rotation.SetEntry(2, 0, -2e-09f);
    root->SetRotate(rotation);
    root->SetName("snap");

    // Saving rounds the entries in the object being saved, not just in the written bytes. Object
    // and copy therefore agree exactly afterwards, and the checks can use plain equality.
    NiObjectPtr copy = root->StreamCopy();
    EXPECT_EQ(root->GetRotate().GetEntry(0, 1), 0.0f) << "changed in the object itself";
    EXPECT_EQ(root->GetRotate().GetEntry(2, 0), 0.0f);
    auto* loaded = NiTypeCastTo<NiNode>(copy);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetRotate(), NiMat3::IDENTITY);
}

TEST(NiAVObject, OldFilesLoseTheNoSortBitAndNewerOnesKeepIt)
{
    // The no-sort bit is the one under test. The culled bit and the high bit check that the
    // version rule clears nothing else.
    const uint16_t flags = NiAVObject::NO_SORT_MASK | NiAVObject::APP_CULLED_MASK | 0x8000;
    struct Case {
        uint32_t version;
        bool noSort;
    };
    const Case cases[] = {
        {NIF_VERSION_10_1_0_0, false},
        {NifPackVersion(20, 0, 0, 3), false},
        {NifPackVersion(20, 0, 0, 4), true},
        {NIF_VERSION_CURRENT, true},
    };
    NiMat3 rotation;
    // This rotation is not symmetric, so a matrix read with rows and columns swapped would not
    // compare equal.
    rotation.MakeYRotation(0.25f);
    for (const Case& c : cases) {
        NiObjectPtr object = LoadBytes(test::BuildNif(LeafFile(c.version, flags, rotation)));
        auto* leaf = NiTypeCastTo<TestLeaf>(object);
        ASSERT_NE(leaf, nullptr) << std::hex << c.version;
        EXPECT_EQ(leaf->GetNoSort(), c.noSort) << std::hex << c.version;
        EXPECT_TRUE(leaf->GetAppCulled());
        EXPECT_EQ(leaf->GetFlags() & 0x8000, 0x8000) << "unknown bits are kept";
        EXPECT_STREQ(leaf->GetName().CStr(), "old");
        EXPECT_EQ(leaf->GetTranslate(), NiPoint3(1, 2, 3)) << "translation before rotation";
        EXPECT_EQ(leaf->GetRotate(), rotation);
        EXPECT_EQ(leaf->GetScale(), 0.5f);
        // The bound is the last field in the block. It comes out as 4 only if the fields before it
        // were read with the right sizes for this version.
        EXPECT_EQ(leaf->m_kModelBound.GetRadius(), 4.0f) << "every field was read";
    }
}

TEST(NiAVObject, PropertiesAndTheCollisionObjectSurviveASaveInOrder)
{
    NiPointer<TestLeaf> leaf(new TestLeaf("leaf", NiBound(NiPoint3(1, 1, 1), 2.0f)));
    NiPointer<NiAlphaProperty> alpha(new NiAlphaProperty());
    NiPointer<NiZBufferProperty> zbuffer(new NiZBufferProperty());
    NiPointer<NiAlphaProperty> second(new NiAlphaProperty());
    // Blending serves as a mark that tells the two alpha properties apart after loading.
    second->SetAlphaBlending(true);
    leaf->AddProperty(alpha);
    leaf->AddProperty(zbuffer);
    leaf->AddProperty(second);
    // The result is not stored because the constructor attaches the object to the leaf, which then
    // holds it.
    new TestCollisionObject(leaf);

    NiObjectPtr copy = leaf->StreamCopy();
    auto* loaded = NiTypeCastTo<TestLeaf>(copy);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEqualTo(leaf));
    NiTListIterator pos = loaded->GetPropertyList().GetHeadPos();
    // The loaded list must run second, zbuffer, alpha, the reverse of the AddProperty calls. Each
    // GetNext moves pos on, so these three checks depend on their order.
    EXPECT_TRUE(NiTypeCastTo<NiAlphaProperty>(loaded->GetPropertyList().GetNext(pos))->GetAlphaBlending());
    EXPECT_TRUE(NiIsKindOf(NiZBufferProperty::ms_kRTTI, loaded->GetPropertyList().GetNext(pos)));
    EXPECT_FALSE(NiTypeCastTo<NiAlphaProperty>(loaded->GetPropertyList().GetNext(pos))->GetAlphaBlending());

    auto* collision = NiTypeCastTo<TestCollisionObject>(loaded->GetCollisionObject());
    ASSERT_NE(collision, nullptr);
    EXPECT_EQ(collision->GetSceneGraphObject(), loaded);
    // The size is asserted first because the next checks index the first entry. Exactly one
    // conversion call is expected for each load.
    ASSERT_EQ(collision->m_kConversions.size(), 1u) << "told the file version after linking";
    EXPECT_EQ(collision->m_kConversions[0].first, NIF_VERSION_CURRENT);
    EXPECT_EQ(collision->m_kConversions[0].second, 0u);
}

TEST(NiAVObject, EqualityIgnoresSelectiveBitsWorldDataAndParentButNotTheLocalTransform)
{
    NiPointer<TestLeaf> a(new TestLeaf("same", NiBound()));
    NiPointer<TestLeaf> b(new TestLeaf("same", NiBound()));
    NiPointer<NiNode> parent(new NiNode());
    // Moves b in the world while its local transform stays equal to that of a, so a comparison of
    // world data would fail.
    parent->SetTranslate(NiPoint3(4, 4, 4));
    parent->AttachChild(b);
    parent->Update(0.0f);
    // Besides the selective bits, the no-sort bit is set on b alone and must not count as a
    // difference either.
    b->SetFlags(b->GetFlags() | NiAVObject::SELECTIVE_UPDATE_MASK | NiAVObject::SELECTIVE_XFORMS_MASK |
                NiAVObject::NO_SORT_MASK);
    EXPECT_TRUE(a->IsEqualTo(b));

    b->SetAppCulled(true);
    EXPECT_FALSE(a->IsEqualTo(b));
    // Each change is undone before the next one, so every failed comparison has a single cause.
    b->SetAppCulled(false);
    // A small difference must be enough: scales are compared without a tolerance that would hide
    // 0.0001.
    b->SetScale(1.0001f);
    EXPECT_FALSE(a->IsEqualTo(b));
    b->SetScale(1.0f);
    new TestCollisionObject(b);
    EXPECT_FALSE(a->IsEqualTo(b)) << "one collision object against none";
    // The two collision objects are different instances, each with an owner, so equality looks at
    // what they are and not at the pointers.
    new TestCollisionObject(a);
    EXPECT_TRUE(a->IsEqualTo(b));
}

TEST(NiAVObject, TheDebugListingNamesTransformsFlagsPropertiesAndTheCollisionObject)
{
    NiPointer<TestLeaf> leaf(new TestLeaf("listed", NiBound(NiPoint3::ZERO, 1.5f)));
    leaf->SetTranslate(NiPoint3(1, 2, 3));
    leaf->SetAppCulled(true);
    // The transform has to be updated before the bound, because the world bound is the model bound
    // carried through the world transform. The centre goes from the origin to (1, 2, 3) and the
    // radius stays 1.5 at scale 1.
    leaf->UpdateWorldData();
    leaf->UpdateWorldBound();
    NiPointer<NiAlphaProperty> alpha(new NiAlphaProperty());
    leaf->AddProperty(alpha);
    std::vector<std::string> lines = DebugLines(leaf);
    EXPECT_TRUE(HasLine(lines, "--- NiAVObject ---"));
    EXPECT_TRUE(HasLine(lines, "m_bAppCulled = true"));
    EXPECT_TRUE(HasLine(lines, "m_localTranslate = (1,2,3)"));
    EXPECT_TRUE(HasLine(lines, "m_localRotate = ((1,0,0),(0,1,0),(0,0,1))"));
    EXPECT_TRUE(HasLine(lines, "m_fLocalScale = 1"));
    EXPECT_TRUE(HasLine(lines, "m_kWorldBound = (1, 2, 3) , 1.5"));
    EXPECT_TRUE(HasLine(lines, "SelUpdateRigid = true"));
    EXPECT_TRUE(HasLine(lines, "SelUpdate = false"));
    bool hasProperty = false;
    for (const std::string& line : lines) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. What follows the equals sign differs from run to run and is left out.
        hasProperty = hasProperty || line.rfind("NiAlphaProperty = ", 0) == 0;
    }
    EXPECT_TRUE(hasProperty);
    // Property lines come after the other fields, so without a collision object the last line is
    // the property's. Once one is attached, its line follows and becomes the last.
    EXPECT_EQ(lines.back().rfind("NiAlphaProperty = ", 0), 0u) << "no collision line without one";
    new TestCollisionObject(leaf);
    lines = DebugLines(leaf);
    EXPECT_EQ(lines.back().rfind("m_spCollisionObject = ", 0), 0u);
}
