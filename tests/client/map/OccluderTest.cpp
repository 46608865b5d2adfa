// The map's occluders: which meshes of a model become planar occluders, the plane and outline of a
// quad, which spheres it hides from the camera, when it recomputes, and the game camera's visibility
// test with and without them.
#include "MapTestSupport.h"

#include "client/map/CsGBCamera.h"
#include "client/map/NiOcclusionCuller.h"
#include "client/map/PlanarOccluder.h"

#include "engine/main/geometry/NiTriShape.h"
#include "engine/system/NiMemObject.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace map_test;

namespace {

// A width x height quad in the plane y = 0 centred on the origin: vertex 0 a corner, vertex 1 along x
// (the first edge), vertex 2 along z (the second).
NiTriShape* Quad(const char* name, float width, float height)
{
    // Neither array is freed in this helper. Both go to the shape's constructor and are left to it
    // from there.
    auto* vertices = static_cast<NiPoint3*>(NiMemAlloc(4 * sizeof(NiPoint3)));
    vertices[0] = NiPoint3(-width / 2, 0.0f, -height / 2);
    vertices[1] = NiPoint3(width / 2, 0.0f, -height / 2);
    vertices[2] = NiPoint3(-width / 2, 0.0f, height / 2);
    vertices[3] = NiPoint3(width / 2, 0.0f, height / 2);
    auto* triangles = static_cast<uint16_t*>(NiMemAlloc(6 * sizeof(uint16_t)));
    // The triangles share the diagonal from vertex 1 to vertex 2 and wind the same way. By the
    // right-hand rule both face -y, since x cross z is -y, which is the side the fixture's camera
    // stands on.
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    std::copy(std::begin(indices), std::end(indices), triangles);
    // Four vertices without normals, colours or texture coordinates, and two triangles. The
    // occluder works from positions alone.
    auto* shape = new NiTriShape(4, vertices, nullptr, nullptr, nullptr, 0, 0, 2, triangles);
    shape->SetName(NiSharedString(name));
    return shape;
}

// The camera 1000 units in front of the plane y = 0 (at y = -1000), looking along +y at the origin.
class Occluders : public testing::Test {
protected:
    void SetUp() override
    {
        m_kCamera.Init(nullptr, nullptr);
        // With pitch 0 and distance 1000 the eye ends up at (0, -1000, 0). The worked numbers in
        // the tests below depend on that position.
        sCAMERA_SETUP setup;
        setup.s_fDist = 1000.0f;
        setup.s_fPitch = 0.0f;
        m_kCamera.Reset(&setup);
        m_pQuad = Quad("PlanarOccluder", 200.0f, 100.0f);
        m_spModel = Node("Wall", {m_pQuad});
        // Computes the world transforms of the model and its mesh. It has to run before an
        // occluder reads them in its own Update.
        m_spModel->Update(0.0f);
    }

    NiCamera* Eye() const { return m_kCamera.GetCamera(); }
    PlanarOccluderPtr MakeOccluder()
    {
        // The constructor just takes the mesh. The plane, the edges and the camera side are read
        // by the tests after Update has been given the camera, so the two calls belong together.
        PlanarOccluderPtr spOccluder = new PlanarOccluder(m_pQuad);
        spOccluder->Update(Eye());
        return spOccluder;
    }

