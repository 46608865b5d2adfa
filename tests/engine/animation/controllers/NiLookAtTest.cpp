// Look-at animation: the frame (up-vector switch, the near cut, axes and flip, roll), the
// interpolator's pose value and sub-interpolators, binding by name through a palette, and the
// controller agreeing with the interpolator.
#include "InterpTestSupport.h"

#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/animation/controllers/NiLookAtController.h"
#include "engine/animation/interpolators/NiLookAtInterpolator.h"
#include "engine/animation/interpolators/NiPoint3Interpolator.h"
#include "engine/main/scene/NiDefaultAVObjectPalette.h"
#include "engine/main/scene/NiNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Tolerance for each component, needed because the frames go through normalizing and a quaternion
// before they are compared.
constexpr float EPS = 1e-4f;
constexpr float HALF_PI = 1.5707963f;

// A small tree in which the mover sits under its own parent and the followed object hangs directly
// off the root, so the two can be in different local spaces.
struct Scene {
    NiPointer<NiNode> root{new NiNode()};
    // Only the root is held by a smart pointer. The other nodes are plain pointers that stay valid
    // because the tree keeps its attached children, so they must not outlive the root.
    NiNode* parent = new NiNode();
    NiNode* mover = new NiNode();
    NiNode* followed = new NiNode();

    Scene()
    {
        // The names are needed for the palette lookups, which find the nodes by name after a load.
        root->SetName("root");
        parent->SetName("parent");
        mover->SetName("mover");
        followed->SetName("followed");
        root->AttachChild(parent);
        parent->AttachChild(mover);
        root->AttachChild(followed);
    }
    // Both positions are local, the mover's to its parent and the followed object's to the root.
    // The update at the end refreshes the world transforms, which have to be current before a
    // look-at is evaluated.
    void Place(const NiPoint3& moverAt, const NiPoint3& followedAt)
    {
        mover->SetTranslate(moverAt);
        followed->SetTranslate(followedAt);
        root->Update(0.0f, false);
    }
};

NiMat3 Matrix(const NiQuaternion& q)
{
    NiMat3 m;
    q.ToMatrix(m);
    return m;
}

void ExpectNear(const NiPoint3& a, const NiPoint3& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, EPS) << what;
    EXPECT_NEAR(a.y, b.y, EPS) << what;
    EXPECT_NEAR(a.z, b.z, EPS) << what;
}

// Unit columns with a triple product of 1 also have to be perpendicular to each other, so this
// covers a full rotation check. A mirrored frame would give -1.
void ExpectRotation(const NiMat3& m, const char* what)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m.GetCol(i).Length(), 1.0f, EPS) << what << " column " << i;
        EXPECT_TRUE(std::isfinite(m.GetCol(i).x)) << what;
    }
    EXPECT_NEAR(m.GetCol(0).Cross(m.GetCol(1)).Dot(m.GetCol(2)), 1.0f, EPS) << what << ": right-handed";
}

// Returns the rotation relative to the mover's parent and leaves the mover itself unchanged, so it
// can serve as the reference for what the controller writes.
NiMat3 LookAtFrame(Scene& scene, uint16_t axis, bool flip)
{
    NiLookAtInterpolatorPtr lookAt(new NiLookAtInterpolator(scene.followed, axis, flip));
    NiQuatTransform value;
    EXPECT_TRUE(lookAt->UpdateTransform(0.0f, scene.mover, value));
    return Matrix(value.GetRotate());
}

} // namespace

