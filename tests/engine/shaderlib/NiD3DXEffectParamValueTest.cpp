// Per-draw values of effect parameters on Wine's Direct3D 9 device: effects compiled from text on
// the renderer's device, parameters parsed and bound as the effect library does, values set for one
// object with a known world, view and projection and read back from the effect.
#include "engine/dx9/CsGBDX9Renderer.h"
#include "engine/dx9/NiDX9RenderStateManager.h"
#include "engine/dx9/NiDX9TexturePreparer.h"
#include "engine/dx9/NiTransformToD3DMatrix.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiAmbientLight.h"
#include "engine/main/math/NiBound.h"
#include "engine/main/scene/NiDynamicEffectState.h"
#include "engine/main/object/NiFloatExtraData.h"
#include "engine/main/object/NiFloatsExtraData.h"
#include "engine/main/scene/NiFogProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/image/NiPixelData.h"
#include "engine/main/scene/NiPointLight.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/render/NiShaderRegistry.h"
#include "engine/main/render/NiShaderTaylorTable.h"
#include "engine/main/geometry/NiSkinData.h"
#include "engine/main/geometry/NiSkinInstance.h"
#include "engine/main/image/NiSourceTexture.h"
#include "engine/main/scene/NiTextureEffect.h"
#include "engine/main/image/NiTextureTransform.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/geometry/NiTriShapeData.h"
#include "engine/shaderlib/NiD3DXEffectAttributeList.h"
#include "engine/shaderlib/NiD3DXEffectParamBinding.h"
#include "engine/shaderlib/NiD3DXEffectParser.h"
#include "engine/system/NiMemObject.h"
#include "platform/d3dxfx/D3DXFxCompiler.h"
#include "support/ImageFileWriters.h"
#include "support/TempDir.h"
#include "support/TestWindow.h"
#include "support/engine/ShaderReportRecorder.h"

#include <d3dx9math.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

using Binding = NiD3DXEffectParamBinding;

// One effect on the renderer's device with every parameter bound as the effect library binds it.
class BoundEffect
{
public:
    // Failures are recorded with EXPECT because gtest's ASSERT macros cannot be used in a
    // constructor. When compilation fails the object stays usable but empty, with m_pkEffect null
    // and no bindings, so each test that goes on to use the effect has to look at Effect() first.
    BoundEffect(IDirect3DDevice9* device, const std::string& source)
    {
        ID3DXBuffer* errors = nullptr;
        HRESULT result = FxCreateEffect(device, source.c_str(), static_cast<UINT>(source.size()), nullptr, nullptr, 0,
                                        nullptr, &m_pkEffect, &errors);
        // The compiler's own text goes into the failure message, so it has to be read before the
        // buffer is released below.
        EXPECT_EQ(result, S_OK) << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
        if (errors)
            errors->Release();
        if (!m_pkEffect)
            return;
        // The parser's counters live outside any one effect. Resetting them here makes objects and
        // maps without an explicit index start from zero for this effect, whatever was parsed
        // before it.
        NiD3DXEffectParser::ResetCounters();
        D3DXEFFECT_DESC desc{};
        m_pkEffect->GetDesc(&desc);
        for (UINT i = 0; i < desc.Parameters; ++i) {
            // A null record means that the parser gives this parameter no description. Such a
            // parameter gets no binding and cannot be looked up by name later.
            NiD3DXEffectParamRecord* record = NiD3DXEffectParser::ParseParameter(m_pkEffect, i);
            if (!record)
                continue;
            auto binding = std::make_unique<Binding>();
            const std::string name = record->m_pcName;
            // Initialize takes its data from the record and must come before LinkHandle, which
            // ties the filled binding to this effect. The attribute list is shared by all bindings
            // of the effect.
            EXPECT_TRUE(binding->Initialize(*record, &m_kAttributes)) << name;
            EXPECT_TRUE(binding->LinkHandle(m_pkEffect)) << name;
            m_kBindings[name] = std::move(binding);
        }
    }
    ~BoundEffect()
    {
        // Members are destroyed only after the destructor body has run, which would be after the
        // effect's release. Clearing the map by hand makes the bindings go while the effect they
        // were linked to still exists.
        m_kBindings.clear();
        if (m_pkEffect)
            m_pkEffect->Release();
    }

    ID3DXEffect* Effect() const { return m_pkEffect; }
    // The name must be that of a parameter for which the constructor made a binding. The reference
    // stays good for the life of this object, as the map holds the bindings through pointers and
    // drops none before destruction.
    Binding& operator[](const std::string& name)
    {
        EXPECT_EQ(m_kBindings.count(name), 1u) << name;
        return *m_kBindings[name];
    }
    // D3DX accepts a parameter's name in place of its handle, so this and the two readers below
    // ask the effect directly and do not depend on the handle that the binding keeps.
    D3DXMATRIX Matrix(const char* name)
    {
        D3DXMATRIX matrix;
        EXPECT_EQ(m_pkEffect->GetMatrix(name, &matrix), S_OK) << name;
        return matrix;
    }
    D3DXVECTOR4 Vector(const char* name)
    {
        // The -9 components are a marker that no test expects, so a failed read cannot pass for a
        // real value.
        D3DXVECTOR4 vector(-9, -9, -9, -9);
        EXPECT_EQ(m_pkEffect->GetVector(name, &vector), S_OK) << name;
        return vector;
    }
    float Float(const char* name)
    {
        float value = -9.0f;
        EXPECT_EQ(m_pkEffect->GetFloat(name, &value), S_OK) << name;
        return value;
    }

private:
    ID3DXEffect* m_pkEffect = nullptr;
    // Declared before the bindings, which were given its address, so that it is destroyed after
    // them.
    NiD3DXEffectAttributeList m_kAttributes;
    std::map<std::string, std::unique_ptr<Binding>> m_kBindings;
};

