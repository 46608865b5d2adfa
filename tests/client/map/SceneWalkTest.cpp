// The scene walks over models built in the test: visible children, controller times and timing, flag
// bits, skinned geometry, and the material fade that a restore undoes.
#include "MapTestSupport.h"

#include "client/map/nsCSGBFUNC.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/scene/NiTimeController.h"
#include "engine/main/scene/NiVertexColorProperty.h"

#include <utility>

using namespace map_test;

namespace {

// A controller that animates nothing, with a settable key-time range.
class IdleController : public NiTimeController {
public:
    // The range starts at 0, so `end` is the value the longest-time walk compares.
    explicit IdleController(float end) { SetKeyTimes(0.0f, end); }
    void Update(float) override {}
    // Accepts any target, because the tests attach it to nodes, shapes and properties alike.
    bool AcceptsTarget(NiObjectNET*) const override { return true; }
};

template <class T> T* PropertyOf(NiAVObject* object, int type)
{
    return static_cast<T*>(object->GetPropertyByType(type));
}

TEST(SceneWalk, FirstVisibleChildSkipsCulledUnnamedAndDummyChildren)
{
    NiTriShape* culled = Triangle("Culled");
    culled->SetAppCulled(true);
    NiTriShape* unnamed = Triangle("");
    // Each child is passed over for a different reason: culled, without a name, or with a name
    // starting with Dummy. The root then has no visible child.
    NiPointer<NiNode> hidden = Node("Root", {culled, unnamed, Triangle("Dummy01")});
    EXPECT_EQ(nsCSGBFUNC::GetFirstVisibleChild(hidden), nullptr);

    NiTriShape* body = Triangle("Body");
    // Attached after the three others, so it is found by skipping them and not by being first.
    hidden->AttachChild(body);
    EXPECT_EQ(nsCSGBFUNC::GetFirstVisibleChild(hidden), body);
    EXPECT_EQ(nsCSGBFUNC::GetFirstVisibleChild(nullptr), nullptr);
}

// The walk has to look at the controllers of properties as well as those of nodes. The arm's
// controller ends at 2.5 and the one on the shape's material at 4.0, so the answer is 4.0.
// Stopping at scene objects would give 2.5.
TEST(SceneWalk, LongestAnimationTimeIsZeroWithoutControllersAndTheLatestEndWithThem)
{
    NiTriShape* shape = Triangle("Body");
    NiPointer<NiNode> root = Node("Root", {Node("Arm", {shape})});
    EXPECT_EQ(nsCSGBFUNC::GetMaxAnimTime(root), 0.0f);

    (new IdleController(2.5f))->SetTarget(root->GetAt(0));
    auto* material = new NiMaterialProperty();
    shape->AddProperty(material);
    (new IdleController(4.0f))->SetTarget(material);
    EXPECT_EQ(nsCSGBFUNC::GetMaxAnimTime(root), 4.0f);
    // The search returns the first controller it meets, the arm's, and not the one with the
    // longest time.
    EXPECT_EQ(nsCSGBFUNC::FindTimeController(root), root->GetAt(0)->GetControllers());
}

// One controller sits on a node, one on a shape and one on a property, so each step also checks
// that the walk reaches these three places.
TEST(SceneWalk, ApplicationInitTimingWaitsForTheStartAndApplicationTimeStartsThemAtOnce)
{
    NiTriShape* shape = Triangle("Body");
    NiPointer<NiNode> root = Node("Root", {shape});
    auto* onNode = new IdleController(1.0f);
    onNode->SetTarget(root);
    auto* onShape = new IdleController(1.0f);
    onShape->SetTarget(shape);
    auto* texturing = new NiTexturingProperty();
    shape->AddProperty(texturing);
    auto* onTexturing = new IdleController(1.0f);
    onTexturing->SetTarget(texturing);

    // Timing 1 selects APP_INIT and leaves the controllers inactive until StartTimeControllers
    // gives them a time. The last argument becomes the cycle type.
    nsCSGBFUNC::SetTimeControllers(root, 1, 0);
    for (NiTimeController* controller : {static_cast<NiTimeController*>(onNode), static_cast<NiTimeController*>(onShape),
                                         static_cast<NiTimeController*>(onTexturing)}) {
        EXPECT_FALSE(controller->GetActive());
        EXPECT_EQ(controller->GetAnimType(), NiTimeController::APP_INIT);
        EXPECT_EQ(controller->GetCycleType(), 0u);
    }
    nsCSGBFUNC::StartTimeControllers(root, 5.0f);
    for (NiTimeController* controller : {static_cast<NiTimeController*>(onNode), static_cast<NiTimeController*>(onShape),
                                         static_cast<NiTimeController*>(onTexturing)})
        EXPECT_TRUE(controller->GetActive()) << "started at the time";
    // Timing 0 selects APP_TIME, and the controllers stay active without a separate start.
    nsCSGBFUNC::SetTimeControllers(root, 0, 2);
    EXPECT_TRUE(onTexturing->GetActive());
    EXPECT_EQ(onTexturing->GetAnimType(), NiTimeController::APP_TIME);
    EXPECT_EQ(onTexturing->GetCycleType(), 2u);
}

// The shape is two levels below the root, so the bit must be carried down through the inner node.
// The second argument chooses between setting and clearing it.
TEST(SceneWalk, FlagBitsReachTheChildrenOfNodes)
{
    NiTriShape* shape = Triangle("Body");
    NiPointer<NiNode> root = Node("Root", {Node("Arm", {shape})});
    nsCSGBFUNC::SetFlagBits(root, true, 0x2000);
    EXPECT_NE(shape->GetFlags() & 0x2000, 0);
    nsCSGBFUNC::SetFlagBits(root, false, 0x2000);
    EXPECT_EQ(shape->GetFlags() & 0x2000, 0);
}

TEST(SceneWalk, SkinnedGeometryIsFoundPerChild)
{
    NiPointer<NiNode> root = Node("Root");
    NiNode* bone = Node("Bone");
    NiTriShape* body = SkinnedTriangle("Body", root, bone);
    NiTriShape* head = SkinnedTriangle("Head", root, bone);
    root->AttachChild(bone);
    // Puts one skinned mesh a level deeper, beside an unskinned one that must not be collected.
    root->AttachChild(Node("Upper", {Triangle("Hat"), body}));
    root->AttachChild(head);
    std::vector<NiGeometry*> found;
    nsCSGBFUNC::CollectSkinnedGeometries(found, root);
    // The walk finishes a child's subtree before going to the next child, so body, inside the
    // earlier node, comes before head. The single search below stops at body for the same reason.
    EXPECT_EQ(found, (std::vector<NiGeometry*>{body, head}));
    EXPECT_EQ(nsCSGBFUNC::FindSkinnedGeometry(root), body);
}

// Two triangles: one with its own alpha property (blend off, test on), vertex colours, a replacing
// texture and a half-transparent material; one with an opaque material and nothing else.
struct FadeModel {
    // Keeps the whole model alive. The plain pointers below serve to compare identities and read
    // values.
    NiPointer<NiNode> root;
    NiTriShape* dressed = nullptr;
    NiTriShape* bare = nullptr;
    NiAlphaProperty* alpha = nullptr;
    NiVertexColorProperty* colors = nullptr;
    NiTexturingProperty* texturing = nullptr;
    NiMaterialProperty* glass = nullptr;
    NiMaterialProperty* stone = nullptr;

