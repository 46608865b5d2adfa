/*
 * Hands out copies of scene and actor files while reading a file only when its path has no entry.
 * A load looks its path up in one of three maps, reads the file or a dummy on a miss, prepares the
 * stored original once, then clones it and takes a reference on the entry's block. That count ties
 * the two sides together: the eviction pass drops an entry only at count zero, while clearing
 * frees entries whatever the count.
 */
#include "client/object/CsC_ResourceCache.h"

#include "client/object/CsC_LoadSequence.h"
#include "client/object/CsC_World.h"

#include "base/CsLogFile.h"
#include "base/CsMessage.h"
#include "base/PathUtil.h"
#include "client/ui/ICameraView.h"

#include "engine/animation/sequences/NiKfmActor.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/object/NifStream.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

// "\n오브젝트 로드 실패\n\n\nObject Path = %s\n" in the narrow code page (949) the box text is read in.
constexpr const char* kLoadFailedFormat =
    "\n\xbf\xc0\xba\xea\xc1\xa7\xc6\xae \xb7\xce\xb5\xe5 \xbd\xc7\xc6\xd0\n\n\nObject Path = %s\n";

// The first top object of a scene file, or null when it does not read.
NiPointer<NiObject> ReadScene(const char* szPath)
{
    NifStream kStream;
    if (!kStream.LoadFile(szPath))
        return nullptr;
    return NiPointer<NiObject>(kStream.GetTopObjectAt(0));
}

// A copy of the entry's root; a copy that is no scene object is dropped at once.
NiPointer<NiAVObject> CloneOf(NiObject* pSource)
{
    if (pSource == nullptr)
        return nullptr;
    NiCloneContext kContext(37);
    kContext.m_uiCopyType = NiCloneContext::COPY_EXACT;
    NiPointer<NiObject> spCopy = pSource->CloneWith(kContext);
    return NiPointer<NiAVObject>(NiTypeCastTo<NiAVObject>(spCopy));
}

// The model id of a KFM file: the number its file name starts with, modulo 100000.
int32_t SequenceModelIdOf(const char* szPath)
{
    // atoi stops at the first character that is no digit: 3112001.kfm gives 3112001 and so 12001,
    // and a name without leading digits gives 0.
    return static_cast<int32_t>(std::atoi(GetFileNamePart(szPath)) % 100000);
}

} // namespace

CsC_ResourceCache::~CsC_ResourceCache()
{
    Clear();
}

void CsC_ResourceCache::CreateMaps()
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    // A map that exists is kept with its entries; after Clear a call makes the maps anew.
    if (m_pPartMap == nullptr)
        m_pPartMap = new EntryMap;
    if (m_pNifMap == nullptr)
        m_pNifMap = new EntryMap;
    if (m_pKfmMap == nullptr)
        m_pKfmMap = new EntryMap;
}

// Works on the stored original, ahead of the cloning, so this is done once per entry. The caller
// still puts the entry into its map, and LoadKfm adds the actor and sequence table. Without a
// scene root the option flags stay 0.
CsC_ResourceCache::sENTRY* CsC_ResourceCache::MakeEntry(NiObject* pRoot, NiAVObject* pSceneRoot)
{
    auto* pEntry = new sENTRY;
    pEntry->spRoot = pRoot;
    pEntry->pRefBlock = new sREF_BLOCK;
    if (pSceneRoot == nullptr)
        return pEntry;
    CsC_World& kWorld = CsC_GetWorld();
    CsC_ScanUserProps(pSceneRoot);
    kWorld.SetCharMaterialColor(pSceneRoot);
    if (NiNode* pRootNode = NiTypeCastTo<NiNode>(pSceneRoot)) {
        NiPointer<NiNode> spWire = kWorld.BuildCollisionWireFrame(pRootNode);
        if (spWire != nullptr) {
            spWire->SetName(NiSharedString(kWireFrameName));
            spWire->SetAppCulled(true);
            pRootNode->AttachChild(spWire);
        }
    }
    pEntry->dwModelOption = kWorld.GetModelOptionFlags(pSceneRoot);
    return pEntry;
}