// The line to the followed object runs along z here, so an up vector along z would give a zero
// cross product and no usable frame. Both directions are tried.
TEST(NiLookAtInterpolator, StraightAboveAndBelowGiveAWellDefinedFrame)
{
    Scene scene;
    for (float z : {5.0f, -5.0f}) {
        scene.Place(NiPoint3(1, 1, 0), NiPoint3(1, 1, z));
        const NiMat3 frame = LookAtFrame(scene, 0, true);
        ExpectRotation(frame, z > 0 ? "above" : "below");
        // Axis 0 with flip points at the followed object, so the x column is +z when it is above
        // and -z when it is below.
        ExpectNear(frame.GetCol(0), NiPoint3(0, 0, z > 0 ? 1.0f : -1.0f), "x points at the followed object");

        // The controller gets the same axis, flip and followed object, but writes its result into
        // the mover's local rotation, where it is read back.
        NiPointer<NiLookAtController> controller(new NiLookAtController());
        controller->SetAxis(0, true);
        controller->SetLookAt(scene.followed);
        controller->SetTarget(scene.mover);
        controller->Update(1.0f);
        ExpectRotation(scene.mover->GetRotate(), "controller");
        ExpectNear(scene.mover->GetRotate().GetCol(0), frame.GetCol(0), "controller agrees");
        // Detached so that the controller of the next pass is the only one on the mover.
        controller->SetTarget(nullptr);
    }
}

// Being too close is not a failure: the update still returns true, with an identity rotation.
TEST(NiLookAtInterpolator, TooCloseGivesIdentityAndSkipsTheRoll)
{
    Scene scene;
    scene.Place(NiPoint3(0, 0, 0), NiPoint3(0.02f, 0.01f, 0.0f));  // squared distance 0.0005
    NiLookAtInterpolatorPtr lookAt(new NiLookAtInterpolator(scene.followed, 2, false));
    // The probe would answer a roll of 1, which would show in the rotation, and it records each
    // time it is asked.
    NiPointer<test::TestProbeInterpolator> roll(new test::TestProbeInterpolator(1.0f));
    lookAt->SetRollInterpolator(roll);
    NiQuatTransform value;
    ASSERT_TRUE(lookAt->UpdateTransform(0.0f, scene.mover, value));
    EXPECT_EQ(Matrix(value.GetRotate()), NiMat3::IDENTITY);
    EXPECT_TRUE(roll->m_kTimes.empty()) << "the roll is not asked inside the cut";
}

// The followed object is on the +x side. Without flip the axis runs from it towards the mover,
// giving (-1, 0, 0), and flip reverses that.
TEST(NiLookAtInterpolator, AxisTwoPointsAwayUnlessFlipped)
{
    Scene scene;
    scene.Place(NiPoint3(0, 0, 0), NiPoint3(3, 0, 0));
    ExpectNear(LookAtFrame(scene, 2, false).GetCol(2), NiPoint3(-1, 0, 0), "away without flip");
    ExpectNear(LookAtFrame(scene, 2, true).GetCol(2), NiPoint3(1, 0, 0), "at it with flip");
    ExpectNear(LookAtFrame(scene, 1, true).GetCol(1), NiPoint3(1, 0, 0), "axis 1 with flip");
}

// Rolling by an angle a turns the x column into cos a * x + sin a * y and the y column into cos a
// * y - sin a * x. At a quarter turn these become y and -x, while z stays.
TEST(NiLookAtInterpolator, RollTurnsAQuarterAboutTheObjectsZ)
{
    Scene scene;
    scene.Place(NiPoint3(0, 0, 0), NiPoint3(2, 3, 1));
    const NiMat3 plain = LookAtFrame(scene, 2, true);
    NiLookAtInterpolatorPtr lookAt(new NiLookAtInterpolator(scene.followed, 2, true));
    lookAt->SetRollInterpolator(new NiFloatInterpolator(HALF_PI));
    NiQuatTransform value;
    ASSERT_TRUE(lookAt->UpdateTransform(0.0f, scene.mover, value));
    const NiMat3 rolled = Matrix(value.GetRotate());
    ExpectNear(rolled.GetCol(2), plain.GetCol(2), "the pointing axis stays");
    ExpectNear(rolled.GetCol(0), plain.GetCol(1), "x turns to where y was");
    ExpectNear(rolled.GetCol(1), -plain.GetCol(0), "y turns to where -x was");

    // One sub-interpolator without an answer fails the whole update, even though the look-at
    // rotation could still be worked out.
    lookAt->SetRollInterpolator(new NiFloatInterpolator());  // answers nothing
    EXPECT_FALSE(lookAt->UpdateTransform(1.0f, scene.mover, value));
    EXPECT_TRUE(value.IsTransformInvalid());
    EXPECT_TRUE(lookAt->GetPoseValue().IsTransformInvalid()) << "a failing sub-interpolator invalidates the pose";
}

