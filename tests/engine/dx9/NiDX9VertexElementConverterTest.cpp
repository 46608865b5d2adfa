// The element converters and the transform-to-matrix conversions, as tables of cases.
#include "engine/dx9/NiDX9VertexElementConverter.h"
#include "engine/dx9/NiTransformToD3DMatrix.h"

#include "engine/main/math/NiTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Converter = NiDX9VertexElementConverter;

// Converts `count` elements of `source` (packed) into a zero-initialised destination of `stride`
// bytes per vertex, prefilled with 0xCD so that unwritten bytes show.
std::vector<uint8_t> Convert(Converter::Routine routine, D3DDECLTYPE type, uint16_t kind, const void* source,
                             uint32_t sourceElementSize, uint16_t count, uint32_t stride, uint32_t* written = nullptr,
                             const uint16_t* indices = nullptr)
{
    // No byte starts as zero, so a zero found in the result was written by the routine.
    std::vector<uint8_t> dest(size_t(stride) * count, 0xCD);
    Converter::Context context;
    context.m_usDestType = static_cast<uint16_t>(type);
    context.m_usSourceKind = kind;
    context.m_usCount = count;
    // A null list makes the routine take the source elements in order from the first.
    context.m_pusIndices = indices;
    context.m_pvSource = source;
    context.m_uiSourceElementSize = sourceElementSize;
    // The stride equals the element size, so the source elements lie back to back with no gap.
    context.m_uiSourceStride = sourceElementSize;
    context.m_uiDestElementSize = Converter::DestinationElementSize(type);
    // May be larger than the element, which leaves a gap after each one where stray writes can be
    // seen.
    context.m_uiDestStride = stride;
    context.m_pvDest = dest.data();
    // The routine reports the bytes it converted, count times the element size, without the gaps
    // between the elements.
    const uint32_t bytes = routine(context);
    if (written) {
        *written = bytes;
    }
    return dest;
}

// Copies the bytes out instead of casting the pointer, so neither alignment nor aliasing matters.
// The caller must keep offset + count * sizeof(T) within the buffer, since there is no check.
template <class T> std::vector<T> Element(const std::vector<uint8_t>& bytes, size_t offset, size_t count)
{
    std::vector<T> values(count);
    std::memcpy(values.data(), bytes.data() + offset, count * sizeof(T));
    return values;
}

}  // namespace

TEST(NiDX9VertexElementConverter, FloatDestinationsCopyCutOrPad)
{
    const float source[] = {1.5f, -2.0f, 3.25f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f};
    struct Case {
        const char* what;
        D3DDECLTYPE type;
        // A kind is a base value plus the number of components less one, so KIND_FLOAT + 2 stands
        // for three floats.
        uint16_t kind;
        uint32_t sourceSize;
        std::vector<float> first;  // the first converted element
    };
    const Case cases[] = {
        {"same count", D3DDECLTYPE_FLOAT3, Converter::KIND_FLOAT + 2, 12, {1.5f, -2.0f, 3.25f}},
        {"more source components are dropped", D3DDECLTYPE_FLOAT2, Converter::KIND_FLOAT + 3, 16, {1.5f, -2.0f}},
        {"fewer source components pad with 0", D3DDECLTYPE_FLOAT4, Converter::KIND_FLOAT + 1, 8, {1.5f, -2.0f, 0, 0}},
        {"raw kinds copy as fewer components", D3DDECLTYPE_FLOAT4, Converter::KIND_RAW + 1, 8, {1.5f, -2.0f, 0, 0}},
    };
    for (const Case& c : cases) {
        const uint32_t size = Converter::DestinationElementSize(c.type);
        uint32_t written = 0;
        // Two elements are converted with four spare bytes after each. For FLOAT3 the element is
        // 12 bytes and the stride 16, and the routine must report 24, not 32.
        const auto dest = Convert(Converter::CopyFloats, c.type, c.kind, source, c.sourceSize, 2, size + 4, &written);
        EXPECT_EQ(written, 2 * size) << c.what;
        EXPECT_EQ(Element<float>(dest, 0, c.first.size()), c.first) << c.what;
        EXPECT_EQ(dest[size], 0xCD) << c.what << ": nothing written past the element";
        // The second source element starts sourceSize / 4 floats in: index 3, value 4.0, for the
        // 12-byte source. Dropped components must still be stepped over, so the 16-byte source
        // goes on at index 4 with 5.0.
        EXPECT_EQ(Element<float>(dest, size + 4, 1)[0], source[c.sourceSize / 4]) << c.what << ": second element";
    }
}

