#include "support/d3d9/ShaderByteCode.h"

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
    if (Opcode(token) == kCommentOpcode) {
        return (token & D3DSI_COMMENTSIZE_MASK) >> D3DSI_COMMENTSIZE_SHIFT;
    }
    return (token & D3DSI_INSTLENGTH_MASK) >> D3DSI_INSTLENGTH_SHIFT;
}

DWORD RegisterType(DWORD parameter)
{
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
                freeRegister = std::max(freeRegister, RegisterNumber(token[i]) + 1);
            }
        }
        partialKill |= opcode == D3DSIO_TEXKILL && (token[1] & D3DSP_WRITEMASK_ALL) != D3DSP_WRITEMASK_ALL;
    }

    std::vector<DWORD> out;
    const DWORD* token = function;
    out.push_back(*token++);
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
        const DWORD swizzle = (component | component << 2 | component << 4 | component << 6) << D3DSP_SWIZZLE_SHIFT;
        const DWORD whole = (1u << 31) | D3DSP_WRITEMASK_ALL | freeRegister;  // a temporary, all components
        out.push_back(D3DSIO_MOV | (2 << D3DSI_INSTLENGTH_SHIFT));
        out.push_back(whole);
        out.push_back((killed & ~(D3DSP_WRITEMASK_ALL | D3DSP_DSTMOD_MASK | D3DSP_DSTSHIFT_MASK)) | swizzle);
        out.push_back(*token);
        out.push_back(whole);
        repaired = true;
    }
    out.push_back(kEndToken);
    return out;
}

namespace {

std::vector<DWORD> Copy(const DWORD* function)
{
    std::vector<DWORD> out;
    const DWORD* token = function;
    for (; *token != kEndToken; ++token) {
        out.push_back(*token);
    }
    out.push_back(kEndToken);
    return out;
}

// The components a source parameter reads (its swizzle), as a write mask.
DWORD ReadMask(DWORD parameter)
{
    DWORD mask = 0;
    const DWORD swizzle = (parameter & D3DSP_SWIZZLE_MASK) >> D3DSP_SWIZZLE_SHIFT;
    for (int i = 0; i < 4; ++i) {
        mask |= D3DSP_WRITEMASK_0 << ((swizzle >> (2 * i)) & 3);
    }
    return mask;
}

} // namespace

