#include "client/app/startup/StoredOptions.h"

#include "client/map/CsGBCellObjMng.h"
#include "client/map/CsGBWeather.h"
#include "client/map/MapGlobals.h"
#include "client/object/CsC_AvObject.h"
#include "client/shell/cResist.h"

void ApplyStoredOptions()
{
    if (g_pResist == nullptr)
        return;
    const sGLOBAL_OPTION& kGlobal = g_pResist->m_Global;
    // The detail values (2 highest, 4 high, 5 middle, 3 middle-low, 1 low) are the engine's filter modes.
    g_nTextureFilter = kGlobal.nTextureDetail;
    g_bShadow = kGlobal.nShadow == 1;
    g_bOutLine = kGlobal.bCartoon != 0;
    g_bCellObject = kGlobal.bGrass != 0;
    // Levels 0 low, 1 middle, 2 high; 3 hides the weather.
    if (g_pWeather != nullptr)
        g_pWeather->SetTextureSet(static_cast<int32_t>(kGlobal.nWeather));
    g_bCharSound = kGlobal.bVoice != 0 ? 1 : 0;
}
