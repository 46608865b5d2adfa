#include "base/XmlNesting.h"

namespace {

// The position after the first `end` at or after `from`; the text's end when there is none.
size_t After(std::string_view text, size_t from, std::string_view end)
{
    const size_t at = text.find(end, from);
    return at == std::string_view::npos ? text.size() : at + end.size();
}

} // namespace

bool IsXmlNestedWithin(std::string_view text, int maxDepth)
{
    int depth = 0;
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::string_view rest = text.substr(at);
        if (rest.substr(0, 4) == "<!--") {
            at = After(text, at + 4, "-->");
        } else if (rest.substr(0, 9) == "<![CDATA[") {
            at = After(text, at + 9, "]]>");
        } else if (rest.substr(0, 2) == "<?" || rest.substr(0, 2) == "<!") {
            at = After(text, at + 2, ">");
        } else if (rest.substr(0, 2) == "</") {
            if (depth > 0)
                --depth;
            at = After(text, at + 2, ">");
        } else {
            // An opening tag: up to its '>' outside quotes; a '/' just before it ends the element at once.
            char quote = 0;
            size_t end = at + 1;
            for (; end < text.size(); ++end) {
                const char c = text[end];
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (end >= text.size() || text[end - 1] != '/') {
                if (++depth > maxDepth)
                    return false;
            }
            at = end;
        }
    }
    return true;
}