// The wire frame sits in the stored original whatever the request asks; the option only decides
// whether the result points at it. Null also means there was none to build.
NiAVObject* CsC_ResourceCache::FindPickNode(NiNode* pClone, const sCREATE& kCreate)
{
    if (pClone == nullptr || (kCreate.dwLoadOption & LO_WIREFRAME) == 0)
        return nullptr;
    NiAVObject* pWire = pClone->FindByName(NiSharedString(kWireFrameName));
    if (pWire == nullptr)
        return nullptr;
    // Nothing below the wire frame moves, so the clone's selective updates take the rigid pass there,
    // which places the node's model bound: without one its bound stays empty and no ray reaches it.
    pWire->Update(0.0f, false);
    pWire->UpdateModelBound();
    return pWire;
}

// Expects the caller to hold the cache lock, as it reads the fog and lights. Parts pass a null
// record and so get neither. A clone whose root is no NiNode comes back as null.
NiNode* CsC_ResourceCache::PrepareClone(NiAVObject* pClone, sLOAD_RESULT& kResult, const sENTRY& kEntry,
                                        const sCREATE* pCreate)
{
    kResult.dwModelOption = kEntry.dwModelOption;
    kResult.pRefBlock = kEntry.pRefBlock;
    NiNode* pNode = NiTypeCastTo<NiNode>(pClone);
    if (pNode != nullptr) {
        bool bSelective = false;
        bool bRigid = false;
        pNode->SetSelectiveUpdateFlags(bSelective, true, bRigid);
        if (pCreate != nullptr) {
            CsC_World& kWorld = CsC_GetWorld();
            if ((pCreate->dwLoadOption & LO_FOG) != 0 && kWorld.GetGlobalRenderFlag() && m_spMapFog != nullptr)
                pNode->AddProperty(m_spMapFog);
            if ((pCreate->dwLoadOption & LO_MAP_LIGHTS) != 0)
                kResult.kMapLights = m_kMapLights;
            if ((pCreate->dwPropFlags & PF_NO_TIME_CONTROLLERS) != 0)
                UI::GetCameraView().SetTimeControllers(pNode, false, 0);
        }
    }
    // Taken under the same lock as the lookup, so RefCheck can't evict the entry between finding
    // it and counting this user. It is taken for a null clone too, as the result already carries
    // the block.
    kEntry.pRefBlock->AddRef();
    return pNode;
}

void CsC_ResourceCache::LoadNif(sLOAD_NIF* pResult, const char* szPath, const sCREATE& kCreate)
{
    if (pResult == nullptr || szPath == nullptr)
        return;
    // Held across the file read as well, so two requests for one new path can't both load it and
    // make two entries.
    std::lock_guard<std::mutex> kGuard(m_kLock);
    if (m_pNifMap == nullptr)
        return;
    sENTRY* pEntry = nullptr;
    auto kIt = m_pNifMap->find(szPath);
    if (kIt != m_pNifMap->end()) {
        pEntry = kIt->second;
    } else {
        NiPointer<NiObject> spRoot = ReadScene(szPath);
        // The dummy is stored under the requested path, so later requests get it from the map, and
        // the real file is tried again only after the entry has gone.
        if (spRoot == nullptr)
            spRoot = ReadScene(kDummyNif);
        if (spRoot == nullptr)
            return;
        pEntry = MakeEntry(spRoot, NiTypeCastTo<NiAVObject>(spRoot));
        m_pNifMap->emplace(szPath, pEntry);
    }
    NiPointer<NiAVObject> spClone = CloneOf(pEntry->spRoot);
    NiNode* pNode = PrepareClone(spClone, *pResult, *pEntry, &kCreate);
    pResult->spRoot = pNode;
    pResult->pWireFrame = FindPickNode(pNode, kCreate);
}

