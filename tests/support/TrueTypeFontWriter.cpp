/*
 * Collects glyph outlines and serialises them, with the metrics of the face, into a complete
 * TrueType file. Glyph() keeps its list sorted by character, and Bytes() turns that order into
 * glyph ids, with the notdef glyph first as id 0. Bytes() walks the glyphs once to build the
 * outline, offset and advance tables while collecting the extremes that the header tables report.
 * It then lays out all tables behind a directory and fills in offsets and checksums afterwards.
 * Numbers are written big-endian, as the format requires.
 */
#include "support/TrueTypeFontWriter.h"

#include "support/ByteWriter.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <utility>

namespace test {
namespace {

// Packs four characters with the first in the highest byte, so "head" becomes 0x68656164 and
// comparing tags as numbers matches their byte order. The array size of 5 counts the terminator
// and rejects literals of another length.
constexpr uint32_t Tag(const char (&code)[5])
{
    return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
           uint32_t(uint8_t(code[3]));
}

// The control-value program: one instruction that sets the projection and freedom vectors and changes
// nothing. A font with no bytecode at all is handed to FreeType's auto-hinter, which snaps heights to zones
// of its own; with a program the TrueType interpreter takes it and, having no glyph programs to run,
// leaves each outline where the scale puts it. The glyph metrics then follow from the font's numbers alone.
constexpr uint8_t kPrepProgram[] = {0x00};  // SVTCA[y]

// Created and modified: 2026-01-01, in seconds since 1904-01-01.
constexpr uint32_t kDate = 3850070400u;

// Platform 3 (Windows), encoding 1 (Unicode BMP), language 0x409.
constexpr uint16_t kPlatformWindows = 3;
constexpr uint16_t kEncodingUnicodeBmp = 1;
constexpr uint16_t kLanguageEnglishUs = 0x409;

struct Bounds {
    int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool bEmpty = true;
};

// Takes the box over on-curve and off-curve points alike, so a control point can widen it beyond
// the drawn curve.
Bounds BoundsOf(const std::vector<TrueTypeFontWriter::Contour>& kContours)
{
    Bounds b;
    for (const TrueTypeFontWriter::Contour& kContour : kContours) {
        for (const TrueTypeFontWriter::Point& p : kContour) {
            // The first point replaces the zero defaults. Otherwise an outline from x = 64 to 576
            // would report xMin as 0.
            if (b.bEmpty) {
                b = {p.x, p.y, p.x, p.y, false};
                continue;
            }
            b.xMin = std::min(b.xMin, p.x);
            b.yMin = std::min(b.yMin, p.y);
            b.xMax = std::max(b.xMax, p.x);
            b.yMax = std::max(b.yMax, p.y);
        }
    }
    return b;
}

// Sum of the big-endian 32-bit words of a table padded with zeros to a multiple of four.
uint32_t Checksum(const std::vector<uint8_t>& kBytes, size_t offset, size_t length)
{
    // The sum wraps modulo 2^32, as the format defines it. Bytes 01 02 03 04 05 give 0x01020304 +
    // 0x05000000 = 0x06020304.
    uint32_t sum = 0;
    for (size_t i = 0; i < length; i += 4) {
        uint32_t word = 0;
        for (size_t j = 0; j < 4; ++j)
            word = word << 8 | (i + j < length ? kBytes[offset + i + j] : 0u);
        sum += word;
    }
    return sum;
}

// A simple glyph: header, contour ends, no instructions, flags, then x and y as 16-bit deltas.
ByteWriter SimpleGlyph(const std::vector<TrueTypeFontWriter::Contour>& kContours, const Bounds& b)
{
    ByteWriter w;
    // A blank glyph takes no bytes at all. Its offset then equals the next one, which is how the
    // format marks a glyph without an outline.
    if (b.bEmpty)
        return w;
    w.I16BE(static_cast<int16_t>(kContours.size())).I16BE(b.xMin).I16BE(b.yMin).I16BE(b.xMax).I16BE(b.yMax);
    // The format stores the index of each contour's last point, counted through the whole glyph.
    // Starting at -1, two contours of four points give 3 and 7.
    int nEnd = -1;
    for (const TrueTypeFontWriter::Contour& kContour : kContours) {
        nEnd += static_cast<int>(kContour.size());
        w.U16BE(static_cast<uint16_t>(nEnd));
    }
    w.U16BE(0);  // instruction length
    for (const TrueTypeFontWriter::Contour& kContour : kContours)
        for (const TrueTypeFontWriter::Point& p : kContour)
            w.U8(p.onCurve ? 0x01 : 0x00);
    // The previous value carries over from one contour to the next. Box(64, 0, 576, 704) has x
    // values 64, 64, 576, 576 and writes 64, 0, 512, 0.
    int16_t last = 0;
    for (const TrueTypeFontWriter::Contour& kContour : kContours)
        for (const TrueTypeFontWriter::Point& p : kContour) {
            w.I16BE(static_cast<int16_t>(p.x - last));
            last = p.x;
        }
    last = 0;
    for (const TrueTypeFontWriter::Contour& kContour : kContours)
        for (const TrueTypeFontWriter::Point& p : kContour) {
            w.I16BE(static_cast<int16_t>(p.y - last));
            last = p.y;
        }
    // Only the points, at five bytes each, can make the length odd, so a glyph with an odd number
    // of points gets one padding byte.
    if (w.Size() % 2 != 0)
        w.U8(0);
    return w;
}

// Format 4 over runs of consecutive characters (glyph ids are consecutive too, so each run is one
// segment with a delta), closed by the 0xFFFF segment the format requires.
ByteWriter CharacterMap(const std::vector<char32_t>& kChars)
{
    struct Segment {
        uint16_t start, end;
        int16_t delta;
    };
    std::vector<Segment> kSegments;
    for (size_t i = 0; i < kChars.size(); ++i) {
        const auto ch = static_cast<uint16_t>(kChars[i]);
        // Glyph 0 is the notdef glyph, so the first character gets id 1.
        const auto glyph = static_cast<uint16_t>(i + 1);
        // For A, B and D (65, 66, 68) with ids 1, 2 and 3, the runs are 65 to 66 with delta -64
        // and 68 alone with delta -65.
        if (!kSegments.empty() && kSegments.back().end + 1 == ch) {
            kSegments.back().end = ch;
            continue;
        }
        // The delta works modulo 65536. For 0xAC00 as glyph 1 it is 0x5401, and 0xAC00 + 0x5401
        // wraps round to 1.
        kSegments.push_back({ch, ch, static_cast<int16_t>(static_cast<uint16_t>(glyph - ch))});
    }
    // Delta 1 maps 0xFFFF to 0, the notdef glyph.
    kSegments.push_back({0xFFFF, 0xFFFF, 1});

    const auto segCount = static_cast<uint16_t>(kSegments.size());
    uint16_t searchRange = 2;
    uint16_t entrySelector = 0;
    // Finds twice the largest power of two not above the segment count, for readers that search by
    // halving. Three segments give a range of 4, a selector of 1 and a remaining shift of 2.
    while (searchRange * 2 <= segCount * 2) {
        searchRange = static_cast<uint16_t>(searchRange * 2);
        ++entrySelector;
    }
    ByteWriter sub;
    // The length is 14 bytes of header, 2 reserved and 8 for each segment, so three segments make
    // 40.
    sub.U16BE(4).U16BE(static_cast<uint16_t>(16 + 8 * segCount)).U16BE(0);
    sub.U16BE(static_cast<uint16_t>(segCount * 2)).U16BE(searchRange).U16BE(entrySelector);
    sub.U16BE(static_cast<uint16_t>(segCount * 2 - searchRange));
    // The format keeps the segments as parallel arrays, so each field is written for every segment
    // before the next field starts.
    for (const Segment& s : kSegments)
        sub.U16BE(s.end);
    sub.U16BE(0);  // reserved
    for (const Segment& s : kSegments)
        sub.U16BE(s.start);
    for (const Segment& s : kSegments)
        sub.I16BE(s.delta);
    for (size_t i = 0; i < kSegments.size(); ++i)
        sub.U16BE(0);  // no glyph id arrays

    ByteWriter w;
    w.U16BE(0).U16BE(1);  // version, one subtable
    // The subtable begins at byte 12, after a 4-byte header and one 8-byte record.
    w.U16BE(kPlatformWindows).U16BE(kEncodingUnicodeBmp).U32BE(12);
    w.Bytes(sub.Data().data(), sub.Size());
    return w;
}

// Builds the records and the string storage side by side, then joins them. PostScript names may
// not contain spaces, so family "Test Sans" with style "Regular" becomes "TestSans-Regular".
ByteWriter NameTable(const TrueTypeFontWriter::Face& kFace)
{
    const std::string kFull = kFace.family + " " + kFace.style;
    std::string kPostScript;
    for (char c : kFace.family + "-" + kFace.style)
        if (c != ' ')
            kPostScript += c;
    // Name ids must stay in ascending order, because the format wants its records sorted.
    const std::pair<uint16_t, std::string> akNames[] = {
        {1, kFace.family}, {2, kFace.style}, {3, kFull}, {4, kFull}, {5, "Version 1.000"}, {6, kPostScript},
    };
    const auto count = static_cast<uint16_t>(std::size(akNames));
    ByteWriter records;
    ByteWriter strings;
    for (const auto& [nameId, kText] : akNames) {
        records.U16BE(kPlatformWindows).U16BE(kEncodingUnicodeBmp).U16BE(kLanguageEnglishUs).U16BE(nameId);
        // Lengths are in bytes, two for each UTF-16 character. The offset is read before the text
        // is appended, so it points at the start of this string.
        records.U16BE(static_cast<uint16_t>(kText.size() * 2)).U16BE(static_cast<uint16_t>(strings.Size()));
        for (char c : kText)
            strings.U16BE(static_cast<uint8_t>(c));  // the names are ASCII
    }
    ByteWriter w;
    w.U16BE(0).U16BE(count).U16BE(static_cast<uint16_t>(6 + 12 * count));
    w.Bytes(records.Data().data(), records.Size()).Bytes(strings.Data().data(), strings.Size());
    return w;
}

} // namespace

TrueTypeFontWriter::TrueTypeFontWriter(Face kFace) : m_kFace(std::move(kFace)), m_kNotdef{0, 0, {}}
{
    // Reads the member, because the parameter has already been moved from. An em of 1024 gives an
    // advance of 512.
    m_kNotdef.advance = static_cast<uint16_t>(m_kFace.unitsPerEm / 2);
}

TrueTypeFontWriter& TrueTypeFontWriter::Notdef(uint16_t advance, std::vector<Contour> kContours)
{
    m_kNotdef = {0, advance, std::move(kContours)};
    return *this;
}

TrueTypeFontWriter& TrueTypeFontWriter::Glyph(char32_t ch, uint16_t advance, std::vector<Contour> kContours)
{
    if (ch > 0xFFFF)
        return *this;
    // Inserting at the lower bound keeps the list sorted and free of duplicates. The character
    // map's runs and the first and last characters in OS/2 depend on that.
    auto it = std::lower_bound(m_kGlyphs.begin(), m_kGlyphs.end(), ch,
                               [](const GlyphData& g, char32_t c) { return g.ch < c; });
    if (it != m_kGlyphs.end() && it->ch == ch)
        *it = {ch, advance, std::move(kContours)};
    else
        m_kGlyphs.insert(it, {ch, advance, std::move(kContours)});
    return *this;
}

TrueTypeFontWriter::Contour TrueTypeFontWriter::Box(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax)
{
    return {{xMin, yMin, true}, {xMin, yMax, true}, {xMax, yMax, true}, {xMax, yMin, true}};
}

TrueTypeFontWriter::Contour TrueTypeFontWriter::Hole(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax)
{
    return {{xMin, yMin, true}, {xMax, yMin, true}, {xMax, yMax, true}, {xMin, yMax, true}};
}

TrueTypeFontWriter::Contour TrueTypeFontWriter::RoundBox(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax)
{
    // Integer division rounds an odd middle towards zero: sides at 0 and 101 give 50.
    const auto xMid = static_cast<int16_t>((xMin + xMax) / 2);
    const auto yMid = static_cast<int16_t>((yMin + yMax) / 2);
    return {{xMin, yMid, true}, {xMin, yMax, false}, {xMid, yMax, true}, {xMax, yMax, false},
            {xMax, yMid, true}, {xMax, yMin, false}, {xMid, yMin, true}, {xMin, yMin, false}};
}

std::string TrueTypeFontWriter::Bytes() const
{
    // The notdef glyph goes first and the others follow in character order, matching the ids that
    // CharacterMap() assigns.
    std::vector<const GlyphData*> kAll{&m_kNotdef};
    std::vector<char32_t> kChars;
    for (const GlyphData& g : m_kGlyphs) {
        kAll.push_back(&g);
        kChars.push_back(g.ch);
    }
    const auto numGlyphs = static_cast<uint16_t>(kAll.size());

    // glyf, loca and hmtx, and the extremes the headers report.
    ByteWriter glyf, loca, hmtx;
    Bounds kFontBounds;
    uint16_t maxAdvance = 0, maxPoints = 0, maxContours = 0;
    int16_t minLsb = SHRT_MAX, minRsb = SHRT_MAX, maxExtent = SHRT_MIN;
    uint32_t advanceSum = 0;
    for (const GlyphData* g : kAll) {
        const Bounds b = BoundsOf(g->kContours);
        // The offset is taken before the glyph is appended. One more entry after the loop marks
        // the end of the last glyph, so the table holds numGlyphs + 1 offsets.
        loca.U32BE(static_cast<uint32_t>(glyf.Size()));
        const ByteWriter kGlyph = SimpleGlyph(g->kContours, b);
        glyf.Bytes(kGlyph.Data().data(), kGlyph.Size());
        hmtx.U16BE(g->advance).I16BE(b.xMin);
        maxAdvance = std::max(maxAdvance, g->advance);
        advanceSum += g->advance;
        // Blank glyphs count towards the advances but not the bearings or the font box. A space
        // would otherwise pull the smallest left bearing to 0.
        if (b.bEmpty)
            continue;
        uint16_t points = 0;
        for (const Contour& c : g->kContours)
            points = static_cast<uint16_t>(points + c.size());
        maxPoints = std::max(maxPoints, points);
        maxContours = std::max(maxContours, static_cast<uint16_t>(g->kContours.size()));
        minLsb = std::min(minLsb, b.xMin);
        // An advance of 640 with a right edge at 576 leaves a right bearing of 64.
        minRsb = std::min(minRsb, static_cast<int16_t>(g->advance - b.xMax));
        maxExtent = std::max(maxExtent, b.xMax);
        kFontBounds = kFontBounds.bEmpty ? b
                                         : Bounds{std::min(kFontBounds.xMin, b.xMin), std::min(kFontBounds.yMin, b.yMin),
                                                  std::max(kFontBounds.xMax, b.xMax), std::max(kFontBounds.yMax, b.yMax),
                                                  false};
    }
    loca.U32BE(static_cast<uint32_t>(glyf.Size()));
    // Without any outline the extremes still hold their starting limits, so they are set to zero.
    if (kFontBounds.bEmpty)
        minLsb = minRsb = maxExtent = 0;

    const Face& f = m_kFace;
    const bool bBold = f.weightClass >= 700;

    ByteWriter head;
    // The zero in third place, at byte 8, is the checksum adjustment, which is filled in at the
    // very end. The fourth value is the magic number fixed by the format.
    head.U32BE(0x00010000).U32BE(0x00010000).U32BE(0).U32BE(0x5F0F3CF5);
    head.U16BE(0x0009);  // baseline at y = 0; whole pixels per em
    head.U16BE(f.unitsPerEm);
    head.U32BE(0).U32BE(kDate).U32BE(0).U32BE(kDate);  // created, modified
    head.I16BE(kFontBounds.xMin).I16BE(kFontBounds.yMin).I16BE(kFontBounds.xMax).I16BE(kFontBounds.yMax);
    head.U16BE(bBold ? 1 : 0).U16BE(8).I16BE(2).I16BE(1).I16BE(0);  // style, smallest size, direction, long loca

    ByteWriter hhea;
    hhea.U32BE(0x00010000).I16BE(f.ascender).I16BE(f.descender).I16BE(f.lineGap).U16BE(maxAdvance);
    // The last value equals the glyph count, which tells readers that hmtx holds a full advance
    // and bearing pair for every glyph.
    hhea.I16BE(minLsb).I16BE(minRsb).I16BE(maxExtent).I16BE(1).I16BE(0).I16BE(0).Zeros(8).I16BE(0).U16BE(numGlyphs);

    ByteWriter maxp;
    maxp.U32BE(0x00010000).U16BE(numGlyphs).U16BE(maxPoints).U16BE(maxContours).U16BE(0).U16BE(0);
    maxp.U16BE(2).U16BE(0).U16BE(0).U16BE(0).U16BE(0).U16BE(8).U16BE(0).U16BE(0).U16BE(0);

    const uint16_t emTenth = static_cast<uint16_t>(f.unitsPerEm / 10);
    ByteWriter os2;
    // The average includes the notdef glyph and blanks, so the divisor is at least 1.
    os2.U16BE(4).I16BE(static_cast<int16_t>(advanceSum / numGlyphs)).U16BE(f.weightClass).U16BE(5).U16BE(0);
    for (int i = 0; i < 4; ++i)  // subscript, superscript: sizes and offsets
        os2.I16BE(static_cast<int16_t>(i < 2 ? f.unitsPerEm * 2 / 3 : 0));
    // For an em of 1024, the superscript is 682 units in both sizes, with no horizontal offset and
    // a vertical one of 341.
    for (int i = 0; i < 4; ++i)
        os2.I16BE(static_cast<int16_t>(i < 2 ? f.unitsPerEm * 2 / 3 : (i == 3 ? f.unitsPerEm / 3 : 0)));
    os2.I16BE(static_cast<int16_t>(emTenth / 2)).I16BE(static_cast<int16_t>(f.unitsPerEm / 4));  // strikeout
    os2.I16BE(0).Zeros(10);  // family class, PANOSE
    const bool bHangul = std::any_of(kChars.begin(), kChars.end(), [](char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; });
    os2.U32BE(1).U32BE(bHangul ? 1u << 24 : 0).U32BE(0).U32BE(0);  // Basic Latin; Hangul syllables
    os2.Bytes("ORVT", 4);
    os2.U16BE(bBold ? 0x20 : 0x40);  // bold or regular
    os2.U16BE(kChars.empty() ? 0 : static_cast<uint16_t>(kChars.front()));
    os2.U16BE(kChars.empty() ? 0 : static_cast<uint16_t>(std::min<char32_t>(kChars.back(), 0xFFFF)));
    os2.I16BE(f.ascender).I16BE(f.descender).I16BE(f.lineGap);
    // The Windows descent is measured downwards as a positive number, so -256 is stored as 256.
    os2.U16BE(static_cast<uint16_t>(f.ascender)).U16BE(static_cast<uint16_t>(-f.descender));
    os2.U32BE(bHangul ? (1u | 1u << 19) : 1u).U32BE(0);  // Latin 1; Korean
    os2.I16BE(0).I16BE(0).U16BE(0).U16BE(0x20).U16BE(1);  // x and cap height unset, default, break, context

    ByteWriter post;
    // Version 3 of this table carries no glyph names. An em of 1024 puts the underline at -102
    // with a thickness of 51.
    post.U32BE(0x00030000).U32BE(0).I16BE(static_cast<int16_t>(-emTenth)).I16BE(static_cast<int16_t>(emTenth / 2));
    post.Zeros(20);

    ByteWriter prep;
    prep.Bytes(kPrepProgram, sizeof kPrepProgram);

    // Sorted by tag, as the directory must be; the data follows in the same order.
    std::vector<std::pair<uint32_t, ByteWriter>> kTables;
    kTables.emplace_back(Tag("OS/2"), os2);
    kTables.emplace_back(Tag("cmap"), CharacterMap(kChars));
    kTables.emplace_back(Tag("glyf"), glyf);
    kTables.emplace_back(Tag("head"), head);
    kTables.emplace_back(Tag("hhea"), hhea);
    kTables.emplace_back(Tag("hmtx"), hmtx);
    kTables.emplace_back(Tag("loca"), loca);
    kTables.emplace_back(Tag("maxp"), maxp);
    kTables.emplace_back(Tag("name"), NameTable(f));
    kTables.emplace_back(Tag("post"), post);
    kTables.emplace_back(Tag("prep"), prep);

    const auto numTables = static_cast<uint16_t>(kTables.size());
    uint16_t searchRange = 16;
    uint16_t entrySelector = 0;
    // Same search values as in the character map, in units of 16-byte entries: eleven tables give
    // 128, a selector of 3 and a shift of 48.
    while (searchRange * 2 <= numTables * 16) {
        searchRange = static_cast<uint16_t>(searchRange * 2);
        ++entrySelector;
    }
    ByteWriter out;
    out.U32BE(0x00010000).U16BE(numTables).U16BE(searchRange).U16BE(entrySelector);
    out.U16BE(static_cast<uint16_t>(numTables * 16 - searchRange));
    const size_t directory = out.Size();
    // Reserves the directory as zeros, because offsets and checksums are known only once each
    // table is in place.
    out.Zeros(16 * size_t(numTables));
    size_t headOffset = 0;
    for (size_t i = 0; i < kTables.size(); ++i) {
        const ByteWriter& kTable = kTables[i].second;
        const size_t offset = out.Size();
        out.Bytes(kTable.Data().data(), kTable.Size());
        // Tables start on 4-byte boundaries. The 54-byte head table gets 2 zeros, and the outer
        // modulo turns 4 into 0 for sizes that already fit. The directory records the unpadded
        // size.
        out.Zeros((4 - kTable.Size() % 4) % 4);
        const size_t entry = directory + 16 * i;
        out.PatchU32BE(entry, kTables[i].first);
        out.PatchU32BE(entry + 4, Checksum(out.Data(), offset, kTable.Size()));
        out.PatchU32BE(entry + 8, static_cast<uint32_t>(offset));
        out.PatchU32BE(entry + 12, static_cast<uint32_t>(kTable.Size()));
        if (kTables[i].first == Tag("head"))
            headOffset = offset;
    }
    // Must remain the last change, since it makes the sum of the whole file 0xB1B0AFBA. The
    // directory keeps head's checksum as computed with a zero adjustment, as the format
    // prescribes.
    out.PatchU32BE(headOffset + 8, 0xB1B0AFBA - Checksum(out.Data(), 0, out.Size()));
    return out.Str();
}

} // namespace test
