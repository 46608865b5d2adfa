// The bone LOD controller on a skinned model: level selection (bone flags, culled and shown
// geometry, skin instances), the process-wide level read by the update, the stored level applied
// after a load, clone and stream round trips, malformed blocks, equality and debug lines.
#include "InterpTestSupport.h"

#include "engine/animation/NiBoneLODController.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/NiMemObject.h"
#include "support/NifFileBuilder.h"
#include "support/TempDir.h"
#include "support/animation/SkinnedModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using test::BuildSkinnedModel;
using test::SkinnedModel;

namespace {

using Lod = NiBoneLODController;

// True if at least one of the mask's bits is set, so a node with only some of them still counts as
// updating.
bool Updated(const NiAVObject* object)
{
    return (object->GetFlags() & NiAVObject::SELECTIVE_UPDATE_MASK) != 0;
}

// The process-wide level, restored at the end of each test.
class GlobalLevel {
public:
    // The level is static and is read by a controller's update, so a value left behind would
    // change the level of models in later tests.
    explicit GlobalLevel(int32_t level) { Lod::SetGlobalBoneLOD(level); }
    // Sets -1, the value that updates ignore, and not a remembered earlier value, so a guard
    // nested in another would not bring the outer level back.
    ~GlobalLevel() { Lod::SetGlobalBoneLOD(-1); }
};

// What a level shows: which bones update, which meshes are culled and with which skin instances.
void ExpectLevel(const SkinnedModel& model, int32_t level)
{
    SCOPED_TRACE(level);
    // An ASSERT in this helper returns from the helper only; the calling test goes on with its
    // next line.
    ASSERT_NE(model.lod, nullptr);
    EXPECT_EQ(model.lod->GetBoneLOD(), level);
    // The head is in bone group 0, the spine in group 1 and the bip in group 2, and a level keeps
    // its own group and the later ones running. At level 1 the head stops while the spine and bip
    // go on; at -1 all three stop.
    EXPECT_EQ(Updated(model.head), level == 0);
    EXPECT_EQ(Updated(model.spine), level == 0 || level == 1);
    EXPECT_EQ(Updated(model.bip), level >= 0);
    // The high mesh is shown at level 0 only, and the low mesh at levels 1 and 2. At -1 both
    // conditions hold, so both are culled.
    EXPECT_EQ(model.bodyHigh->GetAppCulled(), level != 0);
    EXPECT_EQ(model.bodyLow->GetAppCulled(), level != 1 && level != 2);
    // Level -1 has no skin group, and the cast to unsigned below would turn it into a huge index.
    if (level >= 0) {
        const Lod::SkinGroup* group = model.lod->GetSkinGroup(static_cast<uint32_t>(level));
        ASSERT_NE(group, nullptr);
        // The low mesh serves two levels, so its culled state cannot tell them apart. The mesh
        // must also hold the skin instance stored in this level's group.
        EXPECT_EQ((*group)[0].m_pkGeometry->GetSkinInstance(), (*group)[0].m_spSkinInstance);
        EXPECT_TRUE(Updated((*group)[0].m_pkGeometry));
    }
}

// Follows the level from the static setter through the root's update to the controller, which
// applies it to the scene. The model has three levels, 0 to 2, so a process-wide 5 ends at 2.
TEST(NiBoneLODController, ProcessLevelSelectsTheLevelClampedToTheLast)
{
    struct Case {
        int32_t global;
        int32_t expected;
    } cases[] = {{1, 1}, {5, 2}, {0, 0}, {2, 2}};
    for (const Case& c : cases) {
        // A new model for each case, so that no level is reached merely because the case before
        // had set it.
        SkinnedModel model = BuildSkinnedModel();
        GlobalLevel global(c.global);
        model.root->Update(0.0f);
        ExpectLevel(model, c.expected);
    }
}

// A process-wide -1 means that no level is imposed, so the level 2 chosen when the model was built
// has to survive the update.
TEST(NiBoneLODController, ProcessLevelMinusOneLeavesTheLevelAlone)
{
    SkinnedModel model = BuildSkinnedModel(2);
    GlobalLevel global(-1);
    model.root->Update(0.0f);
    ExpectLevel(model, 2);
    // The guard above still covers this direct call, since its destructor sets -1 whatever the
    // current value is.
    Lod::SetGlobalBoneLOD(-7);  // refused every frame, changing nothing
    model.root->Update(0.1f);
    model.root->Update(0.2f);
    ExpectLevel(model, 2);
}

// A refused call returns false and must leave the scene as it was, which the level 1 check after
// the three refusals shows. A direct 3 is refused here, while a process-wide level past the last
// is clamped.
TEST(NiBoneLODController, SetBoneLODRefusalsAndMinusOne)
{
    SkinnedModel model = BuildSkinnedModel(1);
    EXPECT_FALSE(model.lod->SetBoneLOD(1)) << "the current level";
    EXPECT_FALSE(model.lod->SetBoneLOD(3)) << "past the last";
    EXPECT_FALSE(model.lod->SetBoneLOD(-2));
    ExpectLevel(model, 1);
    // Unlike the other negative value, -1 is a valid level: it culls all managed geometry and
    // stops every bone.
    EXPECT_TRUE(model.lod->SetBoneLOD(-1));
    EXPECT_TRUE(model.bodyHigh->GetAppCulled());
    EXPECT_TRUE(model.bodyLow->GetAppCulled());
    EXPECT_FALSE(Updated(model.head) || Updated(model.spine) || Updated(model.bip)) << "every bone off";
    ExpectLevel(model, -1);

    // With no levels there is nothing to switch to, so even -1, which the filled controller
    // accepted, returns false.
    Lod empty;
    EXPECT_FALSE(empty.SetBoneLOD(-1)) << "no levels";
    EXPECT_FALSE(empty.SetBoneLOD(0));
}

// Setting group 4 on a model with three groups leaves a gap at 3, and the switch has to step over
// it. For level 3, groups 0 to 2 are turned off, 3 is skipped and 4 is turned on. The head is in
// groups 0 and 4, so it ends up updating.
TEST(NiBoneLODController, AbsentBoneGroupsDoNotStopTheSwitchOver)
{
    SkinnedModel model = BuildSkinnedModel();
    model.lod->SetBoneGroup(4, {model.head});  // groups 3 absent, 4 holds the head
    // Without the higher count, level 3 would be refused as past the last of the three levels.
    model.lod->SetNumberOfBoneLODs(5);
    ASSERT_TRUE(model.lod->SetBoneLOD(3));
    EXPECT_TRUE(Updated(model.head)) << "group 4 lies past level 3";
    EXPECT_FALSE(Updated(model.spine));
    EXPECT_TRUE(model.bodyHigh->GetAppCulled() && model.bodyLow->GetAppCulled()) << "no skin group 3";
}

// The scene is saved in a state that contradicts its stored level 0. If loading did not apply the
// level, the culled flags, the head's update bits and the skin instance would come back wrong.
TEST(NiBoneLODController, StreamRoundTripAppliesTheStoredLevelBeforeTheFirstUpdate)
{
    test::TempDir dir;
    SkinnedModel built = BuildSkinnedModel(0);
    // Undo what level 0 did to the scene, so that only the stored level can bring it back.
    built.bodyHigh->SetAppCulled(false);
    built.bodyLow->SetAppCulled(false);
    // The head is the bone that only level 0 keeps running, so its bits show whether that level
    // was applied.
    built.head->SetFlags(built.head->GetFlags() & ~NiAVObject::SELECTIVE_UPDATE_MASK);
    // The high mesh is saved with the low mesh's skin instance, so the load must assign group 0's
    // own instance for the pointer check to pass.
    built.bodyHigh->SetSkinInstance(built.bodyLow->GetSkinInstance());
    const std::string path = (dir / "skinned.nif").string();
    {
        // The writing stream has its own scope, so it is gone before the file is read back.
        NifStream out;
        out.InsertTopObject(built.root);
        ASSERT_TRUE(out.SaveFile(path.c_str()));
    }
    NifStream in;
    ASSERT_TRUE(in.LoadFile(path.c_str())) << in.GetLastErrorText();
    SkinnedModel loaded = SkinnedModel::Wrap(NiTypeCastTo<NiNode>(in.GetTopObjectAt(0)));
    ASSERT_NE(loaded.lod, nullptr);
    EXPECT_EQ(loaded.lod->GetNumberOfBoneLODs(), 3u);
    // No update has run on the loaded root yet, so this state can only come from the load itself.
    ExpectLevel(loaded, 0);
    ASSERT_EQ(loaded.lod->GetBoneGroupCount(), 3u);
    EXPECT_EQ((*loaded.lod->GetBoneGroup(2))[0], loaded.bip) << "links resolve into the loaded scene";
    EXPECT_EQ(loaded.lod->GetManagedGeometry().size(), 2u);
    // The saved model was altered above, so an untouched model at the same level serves as the
    // reference for equality.
    SkinnedModel fresh = BuildSkinnedModel(0);
    EXPECT_TRUE(loaded.lod->IsEqualTo(fresh.lod));

    // Set only after the checks on the loaded state, so that the process-wide level plays no part
    // in them.
    GlobalLevel global(2);
    loaded.root->Update(0.0f);
    ExpectLevel(loaded, 2);
    EXPECT_FALSE(loaded.lod->IsEqualTo(fresh.lod)) << "the level differs";
}

// A file made by hand after the format's layout: a root with two bones and the controller, whose two
// one-bone groups and stored level 1 must come back.
TEST(NiBoneLODController, AHandMadeBlockLinksItsGroupsAndAppliesItsStoredLevel)
{
    // Links are block indices in the order of the AddBlock calls: 0 is the root, 1 and 2 the
    // bones, 3 the controller. The first argument of AddBlock is instead an index into the type
    // list, and names are indices into the string list.
    test::NifFileSpec spec;
    spec.types = {"NiNode", "NiBoneLODController"};
    spec.strings = {"root", "near bone", "far bone"};
    test::NodeFields root;
    root.object.name = 0;
    root.object.controller = 3;
    root.children = {1, 2};
    test::NifBytes rootBlock = spec.NewBlock();
    root.Write(rootBlock);
    spec.AddBlock(0, rootBlock);
    // The same numbers serve twice: as string indices for the names and, since the root came
    // first, as the indices the two bone blocks get.
    for (uint32_t name : {1u, 2u}) {
        test::NodeFields bone;
        bone.object.name = name;
        test::NifBytes boneBlock = spec.NewBlock();
        bone.Write(boneBlock);
        spec.AddBlock(0, boneBlock);
    }
    test::TimeControllerFields timing;
    // Points back to the root, which in turn names block 3 as its controller.
    timing.target = 0;
    test::NifBytes lodBlock = spec.NewBlock();
    timing.Write(lodBlock);
    lodBlock.I32(1).U32(2);                  // level 1 of 2
    // Reads as 2 groups, then a count of 1 with link 1, then a count of 1 with link 2.
    lodBlock.U32(2).U32(1).U32(1).U32(1).U32(2);  // two bone groups of one bone each
    lodBlock.U32(0);                         // no skin groups
    lodBlock.U32(0);                         // no managed geometry
    spec.AddBlock(1, lodBlock);
    spec.tops = {0};
    const std::vector<uint8_t> bytes = test::BuildNif(spec);

    NifStream in;
    ASSERT_TRUE(in.LoadBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()))) << in.GetLastErrorText();
    auto* loadedRoot = NiTypeCastTo<NiNode>(in.GetTopObjectAt(0));
    ASSERT_NE(loadedRoot, nullptr);
    auto* lod = NiTypeCastTo<Lod>(loadedRoot->GetControllers());
    ASSERT_NE(lod, nullptr);
    auto* nearBone = NiTypeCastTo<NiNode>(loadedRoot->GetAt(0));
    auto* farBone = NiTypeCastTo<NiNode>(loadedRoot->GetAt(1));
    ASSERT_NE(nearBone, nullptr);
    ASSERT_NE(farBone, nullptr);
    EXPECT_EQ(lod->GetNumberOfBoneLODs(), 2u);
    ASSERT_EQ(lod->GetBoneGroupCount(), 2u);
    ASSERT_NE(lod->GetBoneGroup(1), nullptr);
    // Links 1 and 2 are the root's children 0 and 1, so each group must hold exactly that child's
    // pointer.
    EXPECT_EQ(*lod->GetBoneGroup(0), Lod::BoneGroup{nearBone});
    EXPECT_EQ(*lod->GetBoneGroup(1), Lod::BoneGroup{farBone});
    EXPECT_EQ(lod->GetBoneLOD(), 1) << "the stored level is applied after the links";
    EXPECT_FALSE(Updated(nearBone)) << "groups before the level stop updating";
    EXPECT_TRUE(Updated(farBone));
}

