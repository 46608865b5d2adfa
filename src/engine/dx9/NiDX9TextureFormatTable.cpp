/*
 * Keeps a table of the texture formats a device supports and picks from it by ordered preference.
 * Fill asks Direct3D about each kind and SetSupported stores the engine layout of those accepted.
 * NiDX9ChooseTextureFormat then goes by the preferences alone, while
 * NiDX9ChooseSourceTextureFormat orders its candidates by the source image's format and also
 * requires that the image loader can convert to them. Both return pointers into the table, so it
 * must outlive them and not be refilled while they are in use.
 */
#include "engine/dx9/NiDX9TextureFormatTable.h"

#include "engine/main/image/NiImageLoader.h"

#include <initializer_list>
#include <iterator>

namespace {

struct KindEntry {
    D3DFORMAT m_eFormat;
    const NiPixelFormat* m_pkTemplate;  // the engine layout of that Direct3D format
};

// Indexed by NiDX9TextureKind.
const KindEntry kKinds[] = {
    {D3DFMT_X1R5G5B5, &NiPixelFormat::BGRX5551},
    {D3DFMT_R5G6B5, &NiPixelFormat::BGR565},
    {D3DFMT_X8R8G8B8, &NiPixelFormat::BGRX32},
    {D3DFMT_A1R5G5B5, &NiPixelFormat::BGRA5551},
    {D3DFMT_A4R4G4B4, &NiPixelFormat::BGRA4444},
    {D3DFMT_A8R8G8B8, &NiPixelFormat::BGRA32},
    {D3DFMT_UNKNOWN, &NiPixelFormat::PAL8},
    {D3DFMT_UNKNOWN, &NiPixelFormat::PALA8},
    {D3DFMT_DXT1, &NiPixelFormat::DXT1},
    {D3DFMT_DXT3, &NiPixelFormat::DXT3},
    {D3DFMT_DXT5, &NiPixelFormat::DXT5},
    {D3DFMT_V8U8, &NiPixelFormat::BUMP16},
    {D3DFMT_L6V5U5, &NiPixelFormat::BUMPLUMA556},
    {D3DFMT_X8L8V8U8, &NiPixelFormat::BUMPLUMA32},
    {D3DFMT_L8, &NiPixelFormat::L8},
    {D3DFMT_A8, &NiPixelFormat::A8},
    {D3DFMT_R16F, &NiPixelFormat::R16},
    {D3DFMT_G16R16F, &NiPixelFormat::RG32},
    {D3DFMT_A16B16G16R16F, &NiPixelFormat::RGBA64},
    {D3DFMT_R32F, &NiPixelFormat::R32},
    {D3DFMT_G32R32F, &NiPixelFormat::RG64},
    {D3DFMT_A32B32G32R32F, &NiPixelFormat::RGBA128},
};
// Catches a missing or surplus row, but not two swapped ones: the order has to be kept by hand.
static_assert(std::size(kKinds) == TEX_NUM);

// These two kinds have an engine layout but no Direct3D format in kKinds. Fill and SetSupported
// leave them out, so GetFormat gives null for them and the 6 and 7 in the choice rows are passed
// over.
bool IsPalettizedKind(uint32_t kind)
{
    return kind == TEX_PAL8 || kind == TEX_PALALPHA8;
}

// A candidate list of up to 10 kinds, -1 ending it early.
struct Candidates {
    // The longest row has 9 kinds and the end mark. Shorter rows are filled up with zeros, and 0
    // is a valid kind, so without END a walk would go on to try X1R5G5B5.
    int8_t m_aiKinds[10];
};

constexpr int8_t END = -1;

// Rows of NiDX9ChooseTextureFormat by layout 0-14, columns by alpha 0-2. The common tails C0, C1, C2
// are written out: C0 = 1, 0, 2, 5, 3, 4; C1 = 3, 4, 5; C2 = 4, 5.
constexpr Candidates kTextureChoices[15][3] = {
    /* 0 */ {{{6, 8, 1, 0, 2, 5, 3, 4, END}}, {{7, 8, 3, 4, 5, END}}, {{7, 9, 4, 5, END}}},
    /* 1 */ {{{1, 0, 2, 5, 3, 4, END}}, {{3, 4, 5, END}}, {{4, 5, END}}},
    /* 2 */ {{{2, 5, 1, 0, 3, 4, END}}, {{5, 3, 4, END}}, {{5, 4, END}}},
    /* 3 */ {{{8, 1, 0, 2, 5, 3, 4, END}}, {{8, 3, 4, 5, END}}, {{9, 4, 5, END}}},
    /* 4 */ {{{13, 11, 12, 2, 5, 1, 0, 3, 4, END}}, {{13, 12, 11, 5, 3, 4, END}}, {{13, 12, 11, 5, 4, END}}},
    /* 5 */ {{{6, 8, 1, 0, 2, 5, 3, 4, END}}, {{7, 8, 3, 4, 5, END}}, {{7, 9, 4, 5, END}}},
    /* 6 */ {{{END}}, {{END}}, {{END}}},  // counts as layout 2, never looked up
    /* 7 */ {{{14, 1, 0, 2, 5, 3, 4, END}}, {{15, 3, 4, 5, END}}, {{15, 3, 4, 5, END}}},
    /* 8 */ {{{16, 19, 17, 20, 18, 21, END}}, {{16, 19, 17, 20, 18, 21, END}}, {{16, 19, 17, 20, 18, 21, END}}},
    /* 9 */ {{{19, 20, 21, 16, 17, 18, END}}, {{19, 20, 21, 16, 17, 18, END}}, {{19, 20, 21, 16, 17, 18, END}}},
    /* 10 */ {{{17, 20, 18, 21, END}}, {{17, 20, 18, 21, END}}, {{17, 20, 18, 21, END}}},
    /* 11 */ {{{20, 21, 17, 18, END}}, {{20, 21, 17, 18, END}}, {{20, 21, 17, 18, END}}},
    /* 12 */ {{{18, 21, END}}, {{18, 21, END}}, {{18, 21, END}}},
    /* 13 */ {{{18, 21, END}}, {{18, 21, END}}, {{18, 21, END}}},
    /* 14 */ {{{21, 18, END}}, {{21, 18, END}}, {{21, 18, END}}},
};

// Layout and alpha values of the format preferences. In NiDX9ChooseTextureFormat they are also the
// row and column numbers of kTextureChoices, apart from the two defaults, which it maps first.
constexpr uint32_t kLayoutCompressed = 3;
constexpr uint32_t kLayoutHighColour = 1;
constexpr uint32_t kLayoutTrueColour = 2;
constexpr uint32_t kLayoutBump = 4;
constexpr uint32_t kLayoutDefault = 6;
constexpr uint32_t kAlphaBinary = 1;
constexpr uint32_t kAlphaSmooth = 2;
constexpr uint32_t kAlphaDefault = 3;

// Walks candidates in order; the first that `accept` takes wins.
class SourceSearch {
public:
    // Keeps references only, so a search must not outlive the source format, table and loader it
    // was given.
    SourceSearch(const NiPixelFormat& source, const NiDX9TextureFormatTable& table, const NiImageLoader& loader)
        : m_kSource(source), m_kTable(table), m_kLoader(loader)
    {
    }

