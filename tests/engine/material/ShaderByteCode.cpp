/*
 * Walks Direct3D 9 shader tokens and rewrites texkill instructions that name only part of a
 * register. The walks step from opcode to opcode by Length until the end token, so the input must
 * be well formed and terminated. WithWholeRegisterKills goes over the program twice: first to find
 * a free temporary and whether a repair is needed, then to copy the tokens into a new vector.
 */
#include "ShaderByteCode.h"

#include <d3d9types.h>

#include <algorithm>

namespace test {

namespace {

constexpr DWORD kEndToken = 0x0000FFFF;
constexpr DWORD kCommentOpcode = 0xFFFE;

DWORD Opcode(DWORD token)
{
    return token & D3DSI_OPCODE_MASK;
}

// Tokens after an opcode token (shader model 2 and 3 give the length in the token).
DWORD Length(DWORD token)
{
    // Comments use a wider length field than instructions. The token 0x0014FFFE is a comment of 20
    // tokens, but its instruction length field would read 0 and the walk would land inside the
    // comment.
    if (Opcode(token) == kCommentOpcode) {
        return (token & D3DSI_COMMENTSIZE_MASK) >> D3DSI_COMMENTSIZE_SHIFT;
    }
    return (token & D3DSI_INSTLENGTH_MASK) >> D3DSI_INSTLENGTH_SHIFT;
}

DWORD RegisterType(DWORD parameter)
{
    // The type is split over two bit fields, the second supplying bits 3 and 4. Type 10 is stored
    // as 2 in the first field and 8 from the second.
    return ((parameter & D3DSP_REGTYPE_MASK) >> D3DSP_REGTYPE_SHIFT) |
           ((parameter & D3DSP_REGTYPE_MASK2) >> D3DSP_REGTYPE_SHIFT2);
}

DWORD RegisterNumber(DWORD parameter)
{
    return parameter & D3DSP_REGNUM_MASK;
}

// Whether the instruction's tokens are register parameters (not a def's values or a dcl's usage).
bool HasOnlyParameters(DWORD opcode)
{
    // Other tokens can look like temporaries: a dcl usage token 0x80000005 would read as r5 and
    // push the free register to 6.
    return opcode != D3DSIO_DEF && opcode != D3DSIO_DEFI && opcode != D3DSIO_DEFB && opcode != D3DSIO_DCL;
}

DWORD TemporaryLimit(DWORD version)
{
    return D3DSHADER_VERSION_MAJOR(version) >= 3 ? 32 : 12;
}

} // namespace

size_t CountInstructions(const DWORD* function)
{
    size_t count = 0;
    for (const DWORD* token = function + 1; *token != kEndToken; token += 1 + Length(*token)) {
        if (Opcode(*token) != kCommentOpcode) {
            ++count;
        }
    }
    return count;
}

std::vector<DWORD> WithWholeRegisterKills(const DWORD* function, bool& repaired)
{
    repaired = false;
    // The first temporary register the program does not use.
    DWORD freeRegister = 0;
    bool partialKill = false;
    for (const DWORD* token = function + 1; *token != kEndToken; token += 1 + Length(*token)) {
        const DWORD opcode = Opcode(*token);
        if (opcode == kCommentOpcode || !HasOnlyParameters(opcode)) {
            continue;
        }
        for (DWORD i = 1; i <= Length(*token); ++i) {
            if (RegisterType(token[i]) == D3DSPR_TEMP) {
                // One past the highest number seen, so gaps are not filled: a program using r0 and
                // r3 gives 4.
                freeRegister = std::max(freeRegister, RegisterNumber(token[i]) + 1);
            }
        }
        partialKill |= opcode == D3DSIO_TEXKILL && (token[1] & D3DSP_WRITEMASK_ALL) != D3DSP_WRITEMASK_ALL;
    }

    std::vector<DWORD> out;
    const DWORD* token = function;
    out.push_back(*token++);
    // Numbers start at 0, so with a limit of 12 a result of 12 means r11 is taken and none is
    // left.
    if (!partialKill || freeRegister >= TemporaryLimit(function[0])) {
        for (; *token != kEndToken; ++token) {
            out.push_back(*token);
        }
        out.push_back(kEndToken);
        return out;
    }
    for (; *token != kEndToken; token += 1 + Length(*token)) {
        const DWORD killed = token[1];
        if (Opcode(*token) != D3DSIO_TEXKILL || (killed & D3DSP_WRITEMASK_ALL) == D3DSP_WRITEMASK_ALL) {
            out.insert(out.end(), token, token + 1 + Length(*token));
            continue;
        }
        // The lowest component of the mask, replicated by the source swizzle.
        DWORD component = 0;
        while (!(killed & (D3DSP_WRITEMASK_0 << component))) {
            ++component;
        }
        // For a mask of z alone, component is 2 and the swizzle is 2 + 8 + 32 + 128 = 170, which
        // selects z four times.
        const DWORD swizzle = (component | component << 2 | component << 4 | component << 6) << D3DSP_SWIZZLE_SHIFT;
        const DWORD whole = (1u << 31) | D3DSP_WRITEMASK_ALL | freeRegister;  // a temporary, all components
        out.push_back(D3DSIO_MOV | (2 << D3DSI_INSTLENGTH_SHIFT));
        out.push_back(whole);
        // The mask and destination modifier bits mean swizzle and source modifier in a source
        // parameter, so they are cleared before the swizzle goes in.
        out.push_back((killed & ~(D3DSP_WRITEMASK_ALL | D3DSP_DSTMOD_MASK | D3DSP_DSTSHIFT_MASK)) | swizzle);
        out.push_back(*token);
        out.push_back(whole);
        repaired = true;
    }
    out.push_back(kEndToken);
    return out;
}

} // namespace test