TEST(NiDX9VertexElementConverter, NormalisedBytesAndNullSources)
{
    // Signed bytes are divided by 127, so -127 is already -1.0, and -128 would come to about
    // -1.0079 if it were not held.
    const int8_t signedBytes[] = {-128, -127, 0, 127};
    // Unsigned bytes are divided by 255: 51 becomes 0.2 and 255 becomes 1.0.
    const uint8_t unsignedBytes[] = {0, 51, 255, 128};
    struct Case {
        const char* what;
        Converter::Routine routine;
        D3DDECLTYPE type;
        uint16_t kind;
        const void* source;
        uint32_t sourceSize;
        std::vector<float> expected;
    };
    auto Floats = [](std::initializer_list<float> values) { return std::vector<float>(values); };
    const Case cases[] = {
        {"signed -128 is -1.0, not -1.0079", Converter::SignedBytesToFloats, D3DDECLTYPE_FLOAT4,
         Converter::KIND_INT8 + 3, signedBytes, 4, Floats({-1.0f, -1.0f, 0.0f, 1.0f})},
        {"unsigned 255 is 1.0", Converter::UnsignedBytesToFloats, D3DDECLTYPE_FLOAT4, Converter::KIND_UINT8 + 3,
         unsignedBytes, 4, Floats({0.0f, 0.2f, 1.0f, 128.0f / 255.0f})},
        {"two source bytes into FLOAT3 zero the third", Converter::UnsignedBytesToFloats, D3DDECLTYPE_FLOAT3,
         Converter::KIND_UINT8 + 1, unsignedBytes, 2, Floats({0.0f, 0.2f, 0.0f})},
        {"a null source writes zeros", Converter::CopyFloats, D3DDECLTYPE_FLOAT2, Converter::KIND_FLOAT + 1, nullptr, 8,
         Floats({0.0f, 0.0f})},
    };
    for (const Case& c : cases) {
        const uint32_t size = Converter::DestinationElementSize(c.type);
        const auto dest = Convert(c.routine, c.type, c.kind, c.source, c.sourceSize, 1, size);
        const auto values = Element<float>(dest, 0, c.expected.size());
        for (size_t k = 0; k < values.size(); ++k) {
            // Quotients such as 51 / 255 may differ in the last bits, so this comparison allows a
            // few units in the last place.
            EXPECT_FLOAT_EQ(values[k], c.expected[k]) << c.what << ", component " << k;
        }
    }
    // Repeats the -128 case with an exact comparison, since the tolerant one above would let a
    // value just below -1.0 through.
    EXPECT_EQ(Element<float>(Convert(Converter::SignedBytesToFloats, D3DDECLTYPE_FLOAT1, Converter::KIND_INT8,
                                     signedBytes, 1, 1, 4),
                             0, 1)[0],
              -1.0f)
        << "exactly -1.0";
}

