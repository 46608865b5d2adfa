/*
 * Converts vertex elements between number formats while copying them from a source array to an
 * interleaved destination. A routine receives all its arguments in a Context and passes a small
 * per-element conversion to ForEachElement, which works out the addresses and the byte count. The
 * integer and float routines only choose types and a divisor for three shared templates, while the
 * colour routines assemble their 32-bit word themselves. Nothing is kept between calls, so the
 * caller must supply sizes, strides and buffers that agree with each other.
 */
#include "engine/dx9/NiDX9VertexElementConverter.h"

#include <d3d9.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

using Context = NiDX9VertexElementConverter::Context;

// Byte sizes and component counts of D3DDECLTYPE 0-17.
constexpr uint8_t kElementSizes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8, 0};
constexpr uint8_t kComponents[] = {1, 2, 3, 4, 1, 4, 2, 4, 4, 2, 4, 2, 4, 3, 3, 2, 4, 0};
// The size functions check a type against DESTINATION_TYPES and then index these tables, so a
// table of another length must not compile.
static_assert(std::size(kElementSizes) == NiDX9VertexElementConverter::DESTINATION_TYPES);
static_assert(std::size(kComponents) == NiDX9VertexElementConverter::DESTINATION_TYPES);

// Copying the bytes avoids alignment and aliasing trouble, since an element may start at any byte
// offset.
template <class T> T Read(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// T decides how many bytes are stored, so callers cast the value or name the type explicitly.
template <class T> void Write(uint8_t* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

// Runs `convert(destination element, source element or null)` over the context's elements.
template <class Convert> uint32_t ForEachElement(const Context& context, Convert convert)
{
    auto* dest = static_cast<uint8_t*>(context.m_pvDest);
    const auto* source = static_cast<const uint8_t*>(context.m_pvSource);
    for (uint32_t i = 0; i < context.m_usCount; ++i) {
        // Indices redirect the source only; the destination is filled in order. With index 7 at i
        // = 2 and a source stride of 12, byte 84 is read and the third destination vertex written.
        const uint32_t vertex = context.m_pusIndices ? context.m_pusIndices[i] : i;
        convert(dest + size_t(i) * context.m_uiDestStride,
                source ? source + size_t(vertex) * context.m_uiSourceStride : nullptr);
    }
    // The count covers element bytes, not strides: 10 elements of 12 bytes return 120 even in a
    // 32-byte vertex.
    return uint32_t(context.m_usCount) * context.m_uiDestElementSize;
}

// How many components to convert, and how many bytes of each destination component.
uint32_t SharedComponents(const Context& context)
{
    // Three source components into a four-component type convert 3. An empty or unknown kind, or
    // an unused destination type, gives 0, which leaves the templates' elements all zero.
    return std::min(NiDX9VertexElementConverter::SourceComponents(context.m_usSourceKind),
                    NiDX9VertexElementConverter::DestinationComponents(context.m_usDestType));
}

// Integer components widened or narrowed from Source to Dest (static_cast: low bits, sign kept).
template <class Source, class Dest> uint32_t ConvertIntegers(const Context& context)
{
    const uint32_t count = SharedComponents(context);
    return ForEachElement(context, [&](uint8_t* dest, const uint8_t* source) {
        std::memset(dest, 0, context.m_uiDestElementSize);
        // The size test also stops the loop at the end of the element, so a Context with a small
        // element size cannot make it overwrite the neighbouring element. A null source skips the
        // loop and keeps the zeros.
        for (uint32_t k = 0; source && k < count && (k + 1) * sizeof(Dest) <= context.m_uiDestElementSize; ++k) {
            Write(dest + k * sizeof(Dest), static_cast<Dest>(Read<Source>(source + k * sizeof(Source))));
        }
    });
}

// Integer components divided into floats; signed results held at -1.0 and above.
template <class Source> uint32_t IntegersToFloats(const Context& context, float divisor)
{
    const uint32_t count = SharedComponents(context);
    return ForEachElement(context, [&](uint8_t* dest, const uint8_t* source) {
        std::memset(dest, 0, context.m_uiDestElementSize);
        for (uint32_t k = 0; source && k < count && (k + 1) * sizeof(float) <= context.m_uiDestElementSize; ++k) {
            float value = static_cast<float>(Read<Source>(source + k * sizeof(Source))) / divisor;
            // Two's complement has one more negative value than positive: the byte -128 over 127
            // is about -1.008 and is raised to -1.0, the same result as -127.
            if (value < -1.0f) {
                value = -1.0f;
            }
            Write(dest + k * sizeof(float), value);
        }
    });
}

// Float components truncated toward zero; the low bits of the integer are kept.
template <class Dest> uint32_t FloatsToIntegers(const Context& context)
{
    const uint32_t count = SharedComponents(context);
    return ForEachElement(context, [&](uint8_t* dest, const uint8_t* source) {
        std::memset(dest, 0, context.m_uiDestElementSize);
        for (uint32_t k = 0; source && k < count && (k + 1) * sizeof(Dest) <= context.m_uiDestElementSize; ++k) {
            const float value = Read<float>(source + k * sizeof(float));
            // Held to the 64-bit range first: converting a float outside it is undefined.
            const double held = std::isfinite(value) ? std::clamp<double>(std::trunc(value), -9.2e18, 9.2e18) : 0.0;
            // Going through int64_t makes large values wrap instead of saturating: 300.7 becomes
            // 300 and then 44 as a uint8_t, and -1.5 becomes -1 and then 255. NaN and infinities
            // arrive here as 0.
            Write(dest + k * sizeof(Dest), static_cast<Dest>(static_cast<int64_t>(held)));
        }
    });
}

// Maps 0.0-1.0 to 0-255, rounding halves up: 0.5 scales to 127.5 and gives 128.
uint8_t Channel(float value)
{
    const float scaled = value * 255.0f;
    // The comparison is negated because NaN fails every ordering test; written as scaled <= 0 it
    // would let NaN through to lround.
    if (!(scaled > 0.0f)) {
        return 0;  // also NaN
    }
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(std::lround(scaled));
}

}  // namespace

uint32_t NiDX9VertexElementConverter::SourceComponents(uint32_t kind)
{
    // Kinds come in groups of four starting at 1, so KIND_INT16 + 2 is 15 and (15 - 1) % 4 + 1
    // gives 3. KIND_EMPTY is excluded first, since 0 - 1 wraps and would count as 4.
    return (kind == KIND_EMPTY || kind >= KIND_COUNT) ? 0 : (kind - 1) % 4 + 1;
}

uint32_t NiDX9VertexElementConverter::DestinationComponents(uint32_t type)
{
    return type < DESTINATION_TYPES ? kComponents[type] : 0;
}

uint32_t NiDX9VertexElementConverter::DestinationElementSize(uint32_t type)
{
    return type < DESTINATION_TYPES ? kElementSizes[type] : 0;
}

uint32_t NiDX9VertexElementConverter::PackColor(float r, float g, float b, float a)
{
    // Each byte is widened before shifting, because 255 << 24 does not fit a signed int. Red 1,
    // green 0.5, blue 0 and alpha 1 give 0xFFFF8000.
    return (uint32_t(Channel(a)) << 24) | (uint32_t(Channel(r)) << 16) | (uint32_t(Channel(g)) << 8) |
           uint32_t(Channel(b));
}

// Leaves the destination untouched whatever the count, so those bytes keep their former contents.
uint32_t NiDX9VertexElementConverter::WriteNothing(const Context&)
{
    return 0;
}

// Clears the element's own bytes only; the rest of each interleaved vertex is preserved.
uint32_t NiDX9VertexElementConverter::WriteZeros(const Context& context)
{
    return ForEachElement(context, [&](uint8_t* dest, const uint8_t*) { std::memset(dest, 0, context.m_uiDestElementSize); });
}

uint32_t NiDX9VertexElementConverter::CopyFloats(const Context& context)
{
    // The smaller size bounds both the read and the write. Three floats into FLOAT4 copy 12 bytes
    // and leave the fourth component 0, not 1. Only sizes matter here, which is why raw elements
    // can use the same routine.
    const uint32_t bytes = std::min(context.m_uiSourceElementSize, context.m_uiDestElementSize);
    return ForEachElement(context, [&](uint8_t* dest, const uint8_t* source) {
        std::memset(dest, 0, context.m_uiDestElementSize);
        if (source) {
            std::memcpy(dest, source, bytes);
        }
    });
}

uint32_t NiDX9VertexElementConverter::SignedBytesToFloats(const Context& context)
{
    return IntegersToFloats<int8_t>(context, 127.0f);
}

uint32_t NiDX9VertexElementConverter::UnsignedBytesToFloats(const Context& context)
{
    return IntegersToFloats<uint8_t>(context, 255.0f);
}

// Channels are not reordered, so the source must already be in D3DCOLOR order.
uint32_t NiDX9VertexElementConverter::CopyColor32(const Context& context)
{
    return ForEachElement(context, [&](uint8_t* dest, const uint8_t* source) {
        Write<uint32_t>(dest, source ? Read<uint32_t>(source) : 0xFFFFFFFFu);
    });
}

// Values are not scaled: 1.0 becomes 1, not 255.
uint32_t NiDX9VertexElementConverter::FloatsToUByte4(const Context& context)
{
    return FloatsToIntegers<uint8_t>(context);
}

// Out-of-range values wrap: 300 is stored as 44.
uint32_t NiDX9VertexElementConverter::Int32ToUByte4(const Context& context)
{
    return ConvertIntegers<int32_t, uint8_t>(context);
}

uint32_t NiDX9VertexElementConverter::Int16ToUByte4(const Context& context)
{
    return ConvertIntegers<int16_t, uint8_t>(context);
}

uint32_t NiDX9VertexElementConverter::UInt16ToUByte4(const Context& context)
{
    return ConvertIntegers<uint16_t, uint8_t>(context);
}

// Negative values keep their bit pattern, so -1 is stored as 255.
uint32_t NiDX9VertexElementConverter::Int8ToUByte4(const Context& context)
{
    return ConvertIntegers<int8_t, uint8_t>(context);
}

uint32_t NiDX9VertexElementConverter::UInt32ToShorts(const Context& context)
{
    return ConvertIntegers<uint32_t, int16_t>(context);
}

// Values above 32767 keep their bits but read back negative as shorts: 40000 becomes -25536.
uint32_t NiDX9VertexElementConverter::UInt16ToShorts(const Context& context)
{
    return ConvertIntegers<uint16_t, int16_t>(context);
}

// The largest int32_t rounds up to 2147483648 as a float, so it yields exactly 1.0.
uint32_t NiDX9VertexElementConverter::Int32ToFloats(const Context& context)
{
    return IntegersToFloats<int32_t>(context, 2147483648.0f);
}

uint32_t NiDX9VertexElementConverter::UInt32ToFloats(const Context& context)
{
    return IntegersToFloats<uint32_t>(context, 4294967296.0f);
}

uint32_t NiDX9VertexElementConverter::Int16ToFloats(const Context& context)
{
    return IntegersToFloats<int16_t>(context, 32767.0f);
}

uint32_t NiDX9VertexElementConverter::UInt16ToFloats(const Context& context)
{
    return IntegersToFloats<uint16_t>(context, 65535.0f);
}

// A null source gives opaque white, as in CopyColor32, rather than the zeros of the numeric
// routines.
uint32_t NiDX9VertexElementConverter::FloatsToColor(const Context& context)
{
    const uint32_t components = SourceComponents(context.m_usSourceKind);
    return ForEachElement(context, [&](uint8_t* dest, const uint8_t* source) {
        if (!source) {
            Write<uint32_t>(dest, 0xFFFFFFFFu);
            return;
        }
        // These defaults fill the components the source lacks: the three floats 1, 0, 0 give
        // opaque red, 0xFFFF0000.
        float channel[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (uint32_t k = 0; k < components && k < 4; ++k) {
            channel[k] = Read<float>(source + k * sizeof(float));
        }
        Write<uint32_t>(dest, PackColor(channel[0], channel[1], channel[2], channel[3]));
    });
}

// Reads four 16-bit values, 8 bytes, whatever the source kind says. The low byte is dropped
// without rounding, so 0x80FF becomes 0x80.
uint32_t NiDX9VertexElementConverter::ShortsHighBytesToColor(const Context& context)
{
    return ForEachElement(context, [&](uint8_t* dest, const uint8_t* source) {
        if (!source) {
            Write<uint32_t>(dest, 0xFFFFFFFFu);
            return;
        }
        uint32_t channel[4];
        for (uint32_t k = 0; k < 4; ++k) {
            channel[k] = Read<uint16_t>(source + k * sizeof(uint16_t)) >> 8;
        }
        Write<uint32_t>(dest, D3DCOLOR_ARGB(channel[3], channel[0], channel[1], channel[2]));
    });
}

// The bytes 10, 20, 30, 40 are taken as R, G, B, A and become 0x280A141E. One or two source bytes
// leave alpha at 0.
uint32_t NiDX9VertexElementConverter::BytesToColor(const Context& context)
{
    const uint32_t components = SourceComponents(context.m_usSourceKind);
    return ForEachElement(context, [&](uint8_t* dest, const uint8_t* source) {
        if (!source) {
            Write<uint32_t>(dest, 0xFFFFFFFFu);
            return;
        }
        // Only the element's own bytes are read; the others stay 0 (alpha 255 for three bytes).
        uint32_t channel[4] = {0, 0, 0, components == 3 ? 255u : 0u};
        for (uint32_t k = 0; k < components && k < 4; ++k) {
            channel[k] = source[k];
        }
        Write<uint32_t>(dest, D3DCOLOR_ARGB(channel[3], channel[0], channel[1], channel[2]));
    });
}

// Wraps like the byte version: 70000 is stored as 4464.
uint32_t NiDX9VertexElementConverter::Int32ToShorts(const Context& context)
{
    return ConvertIntegers<int32_t, int16_t>(context);
}

uint32_t NiDX9VertexElementConverter::Int8ToShorts(const Context& context)
{
    return ConvertIntegers<int8_t, int16_t>(context);
}

uint32_t NiDX9VertexElementConverter::UInt8ToShorts(const Context& context)
{
    return ConvertIntegers<uint8_t, int16_t>(context);
}

// The fraction is dropped before narrowing, so -2.9 becomes -2.
uint32_t NiDX9VertexElementConverter::FloatsToShorts(const Context& context)
{
    return FloatsToIntegers<int16_t>(context);
}
