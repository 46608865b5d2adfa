#pragma once
// One body of a fragment's function, valid for the languages, platforms and shader targets it
// names (each a "/"-joined list: "hlsl/Cg", "DX9/D3D10", "ps_2_0/ps_4_0"). Immutable once its
// library is built: fragment clones share their blocks, and the program writer writes each block
// once per program.

#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/object/NiTextString.h"

class NiFragmentCodeBlock : public NiRefObject {
public:
    NiFragmentCodeBlock();  // empty fields, the text with room for 256 characters
    ~NiFragmentCodeBlock() override;

    const NiSharedString& GetLanguage() const { return m_kLanguage; }
    void SetLanguage(const NiSharedString& language) { m_kLanguage = language; }
    const NiSharedString& GetPlatform() const { return m_kPlatform; }
    void SetPlatform(const NiSharedString& platform) { m_kPlatform = platform; }
    const NiSharedString& GetTarget() const { return m_kTarget; }
    void SetTarget(const NiSharedString& target) { m_kTarget = target; }
    // The function body, written in terms of the fragment's resource variables.
    const NiTextString& GetText() const { return m_kText; }
    void SetText(const char* text);  // copied

    // True when this block serves the language, the platform and the target (ContainsNoCase on each).
    bool Matches(const NiSharedString& language, const NiSharedString& platform, const NiSharedString& target) const;

    // The test behind Matches: true for the same non-null handle; otherwise false when either is
    // null or `wanted` is empty; otherwise true when `wanted` occurs anywhere in `held`, ignoring
    // (ASCII) case. The "/" separators are not respected: "ps_2" matches "ps_2_0/ps_4_0".
    static bool ContainsNoCase(const NiSharedString& held, const NiSharedString& wanted);

private:
    NiSharedString m_kLanguage;
    NiSharedString m_kPlatform;
    NiSharedString m_kTarget;
    NiTextString m_kText;
};

using NiFragmentCodeBlockPtr = NiPointer<NiFragmentCodeBlock>;