    // Tries the kinds in order unless a format was already found.
    void Try(std::initializer_list<uint32_t> kinds)
    {
        // Once a format is found, later calls do nothing. Callers can therefore chain lists from
        // best to worst without testing the result between them.
        for (uint32_t kind : kinds) {
            if (m_pkFound) {
                return;
            }
            const NiPixelFormat* format = m_kTable.GetFormat(kind);
            // Both conditions are needed: the device must support the format and the loader must
            // be able to turn the source into it.
            if (format && m_kLoader.CanConvertPixelData(m_kSource, *format)) {
                m_pkFound = format;
            }
        }
    }
    const NiPixelFormat* Found() const { return m_pkFound; }

private:
    const NiPixelFormat& m_kSource;
    const NiDX9TextureFormatTable& m_kTable;
    const NiImageLoader& m_kLoader;
    const NiPixelFormat* m_pkFound = nullptr;
};

// The general steps every colour source ends with.
void TryGeneralSteps(SourceSearch& search, const NiPixelFormat& source, uint32_t layout, uint32_t alpha)
{
    NiPixelFormat::Component component;
    NiPixelFormat::Representation representation;
    uint8_t bits = 0;
    bool isSigned = false;
    // The first component stands for the whole format. Half and float sources try floating-point
    // targets first and reach the integer formats below only if none fits.
    if (source.GetComponent(0, component, representation, bits, isSigned) &&
        (representation == NiPixelFormat::REP_HALF || representation == NiPixelFormat::REP_FLOAT)) {
        const uint32_t channels = source.GetNumComponents();
        // The candidates have at least as many channels as the source, so none is dropped: a
        // source of 3 channels goes straight to the four-channel formats.
        if (bits == 16) {
            if (channels < 2) {
                search.Try({TEX_R16F, TEX_R32F});
            }
            if (channels < 3) {
                search.Try({TEX_G16R16F, TEX_G32R32F});
            }
            search.Try({TEX_A16B16G16R16F, TEX_A32B32G32R32F});
        } else if (bits == 32) {
            // Full precision comes before a small texture. For a one-channel source, with only
            // G16R16F and A32B32G32R32F in the table and both convertible, the second wins, since
            // the 16-bit formats are tried after all the 32-bit ones.
            if (channels < 2) {
                search.Try({TEX_R32F});
            }
            if (channels < 3) {
                search.Try({TEX_G32R32F});
            }
            search.Try({TEX_A32B32G32R32F});
            if (channels < 2) {
                search.Try({TEX_R16F});
            }
            if (channels < 3) {
                search.Try({TEX_G16R16F});
            }
            search.Try({TEX_A16B16G16R16F});
        }
    }
    if (layout == kLayoutCompressed) {
        // DXT1 can hold one-bit alpha at half the size of the others, so it leads for binary
        // alpha; otherwise it comes last, after the formats with graded alpha.
        if (alpha == kAlphaBinary) {
            search.Try({TEX_DXT1, TEX_DXT3, TEX_DXT5});
        } else {
            search.Try({TEX_DXT3, TEX_DXT5, TEX_DXT1});
        }
    }
    // Also reached when no compressed format was found. High colour prefers 16-bit formats, and
    // each other layout starts with A8R8G8B8. A1R5G5B5 leads the 16-bit ones only for binary
    // alpha, as it has a single alpha bit.
    if (layout == kLayoutHighColour) {
        if (alpha == kAlphaBinary) {
            search.Try({TEX_A1R5G5B5, TEX_A4R4G4B4, TEX_A8R8G8B8});
        } else {
            search.Try({TEX_A4R4G4B4, TEX_A8R8G8B8, TEX_A1R5G5B5});
        }
    } else {
        search.Try({TEX_A8R8G8B8});
        if (alpha == kAlphaBinary) {
            search.Try({TEX_A1R5G5B5, TEX_A4R4G4B4});
        } else {
            search.Try({TEX_A4R4G4B4, TEX_A1R5G5B5});
        }
    }
}

} // namespace

