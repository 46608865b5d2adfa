// Object palettes: lazy lookups through the scene root, removal, stream and cloning; and the
// collision-object base as seen through its owner.
#include "support/NifFileBuilder.h"
#include "SceneTestClasses.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiDefaultAVObjectPalette.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"

#include <gtest/gtest.h>

using test::TestCollisionObject;
using test::TestLeaf;

namespace {

// A root with two named leaves. arm is child 0 and leg is child 1, which the tests use to find the
// counterparts in loaded and cloned scenes.
struct PaletteScene {
    NiPointer<NiNode> root;
    NiPointer<TestLeaf> arm;
    NiPointer<TestLeaf> leg;

    PaletteScene()
    {
        root = new NiNode();
        root->SetName("body");
        // Empty bounds are enough, since palettes look at names and not at geometry.
        arm = new TestLeaf("arm", NiBound());
        leg = new TestLeaf("leg", NiBound());
        root->AttachChild(arm);
        root->AttachChild(leg);
    }
};

} // namespace

// A lookup asks the palette's own map first and searches the scene below the root by name on a
// miss. A hit is stored, so later lookups no longer depend on the object's name.
TEST(NiDefaultAVObjectPalette, LooksUpUnknownNamesOnceThroughTheSceneRoot)
{
    PaletteScene scene;
    NiPointer<NiDefaultAVObjectPalette> palette(new NiDefaultAVObjectPalette(scene.root));
    EXPECT_EQ(palette->GetAVObject("tail"), nullptr);
    EXPECT_EQ(palette->GetCount(), 0u) << "a miss adds no entry";

    EXPECT_EQ(palette->GetAVObject("arm"), scene.arm.Get());
    EXPECT_TRUE(palette->Contains("arm"));
    // Renaming after the first lookup separates the two sources: a scene search for arm would now
    // fail, so the answer must come from the map.
    scene.arm->SetName("renamed");
    EXPECT_EQ(palette->GetAVObject("arm"), scene.arm.Get()) << "served from the map";

    // Setting null removes the entry instead of storing a null, so the next lookup is free to
    // search again.
    palette->SetAVObject("arm", nullptr);
    EXPECT_FALSE(palette->Contains("arm"));
    EXPECT_EQ(palette->GetAVObject("arm"), nullptr) << "searched again, and the name is gone";
    EXPECT_EQ(palette->GetAVObject("renamed"), scene.arm.Get());

    // No object in the scene is called alias, so this name can be answered from the map alone.
    palette->SetAVObject("alias", scene.leg);
    EXPECT_EQ(palette->GetAVObject("alias"), scene.leg.Get());
    palette->SetAVObject("alias", scene.arm);
    EXPECT_EQ(palette->GetAVObject("alias"), scene.arm.Get()) << "replaced";

    NiPointer<NiDefaultAVObjectPalette> rootless(new NiDefaultAVObjectPalette());
    EXPECT_EQ(rootless->GetAVObject("arm"), nullptr);
    // A null name is answered with null, like any miss.
    EXPECT_EQ(rootless->GetAVObject(nullptr), nullptr);
}

TEST(NiDefaultAVObjectPalette, EqualPalettesFindEveryNameOfEachOther)
{
    PaletteScene scene;
    NiPointer<NiDefaultAVObjectPalette> a(new NiDefaultAVObjectPalette(scene.root));
    NiPointer<NiDefaultAVObjectPalette> b(new NiDefaultAVObjectPalette(scene.root));
    // The two palettes get different entries, arm in one and leg in the other. Equality compares
    // the counts and then what each name leads to, not whether the maps hold the same names.
    a->GetAVObject("arm");
    b->SetAVObject("leg", scene.leg);
    EXPECT_TRUE(a->IsEqualTo(b)) << "b finds arm through its root; both hold one entry";
    b->SetAVObject("extra", scene.leg);
    EXPECT_FALSE(a->IsEqualTo(b)) << "different counts";
    // Each palette has now been given one extra entry, but no object in the scene carries this
    // name, so the other palette cannot resolve it.
    a->SetAVObject("ghost", scene.arm);
    EXPECT_FALSE(a->IsEqualTo(b)) << "b finds nothing named ghost";
}