    FadeModel()
    {
        dressed = Triangle("Dressed");
        alpha = new NiAlphaProperty();
        // The opposite of what a fade needs on both flags, so backup has to change each of them
        // and restore has to change each back.
        alpha->SetAlphaBlending(false);
        alpha->SetAlphaTesting(true);
        dressed->AddProperty(alpha);
        colors = new NiVertexColorProperty();
        dressed->AddProperty(colors);
        texturing = new NiTexturingProperty();
        // In replace mode the texture's colour ignores the material, so a faded material alpha
        // would have no effect. This is why the fade switches to modulate.
        texturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE);
        dressed->AddProperty(texturing);
        glass = new NiMaterialProperty();
        glass->SetAlpha(0.5f);
        dressed->AddProperty(glass);
        bare = Triangle("Bare");
        // Left at its default alpha, which the restore test expects to be 1.
        stone = new NiMaterialProperty();
        bare->AddProperty(stone);
        root = Node("Root", {dressed, bare});
    }
};

// Backup changes the model and stores what it changed, one entry per triangle, and restore uses
// those entries up. Afterwards the same property objects must be attached again, not equal copies,
// hence the pointer comparisons.
TEST(MaterialFade, BackupFadesEveryTriangleAndRestoreGivesBackWhatItHad)
{
    FadeModel model;
    nsCSGBFUNC::CsBackupProperty backup;
    nsCSGBFUNC::BackupForAlpha(model.root, 0.3f, backup);

    EXPECT_EQ(backup.GetCount(), 2u);
    EXPECT_TRUE(model.alpha->GetAlphaBlending());
    EXPECT_FALSE(model.alpha->GetAlphaTesting());
    // The property is taken off the shape, not just altered, so the backup has to keep it for the
    // restore.
    EXPECT_EQ(model.dressed->GetPropertyByType(NiProperty::TYPE_VERTEX_COLOR), nullptr);
    EXPECT_EQ(model.texturing->GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);
    // The alpha is set, not multiplied: 0.3 and not 0.5 x 0.3 = 0.15.
    EXPECT_FLOAT_EQ(model.glass->GetAlpha(), 0.3f);
    EXPECT_NE(model.bare->GetPropertyByType(NiProperty::TYPE_ALPHA), nullptr) << "a fade alpha property is added";

    nsCSGBFUNC::RestoreMaterial(model.root, backup);
    EXPECT_EQ(backup.GetCount(), 0u);
    EXPECT_EQ(model.dressed->GetPropertyByType(NiProperty::TYPE_ALPHA), model.alpha);
    EXPECT_FALSE(model.alpha->GetAlphaBlending()) << "bit 0 as it was";
    EXPECT_TRUE(model.alpha->GetAlphaTesting()) << "bit 9 as it was";
    EXPECT_EQ(model.dressed->GetPropertyByType(NiProperty::TYPE_VERTEX_COLOR), model.colors);
    EXPECT_EQ(model.texturing->GetApplyMode(), NiTexturingProperty::APPLY_REPLACE);
    // This shape had no alpha property at first, so restoring means removing the one that the fade
    // added.
    EXPECT_EQ(model.bare->GetPropertyByType(NiProperty::TYPE_ALPHA), nullptr);
    EXPECT_FLOAT_EQ(model.glass->GetAlpha(), 0.5f) << "a half-transparent material stays half-transparent";
    EXPECT_FLOAT_EQ(model.stone->GetAlpha(), 1.0f);
}