// Follows one interpolator from construction through saving, binding by name and release. Each
// stage relies on the pose value or name left by the one before.
TEST(NiLookAtInterpolator, ConstructedGivesRotationOnlyAndLoadedGivesItsPose)
{
    Scene scene;
    scene.Place(NiPoint3(0, 0, 0), NiPoint3(0, 4, 0));
    NiLookAtInterpolatorPtr lookAt(new NiLookAtInterpolator(scene.followed, 0, false));
    NiQuatTransform value;
    ASSERT_TRUE(lookAt->UpdateTransform(0.0f, scene.mover, value));
    EXPECT_TRUE(value.IsRotateValid());
    EXPECT_FALSE(value.IsTranslateValid());
    EXPECT_FALSE(value.IsScaleValid());

    // Translation and scale from sub-interpolators land in the pose value, which the file keeps.
    lookAt->SetTranslateInterpolator(new NiPoint3Interpolator(NiPoint3(0, 0, 1)));
    lookAt->SetScaleInterpolator(new NiFloatInterpolator(2.0f));
    ASSERT_TRUE(lookAt->UpdateTransform(1.0f, scene.mover, value));
    EXPECT_EQ(value.GetTranslate(), NiPoint3(0, 0, 1));
    EXPECT_EQ(value.GetScale(), 2.0f);
    // The sub-interpolators are removed, but the translation and scale they produced stay in the
    // pose value, and that is what the reloaded interpolator answers with.
    lookAt->SetTranslateInterpolator(nullptr);
    lookAt->SetScaleInterpolator(nullptr);
    lookAt->SetTargetName("followed");

    const NiObjectPtr loaded = test::RoundTrip(lookAt);
    auto* reloaded = NiTypeCastTo<NiLookAtInterpolator>(loaded.Get());
    ASSERT_NE(reloaded, nullptr);
    // The pointer to the followed object does not come back from the file, only its name does, so
    // the interpolator has to be bound again before use.
    EXPECT_EQ(reloaded->GetLookAt(), nullptr);
    EXPECT_STREQ(reloaded->GetTargetName(), "followed");

    // The palette is built over the scene's own root, so the name resolves to the original
    // followed node.
    NiPointer<NiDefaultAVObjectPalette> palette(new NiDefaultAVObjectPalette(scene.root));
    ASSERT_TRUE(reloaded->ResolveObjectReferences(palette));
    EXPECT_EQ(reloaded->GetLookAt(), scene.followed);
    scene.Place(NiPoint3(0, 0, 0), NiPoint3(0, 4, 0));
    ASSERT_TRUE(reloaded->UpdateTransform(2.0f, scene.mover, value));
    EXPECT_EQ(value.GetTranslate(), NiPoint3(0, 0, 1)) << "the stored pose translation";
    EXPECT_EQ(value.GetScale(), 2.0f);

    // The first release drops the object but keeps the name, so binding could be repeated. The
    // second finds no object to release, returns false and clears the name.
    EXPECT_TRUE(reloaded->ReleaseObjectReferences());
    EXPECT_EQ(reloaded->GetLookAt(), nullptr);
    EXPECT_STREQ(reloaded->GetTargetName(), "followed");
    EXPECT_FALSE(reloaded->ReleaseObjectReferences());
    EXPECT_TRUE(reloaded->GetTargetName().IsNull());
    // Without a followed object the update fails and the whole pose becomes invalid, including the
    // stored translation and scale.
    EXPECT_FALSE(reloaded->UpdateTransform(3.0f, scene.mover, value)) << "nothing to follow";
    EXPECT_TRUE(reloaded->GetPoseValue().IsTransformInvalid());
}

