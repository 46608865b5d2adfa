// Geometry data: misuse warns and changes nothing; input layouts are made once per vertex program.
#include "D3D10RendererFixture.h"

#include "engine/d3d10/NiD3D10GeometryData.h"

namespace {

using test::D3D10RendererFixture;
using Stream = NiD3D10DataStream;

// Two vertex streams and two primitives, so a third stride is one too many and primitive 2 is the
// first invalid one. The base fixture supplies the fake device and collects the warnings.
class NiD3D10GeometryDataTest : public D3D10RendererFixture {
protected:
    NiD3D10GeometryDataTest()
    {
        m_kData.SetVertexBufferCount(2);
        m_kData.SetPrimitiveCount(2);
    }

    NiD3D10GeometryData m_kData{1};
};

TEST_F(NiD3D10GeometryDataTest, StridesForAnotherStreamCountWarnAndAreNotTaken)
{
    // Valid strides go in first, so a refused call that still copied its first two values would
    // show as 1 and 2 instead of 12 and 16.
    const uint32_t kept[2] = {12, 16};
    m_kData.SetVertexBufferStrides(kept, 2);
    const uint32_t three[3] = {1, 2, 3};

    m_kData.SetVertexBufferStrides(three, 3);

    EXPECT_TRUE(Warned("Attempting to set 3 vertex buffer strides in a NiD3D10GeometryData object that expects 2 "
                       "vertex buffers."));
    EXPECT_EQ(m_kData.GetVertexBufferStrides()[0], 12u);
    EXPECT_EQ(m_kData.GetVertexBufferStrides()[1], 16u);
}

TEST_F(NiD3D10GeometryDataTest, AVertexStreamIsRefusedAsIndexStream)
{
    NiD3D10DataStreamPtr vertices;
    ASSERT_TRUE(Stream::Create(12, Stream::ACCESS_VOLATILE, Stream::TYPE_VERTEX, vertices));

    m_kData.SetIndexStream(0, vertices);

    EXPECT_TRUE(Warned("Attempting to set a non-index buffer NiD3D10DataStream object as a index buffer on an "
                       "NiD3D10GeometryData object."));
    EXPECT_EQ(m_kData.GetIndexStream(0), nullptr);
    // The refused stream must leave neither itself nor its Direct3D buffer behind in primitive 0.
    EXPECT_EQ(m_kData.GetD3DIndexBuffer(0), nullptr);
}

TEST_F(NiD3D10GeometryDataTest, APrimitivePastTheLastWarnsAndChangesNothing)
{
    m_kData.SetIndexCount(2, 30);
    EXPECT_EQ(m_kData.GetIndexStream(2), nullptr);

    // The setter and the getter each warn once, and the getter returns null instead of reading
    // past the two primitives.
    EXPECT_EQ(m_kWarnings.size(), 2u);
    EXPECT_TRUE(Warned("Attempting to access invalid primitive in NiD3D10GeometryBuffer!"));
    // Primitive 1 is the last valid one; its count of 0 shows that the refused index was not
    // clamped onto it.
    EXPECT_EQ(m_kData.GetIndexCount(1), 0u);
}

TEST_F(NiD3D10GeometryDataTest, AVertexStreamHoldsOneReferenceOnItsBuffer)
{
    NiD3D10DataStreamPtr vertices;
    ASSERT_TRUE(Stream::Create(12, Stream::ACCESS_VOLATILE, Stream::TYPE_VERTEX, vertices));
    test::FakeD3D10Buffer* buffer = m_pkDevice->Buffers()[0];

    m_kData.SetVertexBuffer(1, vertices);

    EXPECT_EQ(m_kData.GetVertexBuffer(1), vertices);
    EXPECT_EQ(m_kData.GetD3DVertexBuffer(1), buffer);
    // One reference belongs to the stream and one to slot 1 of the geometry data. Clearing the
    // slot gives back its own, and the stream, still held by this test, keeps the other.
    EXPECT_EQ(buffer->GetRefCount(), 2u);
    m_kData.SetVertexBuffer(1, nullptr);
    EXPECT_EQ(buffer->GetRefCount(), 1u);
}

TEST_F(NiD3D10GeometryDataTest, TheSameVertexProgramMakesOneInputLayout)
{
    const D3D10_INPUT_ELEMENT_DESC element = {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0,
                                              D3D10_INPUT_PER_VERTEX_DATA, 0};
    m_kData.SetInputElements(&element, 1);
    const uint8_t code[4] = {};

    m_kData.SetInputLayoutForShader(code, sizeof code);
    ID3D10InputLayout* first = m_kData.GetInputLayout();
    m_kData.SetInputLayoutForShader(code, sizeof code);

    EXPECT_EQ(m_pkDevice->Log().Count("CreateInputLayout"), 1u);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_kData.GetInputLayout(), first);
    // The one logged argument looked at is 1, matching the single element set above.
    EXPECT_EQ(m_pkDevice->Log().Calls("CreateInputLayout")[0].args[0], 1);
}

TEST_F(NiD3D10GeometryDataTest, AFailingInputLayoutReportsError15AndKeepsTheCurrentOne)
{
    // The two arrays have equal length and contents but different addresses, and the second call
    // still reaches CreateInputLayout, so a layout is not found again by comparing program bytes.
    const uint8_t good[4] = {};
    const uint8_t bad[4] = {};
    m_kData.SetInputLayoutForShader(good, sizeof good);
    ID3D10InputLayout* current = m_kData.GetInputLayout();
    // Queued after the first layout is made, because the next CreateInputLayout call takes the
    // result; any earlier and the good program would fail.
    m_pkDevice->Script().QueueResult("CreateInputLayout", E_INVALIDARG);

    m_kData.SetInputLayoutForShader(bad, sizeof bad);

    EXPECT_EQ(NiD3D10Error::GetInstance()->GetLastErrorCode(), 15u);
    EXPECT_NE(std::string(NiD3D10Error::GetInstance()->GetLastErrorMessage()).find("Error HRESULT = 0x80070057."),
              std::string::npos);
    EXPECT_EQ(m_kData.GetInputLayout(), current);
}

TEST(NiD3D10GeometryDataWord, TheFormatWordCarriesTheKindsOfData)
{
    const uint32_t word = NiD3D10GeometryData::MakeVertexFormatWord(true, true, false, 2);

    // Bits 22 and 23 stand for the two true arguments, and the last argument is shifted to bit 24:
    // 0x00400000 + 0x00800000 + 0x02000000 = 0x02C00000.
    EXPECT_EQ(word, (1u << 22) | (1u << 23) | (2u << 24));
    EXPECT_TRUE(NiD3D10GeometryData::HasColours(word));
    // With the first argument false and the others true there are no colours, so HasColours
    // follows the first argument alone.
    EXPECT_FALSE(NiD3D10GeometryData::HasColours(NiD3D10GeometryData::MakeVertexFormatWord(false, true, true, 1)));
}

} // namespace
