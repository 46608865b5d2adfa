#pragma once
// Direct3D and D3DX take shader byte code without a length, so code read from disk is checked here
// first: a version token of the expected kind, comment blocks that end inside the code, and the end
// token before the end of the given size, both for a walk that counts instruction lengths and for
// one that looks at every token (D3DX's own walks do: an operand that reads as a long comment would
// take them past the end), and a constant table ("CTAB" comment), when there is one, whose offsets and
// names lie inside it (D3DX follows them unchecked).

#include <cstdint>

namespace NiD3DByteCode {

constexpr uint32_t VERTEX_VERSION_MARK = 0xFFFE0000u;
constexpr uint32_t PIXEL_VERSION_MARK = 0xFFFF0000u;

// True when `code` of `size` bytes is a token stream of the kind `versionMark` names (0: either).
bool IsValid(const void* code, uint32_t size, uint32_t versionMark = 0);

} // namespace NiD3DByteCode