void CsC_ResourceCache::LoadKfm(sLOAD_KFM* pResult, const char* szPath, const sCREATE& kCreate)
{
    if (pResult == nullptr || szPath == nullptr)
        return;
    std::lock_guard<std::mutex> kGuard(m_kLock);
    if (m_pKfmMap == nullptr)
        return;
    sENTRY* pEntry = nullptr;
    auto kIt = m_pKfmMap->find(szPath);
    if (kIt != m_pKfmMap->end()) {
        pEntry = kIt->second;
    } else {
        NiPointer<NiKfmActor> spActor = NiKfmActor::CreateFromFile(szPath, false, true);
        if (spActor == nullptr)
            spActor = NiKfmActor::CreateFromFile(kDummyKfm, false, true);
        if (spActor == nullptr) {
            // The box waits until the loader has let go of its locks: a modal box held here would
            // stop every load and the eviction pass until someone clicks.
            std::lock_guard<std::mutex> kFailureGuard(m_kFailureLock);
            // insert tells whether the path is new to the set, which Clear doesn't empty. A failed
            // path gets no entry, so a new request tries both files again. The failure lock is
            // taken inside the cache lock here, so that order has to be kept.
            if (m_kShownFailures.insert(szPath).second)
                m_kPendingFailures.emplace_back(szPath);
            else
                WriteTextLog(g_pCriticalLog, L"Object load failed again: %hs", szPath);
            return;
        }
        pEntry = MakeEntry(nullptr, spActor->GetModelRoot());
        pEntry->spActor = spActor;
        pEntry->pSequences = new CsC_LoadSequence;
        pEntry->pSequences->LoadFromActor(spActor, SequenceModelIdOf(szPath));
        m_pKfmMap->emplace(szPath, pEntry);
    }
    NiPointer<NiKfmActor> spClone = pEntry->spActor->Clone();
    NiNode* pNode = PrepareClone(spClone != nullptr ? spClone->GetModelRoot() : nullptr, *pResult, *pEntry, &kCreate);
    pResult->spActor = spClone;
    // The table is shared, not cloned: it belongs to the entry, and the reference taken in
    // PrepareClone keeps RefCheck from freeing it.
    pResult->pSequences = pEntry->pSequences;
    pResult->pWireFrame = FindPickNode(pNode, kCreate);
}

// Works like LoadNif, but the dummy comes from the part's own folder, and without a creation
// record there is no fog, light list or pick node.
void CsC_ResourceCache::LoadPart(sLOAD_PART* pResult, const char* szPath)
{
    if (pResult == nullptr || szPath == nullptr)
        return;
    std::lock_guard<std::mutex> kGuard(m_kLock);
    if (m_pPartMap == nullptr)
        return;
    sENTRY* pEntry = nullptr;
    auto kIt = m_pPartMap->find(szPath);
    if (kIt != m_pPartMap->end()) {
        pEntry = kIt->second;
    } else {
        NiPointer<NiObject> spRoot = ReadScene(szPath);
        if (spRoot == nullptr) {
            char szFolder[kMaxPath] = {};
            GetParentPath(szFolder, sizeof(szFolder), szPath, false);
            char szDummy[kMaxPath] = {};
            const int nLength = std::snprintf(szDummy, sizeof(szDummy), "%s\\dummy.nif", szFolder);
            // snprintf returns the length it wanted, so 160 or more means a cut path and a
            // negative value an error; both skip the dummy. The name adds 10 characters: a folder
            // of 149 gives 159 and fits, one of 150 gives 160 and doesn't.
            if (nLength > 0 && static_cast<size_t>(nLength) < sizeof(szDummy))
                spRoot = ReadScene(szDummy);
        }
        if (spRoot == nullptr)
            return;
        // Parts carry no wire-frame.
        auto* pNew = new sENTRY;
        pNew->spRoot = spRoot;
        pNew->pRefBlock = new sREF_BLOCK;
        if (NiAVObject* pScene = NiTypeCastTo<NiAVObject>(spRoot)) {
            CsC_ScanUserProps(pScene);
            CsC_GetWorld().SetCharMaterialColor(pScene);
            pNew->dwModelOption = CsC_GetWorld().GetModelOptionFlags(pScene);
        }
        pEntry = pNew;
        m_pPartMap->emplace(szPath, pEntry);
    }
    NiPointer<NiAVObject> spClone = CloneOf(pEntry->spRoot);
    pResult->spRoot = PrepareClone(spClone, *pResult, *pEntry, nullptr);
}

// Ends the entry but not always its block, which Detach may leave to its last holder. The caller
// has to drop the map's pointer to the entry right after.
void CsC_ResourceCache::FreeEntry(sENTRY* pEntry)
{
    if (pEntry->pSequences != nullptr) {
        pEntry->pSequences->Clear();
        delete pEntry->pSequences;
    }
    if (pEntry->pRefBlock != nullptr && pEntry->pRefBlock->Detach())
        delete pEntry->pRefBlock;
    delete pEntry;
}

void CsC_ResourceCache::EvictMap(EntryMap* pMap, uint32_t dwNow)
{
    if (pMap == nullptr)
        return;
    for (auto kIt = pMap->begin(); kIt != pMap->end();) {
        sREF_BLOCK* pBlock = kIt->second->pRefBlock;
        // The unsigned difference stays right when the clock wraps: released at 4294967000 and
        // checked at 1000 gives 1296 ms. The test is strict, so exactly 300000 still keeps the
        // entry. A freshly loaded entry isn't met at count zero, as its loader takes the reference
        // before giving up the lock.
        if (pBlock->GetRefCount() == 0 && dwNow - pBlock->GetLastRelease() > kEvictAfterMs) {
            FreeEntry(kIt->second);
            kIt = pMap->erase(kIt);
        } else {
            ++kIt;
        }
    }
}

