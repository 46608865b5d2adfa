#pragma once
// XML nested to a chosen depth, for tests of readers that refuse a text nested deeper than they allow.

#include <string>
#include <string_view>

namespace test {

// `depth` elements named `name`, each inside the one before: NestedXml("a", 2) is "<a><a></a></a>".
inline std::string NestedXml(std::string_view name, int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text.append("<").append(name).append(">");
    for (int i = 0; i < depth; ++i)
        text.append("</").append(name).append(">");
    return text;
}

} // namespace test
