/*
 * Turns a KFM description into a playable model and keeps the actor's ID map and its controller
 * manager in step. Creation runs from Create through LoadModelAndSequences to ReattachModelRoot
 * and then LoadSequences; that order matters because a sequence can only be added once the manager
 * exists. Sequences enter through ChangeSequence and leave through UnloadSequence, which update
 * the manager as well as the map. ResetState returns playback to its idle values and runs before a
 * sequence in use is removed or the model root is swapped. Clone takes another route and finds its
 * manager inside the copied scene graph.
 */
#include "engine/animation/sequences/NiKfmActor.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/EnginePath.h"
#include "engine/system/EngineString.h"
#include "engine/system/NiMemObject.h"

#include <cstring>

// --- creation ------------------------------------------------------------------------------------

NiKfmActorPtr NiKfmActor::CreateFromFile(const char* path, bool cumulative, bool loadFiles, NifStream* stream)
{
    NiKfmFilePtr kfm(new NiKfmFile());
    if (kfm->ReadFile(path) != NiKfmFile::KFM_SUCCESS) {
        return nullptr;
    }
    return Create(kfm, path, cumulative, loadFiles, stream);
}

NiKfmActorPtr NiKfmActor::Create(NiKfmFile* kfm, const char* path, bool cumulative, bool loadFiles, NifStream* stream)
{
    if (!kfm) {
        return nullptr;
    }
    char folder[NiKfmFile::MAX_PATH_CHARS + 1] = {};
    if (path) {
        EngineStrcpy(folder, sizeof(folder), path);
        StandardizePath(folder);
        // Only backslashes are searched for, so the path is standardized first. The cut keeps the
        // separator: "Data\Hero\hero.kfm" becomes "Data\Hero\", while a bare "hero.kfm" or a null
        // path gives an empty folder.
        char* separator = std::strrchr(folder, '\\');
        if (separator) {
            separator[1] = '\0';
        } else if (folder[0] != '\0' && folder[1] == ':') {
            folder[2] = '\0';  // "C:file.kfm": the drive alone
        } else {
            folder[0] = '\0';
        }
    }
    kfm->SetBasePath(folder);

    NiKfmActorPtr actor(new NiKfmActor(kfm, cumulative));
    if (!loadFiles) {
        return actor;
    }
    // One stream serves the model and the KF files, because LoadSequence may read top objects left
    // by an earlier call. A caller's stream is borrowed; only one made here is deleted.
    NifStream* own = stream ? nullptr : new NifStream();
    const bool loaded = actor->LoadModelAndSequences(stream ? *stream : *own);
    delete own;
    return loaded ? actor : nullptr;
}

NiKfmActor::NiKfmActor(NiKfmFile* kfm, bool cumulative) : m_spKfm(kfm), m_bCumulative(cumulative)
{
    m_kRegistrations.reserve(3);
    m_spEndMatcher = new TextKeyMatcher(NiAnimationLibraryEndKeyText());
}

NiKfmActor::~NiKfmActor()
{
    m_kLayeredIDs.clear();
    ClearEventQueue();
    // ClearEventQueue has just moved the queued records to the free list, so this loop deletes
    // those as well as the idle ones.
    for (Event* event : m_kFreeEvents) {
        delete event;
    }
    m_kFreeEvents.clear();
    m_kRegistrations.clear();
    m_kSequenceMap.RemoveAll();
    m_kChainIDs.clear();
    m_kChainDurations.clear();
    m_spBoneLOD = nullptr;
    m_spManager = nullptr;
    m_spModelRoot = nullptr;
    m_spKfm = nullptr;
}

// --- model and sequences -------------------------------------------------------------------------

bool NiKfmActor::LoadModelAndSequences(NifStream& stream)
{
    const NiSharedString& modelPath = m_spKfm->GetFullModelPath();
    if (modelPath.IsNull() || !stream.LoadFile(modelPath)) {
        return false;
    }
    NiAVObject* root = NiTypeCastTo<NiAVObject>(stream.GetTopObjectAt(0));
    if (!root || !ReattachModelRoot(root)) {
        return false;
    }
    LoadSequences(stream);
    return true;
}