// The absolute tolerance suits products and inverses that the two sides may have reached by
// different arithmetic, where an expected zero can come out as a tiny number. The label names the
// element: row 3, column 0 is printed as "m30".
void ExpectMatrix(const D3DXMATRIX& actual, const D3DXMATRIX& expected, const char* what)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], 1e-4f) << what << " m" << row << column;
}

// Compares to within a few units in the last place instead of a fixed tolerance. ExpectMatrix's
// 1e-4 would be useless for the smallest Taylor coefficient, 2.48e-05, since a zero would pass
// too.
void ExpectVector(const D3DXVECTOR4& actual, float x, float y, float z, float w, const char* what)
{
    EXPECT_FLOAT_EQ(actual.x, x) << what;
    EXPECT_FLOAT_EQ(actual.y, y) << what;
    EXPECT_FLOAT_EQ(actual.z, z) << what;
    EXPECT_FLOAT_EQ(actual.w, w) << what;
}

// A renderer on a hidden window, inside a frame, with the camera at (1, 2, 3) looking along +x and
// an object at (4, 5, 6), rotated and scaled.
class EffectParamValue : public testing::Test
{
protected:
    // A failed ASSERT or a skip in here keeps the test body from running, but gtest still calls
    // TearDown. TearDown must therefore cope with a fixture that was set up only in part.
    void SetUp() override
    {
        ASSERT_TRUE(m_kWindow.IsValid());
        NiDX9Renderer::CreationParameters parameters;
        parameters.m_uiWidth = 64;
        parameters.m_uiHeight = 64;
        parameters.m_hDeviceWindow = m_kWindow.Handle();
        parameters.m_hFocusWindow = m_kWindow.Handle();
        parameters.m_uiPresentationInterval = NiDX9Renderer::PRESENT_INTERVAL_IMMEDIATE;
        // A machine that cannot create the renderer skips these tests instead of failing them, and
        // the renderer's own error text says why.
        m_spRenderer = CsGBDX9Renderer::Create(parameters);
        if (!m_spRenderer)
            GTEST_SKIP() << "no Direct3D 9 renderer on this display: " << NiDX9Renderer::GetLastErrorString();
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        // Set only once both the frame and the render target group are open, because TearDown
        // closes the two together.
        m_bInFrame = true;
        // The left and right extents differ, -0.25 against 0.75, so the view is off centre. The
        // near and far distances are 1 and 11, a range of 10 that the fog density test relies on.
        const NiFrustum frustum(-0.25f, 0.75f, 0.5f, -0.5f, 1.0f, 11.0f, false);
        m_spRenderer->SetCameraData(NiPoint3(1, 2, 3), NiPoint3(1, 0, 0), NiPoint3(0, 0, 1), NiPoint3(0, 1, 0), frustum,
                                    NiRect<float>(0.0f, 1.0f, 1.0f, 0.0f));
        // Rotation, translation and a scale other than 1 are all present, so a world matrix that
        // lost one of them, or was transposed, would not match.
        m_kWorld.m_Rotate.MakeZRotation(0.5f);
        m_kWorld.m_Translate = NiPoint3(4, 5, 6);
        m_kWorld.m_fScale = 2.0f;
        // The renderer gets the same transform that Set passes to SetValue. The two must stay
        // equal, because the expected matrices are built partly from the renderer and partly from
        // m_kWorld.
        m_spRenderer->SetModelTransform(m_kWorld, false);
        // The geometry data is empty since nothing is drawn. The shape serves as the object whose
        // values are asked for and as the holder of extra data.
        m_spShape = new NiTriShape(new NiTriShapeData());
        // The table has to exist before a test builds its BoundEffect, since the parser looks
        // object properties up while it reads the parameters.
        NiD3DXEffectParser::CreateObjectPropertyTable();
    }
    // Runs after the test body, so the effects, which are locals there, are already gone. The
    // frame is closed in the reverse order of its opening, and the renderer reference is dropped
    // last because those calls still need it.
    void TearDown() override
    {
        NiD3DXEffectParser::DestroyObjectPropertyTable();
        Binding::ReleaseScratchBuffers();
        m_spShape = nullptr;
        // After a skip the renderer pointer is null, and this flag keeps it from being used.
        if (m_bInFrame) {
            m_spRenderer->EndRenderTargetGroup();
            m_spRenderer->EndFrame();
        }
        m_spRenderer = nullptr;
    }

    IDirect3DDevice9* Device() const { return m_spRenderer->GetD3DDevice(); }
    // The value is worked out at the time of the call from the fixture's property state, effect
    // state and world transform. Tests therefore change those members and call Set again on the
    // same effect to see the new result. The geometry may be null, which some tests use to ask for
    // a value without an object.
    uint32_t Set(BoundEffect& effect, const char* name, NiGeometry* geometry, const NiSkinInstance* skin = nullptr,
                 const NiSkinPartition::Partition* partition = nullptr, bool vertexShader = true)
    {
        return effect[name].SetValue(effect.Effect(), geometry, skin, partition, nullptr, &m_kState, &m_kEffects,
                                     m_kWorld, m_kBound, 0, vertexShader);
    }