// Setting group 4 makes the array five long with a null entry at 3. A file stores only a bone
// count for each group, so absent and empty both come back as an empty group.
TEST(NiBoneLODController, EmptyGroupsAreCreatedAndAbsentOnesSavedEmpty)
{
    test::TempDir dir;
    SkinnedModel built = BuildSkinnedModel();
    built.lod->SetBoneGroup(4, {});  // group 3 absent, 4 empty
    const std::string path = (dir / "groups.nif").string();
    {
        NifStream out;
        out.InsertTopObject(built.root);
        ASSERT_TRUE(out.SaveFile(path.c_str()));
    }
    NifStream in;
    ASSERT_TRUE(in.LoadFile(path.c_str())) << in.GetLastErrorText();
    SkinnedModel loaded = SkinnedModel::Wrap(NiTypeCastTo<NiNode>(in.GetTopObjectAt(0)));
    ASSERT_EQ(loaded.lod->GetBoneGroupCount(), 5u);
    ASSERT_NE(loaded.lod->GetBoneGroup(3), nullptr) << "loading creates every group";
    EXPECT_TRUE(loaded.lod->GetBoneGroup(3)->empty());
    // The model was built without choosing a level, and loading must not pick one.
    EXPECT_EQ(loaded.lod->GetBoneLOD(), -1);
}