// The result is a local rotation, so the world line between the objects has to be brought into the
// parent's space. With an unrotated parent, leaving out that step would go unnoticed.
TEST(NiLookAtInterpolator, InterpolatorAndControllerAgreeUnderARotatedParent)
{
    Scene scene;
    NiMat3 turn;
    turn.MakeRotation(0.7f, NiPoint3(0.3f, 0.4f, 0.866f));
    // The parent is set up before Place, whose update then carries its rotation and translation
    // down to the mover's world transform.
    scene.parent->SetRotate(turn);
    scene.parent->SetTranslate(NiPoint3(1, -2, 0.5f));
    scene.Place(NiPoint3(0.5f, 0.5f, 0), NiPoint3(-3, 2, 4));
    // Goes through all six combinations of axis and flip.
    for (uint16_t axis = 0; axis < 3; ++axis) {
        for (bool flip : {false, true}) {
            const NiMat3 fromInterpolator = LookAtFrame(scene, axis, flip);
            NiPointer<NiLookAtController> controller(new NiLookAtController());
            controller->SetAxis(axis, flip);
            controller->SetLookAt(scene.followed);
            controller->SetTarget(scene.mover);
            controller->Update(0.0f);
            for (int c = 0; c < 3; ++c) {
                ExpectNear(scene.mover->GetRotate().GetCol(c), fromInterpolator.GetCol(c), "same frame");
            }
            // The world direction of the pointing axis runs along the line between the objects.
            scene.root->Update(0.0f, false);
            // The controller changed only the local rotation, so the world rotation is right only
            // after the update above. The line runs from the mover to the followed object, which
            // is the direction that flip selects.
            NiPoint3 line = scene.followed->GetWorldTranslate() - scene.mover->GetWorldTranslate();
            line.Normalize();
            // A column of the world rotation is the world direction of that local axis.
            const NiPoint3 worldAxis = scene.mover->GetWorldRotate().GetCol(axis);
            ExpectNear(worldAxis, flip ? line : -line, "pointing axis in the world");
            controller->SetTarget(nullptr);
        }
    }
}

TEST(NiLookAtController, InactiveOrUnboundChangesNothingAndStreams)
{
    Scene scene;
    scene.Place(NiPoint3(0, 0, 0), NiPoint3(0, 4, 0));
    NiPointer<NiLookAtController> controller(new NiLookAtController());
    EXPECT_FALSE(controller->GetComputeScaledTime());
    // The controller has a target to write to but nothing to follow yet, so the update must leave
    // the rotation at identity.
    controller->SetTarget(scene.mover);
    controller->Update(0.0f);
    EXPECT_EQ(scene.mover->GetRotate(), NiMat3::IDENTITY);
    // Now everything is bound and only the cleared active flag holds the update back.
    controller->SetLookAt(scene.followed);
    controller->SetActive(false);
    controller->Update(0.0f);
    EXPECT_EQ(scene.mover->GetRotate(), NiMat3::IDENTITY);

    // Axis and active flag are set before the save so that the loaded copy has something other
    // than an untouched controller to match.
    controller->SetActive(true);
    controller->SetAxis(1, false);
    // The whole scene in one file: the followed object comes back bound to its own copy.
    const NiObjectPtr loaded = test::RoundTrip(scene.root);
    auto* root = NiTypeCastTo<NiNode>(loaded.Get());
    ASSERT_NE(root, nullptr);
    NiPointer<NiDefaultAVObjectPalette> palette(new NiDefaultAVObjectPalette(root));
    auto* mover = palette->GetAVObject("mover");
    ASSERT_NE(mover, nullptr);
    // The controller is reached through the loaded mover, which shows that the link from object to
    // controller was saved with the tree.
    auto* copy = NiTypeCastTo<NiLookAtController>(mover->GetControllers());
    ASSERT_NE(copy, nullptr);
    // Compared with the node in the loaded tree: a pointer back into the original scene would fail
    // here.
    EXPECT_EQ(copy->GetLookAt(), palette->GetAVObject("followed"));
    EXPECT_EQ(copy->GetLookAtFlags(), controller->GetLookAtFlags());
    EXPECT_TRUE(copy->GetLookAt()->IsEqualTo(scene.followed));
    controller->SetComputeScaledTime(true);  // every loaded controller gets the bit; the update ignores it
    EXPECT_TRUE(copy->IsEqualTo(controller));
    controller->SetTarget(nullptr);
}