    test::ShaderReportRecorder m_kReports;
    // Declared before the renderer, which is created with this window's handle, so the window is
    // destroyed after the renderer pointer.
    test::TestWindow m_kWindow{64, 64};
    NiDX9RendererPtr m_spRenderer;
    bool m_bInFrame = false;
    NiTransform m_kWorld;
    NiBound m_kBound;
    // Starts without the properties a test needs. Each test adds its own, and it and the effect
    // state below belong to a fixture object that gtest makes anew for every test.
    NiPropertyState m_kState;
    NiDynamicEffectState m_kEffects;
    NiPointer<NiTriShape> m_spShape;
};

// Copies the sixteen floats that lie one after another from _11, giving the type that ExpectMatrix
// and the D3DX matrix functions work with.
D3DXMATRIX FromD3D(const D3DMATRIX& matrix)
{
    return D3DXMATRIX(static_cast<const float*>(&matrix._11));
}

} // namespace

// The expected matrices are multiplied here from the renderer's separate world, view and
// projection, so the binding's combined result is checked against independent arithmetic.
TEST_F(EffectParamValue, CameraMatricesComeFromTheRenderer)
{
    BoundEffect effect(Device(), "float4x4 WVP : WorldViewProjection;\nfloat4x4 WVPT : WorldViewProjTranspose;\n"
                                 "float4x4 IV : ViewInverse;\nfloat4 Eye : EyePos;\n");
    ASSERT_NE(effect.Effect(), nullptr);
    for (const char* name : {"WVP", "WVPT", "IV", "Eye"})
        EXPECT_EQ(Set(effect, name, m_spShape), Binding::RESULT_SET) << name;

    D3DXMATRIX product;
    const D3DXMATRIX world = FromD3D(m_spRenderer->GetWorldMatrix());
    const D3DXMATRIX view = FromD3D(m_spRenderer->GetViewMatrix());
    const D3DXMATRIX projection = FromD3D(m_spRenderer->GetProjectionMatrix());
    // Direct3D's matrices act on row vectors, so the transform applied first stands on the left:
    // world, then view, then projection. Another order would give a different matrix.
    D3DXMatrixMultiply(&product, &world, &view);
    D3DXMatrixMultiply(&product, &product, &projection);
    D3DXMATRIX transposed;
    D3DXMatrixTranspose(&transposed, &product);
    ExpectMatrix(effect.Matrix("WVP"), product, "WorldViewProj");
    ExpectMatrix(effect.Matrix("WVPT"), transposed, "WorldViewProjTranspose");
    // Checks the renderer's world matrix against the object's own transform. Without this, a
    // renderer holding the wrong world would feed the same mistake into both sides of the
    // comparison above.
    D3DXMATRIX worldExpected;
    NiTransformToD3DMatrix(worldExpected, m_kWorld);
    ExpectMatrix(world, worldExpected, "the renderer's world matrix is the object's");
    ExpectMatrix(effect.Matrix("IV"), FromD3D(m_spRenderer->GetInverseViewMatrix()), "InvView");
    // The position is the one given to SetCameraData in SetUp, and w is 1 as for a point.
    ExpectVector(effect.Vector("Eye"), 1, 2, 3, 1, "the camera's position");
}

