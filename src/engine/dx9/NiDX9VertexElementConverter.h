#pragma once
// The routines that copy one vertex element per vertex from an engine array into a vertex buffer,
// converting its type on the way. The declaration packer picks a routine per (destination
// D3DDECLTYPE, source kind); the fixed-function packers use PackColor.
//
// Every routine writes `count` elements at the destination stride and returns the bytes written
// (count x destination element size). It converts as many components as both the source and the
// destination hold and zeroes the rest of the destination element. With a null source every
// element becomes zero (CopyColor32: 0xFFFFFFFF, opaque white).
//
// The header names no Direct3D 9 type, so the Direct3D 10 packer table borrows the same routines:
// destination types are the declaration-type numbers (0-16, 17 unused) and colours 32-bit words.

#include "engine/main/math/NiColorRGBA.h"

#include <cstdint>

class NiDX9VertexElementConverter {
public:
    // Source kinds: the first kind of each group plus the component count minus 1.
    enum SourceKind : uint16_t {
        KIND_EMPTY = 0,
        KIND_FLOAT = 1,    // 1-4: 32-bit floats
        KIND_INT32 = 5,    // 5-8
        KIND_UINT32 = 9,   // 9-12
        KIND_INT16 = 13,   // 13-16
        KIND_UINT16 = 17,  // 17-20
        KIND_INT8 = 21,    // 21-24
        KIND_UINT8 = 25,   // 25-28
        KIND_RAW = 29,     // 29-32: copied as they are
        KIND_COUNT = 33,
    };
    static constexpr uint32_t DESTINATION_TYPES = 18;  // D3DDECLTYPE 0-16 and 17, unused

    // One call's arguments.
    struct Context {
        uint16_t m_usDestType = DESTINATION_TYPES - 1;  // unused
        uint16_t m_usSourceKind = KIND_EMPTY;
        uint16_t m_usCount = 0;
        const uint16_t* m_pusIndices = nullptr;  // when set, element i comes from source vertex m_pusIndices[i]
        const void* m_pvSource = nullptr;
        uint32_t m_uiSourceElementSize = 0;
        uint32_t m_uiSourceStride = 0;
        uint32_t m_uiDestElementSize = 0;
        uint32_t m_uiDestStride = 0;
        void* m_pvDest = nullptr;
    };
    using Routine = uint32_t (*)(const Context& context);

    // --- sizes ---
    static uint32_t SourceComponents(uint32_t kind);        // 1-4; 0 for KIND_EMPTY and past the kinds
    static uint32_t DestinationComponents(uint32_t type);   // floats, bytes or shorts of a D3DDECLTYPE
    static uint32_t DestinationElementSize(uint32_t type);  // bytes; 0 for D3DDECLTYPE_UNUSED

    // (A << 24) | (R << 16) | (G << 8) | B, each channel x 255 rounded to nearest and held to 0-255
    // (an unclamped 1.2 would give 306 and spill into the next channel).
    static uint32_t PackColor(float r, float g, float b, float a);
    static uint32_t PackColor(const NiColorRGBA& color) { return PackColor(color.r, color.g, color.b, color.a); }

    // --- the routines ---
    static uint32_t WriteNothing(const Context& context);  // returns 0
    static uint32_t WriteZeros(const Context& context);    // every destination element zero
    // Floats into FLOAT1-FLOAT4: the source element (cut to the destination), the rest zero. Also the
    // raw kinds: their element is copied as it is.
    static uint32_t CopyFloats(const Context& context);
    static uint32_t SignedBytesToFloats(const Context& context);    // value / 127, at least -1.0
    static uint32_t UnsignedBytesToFloats(const Context& context);  // value / 255
    static uint32_t Int32ToFloats(const Context& context);          // value x 2^-31, at least -1.0
    static uint32_t UInt32ToFloats(const Context& context);         // value x 2^-32
    static uint32_t Int16ToFloats(const Context& context);          // value / 32767, at least -1.0
    static uint32_t UInt16ToFloats(const Context& context);         // value / 65535
    // Three or four floats (R, G, B[, A]) into a D3DCOLOR as PackColor does; alpha 1 for three.
    static uint32_t FloatsToColor(const Context& context);
    // Four 16-bit components into a D3DCOLOR: R, G, B, A = the high byte of each.
    static uint32_t ShortsHighBytesToColor(const Context& context);
    // Bytes into a D3DCOLOR: R, G, B, A = source bytes 1 to 4; a missing byte is 0, except alpha
    // 255 for three bytes.
    static uint32_t BytesToColor(const Context& context);
    static uint32_t CopyColor32(const Context& context);            // one 32-bit value into a D3DCOLOR
    static uint32_t FloatsToUByte4(const Context& context);         // truncated toward zero, low 8 bits
    static uint32_t Int32ToUByte4(const Context& context);          // low 8 bits
    static uint32_t Int16ToUByte4(const Context& context);          // low 8 bits
    static uint32_t UInt16ToUByte4(const Context& context);         // low 8 bits
    static uint32_t Int8ToUByte4(const Context& context);           // the bytes
    static uint32_t UInt32ToShorts(const Context& context);         // SHORT2/SHORT4: low 16 bits
    static uint32_t UInt16ToShorts(const Context& context);         // SHORT2/SHORT4: the values
    static uint32_t Int32ToShorts(const Context& context);          // SHORT2/SHORT4: low 16 bits
    static uint32_t Int8ToShorts(const Context& context);           // SHORT2/SHORT4: sign-extended
    static uint32_t UInt8ToShorts(const Context& context);          // SHORT2/SHORT4: zero-extended
    static uint32_t FloatsToShorts(const Context& context);         // truncated toward zero, low 16 bits
};
