#pragma once
// How the bits of one pixel are laid out: the kind of image, bits per pixel, byte order and up to four
// components (kind, number representation, width, signedness) in storage order; slot 0 holds the
// lowest bits of a little-endian pixel. A plain value; the numbers of the enumerations are stored in
// NIF files.
//
// Most code names one of the 72 predefined formats (NiPixelFormat::RGBA32 ...) and compares with
// operator==, which ignores the sRGB flag and the extra-data word and treats a renderer hint of
// NO_RENDERER_HINT as matching any hint. Different constants may share one layout and then compare
// equal (RGBA16 and RGBA5551).

#include <cstdint>

class NifStream;

class NiPixelFormat {
public:
    enum Format : int32_t {
        FORMAT_RGB = 0,
        FORMAT_RGBA = 1,
        FORMAT_PAL = 2,
        FORMAT_PALALPHA = 3,
        FORMAT_DXT1 = 4,
        FORMAT_DXT3 = 5,
        FORMAT_DXT5 = 6,
        FORMAT_BUMP = 8,
        FORMAT_BUMPLUMA = 9,
        FORMAT_RENDERERSPECIFIC = 10,
        FORMAT_ONE_CHANNEL = 11,
        FORMAT_TWO_CHANNEL = 12,
        FORMAT_DEPTH_STENCIL = 15,
        FORMAT_UNKNOWN = 16,
    };

    enum Component : int32_t {
        COMP_RED = 0,
        COMP_GREEN = 1,
        COMP_BLUE = 2,
        COMP_ALPHA = 3,
        COMP_COMPRESSED = 4,
        COMP_OFFSET_U = 5,
        COMP_OFFSET_V = 6,
        COMP_OFFSET_W = 7,
        COMP_OFFSET_Q = 8,
        COMP_LUMA = 9,
        COMP_PADDING = 14,
        COMP_INTENSITY = 15,
        COMP_INDEX = 16,
        COMP_DEPTH = 17,
        COMP_STENCIL = 18,
        COMP_EMPTY = 19,
    };

    enum Representation : int32_t {
        REP_NORM_INT = 0,
        REP_HALF = 1,
        REP_FLOAT = 2,
        REP_INDEX = 3,
        REP_COMPRESSED = 4,
        REP_UNKNOWN = 5,
        REP_INT = 6,
    };

    enum Tiling : int32_t {
        TILE_NONE = 0,
    };

    static constexpr uint8_t FLAG_LITTLE_ENDIAN = 0x01;
    static constexpr uint32_t NO_RENDERER_HINT = 0xFFFFFFFFu;
    static constexpr uint32_t NUM_COMPONENTS = 4;

    struct ComponentDesc {
        Component eComponent = COMP_EMPTY;
        Representation eRepresentation = REP_UNKNOWN;
        uint8_t ucBits = 0;
        bool bSigned = false;
    };

    // The PAL8 layout.
    constexpr NiPixelFormat()
        : NiPixelFormat(FORMAT_PAL, 8, TILE_NONE, true, NO_RENDERER_HINT, false, COMP_INDEX, REP_INDEX, 8, false)
    {
    }
    // Slots left out are empty; extra data is 0.
    constexpr NiPixelFormat(Format format, uint8_t bitsPerPixel, Tiling tiling, bool littleEndian,
                            uint32_t rendererHint, bool srgb,
                            Component c0, Representation r0, uint8_t bits0, bool signed0,
                            Component c1 = COMP_EMPTY, Representation r1 = REP_UNKNOWN, uint8_t bits1 = 0,
                            bool signed1 = false,
                            Component c2 = COMP_EMPTY, Representation r2 = REP_UNKNOWN, uint8_t bits2 = 0,
                            bool signed2 = false,
                            Component c3 = COMP_EMPTY, Representation r3 = REP_UNKNOWN, uint8_t bits3 = 0,
                            bool signed3 = false)
        : m_ucFlags(littleEndian ? FLAG_LITTLE_ENDIAN : 0),
          m_ucBitsPerPixel(bitsPerPixel),
          m_bSRGB(srgb),
          m_eFormat(format),
          m_eTiling(tiling),
          m_uiRendererHint(rendererHint),
          m_akComponents{{c0, r0, bits0, signed0}, {c1, r1, bits1, signed1}, {c2, r2, bits2, signed2},
                         {c3, r3, bits3, signed3}}
    {
    }

    // Format, the whole flags byte, tiling, bits per pixel, the four slots; hints equal or either
    // one NO_RENDERER_HINT. sRGB and extra data are not compared.
    bool operator==(const NiPixelFormat& other) const;
    bool operator!=(const NiPixelFormat& other) const { return !(*this == other); }
    // The same test, but byte order ignored and the sRGB flags compared: a pure byte-order difference.
    bool FunctionallyEquivalent(const NiPixelFormat& other) const;

    uint32_t GetMask(Component component) const;  // 0 when absent or 0 bits wide
    uint8_t GetShift(Component component) const;  // right shift down to bit 0; 0 when absent
    uint8_t GetBits(Component component) const;   // width of the first slot of that kind, 0 if none
    // Copies out one slot; false when the slot is empty (or the index is not 0-3).
    bool GetComponent(uint32_t slot, Component& component, Representation& representation, uint8_t& bits,
                      bool& isSigned) const;
    uint32_t GetNumComponents() const;  // index of the first empty slot (4 when none)

