#pragma once
// The depth test and depth writes. One 16-bit flag word: bit 0 test on, bit 1 writes on, bits 2-5
// the comparison (numbered like the alpha test's). Default 0x000F: test and writes on, LESSEQUAL.

#include "engine/main/scene/NiProperty.h"

#include <cstdint>

class NiZBufferProperty : public NiProperty {
    NI_DECLARE_STREAMABLE(NiZBufferProperty)
    NI_DECLARE_PROPERTY_TYPE(NiZBufferProperty, TYPE_ZBUFFER)

public:
    enum TestFunction : uint16_t {
        TEST_ALWAYS,
        TEST_LESS,
        TEST_EQUAL,
        TEST_LESSEQUAL,
        TEST_GREATER,
        TEST_NOTEQUAL,
        TEST_GREATEREQUAL,
        TEST_NEVER,
        TEST_MAX_MODES,
    };

    static constexpr uint16_t ZBUFFER_TEST_MASK = 0x0001;
    static constexpr uint16_t ZBUFFER_WRITE_MASK = 0x0002;
    static constexpr uint16_t TEST_FUNCTION_MASK = 0x003C;
    static constexpr unsigned int TEST_FUNCTION_POS = 2;
    static constexpr uint16_t DEFAULT_FLAGS = 0x000F;

    NiZBufferProperty() = default;

    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t flags) { m_usFlags = flags; }
    bool GetZBufferTest() const { return GetField(m_usFlags, ZBUFFER_TEST_MASK, 0) != 0; }
    void SetZBufferTest(bool on) { SetField(m_usFlags, ZBUFFER_TEST_MASK, 0, on); }
    bool GetZBufferWrite() const { return GetField(m_usFlags, ZBUFFER_WRITE_MASK, 1) != 0; }
    void SetZBufferWrite(bool on) { SetField(m_usFlags, ZBUFFER_WRITE_MASK, 1, on); }
    TestFunction GetTestFunction() const
    {
        return TestFunction(GetField(m_usFlags, TEST_FUNCTION_MASK, TEST_FUNCTION_POS));
    }
    void SetTestFunction(TestFunction function)
    {
        SetField(m_usFlags, TEST_FUNCTION_MASK, TEST_FUNCTION_POS, function);
    }

    NiObject* CreateClone(NiCloneContext& context) override;
    // Flags u16; files of 20.1.0.1 and older follow with the comparison as a u32.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // flags only
    bool IsEqualTo(const NiObject* other) const override;  // bits 0-5
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint16_t m_usFlags = DEFAULT_FLAGS;
};

using NiZBufferPropertyPtr = NiPointer<NiZBufferProperty>;
