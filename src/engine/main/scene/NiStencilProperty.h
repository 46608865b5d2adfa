#pragma once
// The stencil test. One 16-bit flag word:
//   bit 0 test on, bits 1-3 action on test failure, bits 4-6 action when the stencil test passes and
//   the depth test fails, bits 7-9 action when both pass, bits 10-11 faces drawn, bits 12-15 the
//   comparison (its own numbering: NEVER is 0 and ALWAYS 7, the reverse of the alpha test's).
// Default 0x4180: test off, KEEP / KEEP / INCREMENT, CCW_OR_BOTH, GREATER; reference 0, mask all ones.

#include "engine/main/scene/NiProperty.h"

#include <cstdint>

class NiStencilProperty : public NiProperty {
    NI_DECLARE_STREAMABLE(NiStencilProperty)
    NI_DECLARE_PROPERTY_TYPE(NiStencilProperty, TYPE_STENCIL)

public:
    enum TestFunc : uint16_t {
        TEST_NEVER,
        TEST_LESS,
        TEST_EQUAL,
        TEST_LESSEQUAL,
        TEST_GREATER,
        TEST_NOTEQUAL,
        TEST_GREATEREQUAL,
        TEST_ALWAYS,
        TEST_MAX,  // 8 to 15 have no name
    };
    enum Action : uint16_t {
        ACTION_KEEP,
        ACTION_ZERO,
        ACTION_REPLACE,
        ACTION_INCREMENT,
        ACTION_DECREMENT,
        ACTION_INVERT,
        ACTION_MAX,  // 6 and 7 have no name
    };
    enum DrawMode : uint16_t {
        DRAW_CCW_OR_BOTH,
        DRAW_CCW,
        DRAW_CW,
        DRAW_BOTH,
        DRAW_MAX,
    };

    static constexpr uint16_t ENABLE_MASK = 0x0001;
    static constexpr uint16_t FAIL_MASK = 0x000E;
    static constexpr unsigned int FAIL_POS = 1;
    static constexpr uint16_t ZFAIL_MASK = 0x0070;
    static constexpr unsigned int ZFAIL_POS = 4;
    static constexpr uint16_t PASS_MASK = 0x0380;
    static constexpr unsigned int PASS_POS = 7;
    static constexpr uint16_t DRAW_MASK = 0x0C00;
    static constexpr unsigned int DRAW_POS = 10;
    static constexpr uint16_t TEST_MASK = 0xF000;
    static constexpr unsigned int TEST_POS = 12;
    static constexpr uint16_t DEFAULT_FLAGS = 0x4180;

    NiStencilProperty() = default;

    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t flags) { m_usFlags = flags; }
    bool GetStencilOn() const { return GetField(m_usFlags, ENABLE_MASK, 0) != 0; }
    void SetStencilOn(bool on) { SetField(m_usFlags, ENABLE_MASK, 0, on); }
    TestFunc GetStencilFunction() const { return TestFunc(GetField(m_usFlags, TEST_MASK, TEST_POS)); }
    void SetStencilFunction(TestFunc function) { SetField(m_usFlags, TEST_MASK, TEST_POS, function); }
    Action GetStencilFailAction() const { return Action(GetField(m_usFlags, FAIL_MASK, FAIL_POS)); }
    void SetStencilFailAction(Action action) { SetField(m_usFlags, FAIL_MASK, FAIL_POS, action); }
    Action GetStencilPassZFailAction() const { return Action(GetField(m_usFlags, ZFAIL_MASK, ZFAIL_POS)); }
    void SetStencilPassZFailAction(Action action) { SetField(m_usFlags, ZFAIL_MASK, ZFAIL_POS, action); }
    Action GetStencilPassAction() const { return Action(GetField(m_usFlags, PASS_MASK, PASS_POS)); }
    void SetStencilPassAction(Action action) { SetField(m_usFlags, PASS_MASK, PASS_POS, action); }
    DrawMode GetDrawMode() const { return DrawMode(GetField(m_usFlags, DRAW_MASK, DRAW_POS)); }
    void SetDrawMode(DrawMode mode) { SetField(m_usFlags, DRAW_MASK, DRAW_POS, mode); }
    uint32_t GetStencilReference() const { return m_uiRef; }
    void SetStencilReference(uint32_t reference) { m_uiRef = reference; }
    uint32_t GetStencilMask() const { return m_uiMask; }
    void SetStencilMask(uint32_t mask) { m_uiMask = mask; }

    NiObject* CreateClone(NiCloneContext& context) override;
    // From 20.1.0.2: flags u16, reference u32, mask u32. Older files: enable u8, comparison, reference,
    // mask, fail, depth-fail and pass actions and draw mode (u32 each), packed into the flag word.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // always the newer layout
    bool IsEqualTo(const NiObject* other) const override;  // the whole flag word, reference and mask
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint16_t m_usFlags = DEFAULT_FLAGS;
    uint32_t m_uiRef = 0;
    uint32_t m_uiMask = 0xFFFFFFFFu;
};

using NiStencilPropertyPtr = NiPointer<NiStencilProperty>;