bool NiKfmActor::LoadSequences(NifStream& stream)
{
    int32_t* ids = nullptr;
    uint32_t count = 0;
    m_spKfm->GetSequenceIds(ids, count);
    bool result = true;
    // IDs that share a file share one read as long as they are neighbours: paths a.kf, a.kf, b.kf,
    // a.kf cause three reads, the last because only the latest path is remembered.
    NiSharedString lastPath;
    for (uint32_t i = 0; i < count; ++i) {
        const NiSharedString path = m_spKfm->GetFullKFPath(ids[i]);
        if (path.IsNull()) {
            result = false;  // a sequence without a KF file is not loaded
            continue;
        }
        const bool loadFile = lastPath.IsNull() || std::strcmp(path, lastPath) != 0;
        if (loadFile) {
            lastPath = path;
        }
        if (!LoadSequence(ids[i], stream, loadFile)) {
            result = false;
        }
    }
    NiMemFree(ids);
    return result;
}

bool NiKfmActor::LoadSequence(int32_t id, NifStream& stream, bool loadFile)
{
    const NiKfmFile::Sequence* description = m_spKfm->GetSequence(id);
    if (!m_spManager || !description || description->m_kFilename.IsNull()) {
        return false;
    }
    if (loadFile) {
        const NiSharedString path = m_spKfm->GetFullKFPath(id);
        if (!stream.LoadFile(path)) {
            return false;
        }
    }
    // A negative index lies past every top object too.
    auto* sequence = NiTypeCastTo<NiControllerSequence>(
        stream.GetTopObjectAt(static_cast<uint32_t>(description->m_iAnimIndex)));
    return sequence && ChangeSequence(id, sequence);
}

bool NiKfmActor::ChangeSequence(int32_t id, NiControllerSequence* sequence)
{
    // The old sequence goes first, so a null or refused replacement leaves the ID without any
    // sequence. The map is written only after the manager has accepted the new one.
    UnloadSequence(id);
    if (!m_spManager || !sequence || !m_spManager->AddSequence(sequence, nullptr, true)) {
        return false;
    }
    m_kSequenceMap.SetAt(id, sequence);
    return true;
}

void NiKfmActor::UnloadSequence(int32_t id)
{
    NiControllerSequence* sequence = nullptr;
    if (!m_kSequenceMap.Lookup(id, sequence)) {
        return;
    }
    // The playing state keeps plain pointers to the current and next sequence, so it is cleared
    // before the manager is told to remove one.
    if (id == m_iCurSequenceID || id == m_iNextSequenceID || id == m_iTargetID || IsLayered(id)) {
        ResetState();
    }
    if (m_spManager && sequence) {
        m_spManager->RemoveSequence(sequence);
    }
    m_kSequenceMap.Remove(id);
}

NiControllerSequence* NiKfmActor::GetSequence(int32_t id) const
{
    NiControllerSequence* sequence = nullptr;
    return m_kSequenceMap.Lookup(id, sequence) ? sequence : nullptr;
}

void NiKfmActor::ResetState()
{
    if (m_spManager) {
        m_spManager->DeactivateAll(0.0f);
    }
    // These values make time tests fail by themselves: no ordinary time reaches FLT_MAX, and a
    // transition from FLT_MAX to NO_TIME contains no moment. The receiver, the registrations and
    // the sequence map are kept.
    m_fCurrentTime = NO_TIME;
    m_iTargetID = NO_SEQUENCE;
    m_iCurSequenceID = NO_SEQUENCE;
    m_iNextSequenceID = NO_SEQUENCE;
    m_fNextEventTime = FLT_MAX;
    m_bEventsDirty = false;
    m_bBlendWaiting = false;
    m_eTransitionState = TRANSITION_NONE;
    m_bChainActive = false;
    m_fTransStartTime = FLT_MAX;
    m_fTransEndTime = NO_TIME;
    m_fSourceTimeAtTransition = NO_TIME;
    m_fChainStepTime = NO_TIME;
    m_kWaitingTargetKey = NiSharedString();
    m_pkCurSequence = nullptr;
    m_pkNextSequence = nullptr;
    m_kChainIDs.clear();
    m_kChainDurations.clear();
    ClearEventQueue();
    m_kLayeredIDs.clear();
}

// --- re-attaching and cloning --------------------------------------------------------------------

