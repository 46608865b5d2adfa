#include "client/app/GlobalGame.h"

#include "client/app/CInGameMng.h"
#include "client/app/cWorldMarks.h"

void GlobalGameInit()
{
    if (g_pWorldMarks == nullptr) {
        g_pWorldMarks = new cWorldMarks;
        g_pWorldMarks->Init();
    }
    if (g_pInGameMng == nullptr)
        g_pInGameMng = new CInGameMng;
}

void GlobalGameRelease()
{
    delete g_pInGameMng;
    g_pInGameMng = nullptr;
    if (g_pWorldMarks != nullptr) {
        g_pWorldMarks->Release();
        delete g_pWorldMarks;
        g_pWorldMarks = nullptr;
    }
}
