// Texture-coordinate generation of texture effects into fixed-function stages: the five kinds'
// coordinate sources, transform flags and texture transforms for the test camera.
#include "DrawTestSupport.h"

#include "engine/dx9/NiD3DPassStage.h"
#include "engine/dx9/NiD3DTexCoordGeneration.h"

#include <gtest/gtest.h>

namespace {

struct Stage {
    Stage() { NiD3DPassStage::CreateNewStage(m_pkStage); }
    ~Stage() { m_pkStage->DecRefCount(); }
    DWORD State(D3DTEXTURESTAGESTATETYPE state) const
    {
        DWORD value = 0xDEAD;
        bool saved = false;
        m_pkStage->GetStateList()->GetStageState(state, value, saved);
        return value;
    }
    NiD3DPassStage* m_pkStage = nullptr;
};

} // namespace

TEST(NiD3DTexCoordGeneration, KindsSetSourceFlagsAndTransform)
{
    for (bool projected : {true, false}) {
        test::RealRenderer real([projected](D3DCAPS9& caps) {
            caps.TextureCaps = projected ? (caps.TextureCaps | D3DPTEXTURECAPS_PROJECTED)
                                         : (caps.TextureCaps & ~DWORD(D3DPTEXTURECAPS_PROJECTED));
        });
        ASSERT_TRUE(real.IsValid()) << real.Error();
        NiDX9Renderer& renderer = *real.Renderer();
        ASSERT_TRUE(test::BeginTestFrame(renderer, NiColorRGBA(0, 0, 0, 1)));

        struct Case {
            uint32_t kind;
            DWORD source;
            DWORD flags;
            bool fromCamera;
        };
        const Case cases[] = {
            {0, D3DTSS_TCI_CAMERASPACEPOSITION, D3DTTFF_COUNT2, true},
            {1, D3DTSS_TCI_CAMERASPACEPOSITION, projected ? 259u : 2u, true},
            {2, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT2, false},
            {3, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR, D3DTTFF_COUNT3, false},
            {4, D3DTSS_TCI_CAMERASPACENORMAL, D3DTTFF_COUNT3, false},
        };
        // E scales x by 2; the translation is (1, 2, 3).
        const NiMat3 e(2, 0, 0, 0, 1, 0, 0, 0, 1);
        const NiPoint3 t(1, 2, 3);
        const D3DMATRIX& cameraToWorld = renderer.GetInverseViewMatrix();
        for (const Case& c : cases) {
            Stage stage;
            stage.m_pkStage->SetStageIndex(1);
            ASSERT_TRUE(NiD3DTexCoordGeneration::Apply(c.kind, e, t, *stage.m_pkStage, renderer)) << c.kind;
            EXPECT_EQ(stage.State(D3DTSS_TEXCOORDINDEX), c.source | 1) << c.kind;
            EXPECT_EQ(stage.State(D3DTSS_TEXTURETRANSFORMFLAGS), c.flags) << c.kind;
            EXPECT_TRUE(stage.m_pkStage->GetUseTextureTransform());
            const D3DMATRIX& m = stage.m_pkStage->GetTextureTransform();
            for (int i = 0; i < 3; ++i) {
                EXPECT_FLOAT_EQ(m.m[i][0], 2 * cameraToWorld.m[i][0]) << c.kind << " row " << i;
                EXPECT_FLOAT_EQ(m.m[i][1], cameraToWorld.m[i][1]) << c.kind << " row " << i;
                EXPECT_FLOAT_EQ(m.m[i][2], cameraToWorld.m[i][2]) << c.kind << " row " << i;
                EXPECT_EQ(m.m[i][3], 0.0f);
            }
            // The test camera sits at the origin, so E x camera + t is t for every kind; move it.
            EXPECT_FLOAT_EQ(m._41, 1.0f);
            EXPECT_FLOAT_EQ(m._42, 2.0f);
            EXPECT_FLOAT_EQ(m._43, 3.0f);
        }
        // The camera looks along +x: camera z is world x, so E's x scale lands in row 2.
        Stage check;
        NiD3DTexCoordGeneration::Apply(2, e, t, *check.m_pkStage, renderer);
        EXPECT_FLOAT_EQ(check.m_pkStage->GetTextureTransform()._31, 2.0f);

        // A moved camera: kinds 0 and 1 add E x camera position, the others do not.
        const NiFrustum frustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 10.0f, true);
        renderer.SetCameraData(NiPoint3(4.0f, 5.0f, 6.0f), NiPoint3(1.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, 1.0f),
                               NiPoint3(0.0f, 1.0f, 0.0f), frustum, NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
        Stage moved;
        NiD3DTexCoordGeneration::Apply(0, e, t, *moved.m_pkStage, renderer);
        EXPECT_FLOAT_EQ(moved.m_pkStage->GetTextureTransform()._41, 2 * 4.0f + 1.0f);
        EXPECT_FLOAT_EQ(moved.m_pkStage->GetTextureTransform()._42, 5.0f + 2.0f);
        EXPECT_FLOAT_EQ(moved.m_pkStage->GetTextureTransform()._43, 6.0f + 3.0f);
        Stage notMoved;
        NiD3DTexCoordGeneration::Apply(4, e, t, *notMoved.m_pkStage, renderer);
        EXPECT_FLOAT_EQ(notMoved.m_pkStage->GetTextureTransform()._41, 1.0f);
        ASSERT_TRUE(test::EndTestFrame(renderer));
    }
    Stage unknown;
    EXPECT_EQ(NiD3DTexCoordGeneration::Get(5), nullptr);
}