TEST(NiDefaultAVObjectPalette, SaveAndLoadKeepTheRootAndEntries)
{
    PaletteScene scene;
    NiPointer<NiDefaultAVObjectPalette> palette(new NiDefaultAVObjectPalette(scene.root));
    palette->GetAVObject("arm");
    // The leaf is called leg, so foot cannot be found again by searching. It comes back after
    // loading only if the entry itself was saved.
    palette->SetAVObject("foot", scene.leg);

    char* buffer = nullptr;
    uint32_t size = 0;
    {
        NifStream saver;
        // Without the scene in the file, the palette's links would have nothing to refer to. The
        // order of insertion is also the order in which the loader returns the top objects.
        saver.InsertTopObject(scene.root);  // the palette saves nothing of the scene itself
        saver.InsertTopObject(palette);
        ASSERT_TRUE(saver.SaveBuffer(buffer, size));
    }
    NifStream loader;
    const bool loaded = loader.LoadBuffer(buffer, size);
    // The saver allocates the buffer and the caller frees it. Freeing before the assertion avoids
    // a leak when loading fails, and the loaded objects do not refer to the buffer.
    NiMemFree(buffer);
    ASSERT_TRUE(loaded) << loader.GetLastErrorText();
    auto* root = NiTypeCastTo<NiNode>(loader.GetTopObjectAt(0));
    auto* copy = NiTypeCastTo<NiDefaultAVObjectPalette>(loader.GetTopObjectAt(1));
    ASSERT_NE(root, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetScene(), root);
    // Checked before the lookups, because a lookup that had to search would add an entry and hide
    // a missing one.
    EXPECT_EQ(copy->GetCount(), 2u);
    EXPECT_EQ(copy->GetAVObject("arm"), root->GetAt(0));
    EXPECT_EQ(copy->GetAVObject("foot"), root->GetAt(1));
    EXPECT_TRUE(copy->IsEqualTo(palette));
}

TEST(NiDefaultAVObjectPalette, LoadingSkipsEntriesWithoutANameOrObjectAndRefusesOtherKinds)
{
    // Block 0: a node "hand"; block 1: a palette over it with three entries.
    auto makeFile = [](uint32_t thirdLink) {
        test::NifFileSpec spec;
        // The first argument of AddBlock below is an index into this list, while links between
        // objects are block numbers.
        spec.types = {"NiNode", "NiDefaultAVObjectPalette", "NiFloatExtraData"};
        spec.strings = {"hand"};
        test::NifBytes node = spec.NewBlock();
        // Name as an index into the string table, no extra data, no controller.
        node.U32(0).U32(0).U32(NifStream::NULL_LINK);
        node.U16(NiAVObject::DEFAULT_FLAGS).F32(0).F32(0).F32(0);
        for (int i = 0; i < 9; ++i) {
            // Positions 0, 4 and 8 of the nine are the diagonal, so this writes an identity
            // rotation.
            node.F32(i % 4 == 0 ? 1.0f : 0.0f);
        }
        // Scale 1, no properties and no collision object, then two empty lists that belong to the
        // node itself.
        node.F32(1.0f).U32(0).U32(NifStream::NULL_LINK).U32(0).U32(0);
        spec.AddBlock(0, node);
        test::NifBytes palette = spec.NewBlock();
        // The scene link to block 0, followed by the number of entries.
        palette.U32(0).U32(3);
        palette.Text("").U32(0);                   // no name: skipped
        palette.Text("nothing").U32(NifStream::NULL_LINK);  // no object: skipped
        palette.Text("grip").U32(thirdLink);
        spec.AddBlock(1, palette);
        spec.AddBlock(2, spec.NewBlock().U32(NifStream::NULL_LINK).F32(1.0f));
        // The palette is listed first, so it is top object 0 and the node is top object 1, the
        // reverse of the block order.
        spec.tops = {1, 0};
        return test::BuildNif(spec);
    };

    const std::vector<uint8_t> good = makeFile(0);
    NifStream stream;
    ASSERT_TRUE(stream.LoadBuffer(good.data(), static_cast<uint32_t>(good.size()))) << stream.GetLastErrorText();
    auto* palette = NiTypeCastTo<NiDefaultAVObjectPalette>(stream.GetTopObjectAt(0));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetCount(), 1u);
    EXPECT_EQ(palette->GetAVObject("grip"), stream.GetTopObjectAt(1));

    // Link 2 leads to the extra-data block. Unlike a missing object, an object of the wrong kind
    // makes the whole load fail instead of skipping the entry.
    const std::vector<uint8_t> bad = makeFile(2);
    NifStream refused;
    EXPECT_FALSE(refused.LoadBuffer(bad.data(), static_cast<uint32_t>(bad.size())))
        << "an entry naming extra data is not a scene object";
}

