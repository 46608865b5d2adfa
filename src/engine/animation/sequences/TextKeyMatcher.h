#pragma once
// Decides which text key a controller sequence looks for. The base matcher compares shared-string
// handles, so a key matches exactly when its text is the very string the matcher names (equal texts
// share one handle: no text comparison, case counts). A match is remembered as the last matched key.
//
// Sequences build short-lived matchers from a name (KeyTime, NextKeyTime by name); a subclass may
// match by other rules through IsKeyMatch.

#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiSharedString.h"

class TextKeyMatcher : public NiRefObject {
public:
    explicit TextKeyMatcher(const NiSharedString& keyToMatch = NiSharedString()) : m_kMatchKey(keyToMatch) {}
    ~TextKeyMatcher() override = default;

    // True when `key` is the key to match (same handle); the key is then the last matched key.
    virtual bool IsKeyMatch(const NiSharedString& key);

    const NiSharedString& GetMatchKey() const { return m_kMatchKey; }
    void SetMatchKey(const NiSharedString& key) { m_kMatchKey = key; }
    const NiSharedString& GetLastMatchedKey() const { return m_kLastMatchedKey; }

protected:
    NiSharedString m_kLastMatchedKey;
    NiSharedString m_kMatchKey;
};

using TextKeyMatcherPtr = NiPointer<TextKeyMatcher>;