TEST_F(EffectParamValue, SkinValuesNeedASkinnedObject)
{
    // The initial value of all ones could not come from inverting a matrix, since it has no
    // inverse. It shows whether the parameter was written or left alone.
    BoundEffect effect(Device(), "float4x4 InvSkin : InvSkinWorld = {1,1,1,1, 1,1,1,1, 1,1,1,1, 1,1,1,1};\n"
                                 "float4x4 Bones[3] : BoneMatrix3;\n");
    ASSERT_NE(effect.Effect(), nullptr);
    EXPECT_EQ(effect["Bones"].GetPredefinedElementCount(), 3u);

    NiPointer<NiNode> root = new NiNode();
    NiTransform rootWorld;
    // The root's transform is not the identity, so its inverse can be told apart from a matrix
    // that was never inverted.
    rootWorld.m_Rotate.MakeXRotation(0.25f);
    rootWorld.m_Translate = NiPoint3(1, 2, 3);
    rootWorld.m_fScale = 0.5f;
    root->SetLocalTransform(rootWorld);
    NiPointer<NiNode> bones[3];
    NiAVObject* boneObjects[3];
    for (int b = 0; b < 3; ++b) {
        bones[b] = new NiNode();
        NiTransform local;
        // Each bone gets its own rotation and offset, so a swapped bone shows. Bone 0 turns by 0.1
        // and sits at (0, 10, 0), while bone 2 turns by 0.3 and sits at (2, 10, -2).
        local.m_Rotate.MakeYRotation(0.1f * static_cast<float>(b + 1));
        local.m_Translate = NiPoint3(static_cast<float>(b), 10.0f, -static_cast<float>(b));
        bones[b]->SetLocalTransform(local);
        root->AttachChild(bones[b]);
        boneObjects[b] = bones[b];
    }
    // Works out the world transforms from the local ones set above. The expected inverse below
    // reads the root's world transform, so this has to come first.
    root->Update(0.0f);
    NiPointer<NiSkinData> data = new NiSkinData(3, NiTransform());
    NiPointer<NiSkinInstance> skin = new NiSkinInstance(data, root, boneObjects);

    // Without a skin nothing is set, and that is no failure.
    EXPECT_EQ(Set(effect, "InvSkin", m_spShape), Binding::RESULT_SET);
    EXPECT_FLOAT_EQ(effect.Matrix("InvSkin")._11, 1.0f) << "the initial value stays";

    EXPECT_EQ(Set(effect, "InvSkin", m_spShape, skin), Binding::RESULT_SET);
    D3DXMATRIX skinToWorld;
    NiTransformToD3DMatrix(skinToWorld, root->GetWorldTransform());
    D3DXMATRIX inverse;
    // D3DXMatrixInverse returns null for a matrix without an inverse. The root's scale of 0.5
    // keeps this one invertible.
    ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &skinToWorld), nullptr);
    ExpectMatrix(effect.Matrix("InvSkin"), inverse, "InvSkinWorld");

    // The partition uses the skin's bones 2, 0 and 1, in that order.
    m_spRenderer->CalculateBoneMatrices(skin, m_kWorld, true, 3, false);
    // The table is indexed by the skin's bone number, with twelve floats, three rows of four, to a
    // bone. It is read only after the calculation on the line above.
    const float* matrices = NiDX9Renderer::GetBoneMatrices(skin);
    ASSERT_NE(matrices, nullptr);
    NiSkinPartition::Partition partition;
    partition.m_usBones = 3;
    partition.m_pusBones = static_cast<uint16_t*>(NiMemAlloc(3 * sizeof(uint16_t)));
    // Element i of the effect's array should receive the matrix of bone order[i]. Element 0
    // therefore expects the floats from 2 * 12 = 24 onwards. An order other than 0, 1, 2 is needed
    // to show that the partition's list is followed.
    const uint16_t order[3] = {2, 0, 1};
    for (int i = 0; i < 3; ++i)
        partition.m_pusBones[i] = order[i];
    EXPECT_EQ(Set(effect, "Bones", m_spShape, skin, &partition), Binding::RESULT_SET);
    D3DXMATRIX read[3];
    // Read back transposed, the twelve floats of a bone lie in the first three rows, in the order
    // of the renderer's table, and can be compared one by one. The fourth row was not in the table
    // and has to be 0, 0, 0, 1.
    ASSERT_EQ(effect.Effect()->GetMatrixTransposeArray("Bones", read, 3), S_OK);
    for (int i = 0; i < 3; ++i) {
        const float* expected = matrices + order[i] * 12;
        for (int k = 0; k < 12; ++k)
            EXPECT_FLOAT_EQ(static_cast<const float*>(read[i])[k], expected[k]) << "bone " << i << " float " << k;
        EXPECT_FLOAT_EQ(read[i]._41, 0.0f);
        EXPECT_FLOAT_EQ(read[i]._42, 0.0f);
        EXPECT_FLOAT_EQ(read[i]._43, 0.0f);
        EXPECT_FLOAT_EQ(read[i]._44, 1.0f) << "the fourth row of a three-row bone matrix";
    }

    // A partition naming a bone the skin lacks sets nothing rather than read past the matrices.
    partition.m_pusBones[1] = 7;
    // The skin has bones 0 to 2, so index 7 is out of range. The other two entries are still
    // valid, which shows that one bad index is enough to refuse the whole array.
    EXPECT_EQ(Set(effect, "Bones", m_spShape, skin, &partition), Binding::RESULT_CANNOT_SET);
}

TEST_F(EffectParamValue, TimeComesFromTheObjectsUpdateTime)
{
    BoundEffect effect(Device(), "float SinT : sin_time;\nfloat4 All : time_sin_cos_tan;\n");
    ASSERT_NE(effect.Effect(), nullptr);
    EXPECT_EQ(Set(effect, "SinT", m_spShape), Binding::RESULT_CANNOT_SET) << "no KVR_UpdateTime extra data";
    EXPECT_EQ(Set(effect, "SinT", nullptr), Binding::RESULT_CANNOT_SET) << "no object";

    // The time is found through the name of the extra data on the shape. The lack of it was a
    // failure above, unlike the lack of a skin, which counts as set.
    m_spShape->AddExtraData(NiSharedString("KVR_UpdateTime"), new NiFloatExtraData(0.5f));
    EXPECT_EQ(Set(effect, "SinT", m_spShape), Binding::RESULT_SET);
    EXPECT_FLOAT_EQ(effect.Float("SinT"), std::sin(0.5f));
    EXPECT_EQ(Set(effect, "All", m_spShape), Binding::RESULT_SET);
    // The components are the time itself, then its sine, cosine and tangent, with the time taken
    // as radians.
    ExpectVector(effect.Vector("All"), 0.5f, std::sin(0.5f), std::cos(0.5f), std::tan(0.5f), "time_sin_cos_tan");
}