// Bones and geometry in the copy's groups must be the copied nodes, while each skin instance is
// duplicated. A pointer left on the source would let a switch on the copy change the source's
// scene.
TEST(NiBoneLODController, CloneMapsBonesAndGeometryAndCopiesSkinInstances)
{
    SkinnedModel source = BuildSkinnedModel(1);
    NiCloneContext context;
    context.m_uiCopyType = NiCloneContext::COPY_EXACT;
    NiPointer<NiNode> copyRoot(static_cast<NiNode*>(source.root->CloneWith(context)));
    SkinnedModel copy = SkinnedModel::Wrap(copyRoot);
    ASSERT_NE(copy.lod, nullptr);
    // If both models shared one controller, the comparisons below would hold without proving
    // anything.
    ASSERT_NE(copy.lod, source.lod);
    // The copy has had no update, so the level and its effects on the scene must come from
    // cloning.
    ExpectLevel(copy, 1);
    EXPECT_EQ((*copy.lod->GetBoneGroup(0))[0], copy.head);
    EXPECT_EQ(copy.lod->GetManagedGeometry()[1], copy.bodyLow);
    const Lod::SkinPair& pair = (*copy.lod->GetSkinGroup(2))[0];
    EXPECT_EQ(pair.m_pkGeometry, copy.bodyLow);
    EXPECT_NE(pair.m_spSkinInstance, (*source.lod->GetSkinGroup(2))[0].m_spSkinInstance);
    EXPECT_EQ(pair.m_spSkinInstance->GetBone(0), copy.bip) << "the copied skin instance uses the copied bone";
    // Equality goes by content: the models are equal although their bones, meshes and skin
    // instances are different objects.
    EXPECT_TRUE(copy.lod->IsEqualTo(source.lod));

    ASSERT_TRUE(copy.lod->SetBoneLOD(0));
    ExpectLevel(copy, 0);
    ExpectLevel(source, 1);  // the copy switches its own scene only
}

