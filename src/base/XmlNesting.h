#pragma once
// How deep an XML text nests its elements, measured before a parser that recurses once per level reads
// it: a file from outside nested thousands deep would run the parser (and a reader recursing over the
// elements) out of stack. The count is a plain scan of tags: comments, CDATA sections, processing
// instructions and declarations nest nothing, an empty-element tag ("<a/>") nests nothing, quoted
// attribute values may hold '>' and '/'. A text that is not well formed still gets a count (the parser
// refuses it afterwards).

#include <string_view>

// True when no element of the text lies more than `maxDepth` levels deep (the root is level 1).
bool IsXmlNestedWithin(std::string_view text, int maxDepth);