void CsC_ResourceCache::RefCheck(uint32_t dwNow)
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    EvictMap(m_pPartMap, dwNow);
    EvictMap(m_pNifMap, dwNow);
    EvictMap(m_pKfmMap, dwNow);
}

// The pointer is passed by reference so that the member itself becomes null, and loads then return
// early until CreateMaps runs again. Reference counts aren't looked at, unlike in EvictMap.
void CsC_ResourceCache::ClearMap(EntryMap*& pMap)
{
    if (pMap == nullptr)
        return;
    for (auto& [kPath, pEntry] : *pMap)
        FreeEntry(pEntry);
    delete pMap;
    pMap = nullptr;
}

void CsC_ResourceCache::Clear()
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    m_spMapFog = nullptr;
    m_kMapLights.clear();
    ClearMap(m_pPartMap);
    ClearMap(m_pNifMap);
    ClearMap(m_pKfmMap);
}

void CsC_ResourceCache::SetMapLights()
{
    std::vector<NiLight*> kLights;
    CsC_World& kWorld = CsC_GetWorld();
    kWorld.GetMapLights(kLights);
    // The lights and fog of the map before go in the same locked step: a clone made on "LoadChar" meanwhile
    // sees either the old map's set or the new one's, never an empty or doubled list.
    std::lock_guard<std::mutex> kGuard(m_kLock);
    m_spMapFog = kWorld.GetMapFog();
    m_kMapLights.clear();
    // The raw pointers become smart pointers here, so the cache shares in the ownership of the
    // lights from now on.
    for (NiLight* pLight : kLights)
        m_kMapLights.emplace_back(pLight);
}

void CsC_ResourceCache::ClearMapLights()
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    m_spMapFog = nullptr;
    m_kMapLights.clear();
}

void CsC_ResourceCache::ShowPendingFailures()
{
    std::vector<std::string> kPaths;
    {
        std::lock_guard<std::mutex> kGuard(m_kFailureLock);
        // Emptying the queue under the lock lets the boxes open without it, so a loader can queue
        // further failures while one is on screen.
        kPaths.swap(m_kPendingFailures);
    }
    for (const std::string& kPath : kPaths)
        CsMessageA(MB_OK, kLoadFailedFormat, kPath.c_str());
}

bool CsC_ResourceCache::HasPendingFailures()
{
    std::lock_guard<std::mutex> kGuard(m_kFailureLock);
    return !m_kPendingFailures.empty();
}

size_t CsC_ResourceCache::CountOf(const EntryMap* pMap)
{
    return pMap != nullptr ? pMap->size() : 0;
}

// Adds no reference, so the block is only sure to last while its entry stays or someone else holds
// it. The caller holds the cache lock.
sREF_BLOCK* CsC_ResourceCache::FindBlock(const EntryMap* pMap, const std::string& kPath)
{
    if (pMap == nullptr)
        return nullptr;
    auto kIt = pMap->find(kPath);
    return kIt != pMap->end() ? kIt->second->pRefBlock : nullptr;
}

// CountOf and FindBlock take no lock themselves, so the getters do. std::mutex isn't recursive, so
// code that already holds the cache lock must not call them.
size_t CsC_ResourceCache::GetNifCount()
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    return CountOf(m_pNifMap);
}

size_t CsC_ResourceCache::GetKfmCount()
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    return CountOf(m_pKfmMap);
}

size_t CsC_ResourceCache::GetPartCount()
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    return CountOf(m_pPartMap);
}

sREF_BLOCK* CsC_ResourceCache::FindNifBlock(const std::string& kPath)
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    return FindBlock(m_pNifMap, kPath);
}

sREF_BLOCK* CsC_ResourceCache::FindKfmBlock(const std::string& kPath)
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    return FindBlock(m_pKfmMap, kPath);
}

sREF_BLOCK* CsC_ResourceCache::FindPartBlock(const std::string& kPath)
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    return FindBlock(m_pPartMap, kPath);
}

size_t CsC_ResourceCache::GetMapLightCount()
{
    std::lock_guard<std::mutex> kGuard(m_kLock);
    return m_kMapLights.size();
}
