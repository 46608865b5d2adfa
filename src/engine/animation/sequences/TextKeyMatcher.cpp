/*
 * Compares handles; a failed match leaves the last matched key unchanged.
 */
#include "engine/animation/sequences/TextKeyMatcher.h"

bool TextKeyMatcher::IsKeyMatch(const NiSharedString& key)
{
    if (key != m_kMatchKey) {
        return false;
    }
    m_kLastMatchedKey = key;
    return true;
}
