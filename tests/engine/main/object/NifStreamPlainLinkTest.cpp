// Plain links after a load: skin bones and root parent, palette root, unaffected nodes and a collision
// object's owner point at objects without holding them. A file whose top objects leave such an object
// to nothing but the load must fail, instead of handing out objects that point at freed memory.
#include "MeshTestSupport.h"
#include "SceneTestClasses.h"
#include "SkinTestSupport.h"

#include "engine/main/scene/NiDefaultAVObjectPalette.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/geometry/NiTriShape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using test::TestCollisionObject;
using test::TestLeaf;

namespace {

class PlainLinkTest : public test::MeshTest {
protected:
    static void SetUpTestSuite()
    {
        test::MeshTest::SetUpTestSuite();
        test::RegisterSkinClasses();
    }
};

NiPointer<NiNode> NamedNode(const char* name)
{
    NiPointer<NiNode> node = new NiNode();
    node->SetName(name);
    return node;
}

// The saved file with top object `top` linking object `link` instead (the list ends the file).
std::vector<uint8_t> WithTopLink(std::vector<uint8_t> bytes, uint32_t topCount, uint32_t top, uint32_t link)
{
    std::memcpy(bytes.data() + bytes.size() - 4 * (topCount - top), &link, 4);
    return bytes;
}

// One graph saved by the writer: its top objects, the top link to change and the object it then
// names, and what the plain link of the loaded original must point at.
struct Case {
    const char* what;
    std::function<std::vector<NiObjectPtr>()> build;
    uint32_t top;
    uint32_t newLink;
    // Checks the links of the file as saved (loaded into `stream`).
    std::function<void(NifStream& stream)> checkOriginal;
};

// A skinned triangle as the first child of "root", its bones after it; the skin instance names the
// root as its root parent. Registered in that order, the shape is object 1.
std::vector<NiObjectPtr> SkinnedScene()
{
    NiPointer<NiNode> root = NamedNode("root");
    NiPointer<NiNode> bone0 = NamedNode("b0");
    NiPointer<NiNode> bone1 = NamedNode("b1");
    NiPointer<NiTriShapeData> data = test::MakeTriangleData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
    NiPointer<NiSkinData> skin = test::MakeSkinData({test::BoneWeights{{0, 1.0f}, {1, 0.5f}},
                                                     test::BoneWeights{{1, 0.5f}, {2, 1.0f}}});
    NiAVObject* bones[] = {bone0, bone1};
    NiPointer<NiTriShape> shape = new NiTriShape(data);
    shape->SetSkinInstance(new NiSkinInstance(skin, root, bones));
    root->AttachChild(shape);
    root->AttachChild(bone0);
    root->AttachChild(bone1);
    return {NiObjectPtr(root)};
}

// A palette over a scene, saved as two tops: the palette (object 0) and the scene root (object 1).
std::vector<NiObjectPtr> PaletteScene()
{
    NiPointer<NiNode> root = NamedNode("body");
    NiPointer<TestLeaf> arm = new TestLeaf("arm", NiBound());
    root->AttachChild(arm);
    NiPointer<NiDefaultAVObjectPalette> palette = new NiDefaultAVObjectPalette(root);
    palette->SetAVObject("hand", arm);
    return {NiObjectPtr(palette), NiObjectPtr(root)};
}

// A light (object 1) as the first child of "room"; its sibling "shadow" is unaffected by it.
std::vector<NiObjectPtr> LightScene()
{
    NiPointer<NiNode> root = NamedNode("room");
    NiPointer<NiPointLight> light = new NiPointLight();
    NiPointer<NiNode> shadow = NamedNode("shadow");
    root->AttachChild(light);
    root->AttachChild(shadow);
    light->AttachUnaffectedNode(shadow);
    return {NiObjectPtr(root)};
}

// A leaf (object 1) under "root" with a collision object (object 2) pointing back at it.
std::vector<NiObjectPtr> CollisionScene()
{
    NiPointer<NiNode> root = NamedNode("root");
    NiPointer<TestLeaf> leaf = new TestLeaf("leaf", NiBound());
    root->AttachChild(leaf);
    new TestCollisionObject(leaf);  // the leaf holds it
    return {NiObjectPtr(root)};
}

} // namespace

