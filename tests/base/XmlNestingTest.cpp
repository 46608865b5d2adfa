// The nesting depth of XML texts, measured by a scan of their tags.
#include "base/XmlNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Nested(2) gives two opening tags followed by two closing ones. Each opening tag carries a quoted
// attribute, so the scan has to pass over a value at every level.
std::string Nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a x=\"1\">";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// Only an opening tag adds a level; self-closing tags add none, which is why a lone <root/> has
// depth 0.
TEST(XmlNesting, TheDeepestElementDecides)
{
    struct Case {
        const char* what;
        std::string text;
        int depth;  // the deepest level of the text
    };
    const Case cases[] = {
        {"no element", "just text", 0},
        {"a declaration and an empty root", "<?xml version=\"1.0\"?>\n<root/>", 0},
        {"a root with a child", "<?xml version=\"1.0\"?><root><child>text</child></root>", 2},
        {"siblings do not nest", "<r><a/><b></b><c x='1'/></r>", 2},
        {"a comment, CDATA and a doctype nest nothing", "<r><!-- <a><b><c> --><![CDATA[<a><b>]]><!DOCTYPE r></r>", 1},
        {"quoted '>' and '/' belong to the value", "<r><a v=\"x>y/\"><b w='/>'></b></a></r>", 3},
        {"a tag that never closes counts", "<r><a", 2},
        {"closings without openings do not go below zero", "</x></y><r><a></a></r>", 2},
        {"eight levels", Nested(8), 8},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(IsXmlNestedWithin(c.text, c.depth)) << c.what;
        // Passing at the depth and failing one below it pins the exact value. Depth 0 has no
        // smaller limit to try.
        if (c.depth > 0) {
            EXPECT_FALSE(IsXmlNestedWithin(c.text, c.depth - 1)) << c.what;
        }
    }
}

TEST(XmlNesting, AVeryDeepTextIsMeasuredWithoutRecursing)
{
    // About 2.6 million characters. One call per level could exhaust the stack here, so the scan
    // has to keep its depth in a counter or the like.
    const std::string text = Nested(200000);
    EXPECT_TRUE(IsXmlNestedWithin(text, 200000));
    EXPECT_FALSE(IsXmlNestedWithin(text, 256));
}

} // namespace
