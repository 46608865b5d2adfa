// The predefined values without a device: the status each kind of missing source gives, the shape
// each value takes, and the three forms of a texture transform.
#include "engine/dx9/NiD3DPredefinedValue.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiPropertyState.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/image/NiTextureTransform.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <gtest/gtest.h>

using Table = NiShaderMappingTable;
using Value = NiD3DPredefinedValue;

namespace {

// D3DXMATRIX's default constructor sets no elements, so the matrix is filled through the pointer
// before it is returned. The tests use it both as the base of an expected matrix and as an
// expectation of its own.
D3DXMATRIX Identity()
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return identity;
}

// Compares element by element with a tolerance, because an inverse and its product carry rounding.
// EXPECT rather than ASSERT lets one run report each wrong element. The label counts from zero, so
// "m30" is the element D3DX calls _41.
void ExpectMatrix(const D3DXMATRIX& actual, const D3DXMATRIX& expected, const char* what)
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], 1e-5f) << what << " m" << row << column;
        }
    }
}

} // namespace

// Ties the names a shader may use to the enumerators. Several names differ from their enumerator,
// such as "SpecularPower" for PREDEFINED_MATERIAL_POWER, so a shifted enumerator or a reordered
// name table shows up here.
TEST(NiD3DPredefinedValue, EnumeratorsAreTheMappingsOfTheirNames)
{
    const struct {
        const char* name;
        uint32_t id;
    } cases[] = {
        {"Projection", Table::PREDEFINED_PROJ},
        {"InvWorldViewProjectionTranspose", Table::PREDEFINED_INV_WORLD_VIEW_PROJ_TRANSPOSE},
        {"InvSkinWorldViewProjTranspose", Table::PREDEFINED_INV_SKIN_WORLD_VIEW_PROJ_TRANSPOSE},
        {"SkinBoneMatrix4", Table::PREDEFINED_SKIN_BONE_MATRIX4},
        {"InvTexTransformShaderTranspose", Table::PREDEFINED_INV_TEX_TRANSFORM_SHADER_TRANSPOSE},
        {"LightDirOS", Table::PREDEFINED_LIGHT_DIR_OS},
        {"SpecularPower", Table::PREDEFINED_MATERIAL_POWER},
        {"time_sin_cos_tan", Table::PREDEFINED_TIME_SIN_COS_TAN},
        {"TexTransformNormal", Table::PREDEFINED_TEX_TRANSFORM_NORMAL},
        {"InvTexTransformParallaxTranspose", Table::PREDEFINED_INV_TEX_TRANSFORM_PARALLAX_TRANSPOSE},
        {"InvSkinWorldTranspose", Table::PREDEFINED_INV_SKIN_WORLD_TRANSPOSE},
        {"FogNearFar", Table::PREDEFINED_FOG_NEAR_FAR},
        {"BumpLumaAndScale", Table::PREDEFINED_BUMP_LUMA_AND_SCALE},
        {"TexSizeDecal", Table::PREDEFINED_TEX_SIZE_DECAL},
        {"AlphaTestRef", Table::PREDEFINED_ALPHA_TEST_REF},
    };
    for (const auto& c : cases) {
        uint32_t id = 0;
        // The lookup takes the row count by reference too; this test gives it a start value and
        // checks only the id.
        uint32_t rows = 4;
        // ASSERT ends the test at an unknown name, so the start value 0 of the id is never
        // compared as if it were a result.
        ASSERT_TRUE(Table::FindPredefined(c.name, id, rows)) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
}

// Each mapping is computed from default-constructed sources, so the status tells which source it
// misses first. A missing property gives STATUS_NOTHING, while a missing renderer, update time or
// texturing property has a status of its own. Mappings that need no source, or that have a
// default, still give STATUS_VALUE.
TEST(NiD3DPredefinedValue, StatusesOfADrawWithoutRendererOrObject)
{
    const struct {
        uint32_t id;
        Value::Status status;
    } cases[] = {
        {Table::PREDEFINED_WORLD_VIEW_PROJ, Value::STATUS_NO_RENDERER},
        {Table::PREDEFINED_EYE_DIR, Value::STATUS_NO_RENDERER},
        {Table::PREDEFINED_SKIN_WORLD_VIEW, Value::STATUS_NOTHING},  // not skinned
        {Table::PREDEFINED_SKIN_WORLD, Value::STATUS_NOTHING},
        {Table::PREDEFINED_LIGHT_POS_WS, Value::STATUS_NOTHING},
        {Table::PREDEFINED_MATERIAL_DIFFUSE, Value::STATUS_NOTHING},
        {Table::PREDEFINED_FOG_COLOR, Value::STATUS_NOTHING},
        {Table::PREDEFINED_ALPHA_TEST_FUNCTION, Value::STATUS_NOTHING},
        {Table::PREDEFINED_SIN_TIME, Value::STATUS_NO_UPDATE_TIME},
        {Table::PREDEFINED_TEX_SIZE_BASE, Value::STATUS_NO_TEXTURING},
        {Table::PREDEFINED_BONE_MATRIX3, Value::STATUS_NO_MAPPING},
        {Table::PREDEFINED_INVALID, Value::STATUS_NO_MAPPING},
        {Table::PREDEFINED_MAX + 1, Value::STATUS_NO_MAPPING},
        {Table::PREDEFINED_TEX_TRANSFORM_DECAL, Value::STATUS_VALUE},  // the identity
        {Table::PREDEFINED_TAYLOR_SIN, Value::STATUS_VALUE},
        {Table::PREDEFINED_AMBIENT_LIGHT, Value::STATUS_VALUE},
        {Table::PREDEFINED_BUMP_MATRIX, Value::STATUS_VALUE},
    };
    const Value::Sources nothing;
    for (const auto& c : cases) {
        // A new value for each case keeps the result of one mapping from leaking into the next.
        Value value;
        EXPECT_EQ(value.Compute(c.id, nothing), c.status) << "mapping " << c.id;
    }
}

TEST(NiD3DPredefinedValue, ValuesKeepTheirComponentCount)
{
    NiPointer<NiMaterialProperty> material = new NiMaterialProperty;
    material->SetDiffuseColor(NiColor(0.25f, 0.5f, 0.75f));
    material->SetAlpha(0.4f);
    material->SetShineness(12.0f);
    NiPointer<NiAlphaProperty> alpha = new NiAlphaProperty;
    // The raw number 5 is used so that the same number can be expected back in m_uiFunction below.
    alpha->SetTestMode(NiAlphaProperty::TestFunction(5));
    NiPointer<NiPropertyState> state = new NiPropertyState;
    state->SetProperty(material);
    state->SetProperty(alpha);
    Value::Sources sources;
    sources.m_pkState = state;
    // One object takes all the results in turn, so each Compute must replace the shape, count and
    // floats that the call before it left.
    Value value;

    ASSERT_EQ(value.Compute(Table::PREDEFINED_MATERIAL_POWER, sources), Value::STATUS_VALUE);
    EXPECT_EQ(value.m_eShape, Value::SHAPE_FLOATS);
    EXPECT_EQ(value.m_uiFloatCount, 1u) << "a scalar";
    EXPECT_EQ(value.m_afFloats[0], 12.0f);

    ASSERT_EQ(value.Compute(Table::PREDEFINED_MATERIAL_DIFFUSE, sources), Value::STATUS_VALUE);
    EXPECT_EQ(value.m_uiFloatCount, 4u);
    EXPECT_EQ(value.m_afFloats[3], 0.4f) << "the material's alpha";

    ASSERT_EQ(value.Compute(Table::PREDEFINED_BUMP_LUMA_AND_SCALE, sources), Value::STATUS_VALUE);
    EXPECT_EQ(value.m_uiFloatCount, 2u) << "offset and scale";
    EXPECT_EQ(value.m_afFloats[1], 1.0f) << "the scale without bump map";
    // The diffuse colour just filled four floats of this same object, so a zero here shows that
    // components past the count are cleared and not left over.
    EXPECT_EQ(value.m_afFloats[2], 0.0f) << "nothing after the two";

    ASSERT_EQ(value.Compute(Table::PREDEFINED_ALPHA_TEST_FUNCTION, sources), Value::STATUS_VALUE);
    EXPECT_EQ(value.m_eShape, Value::SHAPE_FUNCTION);
    EXPECT_EQ(value.m_uiFunction, 5u);
}

TEST(NiD3DPredefinedValue, TextureTransformsInTheirThreeForms)
{
    // Scale and translation differ between the two axes, so a swapped row, column or axis changes
    // the result and cannot pass unnoticed.
    auto* transform = new NiTextureTransform(NiPoint2(0.25f, 0.5f), 0.0f, NiPoint2(2.0f, 4.0f), NiPoint2(0.0f, 0.0f),
                                             NiTextureTransform::METHOD_SCALE_OUTSIDE);
    // The expectations are built from the transform's own matrix. The test therefore checks where
    // each entry lands in the three forms, not the arithmetic that made it.
    const NiMat3 m = transform->GetMatrix();
    auto* decal = new NiTexturingProperty::Map();
    decal->SetTextureTransform(transform);
    NiPointer<NiTexturingProperty> texturing = new NiTexturingProperty;
    ASSERT_TRUE(texturing->SetMap(NiTexturingProperty::DECAL_BASE, decal));
    NiPointer<NiPropertyState> state = new NiPropertyState;
    state->SetProperty(texturing);
    Value::Sources sources;
    sources.m_pkState = state;

    D3DXMATRIX registers(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                         0.0f);
    // The 2x2 part is transposed on the way: entry (1, 0) of the NiMat3 goes to _12 and entry (0,
    // 1) to _21, because D3DX multiplies row vectors from the left.
    registers._11 = m.GetEntry(0, 0), registers._12 = m.GetEntry(1, 0);
    registers._21 = m.GetEntry(0, 1), registers._22 = m.GetEntry(1, 1);
    D3DXMATRIX shader = Identity();
    D3DXMATRIX stages = Identity();
    shader._11 = stages._11 = registers._11, shader._12 = stages._12 = registers._12;
    shader._21 = stages._21 = registers._21, shader._22 = stages._22 = registers._22;
    // The translation sits in the third column of the NiMat3. It becomes _41 and _42 for registers
    // and shaders, but _31 and _32 for the texture stages.
    registers._41 = shader._41 = stages._31 = m.GetEntry(0, 2);
    registers._42 = shader._42 = stages._32 = m.GetEntry(1, 2);
    const struct {
        Value::TextureForm form;
        const D3DXMATRIX& expected;
        const char* what;
    } forms[] = {
        {Value::TEXTURE_FORM_REGISTERS, registers, "registers: zeros around, translation in the fourth row"},
        {Value::TEXTURE_FORM_SHADER, shader, "shaders: the identity around, translation in the fourth row"},
        {Value::TEXTURE_FORM_STAGES, stages, "stages: the identity around, translation in the third row"},
    };
    Value value;
    for (const auto& f : forms) {
        sources.m_eTextureForm = f.form;
        ASSERT_EQ(value.Compute(Table::PREDEFINED_TEX_TRANSFORM_DECAL, sources), Value::STATUS_VALUE) << f.what;
        EXPECT_EQ(value.m_eShape, Value::SHAPE_MATRIX);
        EXPECT_FALSE(value.m_bTranspose);
        ExpectMatrix(value.m_kMatrix, f.expected, f.what);
    }

    sources.m_eTextureForm = Value::TEXTURE_FORM_REGISTERS;
    // The register form has a zero third row and column and a zero _44, so it is singular. Compute
    // reports STATUS_UNDEFINED but still leaves an identity matrix and the transpose flag of the
    // mapping in the value.
    EXPECT_EQ(value.Compute(Table::PREDEFINED_INV_TEX_TRANSFORM_DECAL_TRANSPOSE, sources), Value::STATUS_UNDEFINED)
        << "the register form has no inverse";
    ExpectMatrix(value.m_kMatrix, Identity(), "the stand-in");
    EXPECT_TRUE(value.m_bTranspose);

    sources.m_eTextureForm = Value::TEXTURE_FORM_SHADER;
    ASSERT_EQ(value.Compute(Table::PREDEFINED_INV_TEX_TRANSFORM_DECAL, sources), Value::STATUS_VALUE);
    // Multiplying by the original must give the identity, which checks the inverse without
    // spelling out its entries.
    ExpectMatrix(value.m_kMatrix * shader, Identity(), "the inverse");
    EXPECT_FALSE(value.m_bTranspose);

    // The form is still TEXTURE_FORM_SHADER from above. A map index without a map counts as a
    // value and not as a failure, unlike a missing texturing property for a texture size.
    sources.m_uiMapIndex = 1;  // a decal the property does not have
    ASSERT_EQ(value.Compute(Table::PREDEFINED_TEX_TRANSFORM_DECAL, sources), Value::STATUS_VALUE);
    ExpectMatrix(value.m_kMatrix, Identity(), "no map: the identity");
}