// A saved model whose controller block is patched: a bone count larger than the block, or a bone
// link naming a geometry.
TEST(NiBoneLODController, MalformedBlocksFailTheLoadWithNothingLeft)
{
    SkinnedModel built = BuildSkinnedModel();
    // The level count is independent of the number of groups, so it can carry an arbitrary value
    // through a save and still load.
    const uint32_t marker = 0x5A5A0003;  // the level count marks the block in the bytes
    built.lod->SetNumberOfBoneLODs(marker);
    NifStream out;
    out.InsertTopObject(built.root);
    char* bytes = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(out.SaveBuffer(bytes, size));
    const std::vector<char> saved(bytes, bytes + size);
    // The buffer from SaveBuffer belongs to the caller and goes back through NiMemFree, so the
    // bytes are copied into a vector first.
    NiMemFree(bytes);
    size_t at = 0;
    // Steps one byte at a time because the field may start at any offset. The bound keeps the
    // four-byte compare inside the data.
    while (at + 4 <= saved.size() && std::memcmp(&saved[at], &marker, 4) != 0) {
        ++at;
    }
    // Covers two cases: if the marker was not found, the loop ends within the last bytes and this
    // fails; if it was, the reads and patches below stay inside the buffer.
    ASSERT_LT(at + 48, saved.size());
    // After the level count: the bone group count (3), group 0's bone count (1) and its link.
    uint32_t groups = 0;
    // Checks the assumed layout before the offsets are trusted; memcpy avoids an unaligned read.
    std::memcpy(&groups, &saved[at + 4], 4);
    ASSERT_EQ(groups, 3u);
    // Skin group 0's first pair links BodyHigh (after the three one-bone groups and the group count).
    uint32_t geometryLink = 0;
    // Offset 40 is 4 for the level count, 4 for the bone group count, 3 times 8 for the groups (a
    // count and one link each), 4 for the skin group count and 4 for the first group's pair count.
    std::memcpy(&geometryLink, &saved[at + 40], 4);
    // The link is reused as a bone link below. A null one would not exercise the wrong-class case.
    ASSERT_NE(geometryLink, NifStream::NULL_LINK);

    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
    } cases[] = {{"bone count larger than the block", 8, 1000000},
                 {"bone of the wrong class", 12, geometryLink},
                 {"bone group count larger than the block", 4, 0x10000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the good bytes and changes one field, so a failure has a single
        // cause.
        std::vector<char> patched = saved;
        std::memcpy(&patched[at + c.offset], &c.value, 4);
        // Counted before the stream exists and compared after its scope ends, so that neither the
        // stream nor objects it still holds affect the result.
        const uint32_t before = NiRefObject::GetTotalObjectCount();
        {
            NifStream in;
            EXPECT_FALSE(in.LoadBuffer(patched.data(), static_cast<uint32_t>(patched.size())));
            EXPECT_EQ(in.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
            EXPECT_EQ(in.GetTopObjectCount(), 0u);
        }
        EXPECT_EQ(NiRefObject::GetTotalObjectCount(), before) << "nothing the load made survives";
    }
    // Shows that the failures above come from the patches and not from the unusual level count.
    NifStream in;
    EXPECT_TRUE(in.LoadBuffer(saved.data(), static_cast<uint32_t>(saved.size()))) << "the unpatched bytes load";
}

TEST(NiBoneLODController, DebugLinesAreTheHeaderLevelAndCount)
{
    SkinnedModel model = BuildSkinnedModel(2);
    NiDebugStringList lines;
    // The whole list is compared, so these three lines must be all that the controller adds.
    model.lod->CollectDebugStrings(lines);
    EXPECT_EQ(test::TakeDebugLines(lines),
              (std::vector<std::string>{"--- NiBoneLODController ---", "m_iLOD = 2", "m_uiNumLODs = 3"}));
    EXPECT_TRUE(model.lod->AcceptsTarget(model.root));
    EXPECT_FALSE(model.lod->AcceptsTarget(model.bodyHigh));
}

} // namespace