TEST_F(EffectParamValue, PropertyValuesOfTheObject)
{
    // Size begins as four sevens, so the zeros expected at the end prove that a value was written
    // for the missing map.
    BoundEffect effect(Device(), R"(
float4 TaylorS : TaylorSin;
float4 TaylorC : TaylorCos;
float4 Diffuse : MaterialDiffuse;
float Power : MaterialPower;
float4 FogC : FogColor;
float4 Bump : BumpMatrix;
float4 Luma : BumpLumaAndScale;
float AlphaRef : AlphaTestRef;
float4 Size : TexSizeBase = {7, 7, 7, 7};
)");
    ASSERT_NE(effect.Effect(), nullptr);
    NiPointer<NiMaterialProperty> material = new NiMaterialProperty();
    material->SetDiffuseColor(NiColor(0.25f, 0.5f, 0.75f));
    material->SetAlpha(0.4f);
    material->SetShineness(12.0f);
    NiPointer<NiFogProperty> fog = new NiFogProperty();
    fog->SetFogColor(NiColor(0.1f, 0.2f, 0.3f));
    NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty();
    alpha->SetTestRef(128);
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty();
    m_kState.SetProperty(material);
    m_kState.SetProperty(fog);
    m_kState.SetProperty(alpha);
    // The texturing property holds no maps. Bump, Luma and Size must then come out as their
    // defaults and still report RESULT_SET, since a missing map is no failure for these values.
    m_kState.SetProperty(texturing);

    for (const char* name : {"TaylorS", "TaylorC", "Diffuse", "Power", "FogC", "Bump", "Luma", "AlphaRef", "Size"})
        EXPECT_EQ(Set(effect, name, m_spShape), Binding::RESULT_SET) << name;
    // The coefficients exactly as published, odd digits included.
    ExpectVector(effect.Vector("TaylorS"), 1.0f, -0.16161616f, 0.0083333f, -0.00019841f, "TaylorSin");
    ExpectVector(effect.Vector("TaylorC"), -0.5f, -0.041666664f, -0.0013888889f, 2.4801588e-05f, "TaylorCos");
    // The colour has three components. The fourth comes from the material's separate alpha of 0.4.
    ExpectVector(effect.Vector("Diffuse"), 0.25f, 0.5f, 0.75f, 0.4f, "the material's alpha");
    EXPECT_FLOAT_EQ(effect.Float("Power"), 12.0f);
    ExpectVector(effect.Vector("FogC"), 0.1f, 0.2f, 0.3f, 1.0f, "fog colour, opaque");
    ExpectVector(effect.Vector("Bump"), 1, 1, 1, 1, "no bump map");
    ExpectVector(effect.Vector("Luma"), 0, 1, 0, 0, "no bump map");
    // The property keeps the reference as a whole number up to 255, while the shader gets it as a
    // fraction: 128 / 255 is about 0.502.
    EXPECT_FLOAT_EQ(effect.Float("AlphaRef"), 128.0f / 255.0f);
    ExpectVector(effect.Vector("Size"), 0, 0, 0, 0, "no base map");
}

TEST_F(EffectParamValue, ValuesThatCannotBeGivenAreReported)
{
    // MaterialPower is a single float, but the parameter is declared as a float4, so the type
    // mismatch only shows when the value is handed to the effect.
    BoundEffect effect(Device(), "float4 WrongPower : MaterialPower;\nfloat4 Density : FogDensity;\n");
    ASSERT_NE(effect.Effect(), nullptr);
    NiPointer<NiMaterialProperty> material = new NiMaterialProperty();
    NiPointer<NiFogProperty> fog = new NiFogProperty();
    // The density is one over the camera range times this depth, so a depth of zero would mean
    // dividing by zero.
    fog->SetDepth(0.0f);
    m_kState.SetProperty(material);
    m_kState.SetProperty(fog);
    EXPECT_EQ(Set(effect, "WrongPower", m_spShape), Binding::RESULT_CANNOT_SET) << "the effect refuses a float";
    EXPECT_EQ(Set(effect, "Density", m_spShape), Binding::RESULT_CANNOT_SET) << "no fog range, no density";

    // The state refers to this same property object, so changing the depth here is enough and
    // SetProperty is not called again.
    fog->SetDepth(0.5f);
    const NiDX9RenderStateManager* renderState = m_spRenderer->GetRenderState();
    // With a near distance of 1 and a far distance of 11 this is 1 / (10 * 0.5) = 0.2, and the
    // effect gets it in all four components.
    const float density = 1.0f / ((renderState->GetCameraFar() - renderState->GetCameraNear()) * 0.5f);
    EXPECT_EQ(Set(effect, "Density", m_spShape), Binding::RESULT_SET);
    ExpectVector(effect.Vector("Density"), density, density, density, density, "fog density");
}

TEST_F(EffectParamValue, LightValues)
{
    BoundEffect effect(Device(), "float4 LightPos : Position < string Object = \"PointLight\"; > = {5, 5, 5, 5};\n"
                                 "float4 Ambient : AmbientLight;\n");
    ASSERT_NE(effect.Effect(), nullptr);
    // A parameter bound to a light reports the missing light, yet a default is still written over
    // the initial fives. The ambient value below treats having no lights as normal and reports
    // RESULT_SET.
    EXPECT_EQ(Set(effect, "LightPos", m_spShape), Binding::RESULT_EFFECT_MISSING);
    ExpectVector(effect.Vector("LightPos"), 0, 0, 0, 1, "the default position");
    EXPECT_EQ(Set(effect, "Ambient", m_spShape), Binding::RESULT_SET);
    ExpectVector(effect.Vector("Ambient"), 0, 0, 0, 1, "no ambient light");

    NiPointer<NiPointLight> point = new NiPointLight();
    NiTransform at;
    at.m_Translate = NiPoint3(7, 8, 9);
    point->SetLocalTransform(at);
    // The light's position is read from its world transform, which Update derives from the local
    // one.
    point->Update(0.0f);
    NiPointer<NiAmbientLight> ambient[2] = {new NiAmbientLight(), new NiAmbientLight()};
    ambient[0]->SetAmbientColor(NiColor(0.5f, 0.25f, 1.0f));
    ambient[0]->SetDimmer(0.5f);
    ambient[1]->SetAmbientColor(NiColor(0.125f, 0.25f, 0.0f));
    m_kEffects.AddEffect(point);
    m_kEffects.AddEffect(ambient[0]);
    m_kEffects.AddEffect(ambient[1]);
    EXPECT_EQ(Set(effect, "LightPos", m_spShape), Binding::RESULT_SET);
    ExpectVector(effect.Vector("LightPos"), 7, 8, 9, 1, "the light's world position");
    EXPECT_EQ(Set(effect, "Ambient", m_spShape), Binding::RESULT_SET);
    // Only the first light has its dimmer changed, to 0.5, and the second counts in full. Red is
    // 0.5 * 0.5 + 0.125 = 0.375, green 0.25 * 0.5 + 0.25 = 0.375 and blue 1 * 0.5 + 0 = 0.5. Alpha
    // stays 1 and is not summed.
    ExpectVector(effect.Vector("Ambient"), 0.375f, 0.375f, 0.5f, 1, "dimmed ambient colours summed");
}

