#pragma once
// The combination an operator constant names, the same for every renderer: its two operands (the
// values of two other entries, by attribute type) multiplied, divided, added or subtracted as their
// shapes allow, a matrix result inverted and transposed on request.

#include <cstdint>

class NiShaderOperatorValue {
public:
    // One operand: up to 16 floats and its attribute type (0: no operand).
    struct Operand {
        float m_afValue[16] = {};
        uint32_t m_uiType = 0;
    };

    // An entry's own bytes (at most 16 floats; a matrix3 of nine floats widened to 4x4 with 1 in the
    // corner) as an operand of `type`; null data gives no operand.
    static void LoadBytes(const void* data, uint32_t size, uint32_t type, Operand& operand);

    // Applies the operator in the top four bits of `extra` (1 multiply, 2 divide, 3 add, 4 subtract:
    // a scalar scales or divides a vector or matrix, vectors combine by component, a vector times a
    // matrix is transformed, matrices multiply; add and subtract take scalars and vectors);
    // a matrix result is inverted for bit 24 and transposed for bit 25. False for a pair of shapes
    // the operator does not take, a missing operand, or an inverse of a matrix that has none.
    static bool Combine(uint32_t extra, const Operand& a, const Operand& b, float (&out)[16]);
};
