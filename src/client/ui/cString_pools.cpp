/*
 * Creates and frees the shared block pools for rich-text elements, one for each pooled element
 * type. The global pointers are null until CreateElementPools runs and again after
 * DestroyElementPools, so the pair can be repeated. Elements must no longer be in use when their
 * pool is destroyed.
 */
#include "client/ui/cString.h"

cBlockPool<cString::sTEXT>* g_pTextElementPool = nullptr;
cBlockPool<cString::sSPRITE>* g_pSpriteElementPool = nullptr;
cBlockPool<cString::sICON>* g_pIconElementPool = nullptr;
cBlockPool<cString::sIMAGE>* g_pImageElementPool = nullptr;
cBlockPool<cString::sCHECKBOX>* g_pCheckBoxElementPool = nullptr;
cBlockPool<cString::sDATA_STR>* g_pDataStrElementPool = nullptr;
cBlockPool<cString::sBUTTON>* g_pButtonElementPool = nullptr;
cBlockPool<cString::sPROGRESS>* g_pProgressElementPool = nullptr;

namespace {

template <class T> void MakePool(cBlockPool<T>*& pPool, int nFirstBlock)
{
    // An existing pool is kept, so a repeated call neither leaks it nor applies another block
    // size.
    if (pPool == nullptr)
        pPool = new cBlockPool<T>(nFirstBlock);
}

template <class T> void FreePool(cBlockPool<T>*& pPool)
{
    // Deleting null does nothing, so this also works for a pool that was never made.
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