    CsGBCamera m_kCamera;
    // Not owned here: m_spModel keeps the mesh alive as its child.
    NiTriShape* m_pQuad = nullptr;
    NiPointer<NiNode> m_spModel;
};

// Each row pairs a small tree with the number of occluders it must yield. A group's name counts
// for its direct children and goes no deeper: in the third row the plain node between
// GroupOccluder and the mesh brings the result to 0. A mesh with a matching name of its own counts
// at any depth tried here.
TEST(OcclusionCuller, MeshesBecomeOccludersByTheirOwnOrTheirParentsName)
{
    const struct {
        const char* what;
        NiPointer<NiNode> model;
        unsigned int occluders;
    } rows[] = {
        {"a mesh directly under an occluder group", Node("Model", {Node("WallOccluder", {Triangle("Anything")})}), 1},
        {"a mesh named so, anywhere", Node("Model", {Node("Plain", {Node("Deep", {Triangle("PlanarOccluder1")})})}), 1},
        {"a mesh under a plain node inside a group",
         Node("Model", {Node("GroupOccluder", {Node("Plain", {Triangle("Mesh")})})}), 0},
        {"a plain mesh", Node("Model", {Triangle("Mesh")}), 0},
        {"two meshes in one group", Node("Model", {Node("Occluders", {Triangle("A"), Triangle("B")})}), 2},
    };
    for (const auto& row : rows) {
        // A fresh culler for each row, so counts do not add up across rows.
        NiPointer<NiOcclusionCuller> culler = new NiOcclusionCuller();
        row.model->Update(0.0f);
        culler->FindOccluders(row.model, false);
        EXPECT_EQ(culler->GetOccluderCount(), row.occluders) << row.what;
        // A model that yields at least one occluder is culled as a whole, while one that yields
        // none stays drawable.
        EXPECT_EQ(row.model->GetAppCulled(), row.occluders > 0) << row.what << ": the model is never drawn";
    }
}

// The count drops to zero on RemoveAll, and the next occluder must go into slot 0 again instead of
// after the slots used before. Asking for the empty slot 1 answers null.
TEST(OcclusionCuller, AFreedSlotIsReusedFirst)
{
    NiPointer<NiOcclusionCuller> culler = new NiOcclusionCuller();
    NiPointer<NiNode> model = Node("Model", {Triangle("PlanarOccluderA")});
    model->Update(0.0f);
    culler->FindOccluders(model, false);
    culler->FindOccluders(model, false);
    culler->RemoveAll();
    EXPECT_EQ(culler->GetOccluderCount(), 0u);
    culler->FindOccluders(model, false);
    EXPECT_NE(culler->GetOccluder(0), nullptr);
    EXPECT_EQ(culler->GetOccluder(1), nullptr);
    // A null model adds nothing and leaves the existing occluder in place, also with the second
    // argument true.
    culler->FindOccluders(nullptr, true);
    EXPECT_EQ(culler->GetOccluderCount(), 1u);
}

// The 200 x 100 quad gives half lengths 100 and 50. The edges run from vertex 0 to vertex 1 and
// from vertex 0 to vertex 2, scaled to length 1. Their cross product is (0, -1, 0), so the eye at
// y = -1000 lies 1000 units on the positive side.
TEST_F(Occluders, AQuadGivesItsHalfLengthsAndUnitEdges)
{
    PlanarOccluderPtr spOccluder = MakeOccluder();
    EXPECT_FLOAT_EQ(spOccluder->GetHalf1(), 100.0f);
    EXPECT_FLOAT_EQ(spOccluder->GetHalf2(), 50.0f);
    EXPECT_EQ(spOccluder->GetEdge1(), NiPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(spOccluder->GetEdge2(), NiPoint3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(spOccluder->GetPlane().GetNormal(), NiPoint3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(spOccluder->GetCameraSide(), PlanarOccluder::SIDE_POSITIVE);
}

// A sphere is hidden when it lies entirely on the far side of the plane and its tested points all
// project into the quad. At y = 500 the factor is 1000 / 1500, so the half width of 100 covers x
// up to 150. Centre 135 with radius 10 reaches 145, seen at 96.7 and inside. Centre 147 reaches
// 157, seen at 104.7 and outside. The straddling row fails earlier: its centre is 5 from the
// plane, less than the radius.
TEST_F(Occluders, OnlyASphereWhollyBehindAndInsideTheOutlineIsHidden)
{
    PlanarOccluderPtr spOccluder = MakeOccluder();
    // From y = -1000 the plane y = 0 shows a point at y = 500 at two thirds of its x and z.
    const struct {
        const char* what;
        NiPoint3 centre;
        bool occluded;
    } rows[] = {
        {"straddling the plane", {0.0f, 5.0f, 0.0f}, false},
        {"on the camera's side", {0.0f, -500.0f, 0.0f}, false},
        {"behind, all four points inside", {0.0f, 500.0f, 0.0f}, true},
        {"behind, near the edge but inside", {135.0f, 500.0f, 0.0f}, true},
        {"behind, one point beyond the edge", {147.0f, 500.0f, 0.0f}, false},
        {"behind, beside the quad", {0.0f, 500.0f, 200.0f}, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(spOccluder->IsOccluded(Eye(), NiBound(row.centre, 10.0f)), row.occluded) << row.what;
    }
}

TEST_F(Occluders, ARayParallelToThePlaneCountsAsAHit)
{
    PlanarOccluderPtr spOccluder = MakeOccluder();
    const NiPoint3 eye = Eye()->GetWorldTranslate();
    // The target has the eye's own y, so the ray never meets the plane and there is no crossing
    // point to compare with the outline. The answer is still true.
    EXPECT_TRUE(spOccluder->RayHitsQuad(Eye(), eye + NiPoint3(5000.0f, 0.0f, 0.0f)));
    // This ray crosses y = 0 at x = 3333, far beyond the half width of 100. The next one crosses
    // at about (6.7, 0, 6.7), inside the quad.
    EXPECT_FALSE(spOccluder->RayHitsQuad(Eye(), NiPoint3(5000.0f, 500.0f, 0.0f))) << "a crossing ray far off misses";
    EXPECT_TRUE(spOccluder->RayHitsQuad(Eye(), NiPoint3(10.0f, 500.0f, 10.0f)));
}

TEST_F(Occluders, MovingTheModelRecomputesThePlaneAtTheNextUpdate)
{
    PlanarOccluderPtr spOccluder = MakeOccluder();
    // Changed vertices alone do not count: an unmoved occluder keeps its plane.
    m_pQuad->GetModelData()->GetVertices()[0].y = 40.0f;
    // The raised corner would tilt the plane if it were read again. As the mesh has not moved,
    // Update keeps the earlier result.
    spOccluder->Update(Eye());
    EXPECT_EQ(spOccluder->GetPlane().GetConstant(), 0.0f);
    // Put back before the move, because the recomputation that follows does read the vertices.
    m_pQuad->GetModelData()->GetVertices()[0].y = 0.0f;

    m_spModel->SetTranslate(NiPoint3(0.0f, 300.0f, 0.0f));
    // Refreshes the mesh's world transform, but the occluder does not notice until its own Update.
    m_spModel->Update(0.0f);
    EXPECT_EQ(spOccluder->GetPlane().GetConstant(), 0.0f) << "not before the update";
    spOccluder->Update(Eye());
    // The constant is the normal times a point of the plane: -1 x 300 = -300.
    EXPECT_FLOAT_EQ(spOccluder->GetPlane().GetConstant(), -300.0f);
}

// A plane needs three points, and two vertices give a single edge. Update must then leave the side
// at SIDE_NONE, and IsOccluded must answer false for the very sphere that the full quad hides.
TEST_F(Occluders, AMeshWithFewerThanThreeVerticesHidesNothing)
{
    auto* vertices = static_cast<NiPoint3*>(NiMemAlloc(2 * sizeof(NiPoint3)));
    vertices[0] = NiPoint3(0.0f, 0.0f, 0.0f);
    vertices[1] = NiPoint3(1.0f, 0.0f, 0.0f);
    NiPointer<NiTriShape> line = new NiTriShape(2, vertices, nullptr, nullptr, nullptr, 0, 0, 0, nullptr);
    PlanarOccluderPtr spOccluder = new PlanarOccluder(line);
    spOccluder->Update(Eye());
    EXPECT_EQ(spOccluder->GetCameraSide(), PlanarOccluder::SIDE_NONE);
    EXPECT_FALSE(spOccluder->IsOccluded(Eye(), NiBound(NiPoint3(0.0f, 500.0f, 0.0f), 10.0f)));
}

// SetShown works on the root above the mesh, not on the mesh itself, and the flag is the opposite
// of its argument: shown means not culled.
TEST_F(Occluders, ShowingAndHidingTurnsTheModelsAppCullFlag)
{
    PlanarOccluderPtr spOccluder = MakeOccluder();
    spOccluder->SetShown(false);
    EXPECT_TRUE(m_spModel->GetAppCulled());
    spOccluder->SetShown(true);
    EXPECT_FALSE(m_spModel->GetAppCulled());
    EXPECT_FALSE(m_pQuad->GetAppCulled()) << "only the topmost ancestor";
}

TEST_F(Occluders, WithoutOccludersNothingIsOccluded)
{
    NiPointer<NiOcclusionCuller> culler = new NiOcclusionCuller();
    // The same sphere that the quad hides in the tests above, so the false answer comes from the
    // empty culler and not from the position.
    NiPointer<NiNode> object = Sphere(NiPoint3(0.0f, 500.0f, 0.0f), 10.0f);
    EXPECT_FALSE(culler->IsOccluded(Eye(), object));
}

TEST_F(Occluders, TheCameraHidesWhatLiesBehindItsOccludersUntilTheyAreCleared)
{
    NiPointer<NiNode> object = Sphere(NiPoint3(0.0f, 500.0f, 0.0f), 10.0f);
    // Checked first to prove that the sphere is in the camera's view. Otherwise the later false
    // could come from the view frustum.
    EXPECT_TRUE(m_kCamera.IsVisible(object));
    m_kCamera.AddOccluders(m_spModel);
    // A null model is ignored, which the count of 1 below confirms.
    m_kCamera.AddOccluders(nullptr);
    m_kCamera.Update(0.0f);
    EXPECT_EQ(m_kCamera.GetOcclusionCuller()->GetOccluderCount(), 1u);
    EXPECT_FALSE(m_kCamera.IsVisible(object));
    // At z = 300 the sphere is seen at z = 200 on the plane, well above the half height of 50.
    EXPECT_TRUE(m_kCamera.IsVisible(Sphere(NiPoint3(0.0f, 500.0f, 300.0f), 10.0f))) << "beside the wall";
    m_kCamera.ClearOccluders();
    EXPECT_TRUE(m_kCamera.IsVisible(object));
}

TEST_F(Occluders, TheCamerasDestructionLetsItsOccludersGo)
{
    // The count is compared with this starting value, so the test does not depend on how many
    // references the scene itself holds.
    const unsigned int uHeld = m_pQuad->GetRefCount();
    {
        // The camera is never initialised here: taking and releasing occluders must work without
        // Init. The extra reference goes when the block ends.
        CsGBCamera camera;
        camera.AddOccluders(m_spModel);
        EXPECT_EQ(m_pQuad->GetRefCount(), uHeld + 1);
    }
    EXPECT_EQ(m_pQuad->GetRefCount(), uHeld);
}

} // namespace
