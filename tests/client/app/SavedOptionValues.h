#pragma once
// The world engine's and the characters' option values that the start-up's options step sets from the
// settings (ApplyStoredOptions): kept when made, put back when gone.

#include "client/map/CsGBCellObjMng.h"
#include "client/map/MapGlobals.h"
#include "client/object/CsC_AvObject.h"

#include <cstdint>

namespace app_test {

class SavedOptionValues
{
public:
    SavedOptionValues() = default;
    ~SavedOptionValues()
    {
        g_nTextureFilter = m_nTextureFilter;
        g_bShadow = m_bShadow;
        g_bOutLine = m_bOutLine;
        g_bCellObject = m_bCellObject;
        g_bCharSound = m_bCharSound;
    }
    SavedOptionValues(const SavedOptionValues&) = delete;
    SavedOptionValues& operator=(const SavedOptionValues&) = delete;

private:
    uint32_t m_nTextureFilter = g_nTextureFilter;
    bool m_bShadow = g_bShadow;
    bool m_bOutLine = g_bOutLine;
    bool m_bCellObject = g_bCellObject;
    uint8_t m_bCharSound = g_bCharSound;
};

} // namespace app_test