// The backup raises the revision once and the restore once more. Going back to the old alpha does
// not bring back the old revision, so code that compares revisions notices both changes.
TEST(MaterialFade, EveryChangeRaisesTheMaterialRevision)
{
    FadeModel model;
    const uint32_t before = model.glass->GetRevisionID();
    nsCSGBFUNC::CsBackupProperty backup;
    nsCSGBFUNC::BackupMaterial(model.root, 0.3f, backup);
    EXPECT_EQ(model.glass->GetRevisionID(), before + 1);
    nsCSGBFUNC::RestoreMaterial(model.root, backup);
    EXPECT_EQ(model.glass->GetRevisionID(), before + 2);
}

TEST(MaterialFade, ClearDropsTheSavedStateWithoutRestoring)
{
    FadeModel model;
    nsCSGBFUNC::CsBackupProperty backup;
    nsCSGBFUNC::BackupMaterial(model.root, 0.3f, backup);
    backup.Clear();
    EXPECT_EQ(backup.GetCount(), 0u);
    // With the entries gone there is nothing to put back, so the model keeps its faded look.
    nsCSGBFUNC::RestoreMaterial(model.root, backup);
    EXPECT_FLOAT_EQ(model.glass->GetAlpha(), 0.3f);
    // The lookup is compared with null, and model.colors is not used here, since Clear may have
    // released the last reference to it.
    EXPECT_EQ(model.dressed->GetPropertyByType(NiProperty::TYPE_VERTEX_COLOR), nullptr);
}

// A null root must neither crash a walk nor create a backup entry. The searching walk answers null
// and the flag walk answers 0.
TEST(SceneWalk, WalksAcceptNull)
{
    nsCSGBFUNC::CsBackupProperty backup;
    nsCSGBFUNC::BackupMaterial(nullptr, 0.5f, backup);
    nsCSGBFUNC::SetFadeMaterial(nullptr, 0.5f);
    nsCSGBFUNC::SetTimeControllers(nullptr, 0, 0);
    EXPECT_EQ(backup.GetCount(), 0u);
    EXPECT_EQ(nsCSGBFUNC::FindTimeController(nullptr), nullptr);
    EXPECT_EQ(nsCSGBFUNC::GetModelOptionFlags(nullptr), 0u);
}

// The curve runs from p1 at t = 0 to p2 at t = 1. The outer points p0 and p3 shape the tangents
// and are not reached in that range.
TEST(SceneWalk, CatmullRomPassesThroughTheInnerPoints)
{
    const NiPoint3 p0(0, 0, 0), p1(1, 0, 0), p2(2, 1, 0), p3(3, 1, 0);
    NiPoint3 out;
    for (const auto& [t, expected] : {std::pair{0.0f, p1}, std::pair{1.0f, p2}}) {
        // The result is written into the first argument, and the returned reference is that same
        // object, so callers can use either one.
        const NiPoint3& point = nsCSGBFUNC::CatmullRom(out, p0, p1, p2, p3, t);
        EXPECT_EQ(&point, &out);
        EXPECT_NEAR(point.x, expected.x, 1e-6f);
        EXPECT_NEAR(point.y, expected.y, 1e-6f);
    }
}

} // namespace