D3DFORMAT NiDX9TextureKindFormat(uint32_t kind)
{
    // The palettized kinds give D3DFMT_UNKNOWN as well, so that result does not prove the number
    // was out of range.
    return kind < TEX_NUM ? kKinds[kind].m_eFormat : D3DFMT_UNKNOWN;
}

uint32_t NiDX9TextureFormatTable::Fill(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE deviceType,
                                       D3DFORMAT adapterFormat, D3DRESOURCETYPE resourceType)
{
    // Runs before the null check, so a failed call leaves an empty table and not the formats of an
    // earlier device.
    Clear();
    if (!d3d) {
        return 0;
    }
    uint32_t filled = 0;
    for (uint32_t kind = 0; kind < TEX_NUM; ++kind) {
        if (IsPalettizedKind(kind)) {
            continue;
        }
        // Usage 0 asks for plain sampling only; a format accepted here may still be refused as a
        // render target.
        if (SUCCEEDED(d3d->CheckDeviceFormat(adapter, deviceType, adapterFormat, 0, resourceType,
                                             kKinds[kind].m_eFormat))) {
            SetSupported(kind);
            ++filled;
        }
    }
    return filled;
}

void NiDX9TextureFormatTable::SetSupported(uint32_t kind)
{
    if (kind >= TEX_NUM || IsPalettizedKind(kind)) {
        return;
    }
    // Copies the shared layout before tagging it, which leaves the NiPixelFormat constant
    // unchanged. The kind and the Direct3D format stored in the copy let a caller get back to both
    // from the pointer a chooser returns.
    m_akFormats[kind] = *kKinds[kind].m_pkTemplate;
    m_akFormats[kind].SetExtraData(kind);
    m_akFormats[kind].SetRendererHint(static_cast<uint32_t>(kKinds[kind].m_eFormat));
    m_abPresent[kind] = true;
}

void NiDX9TextureFormatTable::Clear()
{
    // Resetting the flags is enough, because GetFormat checks them before it hands out an entry.
    for (bool& present : m_abPresent) {
        present = false;
    }
}

const NiPixelFormat* NiDX9TextureFormatTable::GetFormat(uint32_t kind) const
{
    return kind < TEX_NUM && m_abPresent[kind] ? &m_akFormats[kind] : nullptr;
}