TEST(NiDX9VertexElementConverter, IntegerDestinationsKeepTheLowBits)
{
    // Only the low 16 bits survive: 0x12345678 gives 0x5678 and 0xFFFF0001 gives 0x0001. Values
    // too large are cut and not held at the limit.
    const uint32_t words[] = {0x12345678u, 0xFFFF0001u, 0x00010002u, 7u};
    const uint16_t shorts[] = {0xFFFE, 2, 0x1234, 65535};
    // 300 is 0x012C and leaves 0x2C; -300 is 0xFED4 and leaves 0xD4.
    const int16_t signedShorts[] = {-1, 0x0102, 300, -300};
    // 0x1FF leaves 0xFF and 256 leaves 0, again by cutting and not by holding at 255.
    const int32_t ints[] = {-1, 0x1FF, 256, 42};
    const int8_t bytes[] = {-1, 5, -128, 127};
    // Floats lose their fraction towards zero first and are then cut to the low byte: -3.7 becomes
    // -3, or 0xFD, 255.9 becomes 255, and 256.5 becomes 256, whose low byte is 0.
    const float floats[] = {3.7f, -3.7f, 255.9f, 256.5f};
    struct Case {
        const char* what;
        Converter::Routine routine;
        D3DDECLTYPE type;
        uint16_t kind;
        const void* source;
        uint32_t sourceSize;
        std::vector<uint8_t> expected;  // the destination element
    };
    auto le8 = [](std::initializer_list<uint8_t> values) { return std::vector<uint8_t>(values); };
    // Spells out the bytes in memory order, low byte first, so 0x5678 is expected as 0x78, 0x56.
    auto le16 = [](std::initializer_list<uint16_t> values) {
        std::vector<uint8_t> out;
        for (uint16_t v : values) {
            out.push_back(uint8_t(v));
            out.push_back(uint8_t(v >> 8));
        }
        return out;
    };
    // The short and byte formats have a fixed number of places: surplus source components are
    // dropped and missing ones are filled with zero. A missing source gives zeros too, except for
    // a colour, where zero would mean transparent black and opaque white is written instead.
    const Case cases[] = {
        {"32-bit low words into SHORT2", Converter::UInt32ToShorts, D3DDECLTYPE_SHORT2, Converter::KIND_UINT32 + 3,
         words, 16, le16({0x5678, 0x0001})},
        {"32-bit low words into SHORT4", Converter::UInt32ToShorts, D3DDECLTYPE_SHORT4, Converter::KIND_UINT32 + 3,
         words, 16, le16({0x5678, 0x0001, 0x0002, 7})},
        {"three words into SHORT4 zero the fourth", Converter::UInt32ToShorts, D3DDECLTYPE_SHORT4,
         Converter::KIND_UINT32 + 2, words, 12, le16({0x5678, 0x0001, 0x0002, 0})},
        {"16-bit values into SHORT2", Converter::UInt16ToShorts, D3DDECLTYPE_SHORT2, Converter::KIND_UINT16 + 3, shorts,
         8, le16({0xFFFE, 2})},
        {"one 16-bit value into SHORT4", Converter::UInt16ToShorts, D3DDECLTYPE_SHORT4, Converter::KIND_UINT16, shorts,
         2, le16({0xFFFE, 0, 0, 0})},
        {"floats truncated into UBYTE4", Converter::FloatsToUByte4, D3DDECLTYPE_UBYTE4, Converter::KIND_FLOAT + 3,
         floats, 16, le8({3, 0xFD, 255, 0})},
        {"two floats into UBYTE4 zero the rest", Converter::FloatsToUByte4, D3DDECLTYPE_UBYTE4,
         Converter::KIND_FLOAT + 1, floats, 8, le8({3, 0xFD, 0, 0})},
        {"signed 32-bit low bytes", Converter::Int32ToUByte4, D3DDECLTYPE_UBYTE4, Converter::KIND_INT32 + 3, ints, 16,
         le8({0xFF, 0xFF, 0, 42})},
        {"signed 16-bit low bytes", Converter::Int16ToUByte4, D3DDECLTYPE_UBYTE4, Converter::KIND_INT16 + 3,
         signedShorts, 8, le8({0xFF, 0x02, 0x2C, 0xD4})},
        {"unsigned 16-bit low bytes", Converter::UInt16ToUByte4, D3DDECLTYPE_UBYTE4, Converter::KIND_UINT16 + 3, shorts,
         8, le8({0xFE, 2, 0x34, 0xFF})},
        {"signed bytes copied", Converter::Int8ToUByte4, D3DDECLTYPE_UBYTE4, Converter::KIND_INT8 + 2, bytes, 3,
         le8({0xFF, 5, 0x80, 0})},
        {"a 32-bit colour copied", Converter::CopyColor32, D3DDECLTYPE_D3DCOLOR, Converter::KIND_UINT32, words, 4,
         le8({0x78, 0x56, 0x34, 0x12})},
        {"a missing colour is opaque white", Converter::CopyColor32, D3DDECLTYPE_D3DCOLOR, Converter::KIND_INT32,
         nullptr, 4, le8({0xFF, 0xFF, 0xFF, 0xFF})},
        {"a missing source zeroes UBYTE4", Converter::Int32ToUByte4, D3DDECLTYPE_UBYTE4, Converter::KIND_INT32 + 3,
         nullptr, 16, le8({0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        const uint32_t size = Converter::DestinationElementSize(c.type);
        uint32_t written = 0;
        const auto dest = Convert(c.routine, c.type, c.kind, c.source, c.sourceSize, 1, size, &written);
        // The whole element is compared, so a place the routine left alone would show up as 0xCD.
        EXPECT_EQ(dest, c.expected) << c.what;
        EXPECT_EQ(written, size) << c.what;
    }
}

TEST(NiDX9VertexElementConverter, AnIndexListPicksTheSourceVertices)
{
    const float source[] = {0.0f, 10.0f, 20.0f, 30.0f};
    const uint16_t indices[] = {3, 0, 2};
    // Three elements of 4 bytes are written 8 bytes apart, at offsets 0, 8 and 16. The count is
    // that of the index list and not of the four source values.
    const auto dest =
        Convert(Converter::CopyFloats, D3DDECLTYPE_FLOAT1, Converter::KIND_FLOAT, source, 4, 3, 8, nullptr, indices);
    // Index 3 comes first and picks 30.0. Value 10.0 is not named in the list and must not appear.
    EXPECT_EQ(Element<float>(dest, 0, 1)[0], 30.0f);
    EXPECT_EQ(Element<float>(dest, 8, 1)[0], 0.0f);
    EXPECT_EQ(Element<float>(dest, 16, 1)[0], 20.0f);
}

TEST(NiDX9VertexElementConverter, SizesFollowTheDeclarationTypes)
{
    EXPECT_EQ(Converter::DestinationElementSize(D3DDECLTYPE_FLOAT3), 12u);
    EXPECT_EQ(Converter::DestinationElementSize(D3DDECLTYPE_SHORT4), 8u);
    // Four half floats of 2 bytes each, so the same size as SHORT4.
    EXPECT_EQ(Converter::DestinationElementSize(D3DDECLTYPE_FLOAT16_4), 8u);
    EXPECT_EQ(Converter::DestinationElementSize(D3DDECLTYPE_UNUSED), 0u);
    EXPECT_EQ(Converter::SourceComponents(Converter::KIND_UINT16 + 3), 4u);
    EXPECT_EQ(Converter::SourceComponents(Converter::KIND_EMPTY), 0u);
    // KIND_COUNT lies one past the last valid kind and must give 0 components, just as the empty
    // kind does.
    EXPECT_EQ(Converter::SourceComponents(Converter::KIND_COUNT), 0u);
}

TEST(NiDX9VertexElementConverter, PackColorRoundsAndHoldsEachChannel)
{
    struct Case {
        NiColorRGBA color;
        D3DCOLOR expected;
    };
    // The last row holds extreme input: a red that is not a number becomes 0, green 100 is held at
    // 255 and blue -100 at 0, which with full alpha gives 0xFF00FF00. NaN fails every ordered
    // comparison, so a plain pair of limit checks can let it through.
    const Case cases[] = {
        {{1.2f, -0.1f, 0.5f, 1.0f}, 0xFFFF0080u},  // 1.2 would spill into alpha as 306 without the hold
        {{0.0f, 0.0f, 0.0f, 0.0f}, 0x00000000u},
        {{1.0f, 0.5f, 0.25f, 0.5f}, 0x80FF8040u},  // rounded to nearest: 127.5 -> 128, 63.75 -> 64
        {{NAN, 100.0f, -100.0f, 1.0f}, 0xFF00FF00u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Converter::PackColor(c.color), c.expected)
            << c.color.r << ", " << c.color.g << ", " << c.color.b << ", " << c.color.a;
    }
}

TEST(NiTransformToD3DMatrix, RotationTranslationAndScale)
{
    NiTransform transform;
    // A turn about z gives entries (0, 1) and (1, 0) opposite signs, so a matrix stored the wrong
    // way round fails the checks below. An identity rotation would hide that.
    transform.m_Rotate.MakeZRotation(0.5f);
    transform.m_Translate = NiPoint3(1.0f, -2.0f, 3.0f);
    transform.m_fScale = 2.0f;

    // Left uninitialised on purpose of the checks: each of the 16 entries is compared below, so
    // one the conversion forgot would hold a stray value.
    D3DMATRIX plain;
    D3DMATRIX whole;
    D3DMATRIX transposed;
    NiTransformToD3DMatrix(plain, transform.m_Rotate, transform.m_Translate, transform.m_fScale);
    NiTransformToD3DMatrix(whole, transform);
    NiTransformToD3DMatrixTransposed(transposed, transform.m_Rotate, transform.m_Translate, transform.m_fScale);

    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The scale goes into the rotation part, so each entry is expected at twice the
            // engine's value.
            const float entry = transform.m_Rotate.GetEntry(r, c) * 2.0f;
            // The plain form swaps row and column, because Direct3D multiplies a row vector from
            // the left while the engine's rotation is applied to a column. The transposed form
            // therefore keeps the engine's own order.
            EXPECT_FLOAT_EQ(plain.m[c][r], entry) << "plain row " << c << " col " << r;
            EXPECT_FLOAT_EQ(transposed.m[r][c], entry) << "transposed row " << r << " col " << c;
        }
        EXPECT_EQ(plain.m[r][3], 0.0f);
        EXPECT_EQ(transposed.m[3][r], 0.0f);
    }
    // The translation fills the bottom row of the plain matrix and the last column of the
    // transposed one. It is not scaled: x stays 1.0 and does not become 2.0.
    EXPECT_EQ(plain.m[3][0], 1.0f);
    EXPECT_EQ(plain.m[3][1], -2.0f);
    EXPECT_EQ(plain.m[3][2], 3.0f);
    EXPECT_EQ(plain.m[3][3], 1.0f);
    EXPECT_EQ(transposed.m[0][3], 1.0f);
    EXPECT_EQ(transposed.m[1][3], -2.0f);
    EXPECT_EQ(transposed.m[2][3], 3.0f);
    EXPECT_EQ(transposed.m[3][3], 1.0f);
    // Compares bits and not values, so even 0.0 against -0.0 would fail. This works because
    // D3DMATRIX is 16 floats without padding.
    EXPECT_EQ(std::memcmp(&plain, &whole, sizeof plain), 0) << "the whole-transform form is the plain one";

    // A row vector times the plain matrix is the engine's transform of the point.
    const NiPoint3 point(0.5f, 1.0f, -1.5f);
    const NiPoint3 expected = transform.TransformPoint(point);
    // The fourth component of 1 is what brings in the translation from row 3; with 0 the point
    // would only be rotated and scaled.
    const float row[4] = {point.x, point.y, point.z, 1.0f};
    float moved[3] = {};
    for (int c = 0; c < 3; ++c) {
        for (int k = 0; k < 4; ++k) {
            // Column c of the matrix gives component c of the result, summed over the four entries
            // of the row vector.
            moved[c] += row[k] * plain.m[k][c];
        }
    }
    // The two ways round their sums in a different order, so the results are compared with a small
    // tolerance.
    EXPECT_NEAR(moved[0], expected.x, 1e-5f);
    EXPECT_NEAR(moved[1], expected.y, 1e-5f);
    EXPECT_NEAR(moved[2], expected.z, 1e-5f);
}