std::vector<DWORD> WithFogInItsOwnRegister(const DWORD* function, bool& repaired)
{
    repaired = false;
    const bool vertex = (function[0] & 0xFFFF0000) == 0xFFFE0000;
    if (D3DSHADER_VERSION_MAJOR(function[0]) < 3) {
        return Copy(function);
    }
    // The stage registers of the program: vertex outputs (only written) or pixel inputs (only read).
    const DWORD stageType = vertex ? D3DSPR_OUTPUT : D3DSPR_INPUT;
    const DWORD limit = vertex ? 12 : 10;
    DWORD fogRegister = ~0u;
    DWORD freeRegister = 0;
    for (const DWORD* token = function + 1; *token != kEndToken; token += 1 + Length(*token)) {
        if (Opcode(*token) == D3DSIO_DCL && RegisterType(token[2]) == stageType) {
            freeRegister = std::max(freeRegister, RegisterNumber(token[2]) + 1);
            if ((token[1] & D3DSP_DCL_USAGE_MASK) == D3DDECLUSAGE_FOG) {
                fogRegister = RegisterNumber(token[2]);
            }
        }
    }
    // The components the register's other values are declared with.
    DWORD otherMask = 0;
    for (const DWORD* token = function + 1; *token != kEndToken; token += 1 + Length(*token)) {
        if (Opcode(*token) == D3DSIO_DCL && RegisterType(token[2]) == stageType &&
            RegisterNumber(token[2]) == fogRegister && (token[1] & D3DSP_DCL_USAGE_MASK) != D3DDECLUSAGE_FOG) {
            otherMask |= token[2] & D3DSP_WRITEMASK_ALL;
        }
    }
    if (fogRegister == ~0u || otherMask == 0 || freeRegister >= limit) {
        return Copy(function);  // no fog value, or one with a register of its own
    }

    // The component that really carries the fog value: the one that the register's operands touch
    // outside the other values' components (the declaration's own mask may say otherwise).
    DWORD fogMask = 0;
    for (const DWORD* token = function + 1; *token != kEndToken; token += 1 + Length(*token)) {
        if (Opcode(*token) == kCommentOpcode || !HasOnlyParameters(Opcode(*token))) {
            continue;
        }
        for (DWORD i = 1; i <= Length(*token); ++i) {
            if ((token[i] & DWORD(D3DSHADER_ADDRMODE_RELATIVE)) != 0 && RegisterType(token[i]) == stageType) {
                return Copy(function);
            }
            if (RegisterType(token[i]) == stageType && RegisterNumber(token[i]) == fogRegister) {
                fogMask |= (vertex ? (token[i] & D3DSP_WRITEMASK_ALL) : ReadMask(token[i])) & ~otherMask;
            }
        }
    }
    DWORD component = 0;
    while (component < 4 && fogMask != (DWORD(D3DSP_WRITEMASK_0) << component)) {
        ++component;
    }
    if (component == 4) {
        return Copy(function);  // not one component
    }

    std::vector<DWORD> out;
    out.push_back(function[0]);
    for (const DWORD* token = function + 1; *token != kEndToken; token += 1 + Length(*token)) {
        const size_t at = out.size();
        out.insert(out.end(), token, token + 1 + Length(*token));
        const DWORD opcode = Opcode(*token);
        if (opcode == kCommentOpcode) {
            continue;
        }
        if (opcode == D3DSIO_DCL) {
            if (RegisterType(token[2]) == stageType && (token[1] & D3DSP_DCL_USAGE_MASK) == D3DDECLUSAGE_FOG) {
                out[at + 2] = (token[2] & ~(D3DSP_REGNUM_MASK | D3DSP_WRITEMASK_ALL)) | D3DSP_WRITEMASK_0 | freeRegister;
            }
            continue;
        }
        if (!HasOnlyParameters(opcode)) {
            continue;
        }
        if (vertex) {
            // A write of the fog component becomes a write of x of the new register; every source
            // then gives what it gave to that component.
            if (RegisterType(token[1]) != stageType || RegisterNumber(token[1]) != fogRegister ||
                (token[1] & fogMask) == 0) {
                continue;
            }
            if ((token[1] & D3DSP_WRITEMASK_ALL) != fogMask) {
                return Copy(function);  // the fog value and its neighbour in one write
            }
            out[at + 1] = (token[1] & ~(D3DSP_REGNUM_MASK | D3DSP_WRITEMASK_ALL)) | D3DSP_WRITEMASK_0 | freeRegister;
            for (DWORD i = 2; i <= Length(*token); ++i) {
                if (token[i] & DWORD(D3DSHADER_ADDRMODE_RELATIVE)) {
                    return Copy(function);
                }
                const DWORD from = (token[i] >> (D3DSP_SWIZZLE_SHIFT + 2 * component)) & 3;
                const DWORD swizzle = (from | from << 2 | from << 4 | from << 6) << D3DSP_SWIZZLE_SHIFT;
                out[at + i] = (token[i] & ~D3DSP_SWIZZLE_MASK) | swizzle;
            }
            continue;
        }
        // A read of the fog component becomes a read of x of the new register (input registers are
        // never destinations, so every parameter is looked at).
        for (DWORD i = 1; i <= Length(*token); ++i) {
            if (RegisterType(token[i]) != stageType || RegisterNumber(token[i]) != fogRegister ||
                (ReadMask(token[i]) & fogMask) == 0) {
                continue;
            }
            if (ReadMask(token[i]) != fogMask) {
                return Copy(function);  // the fog value and its neighbour in one operand
            }
            out[at + i] = (token[i] & ~(D3DSP_REGNUM_MASK | D3DSP_SWIZZLE_MASK)) | freeRegister;
        }
    }
    out.push_back(kEndToken);
    repaired = true;
    return out;
}

} // namespace test