    Format GetFormat() const { return m_eFormat; }
    uint8_t GetBitsPerPixel() const { return m_ucBitsPerPixel; }
    uint8_t GetFlags() const { return m_ucFlags; }
    bool GetLittleEndian() const { return (m_ucFlags & FLAG_LITTLE_ENDIAN) != 0; }
    void SetLittleEndian(bool littleEndian);
    bool GetSRGB() const { return m_bSRGB; }
    Tiling GetTiling() const { return m_eTiling; }
    uint32_t GetRendererHint() const { return m_uiRendererHint; }
    void SetRendererHint(uint32_t hint) { m_uiRendererHint = hint; }
    uint32_t GetExtraData() const { return m_uiExtraData; }
    void SetExtraData(uint32_t extraData) { m_uiExtraData = extraData; }

    bool IsPalettized() const { return m_eFormat == FORMAT_PAL || m_eFormat == FORMAT_PALALPHA; }
    bool IsCompressed() const
    {
        return m_eFormat == FORMAT_DXT1 || m_eFormat == FORMAT_DXT3 || m_eFormat == FORMAT_DXT5;
    }

    // Replaces this value by the predefined format matching an old-style description; a combination
    // without one keeps the preset fields and the old slots and becomes FORMAT_UNKNOWN.
    void CreateFromRGBAMasks(Format format, uint8_t bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue,
                             uint32_t alpha);
    // A little-endian direct-colour format from channel masks: colour slots sorted by mask (alpha
    // last), one slot per non-zero mask. 0xFF0000/0xFF00/0xFF/0xFF000000 gives the BGRA32 layout.
    static NiPixelFormat CreateFromBitMasks(uint8_t bitsPerPixel, uint32_t red, uint32_t green, uint32_t blue,
                                            uint32_t alpha);

    // The NIF layouts: files before 10.3.0.3 hold masks (read only); newer ones the fields.
    void LoadBinary(NifStream& stream);
    void SaveBinary(NifStream& stream) const;  // always the newest layout

    // --- the predefined formats, in their storage order ---
    static const NiPixelFormat PAL4;
    static const NiPixelFormat PALA4;
    static const NiPixelFormat PAL8;
    static const NiPixelFormat PALA8;
    static const NiPixelFormat RGBA32;
    static const NiPixelFormat RGB24;
    static const NiPixelFormat RGBA16;
    static const NiPixelFormat BGRA16;
    static const NiPixelFormat BUMP16;
    static const NiPixelFormat BUMPLUMA32;
    static const NiPixelFormat DXT1;
    static const NiPixelFormat DXT3;
    static const NiPixelFormat DXT5;
    static const NiPixelFormat RGBA128;
    static const NiPixelFormat RGBA64;
    static const NiPixelFormat RG64;
    static const NiPixelFormat RG32;
    static const NiPixelFormat R32;
    static const NiPixelFormat R16;
    static const NiPixelFormat RGBA128_BE;
    static const NiPixelFormat RGBA64_BE;
    static const NiPixelFormat R32_BE;
    static const NiPixelFormat RG32_BE;
    static const NiPixelFormat RG64_BE;
    static const NiPixelFormat R16_BE;
    static const NiPixelFormat RGBA16_BE;
    static const NiPixelFormat BGRA16_BE;
    static const NiPixelFormat BGR565_BE;
    static const NiPixelFormat BGRA4444_BE;
    static const NiPixelFormat I8;
    static const NiPixelFormat A8;
    static const NiPixelFormat BGR233;  // 10 bits per pixel, as the constant has always said
    static const NiPixelFormat BGRA2338;
    static const NiPixelFormat RGB555;
    static const NiPixelFormat BGR555;
    static const NiPixelFormat BGR565;
    static const NiPixelFormat RGBA5551;
    static const NiPixelFormat BGRA5551;
    static const NiPixelFormat BGRX5551;
    static const NiPixelFormat BGRA4444;
    static const NiPixelFormat BGRX4444;
    static const NiPixelFormat BGR24;
    static const NiPixelFormat BGRA32;
    static const NiPixelFormat ARGB32;
    static const NiPixelFormat BGRX32;
    static const NiPixelFormat RGBX32;
    static const NiPixelFormat RGBA1010102;
    static const NiPixelFormat BGRA1010102;
    static const NiPixelFormat RGBA1010102F;
    static const NiPixelFormat GR1616;
    static const NiPixelFormat BUMPLUMA556;
    static const NiPixelFormat PAL8A8;
    static const NiPixelFormat L8;
    static const NiPixelFormat L16;
    static const NiPixelFormat L8A8;
    static const NiPixelFormat L4A4;
    static const NiPixelFormat UVWQ8888;
    static const NiPixelFormat UV1616;
    static const NiPixelFormat UVW101111;
    static const NiPixelFormat UVLX8888;
    static const NiPixelFormat UVWA1010102;
    static const NiPixelFormat OPAQUE0;
    static const NiPixelFormat OPAQUE16;
    static const NiPixelFormat OPAQUE32;
    static const NiPixelFormat OPAQUE64;
    static const NiPixelFormat D16;
    static const NiPixelFormat D32;
    static const NiPixelFormat S1D15;
    static const NiPixelFormat S8D24;
    static const NiPixelFormat S8D24F;
    static const NiPixelFormat X8D24;
    static const NiPixelFormat S4X4D24;

    static constexpr uint32_t NUM_PREDEFINED = 72;
    // The predefined formats in storage order (NUM_PREDEFINED entries).
    static const NiPixelFormat* const* GetPredefinedFormats();

private:
    // Sum of the widths of the slots before the first slot of that kind; false when there is none.
    bool FindComponent(Component component, uint32_t& prefix, uint8_t& bits) const;

    uint8_t m_ucFlags;
    uint8_t m_ucBitsPerPixel;
    bool m_bSRGB;
    Format m_eFormat;
    Tiling m_eTiling;
    uint32_t m_uiRendererHint;
    uint32_t m_uiExtraData = 0;
    ComponentDesc m_akComponents[NUM_COMPONENTS];
};
