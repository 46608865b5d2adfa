#include "engine/dx9/NiD3DByteCode.h"

#include <cstring>

namespace {

constexpr uint32_t END_TOKEN = 0x0000FFFFu;
constexpr uint32_t COMMENT_OPCODE = 0xFFFEu;

uint32_t TokenAt(const unsigned char* bytes, uint32_t index)
{
    uint32_t token;
    std::memcpy(&token, bytes + index * 4u, sizeof(token));
    return token;
}

} // namespace

bool NiD3DByteCode::IsValid(const void* code, uint32_t size, uint32_t versionMark)
{
    if (!code || size < 8u) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(code);
    const uint32_t count = size / 4u;
    const uint32_t version = TokenAt(bytes, 0);
    const uint32_t mark = version & 0xFFFF0000u;
    if (mark != VERTEX_VERSION_MARK && mark != PIXEL_VERSION_MARK) {
        return false;
    }
    if (versionMark != 0 && mark != versionMark) {
        return false;
    }
    // From model 2 on, an instruction token carries the count of the tokens that follow it.
    const bool counted = ((version >> 8) & 0xFFu) >= 2u;
    uint32_t index = 1;
    while (index < count) {
        const uint32_t token = TokenAt(bytes, index);
        if (token == END_TOKEN) {
            return true;
        }
        if ((token & 0xFFFFu) == COMMENT_OPCODE) {
            const uint32_t length = (token >> 16) & 0x7FFFu;
            if (length >= count - index) {
                return false;
            }
            index += 1u + length;
            continue;
        }
        index += 1u + (counted ? ((token >> 24) & 0x0Fu) : 0u);
    }
    return false;
}