TEST_F(EffectParamValue, TextureTransformsFollowTheProgramKind)
{
    BoundEffect effect(Device(), "float4x4 T : TexTransformBase;\nfloat4x4 InvT : InvTexTransformBase;\n");
    ASSERT_NE(effect.Effect(), nullptr);
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty();
    m_kState.SetProperty(texturing);
    EXPECT_EQ(Set(effect, "T", m_spShape), Binding::RESULT_SET);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    ExpectMatrix(effect.Matrix("T"), identity, "no base map");

    auto* transform = new NiTextureTransform(NiPoint2(0.25f, 0.5f), 0.0f, NiPoint2(2.0f, 1.0f), NiPoint2(0.5f, 0.5f),
                                             NiTextureTransform::METHOD_CENTERED);
    // This reference points into the transform, which is handed to the map below, so the map has
    // to stay in place while the loop reads it.
    const NiMat3& m = transform->GetMatrix();
    NiSourceTexturePtr image = NiSourceTexture::CreateFromPixelData(new NiPixelData(4, 2, NiPixelFormat::RGBA32));
    texturing->SetBaseMap(new NiTexturingProperty::Map(image, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                       NiTexturingProperty::FILTER_BILERP, transform));
    // Both kinds go through the same bindings in turn, so a matrix kept from the vertex shader
    // round would fail in the fixed function round.
    for (bool vertexShader : {true, false}) {
        EXPECT_EQ(Set(effect, "T", m_spShape, nullptr, nullptr, vertexShader), Binding::RESULT_SET);
        EXPECT_EQ(Set(effect, "InvT", m_spShape, nullptr, nullptr, vertexShader), Binding::RESULT_SET);
        D3DXMATRIX expected = identity;
        // The engine's matrix is meant for column vectors and Direct3D's for row vectors, so the
        // two-by-two part is transposed: entry (1, 0) goes to _12 and entry (0, 1) to _21.
        expected._11 = m.GetEntry(0, 0);
        expected._12 = m.GetEntry(1, 0);
        expected._21 = m.GetEntry(0, 1);
        expected._22 = m.GetEntry(1, 1);
        // Shaders read (u, v, 0, 1): the translation in the fourth row; fixed function (u, v, 1): the third.
        float* translation = vertexShader ? &expected._41 : &expected._31;
        // The engine keeps the translation in its third column. It lands in two neighbouring
        // floats of one row, _41 and _42 or _31 and _32.
        translation[0] = m.GetEntry(0, 2);
        translation[1] = m.GetEntry(1, 2);
        ExpectMatrix(effect.Matrix("T"), expected, vertexShader ? "vertex shader" : "fixed function");
        D3DXMATRIX product;
        const D3DXMATRIX plain = effect.Matrix("T");
        const D3DXMATRIX inverse = effect.Matrix("InvT");
        // Multiplying the two values read from the effect checks the inverse without spelling out
        // its elements, and it holds for either placement of the translation.
        D3DXMatrixMultiply(&product, &plain, &inverse);
        ExpectMatrix(product, identity, "the inverse member");
    }
}

