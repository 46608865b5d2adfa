#include "client/ui/cString.h"

cElementPool<cString::sTEXT>* g_pTextElementPool = nullptr;
cElementPool<cString::sSPRITE>* g_pSpriteElementPool = nullptr;
cElementPool<cString::sICON>* g_pIconElementPool = nullptr;
cElementPool<cString::sIMAGE>* g_pImageElementPool = nullptr;
cElementPool<cString::sCHECKBOX>* g_pCheckBoxElementPool = nullptr;
cElementPool<cString::sDATA_STR>* g_pDataStrElementPool = nullptr;
cElementPool<cString::sBUTTON>* g_pButtonElementPool = nullptr;
cElementPool<cString::sPROGRESS>* g_pProgressElementPool = nullptr;

namespace {

template <class T> void MakePool(cElementPool<T>*& pPool, int nFirstBlock)
{
    if (pPool == nullptr)
        pPool = new cElementPool<T>(nFirstBlock);
}

template <class T> void FreePool(cElementPool<T>*& pPool)
{
    delete pPool;
    pPool = nullptr;
}

} // namespace

void cString::CreateElementPools()
{
    MakePool(g_pTextElementPool, 16);
    MakePool(g_pSpriteElementPool, 8);
    MakePool(g_pIconElementPool, 4);
    MakePool(g_pImageElementPool, 4);
    MakePool(g_pCheckBoxElementPool, 4);
    MakePool(g_pDataStrElementPool, 4);
    MakePool(g_pButtonElementPool, 4);
    MakePool(g_pProgressElementPool, 4);
}

void cString::DestroyElementPools()
{
    FreePool(g_pTextElementPool);
    FreePool(g_pSpriteElementPool);
    FreePool(g_pIconElementPool);
    FreePool(g_pImageElementPool);
    FreePool(g_pCheckBoxElementPool);
    FreePool(g_pDataStrElementPool);
    FreePool(g_pButtonElementPool);
    FreePool(g_pProgressElementPool);
}
