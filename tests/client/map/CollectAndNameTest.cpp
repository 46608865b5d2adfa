// Render entries collected from a model and the shader names composed for them: the entry kind follows
// the requested type, the geometry (skinned or not, flag bits 12-14, specular) and the options; the name
// selects the material of that name (an empty name the renderer's default material).
#include "MapTestSupport.h"

#include "support/animation/SkinnedModel.h"

#include "client/map/CGeometry.h"
#include "client/map/CsNodeObj.h"
#include "client/map/MapGlobals.h"

#include "engine/main/render/NiMaterial.h"
#include "engine/main/geometry/NiSkinPartition.h"
#include "engine/main/scene/NiSpecularProperty.h"

#include <functional>
#include <string>

using namespace map_test;

namespace {

// A row's list is compared with the collected entries index by index, so its order is part of the
// expectation. An empty shader string stands for the default material.
struct ExpectedEntry {
    std::string geometry;
    int32_t type;
    std::string shader;
};

// The tree is made by a function and not stored, so a row gets a fresh tree when it runs, and
// flags or materials put on shapes by one row cannot reach the next. The static table itself holds
// no engine objects.
struct CollectCase {
    const char* what;
    std::function<NiPointer<NiNode>()> build;
    int32_t type;
    bool skinnedFirst;
    bool outline;
    int32_t colorMode;
    std::vector<ExpectedEntry> expected;
};

// The animation tests' skinned model (two skinned bodies) with a rigid sword after them.
NiPointer<NiNode> TwoSkinnedOneRigid()
{
    test::SkinnedModel model = test::BuildSkinnedModel();
    model.bodyHigh->GetSkinInstance()->SetSkinPartition(new NiSkinPartition());
    model.bodyLow->GetSkinInstance()->SetSkinPartition(new NiSkinPartition());
    // Attached after both bodies, which is why it is expected as the third entry.
    model.root->AttachChild(Triangle("Sword"));
    return model.root;
}

// A walk down this tree meets SkinA, RigidA, SkinB, RigidB. With skinned parts first the expected
// order is SkinA, SkinB, RigidA, RigidB, so the split must keep the order inside both groups.
// SkinB and RigidB sit one node deeper, which also makes the walk descend.
NiPointer<NiNode> Interleaved()
{
    NiNode* root = Node("Root");
    NiNode* bone = Node("Bone");
    root->AttachChild(bone);
    root->AttachChild(SkinnedTriangle("SkinA", root, bone));
    root->AttachChild(Triangle("RigidA"));
    root->AttachChild(Node("Group", {SkinnedTriangle("SkinB", root, bone), Triangle("RigidB")}));
    return root;
}

// The bits are added to the flags the shape already has, so the defaults survive and a row differs
// from another only by its own bits.
NiPointer<NiNode> OneRigid(uint16_t flags = 0)
{
    NiTriShape* shape = Triangle("Rigid");
    shape->SetFlags(shape->GetFlags() | flags);
    return Node("Root", {shape});
}

// The bone hangs under the same root as the shape that is skinned to it, so the returned root
// keeps both in one tree.
NiPointer<NiNode> OneSkinned(uint16_t flags = 0, bool specular = false)
{
    NiNode* root = Node("Root");
    NiNode* bone = Node("Bone");
    root->AttachChild(bone);
    NiTriShape* shape = SkinnedTriangle("Skinned", root, bone);
    shape->SetFlags(shape->GetFlags() | flags);
    if (specular) {
        // The property has to be switched on as well as attached, because the row that uses it is
        // about an enabled one.
        auto* property = new NiSpecularProperty();
        property->SetSpecular(true);
        shape->AddProperty(property);
    }
    root->AttachChild(shape);
    return root;
}

const std::vector<CollectCase>& Cases()
{
    // After the description and the builder, a row gives the requested type, skinned first, the
    // outline option, the colour mode and the expected entries. The type in an expected entry can
    // differ from the requested one: on rigid geometry 2 becomes 4 and 3 becomes 5, while skinned
    // geometry keeps 2 or 3.
    static const std::vector<CollectCase> cases = {
        {"two skinned parts and a rigid one, skinned first", TwoSkinnedOneRigid, 2, true, true, 0,
         {{"BodyHigh", 2, "Char_OutLine_Normal"}, {"BodyLow", 2, "Char_OutLine_Normal"}, {"Sword", 4, "OutLine_Normal"}}},
        {"interleaved parts keep walk order within each group", Interleaved, 2, true, true, 0,
         {{"SkinA", 2, "Char_OutLine_Normal"},
          {"SkinB", 2, "Char_OutLine_Normal"},
          {"RigidA", 4, "OutLine_Normal"},
          {"RigidB", 4, "OutLine_Normal"}}},
        {"a character outline on rigid geometry is a mesh outline", [] { return OneRigid(); }, 2, false, true, 0,
         {{"Rigid", 4, "OutLine_Normal"}}},
        {"a grey character outline on rigid geometry is a grey mesh outline", [] { return OneRigid(); }, 3, false, true,
         0, {{"Rigid", 5, "OutLine_Gray"}}},
        {"flag bit 12 makes a plain entry", [] { return OneSkinned(0x1000); }, 2, true, true, 0, {{"Skinned", 0, ""}}},
        {"flag bit 14 names a plain entry BlurEffect", [] { return OneRigid(0x4000); }, 0, false, true, 0,
         {{"Rigid", 0, "BlurEffect"}}},
        {"flag bit 13 drops the outline and adds _AT", [] { return OneSkinned(0x2000); }, 2, true, true, 0,
         {{"Skinned", 2, "Char_NoOutLine_Normal_AT"}}},
        {"an enabled specular property adds _Spec", [] { return OneSkinned(0, true); }, 2, true, true, 0,
         {{"Skinned", 2, "Char_OutLine_Normal_Spec"}}},
        {"the outline option off gives NoOutLine", [] { return OneRigid(); }, 4, false, false, 0,
         {{"Rigid", 4, "NoOutLine_Normal"}}},
        {"colour mode 2 on a grey character outline", [] { return OneSkinned(); }, 3, true, true, 2,
         {{"Skinned", 3, "Char_OutLine_Gray_Gray"}}},
        {"colour mode 1 on a character outline", [] { return OneSkinned(); }, 2, true, true, 1,
         {{"Skinned", 2, "Char_OutLine_Normal_Color"}}},
        {"a terrain entry with flag bit 13", [] { return OneRigid(0x2000); }, 1, false, true, 0, {{"Rigid", 1, "_AT"}}},
        {"a plain entry has no name", [] { return OneRigid(); }, 0, false, true, 0, {{"Rigid", 0, ""}}},
    };
    return cases;
}

class CollectAndName : public MapTest {
protected:
    // Rows switch the global outline option off, and a failed ASSERT can leave the loop in the
    // middle of such a row. Restoring it in the destructor covers that exit too.
    ~CollectAndName() override { g_bOutLine = true; }
};

TEST_F(CollectAndName, EntriesAndShaderNamesFollowTypeGeometryAndOptions)
{
    ASSERT_NE(m_pRenderer->GetDefaultMaterial(), nullptr);
    for (const CollectCase& row : Cases()) {
        SCOPED_TRACE(row.what);
        // Set before the entries are collected and named, since the option decides between the
        // OutLine and NoOutLine names.
        g_bOutLine = row.outline;
        NiPointer<NiNode> root = row.build();
        CsNodeObj node;
        node.SetNode(root, row.type, row.skinnedFirst);
        // Fatal on a mismatch, because the loop further down indexes the expected list with the
        // entry number.
        ASSERT_EQ(node.GetEntryCount(), static_cast<int32_t>(row.expected.size()));
        for (int32_t i = 0; i < node.GetEntryCount(); ++i)
            node.GetEntry(i)->SetColorMode(row.colorMode);
        // The colour modes must be in place before this call: mode 1 adds _Color and mode 2 adds
        // _Gray to the name that picks the material.
        node.ApplyShaders();

        for (int32_t i = 0; i < node.GetEntryCount(); ++i) {
            const ExpectedEntry& expected = row.expected[static_cast<size_t>(i)];
            CGeometry* entry = node.GetEntry(i);
            EXPECT_STREQ(entry->GetNiGeometry()->GetName(), expected.geometry.c_str());
            EXPECT_EQ(entry->GetType(), expected.type) << expected.geometry;
            char name[CsNodeObj::SHADER_NAME_SIZE];
            CsNodeObj::GetShaderName(entry, name);
            EXPECT_EQ(std::string(name), expected.shader) << expected.geometry;
            NiMaterial* active = entry->GetNiGeometry()->GetActiveMaterial();
            // Fatal, since the material's name is read through this pointer below.
            ASSERT_NE(active, nullptr) << expected.geometry;
            if (expected.shader.empty())
                EXPECT_EQ(active, m_pRenderer->GetDefaultMaterial()) << expected.geometry;
            else
                EXPECT_STREQ(active->GetName(), expected.shader.c_str()) << expected.geometry;
        }
        node.Release();
    }
}

// Checks the class behind the type code. Type 2 is requested on a rigid shape, so the entry must
// be the mesh outline and not the character one.
TEST_F(CollectAndName, KindsAreTheClassesOfTheirTypeCodes)
{
    NiPointer<NiNode> root = OneRigid();
    CsNodeObj mesh;
    mesh.SetNode(root, 2, false);
    EXPECT_NE(dynamic_cast<CGeomMeshOutLine*>(mesh.GetEntry(0)), nullptr);
    // The cast above would also accept a class derived from CGeomMeshOutLine, so the grey class is
    // ruled out separately.
    EXPECT_EQ(dynamic_cast<CGeomMeshOutLine_Gray*>(mesh.GetEntry(0)), nullptr);
    mesh.Release();
    CsNodeObj gray;
    gray.SetNode(root, 3, false);
    EXPECT_NE(dynamic_cast<CGeomMeshOutLine_Gray*>(gray.GetEntry(0)), nullptr);
    gray.Release();
}

// The tree holds one shape, so a count of zero comes from the type code 9 and not from an empty
// tree.
TEST_F(CollectAndName, AnUnknownTypeCollectsNothing)
{
    NiPointer<NiNode> root = OneRigid();
    CsNodeObj node;
    node.SetNode(root, 9, false);
    EXPECT_EQ(node.GetEntryCount(), 0);
}

} // namespace