TEST_F(PlainLinkTest, ATopListThatLeavesAPlainLinkTargetUnownedFailsTheLoad)
{
    const Case cases[] = {
        {"skin instance root parent and bones", SkinnedScene, 0, 1,
         [](NifStream& stream) {
             auto* root = NiTypeCastTo<NiNode>(stream.GetTopObjectAt(0));
             ASSERT_NE(root, nullptr);
             auto* shape = NiTypeCastTo<NiTriShape>(root->GetAt(0));
             ASSERT_NE(shape, nullptr);
             NiSkinInstance* instance = shape->GetSkinInstance();
             ASSERT_NE(instance, nullptr);
             EXPECT_EQ(instance->GetRootParent(), root);
             EXPECT_EQ(instance->GetBone(1), root->GetAt(2));
         }},
        {"palette scene root", PaletteScene, 1, 0,
         [](NifStream& stream) {
             auto* palette = NiTypeCastTo<NiDefaultAVObjectPalette>(stream.GetTopObjectAt(0));
             ASSERT_NE(palette, nullptr);
             EXPECT_EQ(palette->GetScene(), stream.GetTopObjectAt(1));
             EXPECT_STREQ(palette->GetAVObject("hand")->GetName().CStr(), "arm");
         }},
        {"light's unaffected node", LightScene, 0, 1,
         [](NifStream& stream) {
             auto* root = NiTypeCastTo<NiNode>(stream.GetTopObjectAt(0));
             ASSERT_NE(root, nullptr);
             auto* light = NiTypeCastTo<NiPointLight>(root->GetAt(0));
             ASSERT_NE(light, nullptr);
             EXPECT_TRUE(light->IsUnaffectedNode(NiTypeCastTo<NiNode>(root->GetAt(1))));
         }},
        {"collision object's owner", CollisionScene, 0, 2,
         [](NifStream& stream) {
             auto* root = NiTypeCastTo<NiNode>(stream.GetTopObjectAt(0));
             ASSERT_NE(root, nullptr);
             NiAVObject* leaf = root->GetAt(0);
             ASSERT_NE(leaf, nullptr);
             ASSERT_NE(leaf->GetCollisionObject(), nullptr);
             EXPECT_EQ(leaf->GetCollisionObject()->GetSceneGraphObject(), leaf);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<NiObjectPtr> tops = c.build();
        std::vector<NiObject*> topPointers;
        for (const NiObjectPtr& top : tops) {
            topPointers.push_back(top);
        }
        const std::vector<uint8_t> saved = test::SaveObjects(topPointers);
        {
            NifStream original;
            ASSERT_TRUE(test::LoadBytes(original, saved)) << original.GetLastErrorText();
            c.checkOriginal(original);
        }

        // One changed top link: the object the links point at is now owned by nothing.
        NifStream changed;
        const uint32_t liveBefore = NiRefObject::GetTotalObjectCount();
        EXPECT_FALSE(test::LoadBytes(changed, WithTopLink(saved, static_cast<uint32_t>(tops.size()), c.top,
                                                          c.newLink)));
        EXPECT_EQ(changed.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
        EXPECT_EQ(changed.GetTopObjectCount(), 0u);
        EXPECT_EQ(NiRefObject::GetTotalObjectCount(), liveBefore) << "the failed load freed what it made";
    }
}

TEST_F(PlainLinkTest, TheTopListMayOwnARootParentButTheSkinInstanceCannot)
{
    // The skin instance alone as a top object and the root as another: the root is owned by the list.
    const std::vector<NiObjectPtr> scene = SkinnedScene();
    auto* root = NiTypeCastTo<NiNode>(scene[0].Get());
    auto* shape = NiTypeCastTo<NiTriShape>(root->GetAt(0));
    const std::vector<uint8_t> saved = test::SaveObjects({shape->GetSkinInstance(), root});

    NifStream stream;
    ASSERT_TRUE(test::LoadBytes(stream, saved)) << stream.GetLastErrorText();
    auto* instance = NiTypeCastTo<NiSkinInstance>(stream.GetTopObjectAt(0));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetRootParent(), stream.GetTopObjectAt(1));

    // Saved without the root, the instance still writes it (it registers its root parent), but then
    // nothing in the file owns it.
    NifStream alone;
    EXPECT_FALSE(test::LoadBytes(alone, test::SaveObjects({shape->GetSkinInstance()})));
    EXPECT_EQ(alone.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
}