TEST(NiDefaultAVObjectPalette, AClonePointsIntoTheClonedSceneAndDropsOtherEntries)
{
    PaletteScene scene;
    NiPointer<NiDefaultAVObjectPalette> palette(new NiDefaultAVObjectPalette(scene.root));
    palette->GetAVObject("arm");
    // This leaf is not attached below the root, so cloning the scene does not clone it.
    NiPointer<TestLeaf> outside(new TestLeaf("outside", NiBound()));
    palette->SetAVObject("outside", outside);

    // Scene and palette in one operation, as the animation system clones them.
    NiCloneContext context;
    context.m_uiCopyType = NiCloneContext::COPY_EXACT;
    // Both clones are made in one context before either fixup runs. The fixup replaces original
    // objects with their clones, so it needs the scene's clones to be known already.
    NiPointer<NiNode> rootCopy = NiTypeCastTo<NiNode>(scene.root->CreateClone(context));
    NiPointer<NiDefaultAVObjectPalette> copy = NiTypeCastTo<NiDefaultAVObjectPalette>(palette->CreateClone(context));
    scene.root->CloneFixup(context);
    palette->CloneFixup(context);

    EXPECT_EQ(copy->GetScene(), rootCopy.Get());
    EXPECT_EQ(copy->GetCount(), 1u) << "the entry whose object was not cloned is dropped";
    EXPECT_TRUE(copy->Contains("arm"));
    EXPECT_EQ(copy->GetAVObject("arm"), rootCopy->GetAt(0));
    EXPECT_EQ(copy->GetAVObject("leg"), rootCopy->GetAt(1)) << "found lazily in the cloned scene";

    // Cloned alone, the palette keeps searching the original scene.
    NiPointer<NiDefaultAVObjectPalette> alone = NiTypeCastTo<NiDefaultAVObjectPalette>(palette->Clone());
    EXPECT_EQ(alone->GetScene(), scene.root.Get());
    // Neither stored object was cloned in this operation, so both entries are dropped. The names
    // are not lost for good: a lookup can still find those in the original scene.
    EXPECT_EQ(alone->GetCount(), 0u);
    EXPECT_EQ(alone->GetAVObject("leg"), scene.leg.Get());
}

TEST(NiCollisionObject, SavedWithItsOwnerAndEqualWhenBothHaveOwners)
{
    NiPointer<TestLeaf> owner(new TestLeaf("owner", NiBound()));
    // Passing the owner links both ways, so the owner now holds this collision object too.
    NiPointer<TestCollisionObject> collision(new TestCollisionObject(owner));
    NiPointer<TestCollisionObject> loose(new TestCollisionObject());
    // One has an owner and the other has none, which makes them unequal. Two without owners are
    // equal, as the next check shows.
    EXPECT_FALSE(collision->IsEqualTo(loose));
    EXPECT_TRUE(loose->IsEqualTo(NiPointer<TestCollisionObject>(new TestCollisionObject())));

    char* buffer = nullptr;
    uint32_t size = 0;
    {
        NifStream saver;
        // Inserted ahead of its owner so that it comes back as top object 0, although the owner
        // refers to it as well.
        saver.InsertTopObject(collision);
        saver.InsertTopObject(owner);
        ASSERT_TRUE(saver.SaveBuffer(buffer, size));
    }
    NifStream loader;
    const bool ok = loader.LoadBuffer(buffer, size);
    NiMemFree(buffer);
    ASSERT_TRUE(ok) << loader.GetLastErrorText();
    auto* loaded = NiTypeCastTo<TestCollisionObject>(loader.GetTopObjectAt(0));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetSceneGraphObject(), nullptr);
    // Both directions of the link must be restored, and to this same object, not to a second copy
    // made through the owner.
    EXPECT_EQ(loaded->GetSceneGraphObject()->GetCollisionObject(), loaded);
    EXPECT_STREQ(loaded->GetSceneGraphObject()->GetName().CStr(), "owner");
    EXPECT_TRUE(loaded->IsEqualTo(collision));

    NiPointer<TestLeaf> ownerCopy = NiTypeCastTo<TestLeaf>(owner->Clone());
    ASSERT_NE(ownerCopy->GetCollisionObject(), nullptr);
    // Cloning the owner makes a new collision object for the clone. Sharing the old one could not
    // work, as it points back at a single owner.
    EXPECT_NE(ownerCopy->GetCollisionObject(), collision.Get());
    EXPECT_EQ(ownerCopy->GetCollisionObject()->GetSceneGraphObject(), ownerCopy.Get());
}
