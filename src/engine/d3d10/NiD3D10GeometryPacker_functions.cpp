// NiD3D10GeometryPacker: the pack functions of its own (colours and normalised bytes).
#include "engine/d3d10/NiD3D10GeometryPacker.h"

#include <cmath>
#include <cstring>

namespace {

using Converter = NiDX9VertexElementConverter;
using Request = NiD3D10GeometryPacker::PackRequest;

// Runs `pack(destination element, source element or null)` over the request's elements.
template <class Pack> uint32_t ForEachElement(const Request& request, Pack pack)
{
    auto* dest = static_cast<uint8_t*>(request.m_pvDest);
    const auto* source = static_cast<const uint8_t*>(request.m_pvSource);
    for (uint32_t i = 0; i < request.m_usCount; ++i) {
        // The map redirects only the read; the destination is filled in order. A source stride of
        // 0 reads the same element for every vertex.
        const uint32_t vertex = request.m_pusIndices ? request.m_pusIndices[i] : i;
        pack(dest + size_t(i) * request.m_uiDestStride, source ? source + size_t(vertex) * request.m_uiSourceStride : nullptr);
    }
    // Counts the element bytes, not the gaps between them: 10 four-byte elements at a stride of 32
    // give 40. A request for no vertices gives 0, which PackElement takes as a failure.
    return uint32_t(request.m_usCount) * request.m_uiDestElementSize;
}

float ReadFloat(const uint8_t* at)
{
    float value;
    // Copied because the source is a byte pointer with no promise of float alignment.
    std::memcpy(&value, at, sizeof value);
    return value;
}

// value x 255, the product a 32-bit float, rounded to nearest (ties to even) and held to 0-255.
uint8_t UnormByte(float value)
{
    const float scaled = value * 255.0f;
    if (!(scaled > 0.0f)) {
        return 0;  // also NaN
    }
    // The upper limit is tested before the cast, as converting a float beyond the byte range is
    // undefined. 0.5 gives 127.5, which rounds to the even 128.
    return scaled >= 255.0f ? 255 : static_cast<uint8_t>(std::nearbyint(scaled));
}

// Serves signed and unsigned shorts alike, since only the bits are moved: 0x7FFF gives 127, and a
// signed -1 gives 255. It reads eight bytes per element, so the source must have four components.
uint32_t ShortHighBytes(const Request& request)
{
    return ForEachElement(request, [](uint8_t* dest, const uint8_t* source) {
        for (uint32_t k = 0; k < 4; ++k) {
            // The starting value stands in for missing data; its high byte is the 255 that each
            // channel then gets.
            uint16_t value = 0xFFFF;
            if (source) {
                std::memcpy(&value, source + k * 2, sizeof value);
            }
            dest[k] = static_cast<uint8_t>(value >> 8);
        }
    });
}

// Copies bytes without regard to sign, so both byte colour functions share it. Two components 10,
// 20 give 10, 20, 0, 0; three components 10, 20, 30 give 10, 20, 30, 255.
uint32_t ByteColour(const Request& request)
{
    const uint32_t components = Converter::SourceComponents(request.m_usSourceKind);
    return ForEachElement(request, [&](uint8_t* dest, const uint8_t* source) {
        if (!source) {
            std::memset(dest, 0xFF, 4);
            return;
        }
        // Only the element's own bytes are read.
        for (uint32_t k = 0; k < 4; ++k) {
            dest[k] = k < components ? source[k] : 0;
        }
        if (components == 3) {
            dest[3] = 255;
        }
    });
}

} // namespace

uint32_t NiD3D10GeometryPacker::PackFloatColour(const PackRequest& request)
{
    const uint32_t components = Converter::SourceComponents(request.m_usSourceKind);
    return ForEachElement(request, [&](uint8_t* dest, const uint8_t* source) {
        if (!source) {
            std::memset(dest, 0xFF, 4);
            return;
        }
        // Channels the source lacks keep these values, so three floats get alpha 255 and a single
        // raw float gives its red with green and blue 0.
        float channel[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (uint32_t k = 0; k < components; ++k) {
            channel[k] = ReadFloat(source + k * 4);
        }
        for (uint32_t k = 0; k < 4; ++k) {
            dest[k] = UnormByte(channel[k]);
        }
    });
}

uint32_t NiD3D10GeometryPacker::PackShortColourA(const PackRequest& request)
{
    return ShortHighBytes(request);
}

uint32_t NiD3D10GeometryPacker::PackShortColourB(const PackRequest& request)
{
    return ShortHighBytes(request);
}

uint32_t NiD3D10GeometryPacker::PackByteColourA(const PackRequest& request)
{
    return ByteColour(request);
}

uint32_t NiD3D10GeometryPacker::PackByteColourB(const PackRequest& request)
{
    return ByteColour(request);
}

uint32_t NiD3D10GeometryPacker::PackFloatToUnorm8(const PackRequest& request)
{
    const uint32_t components = Converter::SourceComponents(request.m_usSourceKind);
    return ForEachElement(request, [&](uint8_t* dest, const uint8_t* source) {
        for (uint32_t k = 0; k < 4; ++k) {
            // Unlike PackFloatColour, a missing component becomes 255 in every position: a single
            // 0.5 gives 128, 255, 255, 255.
            dest[k] = !source ? 0 : k < components ? UnormByte(ReadFloat(source + k * 4)) : 255;
        }
    });
}

uint32_t NiD3D10GeometryPacker::PackBytesPadZero(const PackRequest& request)
{
    const uint32_t components = Converter::SourceComponents(request.m_usSourceKind);
    return ForEachElement(request, [&](uint8_t* dest, const uint8_t* source) {
        for (uint32_t k = 0; k < 4; ++k) {
            // Three components leave byte 3 at 0 here, where ByteColour would write 255.
            dest[k] = (source && k < components) ? source[k] : 0;
        }
    });
}
