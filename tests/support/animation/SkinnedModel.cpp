/*
 * Builds a bone chain with two one-triangle meshes and a controller that switches their skins by
 * level, then collects pointers to the parts by name. Building ends in the same lookup that serves
 * loaded or cloned models, so both routes fill the struct alike. Only the root is held by a smart
 * pointer; the other pointers are valid while the scene keeps those parts.
 */
#include "support/animation/SkinnedModel.h"

#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/system/NiMemObject.h"

namespace test {
namespace {

NiNode* NamedNode(const char* name)
{
    auto* node = new NiNode();
    node->SetName(NiSharedString(name));
    return node;
}

} // namespace

NiTriShape* NamedTriangle(const char* name)
{
    auto* vertices = static_cast<NiPoint3*>(NiMemAlloc(3 * sizeof(NiPoint3)));
    vertices[0] = NiPoint3(0, 0, 0);
    vertices[1] = NiPoint3(1, 0, 0);
    vertices[2] = NiPoint3(0, 1, 0);
    auto* triangles = static_cast<uint16_t*>(NiMemAlloc(3 * sizeof(uint16_t)));
    triangles[0] = 0;
    triangles[1] = 1;
    triangles[2] = 2;
    auto* shape = new NiTriShape(3, vertices, nullptr, nullptr, nullptr, 0, 0, 1, triangles);
    shape->SetName(NiSharedString(name));
    return shape;
}

NiSkinInstance* MakeSkinInstance(NiNode* root, NiNode* bone)
{
    NiTransform identity;
    identity.MakeIdentity();
    auto* data = new NiSkinData(1, identity);
    NiAVObject* bones[1] = {bone};
    return new NiSkinInstance(data, root, bones);
}

// The root must not be null, since every lookup goes through it. The controller is searched for by
// its runtime type, which is what permits the static cast.
SkinnedModel SkinnedModel::Wrap(NiNode* root)
{
    SkinnedModel model;
    model.root = root;
    auto find = [root](const char* name) { return root->FindByName(NiSharedString(name)); };
    model.bip = NiTypeCastTo<NiNode>(find("Bip01"));
    model.spine = NiTypeCastTo<NiNode>(find("Spine"));
    model.head = NiTypeCastTo<NiNode>(find("Head"));
    model.bodyHigh = NiTypeCastTo<NiTriShape>(find("BodyHigh"));
    model.bodyLow = NiTypeCastTo<NiTriShape>(find("BodyLow"));
    model.lod = static_cast<NiBoneLODController*>(root->GetController(NiBoneLODController::ms_kRTTI));
    return model;
}

SkinnedModel BuildSkinnedModel(int32_t level)
{
    NiNode* root = NamedNode("Scene Root");
    NiNode* bip = NamedNode("Bip01");
    NiNode* spine = NamedNode("Spine");
    NiNode* head = NamedNode("Head");
    root->AttachChild(bip);
    bip->AttachChild(spine);
    spine->AttachChild(head);
    NiTriShape* high = NamedTriangle("BodyHigh");
    NiTriShape* low = NamedTriangle("BodyLow");
    root->AttachChild(high);
    root->AttachChild(low);
    high->SetSkinInstance(MakeSkinInstance(root, head));
    // This instance belongs to none of the controller's pairs: levels 1 and 2 get new ones below,
    // whereas level 0 reuses the one "BodyHigh" already carries. A test can thus tell an untouched
    // "BodyLow" from a switched one.
    low->SetSkinInstance(MakeSkinInstance(root, spine));

    auto* lod = new NiBoneLODController();
    lod->SetNumberOfBoneLODs(3);
    lod->SetBoneGroup(0, {head});
    lod->SetBoneGroup(1, {spine});
    lod->SetBoneGroup(2, {bip});
    lod->AddSkinPair(0, high, high->GetSkinInstance());
    lod->AddSkinPair(1, low, MakeSkinInstance(root, spine));
    lod->AddSkinPair(2, low, MakeSkinInstance(root, bip));
    lod->AddManagedGeometry(high);
    lod->AddManagedGeometry(low);
    lod->SetTarget(root);
    // The level is chosen last, when groups, skin pairs, managed meshes and target are all in
    // place.
    if (level != -1) {
        lod->SetBoneLOD(level);
    }
    return SkinnedModel::Wrap(root);
}

} // namespace test
