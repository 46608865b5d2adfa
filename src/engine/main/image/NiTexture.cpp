/*
 * Keeps the list of live textures and the default texture switches. The constructor links each
 * texture at the tail and the destructor unlinks it, both under the lock that list walkers must
 * hold.
 */
#include "engine/main/image/NiTexture.h"

NI_IMPLEMENT_RTTI(NiTexture, NiObjectNET);

const NiTexture::FormatPrefs g_kDefaultTexturePrefs;
bool g_bCreateRendererDataOnLoad = true;
bool g_bReleasePixelDataAfterUpload = true;
bool g_bMipmapByDefault = false;

namespace {

NiTexture* s_pkListHead = nullptr;
NiTexture* s_pkListTail = nullptr;

} // namespace

// The lock is built on the first call, so a texture constructed during static initialisation of
// another source file still finds it ready.
NiCriticalSection& NiTexture::GetListLock()
{
    static NiCriticalSection lock;
    return lock;
}

NiTexture* NiTexture::GetListHead()
{
    return s_pkListHead;
}

NiTexture::NiTexture()
{
    NiCriticalSectionLock lock(GetListLock());
    m_pkPrev = s_pkListTail;
    if (s_pkListTail) {
        s_pkListTail->m_pkNext = this;
    } else {
        s_pkListHead = this;
    }
    s_pkListTail = this;
}

NiTexture::~NiTexture()
{
    // Cleared first: the data's destructor may tell the texture it is gone.
    RendererData* data = m_pkRendererData;
    m_pkRendererData = nullptr;
    delete data;

    // The lock is taken only after the renderer data is deleted, so that destructor runs outside
    // this scope.
    NiCriticalSectionLock lock(GetListLock());
    if (m_pkPrev) {
        m_pkPrev->m_pkNext = m_pkNext;
    } else {
        s_pkListHead = m_pkNext;
    }
    if (m_pkNext) {
        m_pkNext->m_pkPrev = m_pkPrev;
    } else {
        s_pkListTail = m_pkPrev;
    }
}

void NiTexture::CollectDebugStrings(NiDebugStringList& strings) const
{
    NiObjectNET::CollectDebugStrings(strings);
    strings.Add(DebugStringHeader(ms_kRTTI.GetName()));
}