NiBoneLODController* NiKfmActor::FindBoneLOD(NiAVObject* object)
{
    // Empty child slots end here. The search is depth first: an object's own controllers come
    // before its children, and the first match in child order wins.
    if (!object) {
        return nullptr;
    }
    for (NiTimeController* controller = object->GetControllers(); controller; controller = controller->GetNext()) {
        if (auto* lod = NiTypeCastTo<NiBoneLODController>(controller)) {
            return lod;
        }
    }
    if (auto* node = NiTypeCastTo<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiBoneLODController* lod = FindBoneLOD(node->GetAt(i))) {
                return lod;
            }
        }
    }
    return nullptr;
}

NiControllerManager* NiKfmActor::FindManager(NiAVObject* object)
{
    if (!object) {
        return nullptr;
    }
    for (NiTimeController* controller = object->GetControllers(); controller; controller = controller->GetNext()) {
        if (auto* manager = NiTypeCastTo<NiControllerManager>(controller)) {
            return manager;
        }
    }
    if (auto* node = NiTypeCastTo<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            if (NiControllerManager* manager = FindManager(node->GetAt(i))) {
                return manager;
            }
        }
    }
    return nullptr;
}

bool NiKfmActor::ReattachModelRoot(NiAVObject* root)
{
    if (!root || m_spKfm->GetModelRoot().IsNull()) {
        return false;
    }
    NiAVObject* target = root->FindByName(m_spKfm->GetModelRoot());
    if (!target) {
        return false;
    }
    // The checks that can fail come before this point, so a failed call leaves the old root,
    // manager and playback as they were.
    ResetState();
    NiControllerManagerPtr manager(new NiControllerManager(target, m_bCumulative));
    if (m_spManager) {
        std::vector<NiInterpControllerPtr> controllers;
        for (uint32_t slot = 0; slot < m_spManager->GetSequenceCount(); ++slot) {
            NiControllerSequence* sequence = m_spManager->GetSequenceAt(slot);
            if (!sequence) {
                continue;
            }
            // The entries' controllers are noted before the removal and put back after it, so the
            // new manager receives entries that still refer to them.
            controllers.clear();
            for (uint32_t i = 0; i < sequence->GetEntryCount(); ++i) {
                controllers.push_back(sequence->GetEntryAt(i).m_spInterpCtlr);
            }
            // This reference keeps the sequence alive between the two managers. The object stays
            // the same, so the pointers in the ID map remain valid.
            const NiControllerSequencePtr kept = m_spManager->RemoveSequence(sequence);
            for (uint32_t i = 0; i < sequence->GetEntryCount() && i < controllers.size(); ++i) {
                sequence->GetEntryAt(i).m_spInterpCtlr = controllers[i];
            }
            manager->AddSequence(sequence, nullptr, true);
        }
    }
    m_spModelRoot = root;
    m_spManager = manager;
    m_spBoneLOD = FindBoneLOD(root);
    return true;
}

NiKfmActorPtr NiKfmActor::Clone(NiCloneContext* context)
{
    NiCloneContext own;
    NiCloneContext& used = context ? *context : own;
    // Set even on a caller's context: the copied sequences are looked up by name below, so names
    // must come through unchanged.
    used.m_uiCopyType = NiCloneContext::COPY_EXACT;
    NiKfmActorPtr copy(new NiKfmActor(m_spKfm, m_bCumulative));
    if (m_spModelRoot) {
        copy->m_spModelRoot = static_cast<NiAVObject*>(m_spModelRoot->CloneWith(used));
    }
    // The manager is expected among the controllers of the cloned graph, so it is searched for
    // instead of created.
    copy->m_spManager = FindManager(copy->m_spModelRoot);
    copy->m_spBoneLOD = FindBoneLOD(copy->m_spModelRoot);
    copy->m_pkReceiver = m_pkReceiver;
    NiTMapIterator pos = m_kSequenceMap.GetFirstPos();
    while (pos) {
        int32_t id;
        NiControllerSequence* sequence;
        m_kSequenceMap.GetNext(pos, id, sequence);
        NiControllerSequence* copied = nullptr;
        if (copy->m_spManager && sequence && !sequence->GetName().IsNull()) {
            copied = copy->m_spManager->GetSequenceByName(sequence->GetName());
        }
        copy->m_kSequenceMap.SetAt(id, copied);
    }
    // The list is copied but its records are shared: a registration added later to one actor does
    // not reach the other.
    copy->m_kRegistrations = m_kRegistrations;
    return copy;
}
