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

// A reader that does not count instruction lengths (D3DX's size and constant-table walks) looks at
// every token after the version: a token that reads as a comment takes it past that many tokens, and
// the end token stops it. True when that walk meets the end token inside the `count` tokens.
bool TokenByTokenWalkEndsInside(const unsigned char* bytes, uint32_t count)
{
    for (uint32_t index = 1; index < count; ++index) {
        const uint32_t token = TokenAt(bytes, index);
        if (token == END_TOKEN) {
            return true;
        }
        if ((token & 0xFFFFu) == COMMENT_OPCODE) {
            index += (token >> 16) & 0x7FFFu;
        }
    }
    return false;
}

// The constant table ("CTAB" comment) as D3DX reads it: a 28-byte header (size, creator, version,
// constant count, constant-info offset, flags, target), 20-byte constant records (name, register set,
// index and count, reserved, type-info offset, default-value offset), 16-byte type records (class,
// type, rows, columns, elements, member count, member-info offset) and 8-byte member records (name,
// type-info offset). Offsets count from the table's start. D3DX follows them and reads the names to
// their zero without a bound, so every one must lie inside the table.
class ConstantTableCheck {
public:
    ConstantTableCheck(const unsigned char* table, uint32_t size) : m_pucTable(table), m_uiSize(size) {}

    bool IsSound()
    {
        constexpr uint32_t kHeaderBytes = 28;
        constexpr uint32_t kConstantBytes = 20;
        if (m_uiSize < kHeaderBytes) {
            return false;
        }
        const uint32_t constants = Word(12);
        const uint32_t constantInfo = Word(16);
        if (!StringInside(Word(4)) || !StringInside(Word(24)) ||
            !Inside(constantInfo, uint64_t(constants) * kConstantBytes)) {
            return false;
        }
        for (uint32_t i = 0; i < constants; ++i) {
            const uint32_t record = constantInfo + i * kConstantBytes;
            if (!StringInside(Word(record)) || !TypeInside(Word(record + 12), 0)) {
                return false;
            }
            const uint32_t defaults = Word(record + 16);
            if (defaults != 0 && !Inside(defaults, ValueBytes(Word(record + 12)))) {
                return false;
            }
        }
        return true;
    }

private:
    static constexpr uint32_t kTypeBytes = 16;
    static constexpr uint32_t kMemberBytes = 8;
    static constexpr int kMaxDepth = 16;
    static constexpr uint32_t kMaxTypes = 4096;  // records looked at, members included

    uint32_t Word(uint32_t offset) const { return TokenAt(m_pucTable + offset, 0); }
    uint32_t Half(uint32_t offset) const { return m_pucTable[offset] | (uint32_t(m_pucTable[offset + 1]) << 8); }

    bool Inside(uint32_t offset, uint64_t bytes) const { return uint64_t(offset) + bytes <= m_uiSize; }

    // Null (0) or a zero-terminated text inside the table.
    bool StringInside(uint32_t offset) const
    {
        return offset == 0 ||
               (offset < m_uiSize && std::memchr(m_pucTable + offset, 0, m_uiSize - offset) != nullptr);
    }

    // Rows x columns x elements (at least one) of 4 bytes.
    uint64_t ValueBytes(uint32_t type) const
    {
        const uint32_t elements = Half(type + 8) ? Half(type + 8) : 1;
        return uint64_t(4) * Half(type + 4) * Half(type + 6) * elements;
    }

    bool TypeInside(uint32_t type, int depth)
    {
        if (depth > kMaxDepth || ++m_uiTypes > kMaxTypes || !Inside(type, kTypeBytes)) {
            return false;
        }
        const uint32_t members = Half(type + 10);
        const uint32_t memberInfo = Word(type + 12);
        if (members == 0) {
            return true;
        }
        if (!Inside(memberInfo, uint64_t(members) * kMemberBytes)) {
            return false;
        }
        for (uint32_t i = 0; i < members; ++i) {
            const uint32_t member = memberInfo + i * kMemberBytes;
            if (!StringInside(Word(member)) || !TypeInside(Word(member + 4), depth + 1)) {
                return false;
            }
        }
        return true;
    }

    const unsigned char* m_pucTable;
    uint32_t m_uiSize;
    uint32_t m_uiTypes = 0;
};

constexpr uint32_t TABLE_TAG = 0x42415443u;  // "CTAB", the first token of a constant table's comment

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
            // An operand may read as a comment or an end token to a reader that does not count
            // instruction lengths: that walk must end inside the code too.
            return TokenByTokenWalkEndsInside(bytes, count);
        }
        if ((token & 0xFFFFu) == COMMENT_OPCODE) {
            const uint32_t length = (token >> 16) & 0x7FFFu;
            if (length >= count - index) {
                return false;
            }
            if (length >= 1 && TokenAt(bytes, index + 1) == TABLE_TAG &&
                !ConstantTableCheck(bytes + (index + 2) * 4u, (length - 1) * 4u).IsSound()) {
                return false;
            }
            index += 1u + length;
            continue;
        }
        index += 1u + (counted ? ((token >> 24) & 0x0Fu) : 0u);
    }
    return false;
}
