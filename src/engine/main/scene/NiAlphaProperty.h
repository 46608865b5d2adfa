/*
 * Packs the blending and alpha test settings into one 16-bit word, with the test reference kept
 * beside it in a byte. Each getter and setter goes through GetField or SetField with a mask and
 * the position of that mask's lowest bit, so a setting can change without disturbing its
 * neighbours. The enum values are the numbers stored in the word, which ties them to the file
 * format.
 */
#pragma once
// Alpha blending and the alpha test. One 16-bit flag word (stored as such in NIF files):
//   bit 0 blending on, bits 1-4 source factor, bits 5-8 destination factor, bit 9 test on,
//   bits 10-12 test comparison, bit 13 no sorter (blended geometry drawn at once, unsorted).
// Default 0x00EC: blending off, SRCALPHA / INVSRCALPHA, test off, TEST_ALWAYS; test reference 0.

#include "engine/main/scene/NiProperty.h"

#include <cstdint>

class NiAlphaProperty : public NiProperty {
    NI_DECLARE_STREAMABLE(NiAlphaProperty)
    NI_DECLARE_PROPERTY_TYPE(NiAlphaProperty, TYPE_ALPHA)

public:
    // These values go into files as they are, so reordering them would change the meaning of
    // stored data. Four bits hold each factor.
    enum AlphaFunction : uint16_t {
        ALPHA_ONE,
        ALPHA_ZERO,
        ALPHA_SRCCOLOR,
        ALPHA_INVSRCCOLOR,
        ALPHA_DESTCOLOR,
        ALPHA_INVDESTCOLOR,
        ALPHA_SRCALPHA,
        ALPHA_INVSRCALPHA,
        ALPHA_DESTALPHA,
        ALPHA_INVDESTALPHA,
        ALPHA_SRCALPHASAT,
        ALPHA_MAX_MODES,  // 11 to 15 have no name
    };
    // Eight comparisons fill the three-bit field exactly, so every stored value has a name and a
    // ninth would not fit.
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

    static constexpr uint16_t ALPHA_BLEND_MASK = 0x0001;
    // The mask is in place within the word, not shifted down: 0x001E covers bits 1 to 4, and
    // SRC_BLEND_POS is the shift that goes with it. A mask and its position must change together.
    static constexpr uint16_t SRC_BLEND_MASK = 0x001E;
    static constexpr unsigned int SRC_BLEND_POS = 1;
    static constexpr uint16_t DEST_BLEND_MASK = 0x01E0;
    static constexpr unsigned int DEST_BLEND_POS = 5;
    static constexpr uint16_t TEST_ENABLE_MASK = 0x0200;
    static constexpr uint16_t TEST_FUNC_MASK = 0x1C00;
    static constexpr unsigned int TEST_FUNC_POS = 10;
    static constexpr uint16_t NO_SORTER_MASK = 0x2000;
    // 0x00EC & 0x001E is 0x000C, which shifted by 1 gives 6, ALPHA_SRCALPHA. 0x00EC & 0x01E0 is
    // 0x00E0, which shifted by 5 gives 7, ALPHA_INVSRCALPHA. Bits 0 and 9 to 13 are clear.
    static constexpr uint16_t DEFAULT_FLAGS = 0x00EC;

    NiAlphaProperty() = default;

    uint16_t GetFlags() const { return m_usFlags; }
    // Replaces the whole word, including bits 14 and 15, without checking that the factors have
    // names.
    void SetFlags(uint16_t flags) { m_usFlags = flags; }
    bool GetAlphaBlending() const { return GetField(m_usFlags, ALPHA_BLEND_MASK, 0) != 0; }
    void SetAlphaBlending(bool on) { SetField(m_usFlags, ALPHA_BLEND_MASK, 0, on); }
    AlphaFunction GetSrcBlendMode() const { return AlphaFunction(GetField(m_usFlags, SRC_BLEND_MASK, SRC_BLEND_POS)); }
    void SetSrcBlendMode(AlphaFunction mode) { SetField(m_usFlags, SRC_BLEND_MASK, SRC_BLEND_POS, mode); }
    AlphaFunction GetDestBlendMode() const
    {
        return AlphaFunction(GetField(m_usFlags, DEST_BLEND_MASK, DEST_BLEND_POS));
    }
    void SetDestBlendMode(AlphaFunction mode) { SetField(m_usFlags, DEST_BLEND_MASK, DEST_BLEND_POS, mode); }
    // The 9 is the bit number of TEST_ENABLE_MASK, 0x0200.
    bool GetAlphaTesting() const { return GetField(m_usFlags, TEST_ENABLE_MASK, 9) != 0; }
    void SetAlphaTesting(bool on) { SetField(m_usFlags, TEST_ENABLE_MASK, 9, on); }
    TestFunction GetTestMode() const { return TestFunction(GetField(m_usFlags, TEST_FUNC_MASK, TEST_FUNC_POS)); }
    void SetTestMode(TestFunction mode) { SetField(m_usFlags, TEST_FUNC_MASK, TEST_FUNC_POS, mode); }
    // The 13 is the bit number of NO_SORTER_MASK, 0x2000.
    bool GetNoSorter() const { return GetField(m_usFlags, NO_SORTER_MASK, 13) != 0; }
    void SetNoSorter(bool on) { SetField(m_usFlags, NO_SORTER_MASK, 13, on); }
    uint8_t GetTestRef() const { return m_ucTestRef; }
    void SetTestRef(uint8_t reference) { m_ucTestRef = reference; }

    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;  // flags u16, test reference u8
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;  // bits 0-13 and the reference; 14-15 ignored
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint16_t m_usFlags = DEFAULT_FLAGS;
    uint8_t m_ucTestRef = 0;
};

using NiAlphaPropertyPtr = NiPointer<NiAlphaProperty>;