const NiPixelFormat* NiDX9ChooseTextureFormat(const NiTexture::FormatPrefs& prefs,
                                              const NiDX9TextureFormatTable& table)
{
    uint32_t layout = prefs.m_ePixelLayout;
    uint32_t alpha = prefs.m_eAlphaFmt;
    // Defaults become true colour without alpha. Layout 6 with alpha 3 thus reads row 2, column 0,
    // and tries X8R8G8B8, A8R8G8B8, R5G6B5 and so on until one is in the table.
    if (layout == kLayoutDefault) {
        layout = kLayoutTrueColour;
    }
    if (alpha == kAlphaDefault) {
        alpha = 0;
    }
    // Guards the array lookup, which has 15 rows and 3 columns; it must follow the mapping, as the
    // default alpha of 3 would fail it.
    if (layout >= std::size(kTextureChoices) || alpha > kAlphaSmooth) {
        return nullptr;
    }
    for (int8_t kind : kTextureChoices[layout][alpha].m_aiKinds) {
        if (kind == END) {
            break;
        }
        if (const NiPixelFormat* format = table.GetFormat(static_cast<uint32_t>(kind))) {
            return format;
        }
    }
    return nullptr;
}

const NiPixelFormat* NiDX9ChooseSourceTextureFormat(const NiPixelFormat& source,
                                                    const NiTexture::FormatPrefs& prefs,
                                                    const NiDX9TextureFormatTable& table,
                                                    const NiImageLoader& loader)
{
    // Tiled or big-endian pixels are refused before the search, whatever the table holds.
    if (source.GetTiling() != NiPixelFormat::TILE_NONE || !source.GetLittleEndian()) {
        return nullptr;
    }
    const uint32_t layout = prefs.m_ePixelLayout;
    const uint32_t alpha = prefs.m_eAlphaFmt;
    const int32_t code = source.GetFormat();
    SourceSearch search(source, table, loader);

    // A bump preference outranks the source's own format and has no colour fallback: if none of
    // the three bump formats fits, the result is null.
    if (layout == kLayoutBump) {
        if (code == NiPixelFormat::FORMAT_RGBA || code == NiPixelFormat::FORMAT_BUMPLUMA) {
            search.Try({TEX_X8L8V8U8, TEX_L6V5U5, TEX_V8U8});
        } else {
            search.Try({TEX_V8U8, TEX_X8L8V8U8, TEX_L6V5U5});
        }
        return search.Found();
    }

    switch (code) {
    case NiPixelFormat::FORMAT_RGB:
    case NiPixelFormat::FORMAT_PAL:
        // Compression is only a first try; a miss goes on to the uncompressed lists. Those put
        // formats without alpha ahead of their alpha counterparts, as these sources need none.
        if (layout == kLayoutCompressed) {
            search.Try({TEX_DXT1, TEX_DXT3, TEX_DXT5});
        }
        if (layout == kLayoutHighColour) {
            search.Try({TEX_R5G6B5, TEX_X1R5G5B5, TEX_X8R8G8B8, TEX_A8R8G8B8, TEX_A1R5G5B5, TEX_A4R4G4B4});
        } else {
            search.Try({TEX_X8R8G8B8, TEX_A8R8G8B8, TEX_R5G6B5, TEX_X1R5G5B5, TEX_A1R5G5B5, TEX_A4R4G4B4});
        }
        return search.Found();
    case NiPixelFormat::FORMAT_BUMP:
        search.Try({TEX_V8U8, TEX_X8L8V8U8, TEX_L6V5U5});
        return search.Found();
    case NiPixelFormat::FORMAT_BUMPLUMA:
        search.Try({TEX_L6V5U5, TEX_X8L8V8U8, TEX_V8U8});
        return search.Found();
    case NiPixelFormat::FORMAT_DXT1:
    case NiPixelFormat::FORMAT_DXT3:
    case NiPixelFormat::FORMAT_DXT5:
        // Layouts 1 and 2 ask for uncompressed pixels, so the block format is passed over for the
        // general steps. The sum relies on both enumerations listing DXT1, DXT3 and DXT5 in a row:
        // DXT5 is 2 past DXT1 and gives kind 8 + 2 = 10.
        if (layout != kLayoutHighColour && layout != kLayoutTrueColour) {
            search.Try({TEX_DXT1 + static_cast<uint32_t>(code - NiPixelFormat::FORMAT_DXT1)});
        }
        break;
    case NiPixelFormat::FORMAT_ONE_CHANNEL:
        // The single channel is kept as alpha only when smooth alpha is wanted, and as luminance
        // otherwise; if that fails, the general steps follow.
        search.Try({alpha == kAlphaSmooth ? TEX_A8 : TEX_L8});
        break;
    case NiPixelFormat::FORMAT_RGBA:
    case NiPixelFormat::FORMAT_PALALPHA:
    case NiPixelFormat::FORMAT_TWO_CHANNEL:
    case 13:
    case 14:
        // No list of their own: these formats go straight to the general steps.
        break;
    default:  // 7, renderer-specific (10) and everything above 14
        return nullptr;
    }
    // Harmless after a hit in the switch, since the search keeps the first format it found.
    TryGeneralSteps(search, source, layout, alpha);
    return search.Found();
}