TEST_F(EffectParamValue, TexturesOfTheObjectAndOfEffects)
{
    BoundEffect effect(Device(), "texture Base < string NTM = \"base\"; >;\n"
                                 "texture Env < string Object = \"EnvironmentMap\"; >;\n"
                                 "texture Spot < string Object = \"SpotLight\"; string NTM = \"base\"; >;\n");
    ASSERT_NE(effect.Effect(), nullptr);
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty();
    m_kState.SetProperty(texturing);
    // The property exists but has no base map. A texture without a source gives RESULT_NO_VALUE,
    // where the texture matrix in the test above fell back to the identity.
    EXPECT_EQ(Set(effect, "Base", m_spShape), Binding::RESULT_NO_VALUE) << "no base map";
    EXPECT_EQ(Set(effect, "Env", m_spShape), Binding::RESULT_NO_VALUE) << "no environment map, no texture map";

    NiSourceTexturePtr image = NiSourceTexture::CreateFromPixelData(new NiPixelData(4, 2, NiPixelFormat::RGBA32));
    texturing->SetBaseMap(new NiTexturingProperty::Map(image, 0));
    NiPointer<NiTextureEffect> environment = new NiTextureEffect();
    environment->SetTextureType(NiDynamicEffect::ENVIRONMENT_MAP);
    NiSourceTexturePtr sky = NiSourceTexture::CreateFromPixelData(new NiPixelData(8, 8, NiPixelFormat::RGBA32));
    environment->SetEffectTexture(sky);
    m_kEffects.AddEffect(environment);
    for (const char* name : {"Base", "Env"})
        EXPECT_EQ(Set(effect, name, m_spShape), Binding::RESULT_SET) << name;
    // An object texture names no map; a light's shadow maps carry no texture in this program.
    EXPECT_EQ(Set(effect, "Spot", m_spShape), Binding::RESULT_NO_VALUE);
    // GetTexture adds a reference, which is given back at once. The result is meant for comparing
    // addresses, and the caller owns nothing.
    auto textureOf = [&](const char* name) {
        IDirect3DBaseTexture9* texture = nullptr;
        EXPECT_EQ(effect.Effect()->GetTexture(name, &texture), S_OK);
        if (texture)
            texture->Release(); // the effect still holds one
        return texture;
    };
    // Gives the device texture that the renderer uses for an engine texture. The three flags are
    // outputs of the call that this test has no use for. Calling it again for the same image has
    // to give the same pointer, or the comparisons below would fail.
    auto prepared = [&](NiTexture* texture) {
        bool changed = false, mipmapped = false, nonPowerOfTwo = false;
        return m_spRenderer->GetTexturePreparer()->PrepareForRendering(texture, changed, mipmapped, nonPowerOfTwo);
    };
    // Ruled out first, because two null pointers would compare equal and the check of Base would
    // prove nothing.
    ASSERT_NE(prepared(image), nullptr);
    EXPECT_EQ(textureOf("Base"), prepared(image));
    EXPECT_EQ(textureOf("Env"), prepared(sky));
    // If both images shared one device texture, the two comparisons above could not tell whether
    // Base and Env had been swapped.
    EXPECT_NE(prepared(image), prepared(sky));
}

TEST_F(EffectParamValue, FileTexturesAreMadeOnceFromRelativeNames)
{
    test::TempDir folder;
    test::BmpFile bmp;
    bmp.width = 2;
    bmp.height = 2;
    bmp.pixels.assign(16, 0x80); // two rows of two 24-bit pixels, each padded to four bytes
    const std::vector<uint8_t> bytes = bmp.Bytes();
    folder.WriteFile("Data/stone.bmp", bytes.data(), bytes.size());
    // The effect names its file relative to the current directory. Being declared after the
    // folder, this object is destroyed before it.
    test::ScopedCurrentDirectory inFolder(folder.Path());

    // Both parameters name the same existing file, so Cube can only be refused because of its type
    // and not for want of a file.
    BoundEffect effect(Device(), "texture Stone < string name = \"Data/stone.bmp\"; >;\n"
                                 "texture Cube < string name = \"Data/stone.bmp\"; string type = \"sphere\"; >;\n");
    ASSERT_NE(effect.Effect(), nullptr);
    Binding& stone = effect["Stone"];
    EXPECT_EQ(Set(effect, "Stone", m_spShape), Binding::RESULT_SET);
    IDirect3DBaseTexture9* made = stone.GetTexture();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), D3DRTYPE_TEXTURE);
    EXPECT_EQ(Set(effect, "Stone", m_spShape), Binding::RESULT_SET);
    EXPECT_EQ(stone.GetTexture(), made) << "made once";
    stone.ReleaseTexture();
    EXPECT_EQ(stone.GetTexture(), nullptr);
    EXPECT_EQ(Set(effect, "Stone", m_spShape), Binding::RESULT_SET) << "made again after a release";
    // Only a non-null texture is required. The address is not compared with the earlier one, since
    // a new texture is free to have the same address as a released one.
    EXPECT_NE(stone.GetTexture(), nullptr);
    EXPECT_EQ(Set(effect, "Cube", m_spShape), Binding::RESULT_NO_VALUE) << "an unknown texture type is never loaded";
}

