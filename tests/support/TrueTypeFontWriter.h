#pragma once
// Writes a small TrueType font in memory: the tables a rasteriser needs (head, hhea, maxp, OS/2, hmtx,
// cmap, loca, glyf, name, post, prep), simple glyphs with quadratic outlines, and a format 4 character
// map, so characters outside the Basic Multilingual Plane cannot be mapped. Every number the tests measure
// against (units per em, ascender, descender, each glyph's advance and box) is the caller's.
//
//     test::TrueTypeFontWriter font({"Family", "Regular", 1024, 896, -256});
//     font.Notdef(640, {Box(64, 0, 576, 704)});
//     font.Glyph(U'A', 640, {Box(64, 0, 576, 704)});
//     std::string ttf = font.Bytes();
//
// Contours go clockwise for filled areas and counter-clockwise for holes (y grows upwards). A glyph's left
// side bearing is its box's left edge: the origin stays at x = 0.

#include <cstdint>
#include <string>
#include <vector>

namespace test {

class TrueTypeFontWriter {
public:
    struct Point {
        int16_t x;
        int16_t y;
        bool onCurve;
    };
    using Contour = std::vector<Point>;

    // What holds for the whole face. The ascender, descender and line gap go to the horizontal header and
    // to the OS/2 typographic and Windows metrics alike.
    struct Face {
        std::string family;
        std::string style;
        uint16_t unitsPerEm = 1024;
        int16_t ascender = 0;
        int16_t descender = 0;  // negative: below the baseline
        int16_t lineGap = 0;
        uint16_t weightClass = 400;
    };

    explicit TrueTypeFontWriter(Face kFace);

    // Glyph 0, which the rasteriser uses for every character the map lacks. Without a call: no outline,
    // half an em wide.
    TrueTypeFontWriter& Notdef(uint16_t advance, std::vector<Contour> kContours);
    // A glyph for one character; an empty contour list makes a blank glyph (a space). Glyph ids follow
    // the characters' order. A character given twice keeps its last glyph; one outside the Basic
    // Multilingual Plane is left out.
    TrueTypeFontWriter& Glyph(char32_t ch, uint16_t advance, std::vector<Contour> kContours);

    // The font file.
    std::string Bytes() const;

    // A filled rectangle: four on-curve corners, clockwise.
    static Contour Box(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax);
    // A hole for a Box around it: the same corners counter-clockwise.
    static Contour Hole(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax);
    // A rounded rectangle made of quadratic arcs: on-curve points at the middle of each side, off-curve
    // control points at the corners (so its bounding box is the rectangle's).
    static Contour RoundBox(int16_t xMin, int16_t yMin, int16_t xMax, int16_t yMax);

private:
    struct GlyphData {
        char32_t ch;
        uint16_t advance;
        std::vector<Contour> kContours;
    };

    Face m_kFace;
    GlyphData m_kNotdef;
    std::vector<GlyphData> m_kGlyphs;  // sorted by character
};

} // namespace test
