/*
 * Turns ground text into vertex and polygon lists and back, refusing text that breaks the format's
 * limits. Reading runs in a fixed order: nesting depth, XML parsing, the two counts on the root,
 * the vertices, then the polygons, whose indices are checked against the finished vertex list. The
 * first failed check ends the read with a reason, and the output may then be partly filled.
 * Writing takes its counts from the lists themselves and checks nothing.
 */
#include "platform/pathfinding/GroundFormat.h"

#include "platform/pathfinding/PathGeometry.h"

#include "base/XmlNesting.h"

#include <tinyxml.h>

#include <charconv>
#include <cstring>
#include <set>
#include <sstream>

namespace pathfinding {

namespace {

// No ground this large is made by the tools; a larger count is a damaged file, not a request to allocate.
constexpr int64_t kMaxGroundElements = 1 << 22;
// Convexity is checked in quadratic time: a polygon's vertex list is bounded.
constexpr size_t kMaxPolygonVertices = 1024;
// A ground nests two levels (<ground>, its vertices and polygons); TinyXML recurses once per level, so a
// text nested deeper than this is refused before it runs the parser out of stack.
constexpr int kMaxGroundNesting = 16;

// The whole attribute is one decimal integer within [low, high].
bool ReadInteger(const TiXmlElement* element, const char* name, int64_t low, int64_t high, int64_t& out)
{
    const char* text = element->Attribute(name);
    if (!text)
        return false;
    const char* end = text + std::strlen(text);
    // from_chars skips no blanks and takes no plus sign. "12a" stops before the a, so ptr is not
    // end and the value is refused; an empty text or a number too big for int64_t fails through
    // ec. The caller's variable may already be changed when the range test fails.
    const auto result = std::from_chars(text, end, out);
    return result.ec == std::errc() && result.ptr == end && out >= low && out <= high;
}

// Always returns false, so a check can set its reason and leave in one statement.
bool Fail(std::string& error, const std::string& reason)
{
    error = reason;
    return false;
}

// Expects an empty vertex list, because its size serves both as the running count and as the
// zero-based number in the messages.
bool ReadVertices(const TiXmlElement* root, int64_t count, GroundData& out, std::string& error)
{
    for (const TiXmlElement* e = root->FirstChildElement("vertex"); e; e = e->NextSiblingElement("vertex")) {
        // Tested before the element is read, so the list never grows past the declared count: with
        // a count of 4, the fifth vertex element is refused.
        if (static_cast<int64_t>(out.vertices.size()) == count)
            return Fail(error, "ground: more vertex elements than its vertex count");
        int64_t x = 0, y = 0;
        if (!ReadInteger(e, "x", -kMaxWorldCoordinate, kMaxWorldCoordinate, x) ||
            !ReadInteger(e, "y", -kMaxWorldCoordinate, kMaxWorldCoordinate, y))
            return Fail(error, "ground: vertex " + std::to_string(out.vertices.size()) + " needs integer x and y");
        out.vertices.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
    }
    if (static_cast<int64_t>(out.vertices.size()) != count)
        return Fail(error, "ground: fewer vertex elements than its vertex count");
    return true;
}

// Needs the complete vertex list, since each index is looked up there at once. The polygon is
// added only after all checks pass.
bool ReadPolygon(const TiXmlElement* e, GroundData& out, std::string& error)
{
    const std::string number = std::to_string(out.polygons.size());
    const char* text = e->Attribute("v");
    if (!text)
        return Fail(error, "ground: polygon " + number + " has no vertex list");
    std::vector<int32_t> indices;
    Polygon outline;
    const char* p = text;
    const char* end = text + std::strlen(text);
    while (p < end) {
        // Runs of spaces, also leading or trailing ones, are skipped. A space is the only
        // separator: a tab reaches from_chars and fails the list.
        if (*p == ' ') {
            ++p;
            continue;
        }
        int64_t index = 0;
        const auto result = std::from_chars(p, end, index);
        // A number must end at a space or at the end of the text, so "1,2" is refused at the
        // comma.
        if (result.ec != std::errc() || (result.ptr != end && *result.ptr != ' '))
            return Fail(error, "ground: polygon " + number + " has a vertex list that is not numbers");
        if (index < 0 || index >= static_cast<int64_t>(out.vertices.size()))
            return Fail(error, "ground: polygon " + number + " names a vertex past the vertex list");
        // Index number 1024 is still accepted and the next one refused, which bounds the convexity
        // check below.
        if (indices.size() == kMaxPolygonVertices)
            return Fail(error, "ground: polygon " + number + " has too many vertices");
        indices.push_back(static_cast<int32_t>(index));
        const GroundVertex& v = out.vertices[static_cast<size_t>(index)];
        outline.push_back({v.x, v.y});
        p = result.ptr;
    }
    if (indices.size() < 3)
        return Fail(error, "ground: polygon " + number + " has fewer than three vertices");
    if (!MakeConvexPolygon(outline))
        return Fail(error, "ground: polygon " + number + " is not convex");
    // Stored in the order of the text; the outline of coordinates served only for the convexity
    // check.
    out.polygons.push_back(std::move(indices));
    return true;
}

} // namespace

// The output is cleared first, so earlier contents are lost even on failure. Use it only when true
// is returned.
bool ReadGround(const char* data, size_t size, GroundData& out, std::string& error)
{
    out = {};
    if (!data)
        return Fail(error, "ground: no data");
    // Stops at the first zero byte or at size, whichever comes first: 100 bytes with a zero at
    // offset 60 give a text of 60.
    const std::string text(data, strnlen(data, size)); // TinyXML reads a zero-terminated text
    // Has to come before Parse, which is where deep nesting would exhaust the stack.
    if (!IsXmlNestedWithin(text, kMaxGroundNesting))
        return Fail(error, "ground: nested deeper than " + std::to_string(kMaxGroundNesting) + " levels");
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error())
        return Fail(error, std::string("ground: not XML (") + document.ErrorDesc() + ")");
    const TiXmlElement* root = document.RootElement();
    if (!root || std::strcmp(root->Value(), "ground") != 0)
        return Fail(error, "ground: the root element is not <ground>");
    int64_t vertexCount = 0, polygonCount = 0;
    // The smallest ground is one triangle, hence at least 3 vertices and 1 polygon.
    if (!ReadInteger(root, "vertices", 3, kMaxGroundElements, vertexCount) ||
        !ReadInteger(root, "polygons", 1, kMaxGroundElements, polygonCount))
        return Fail(error, "ground: <ground> needs vertex and polygon counts");
    if (!ReadVertices(root, vertexCount, out, error))
        return false;
    for (const TiXmlElement* e = root->FirstChildElement("polygon"); e; e = e->NextSiblingElement("polygon")) {
        if (static_cast<int64_t>(out.polygons.size()) == polygonCount)
            return Fail(error, "ground: more polygon elements than its polygon count");
        if (!ReadPolygon(e, out, error))
            return false;
    }
    // Too many elements were refused inside the loop, so a difference here means too few.
    if (static_cast<int64_t>(out.polygons.size()) != polygonCount)
        return Fail(error, "ground: fewer polygon elements than its polygon count");
    return true;
}

std::string WriteGround(const GroundData& ground)
{
    std::ostringstream text;
    text << "<ground vertices=\"" << ground.vertices.size() << "\" polygons=\"" << ground.polygons.size() << "\">\n";
    for (const GroundVertex& v : ground.vertices)
        text << "  <vertex x=\"" << v.x << "\" y=\"" << v.y << "\"/>\n";
    for (const std::vector<int32_t>& polygon : ground.polygons) {
        text << "  <polygon v=\"";
        // The separator goes before every index but the first, giving "0 1 2 3" with no trailing
        // space.
        for (size_t i = 0; i < polygon.size(); ++i)
            text << (i ? " " : "") << polygon[i];
        text << "\"/>\n";
    }
    text << "</ground>\n";
    return text.str();
}

// The corners follow the outline: (0, 0) to (10, 5) gives (0, 0), (10, 0), (10, 5), (0, 5).
// Listing them crosswise would make a polygon that is not convex. Swapping x0 and x1 only reverses
// the turn, which the format allows.
GroundData MakeRectangleGround(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    GroundData ground;
    ground.vertices = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    ground.polygons = {{0, 1, 2, 3}};
    return ground;
}

} // namespace pathfinding