TEST_F(EffectParamValue, GlobalMatricesAndArrays)
{
    BoundEffect effect(Device(), "float3x3 Basis : GLOBAL = {1, 2, 3, 4, 5, 6, 7, 8, 9};\n"
                                 "float3 Offsets[2] : GLOBAL = {1, 2, 3, 4, 5, 6};\n"
                                 "float Weights[3] : GLOBAL = {1, 2, 3};\n"
                                 "float4 Rows[2] : GLOBAL = {1, 2, 3, 4, 5, 6, 7, 8};\n");
    ASSERT_NE(effect.Effect(), nullptr);
    EXPECT_EQ(Set(effect, "Basis", m_spShape), Binding::RESULT_SET);
    D3DXMATRIX basis;
    ASSERT_EQ(effect.Effect()->GetMatrix("Basis", &basis), S_OK);
    // The expected number follows the order of the initialiser: row 1, column 2 is 1 * 3 + 2 + 1 =
    // 6. GetMatrix fills a four-by-four matrix, and only the three-by-three part belongs to Basis.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_FLOAT_EQ(basis.m[row][column], static_cast<float>(row * 3 + column + 1)) << row << column;

    const float published[9] = {-1, -2, -3, -4, -5, -6, -7, -8, -9};
    // The registry finds the constant by the parameter's name, and the size is in bytes, 36 for
    // nine floats. The new value reaches the effect only through the next Set.
    ASSERT_TRUE(NiShaderRegistry::SetGlobalConstant(NiSharedString("Basis"), sizeof published, published));
    const float offsets[6] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f};
    ASSERT_TRUE(NiShaderRegistry::SetGlobalConstant(NiSharedString("Offsets"), sizeof offsets, offsets));
    EXPECT_EQ(Set(effect, "Basis", m_spShape), Binding::RESULT_SET);
    EXPECT_EQ(Set(effect, "Offsets", m_spShape), Binding::RESULT_SET);
    ASSERT_EQ(effect.Effect()->GetMatrix("Basis", &basis), S_OK);
    EXPECT_FLOAT_EQ(basis._11, -1.0f);
    // Row 2, column 3 is the sixth float of the published nine, hence -6. Together with the two
    // corners it would expose a transposed matrix, which has -8 here.
    EXPECT_FLOAT_EQ(basis._23, -6.0f);
    EXPECT_FLOAT_EQ(basis._33, -9.0f);
    // Sized for Rows, the largest of the arrays read through it, with two elements of four floats.
    float read[8] = {};
    // The two float3 elements come back as six floats without padding, so they line up with the
    // published array.
    ASSERT_EQ(effect.Effect()->GetFloatArray("Offsets", read, 6), S_OK);
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(read[i], offsets[i]) << "point3 element " << i / 3;

    // Scalar and four-float arrays go in as they are, never past the parameter's own elements.
    const float weights[4] = {0.25f, 0.5f, 0.75f, 9.0f};
    // Sixteen bytes are published for a parameter that holds twelve, so the 9.0 at the end has no
    // element to go to.
    ASSERT_TRUE(NiShaderRegistry::SetGlobalConstant(NiSharedString("Weights"), sizeof weights, weights));
    EXPECT_EQ(Set(effect, "Weights", m_spShape), Binding::RESULT_SET);
    ASSERT_EQ(effect.Effect()->GetFloatArray("Weights", read, 3), S_OK);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(read[i], weights[i]) << i;
    const float rows[8] = {-1, -2, -3, -4, -5, -6, -7, -8};
    ASSERT_TRUE(NiShaderRegistry::SetGlobalConstant(NiSharedString("Rows"), sizeof rows, rows));
    EXPECT_EQ(Set(effect, "Rows", m_spShape), Binding::RESULT_SET);
    ASSERT_EQ(effect.Effect()->GetFloatArray("Rows", read, 8), S_OK);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(read[i], rows[i]) << i;
}

TEST_F(EffectParamValue, GlobalsAndExtraData)
{
    // Another effect published the constant as a point3; this one reads it into a float4.
    BoundEffect first(Device(), "float3 SunDir : GLOBAL = {1, 2, 3};\n");
    // SunDir has no initial value here. The value comes from the effect above, which is built
    // earlier and stays in scope because releasing a binding drops the constant that it
    // registered.
    BoundEffect second(Device(), "float4 SunDir : GLOBAL;\nfloat4 Tint;\nfloat Gain;\n");
    ASSERT_NE(second.Effect(), nullptr);
    EXPECT_EQ(Set(second, "SunDir", nullptr), Binding::RESULT_NO_VALUE) << "values of the object need an object";
    EXPECT_EQ(Set(second, "SunDir", m_spShape), Binding::RESULT_SET);
    // Twelve bytes fill x, y and z, and w is completed with 1.
    ExpectVector(second.Vector("SunDir"), 1, 2, 3, 1, "a 12-byte point3");

    EXPECT_EQ(Set(second, "Tint", m_spShape), Binding::RESULT_NO_VALUE) << "no extra data of that name";
    const float twoFloats[2] = {0.5f, 0.25f};
    NiPointer<NiFloatsExtraData> tint = new NiFloatsExtraData();
    tint->SetArray(2, twoFloats);
    m_spShape->AddExtraData(NiSharedString("Tint"), tint);
    // The extra data is matched by the parameter's name, as Tint has neither a semantic nor an
    // annotation. Two floats fill x and y, then z becomes 0 and w becomes 1.
    EXPECT_EQ(Set(second, "Tint", m_spShape), Binding::RESULT_SET);
    ExpectVector(second.Vector("Tint"), 0.5f, 0.25f, 0, 1, "two floats");
    m_spShape->AddExtraData(NiSharedString("Gain"), new NiFloatExtraData(3.5f));
    EXPECT_EQ(Set(second, "Gain", m_spShape), Binding::RESULT_SET);
    EXPECT_FLOAT_EQ(second.Float("Gain"), 3.5f);
}

TEST_F(EffectParamValue, TexturesThatCannotBeMadeGiveNoValue)
{
    BoundEffect effect(Device(), R"(
texture Generated < string function = "MakeNoise"; string target = "tx_1_0"; >;
texture Outside < string name = "../outside.bmp"; >;
texture Base < string NTM = "base"; >;
)");
    ASSERT_NE(effect.Effect(), nullptr);
    // The target annotation is kept and can be read from the binding although no texture is made
    // from it.
    EXPECT_STREQ(effect["Generated"].GetTargetName(), "tx_1_0");
    EXPECT_EQ(Set(effect, "Generated", m_spShape), Binding::RESULT_NO_VALUE) << "procedural textures are not made";
    EXPECT_STREQ(effect["Outside"].GetFileName(), "../outside.bmp");
    EXPECT_EQ(Set(effect, "Outside", m_spShape), Binding::RESULT_NO_VALUE) << "a name outside the data folders";
    EXPECT_EQ(effect["Outside"].GetTexture(), nullptr);
    // Here the state has no texturing property at all, while an earlier test has one without a
    // base map. Both cases must end in the same result.
    EXPECT_EQ(Set(effect, "Base", m_spShape), Binding::RESULT_NO_VALUE) << "no texturing property";
}
