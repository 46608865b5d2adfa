/*
 * Builds, owns and answers questions about the sequences, transitions and layer groups of an
 * animated actor. The builders depend on order: a sequence must exist before its transitions, and
 * a transition before its blend pairs or chain entries, otherwise they return an error code and
 * add nothing. Each sequence owns the transitions that leave it, except for two default
 * transitions that belong to the description and may be shared by many sequences. Relative paths
 * are resolved against the base path, the model's into a cached copy and a sequence's on each
 * request.
 */
#include "engine/animation/sequences/NiKfmFile.h"

#include "engine/system/EnginePath.h"
#include "engine/system/NiMemObject.h"

#include <cstring>

NiKfmFile::Sequence::Sequence(int32_t id, const char* path, int32_t animIndex)
    : m_iSequenceID(id), m_kFilename(path), m_iAnimIndex(animIndex)
{
}

NiKfmFile::Sequence::~Sequence()
{
    NiTMapIterator pos = m_kTransitions.GetFirstPos();
    while (pos) {
        int32_t destination;
        Transition* transition;
        m_kTransitions.GetNext(pos, destination, transition);
        // GetNext has already moved `pos` on, so the transition can go. The map holds stale
        // pointers from here until RemoveAll, and nothing looks them up in between.
        FreeTransition(transition);
    }
    m_kTransitions.RemoveAll();
}

// The two defaults exist from the start, so SetTransition can hand them out at any time. Their
// kind, unlike their type and duration, stays fixed and marks them as not owned by a sequence.
NiKfmFile::NiKfmFile(const char* basePath)
    : m_pkDefaultSync(new Transition(TYPE_MORPH, DEFAULT_DURATION, KIND_DEFAULT_SYNC)),
      m_pkDefaultNonSync(new Transition(TYPE_CROSSFADE, DEFAULT_DURATION, KIND_DEFAULT_NONSYNC))
{
    m_kBasePath = basePath;
}

NiKfmFile::~NiKfmFile()
{
    NiTMapIterator pos = m_kSequences.GetFirstPos();
    while (pos) {
        int32_t id;
        Sequence* sequence;
        m_kSequences.GetNext(pos, id, sequence);
        delete sequence;
    }
    m_kSequences.RemoveAll();
    pos = m_kLayerGroups.GetFirstPos();
    while (pos) {
        int32_t id;
        LayerGroup* group;
        m_kLayerGroups.GetNext(pos, id, group);
        delete group;
    }
    m_kLayerGroups.RemoveAll();
    // The defaults must outlive the sequences: each Sequence destructor passes its transitions to
    // FreeTransition, which reads m_uiKind even from a shared default.
    delete m_pkDefaultSync;
    delete m_pkDefaultNonSync;
}

void NiKfmFile::FreeTransition(Transition* transition)
{
    // Tests the kind and not the type, because ReadBinary may give a default transition any type
    // the file names. Freeing a default here would leave the other sequences that use it with a
    // dangling pointer.
    if (transition && transition->m_uiKind == KIND_OWN) {
        delete transition;
    }
}

// --- paths ---------------------------------------------------------------------------------------

void NiKfmFile::SetBasePath(const char* basePath)
{
    // Must be stored first, since the refresh reads it.
    m_kBasePath = basePath;
    RefreshFullModelPath();
}

void NiKfmFile::RefreshFullModelPath()
{
    // A null or absolute model path needs no base and is copied as it is.
    if (m_kModelPath.IsNull() || !IsRelativePath(m_kModelPath)) {
        m_kFullModelPath = m_kModelPath;
        return;
    }
    char full[MAX_PATH_CHARS + 1];
    if (ConvertToAbsolutePath(full, sizeof(full), m_kModelPath, m_kBasePath) == 0) {
        m_kFullModelPath = m_kModelPath;  // too long to resolve: used as stored, it fails to open
        return;
    }
    m_kFullModelPath = full;
}

// Worked out on each call, so it follows a later change of the base path without a refresh. A path
// too long to resolve comes back as stored, as with the model path.
NiSharedString NiKfmFile::GetFullKFPath(int32_t id) const
{
    const Sequence* sequence = FindSequence(id);
    if (!sequence || sequence->m_kFilename.IsNull()) {
        return NiSharedString();
    }
    if (!IsRelativePath(sequence->m_kFilename)) {
        return sequence->m_kFilename;
    }
    char full[MAX_PATH_CHARS + 1];
    if (ConvertToAbsolutePath(full, sizeof(full), sequence->m_kFilename, m_kBasePath) == 0) {
        return sequence->m_kFilename;
    }
    return NiSharedString(full);
}

// --- queries -------------------------------------------------------------------------------------

NiKfmFile::Sequence* NiKfmFile::FindSequence(int32_t id) const
{
    Sequence* sequence = nullptr;
    return m_kSequences.Lookup(id, sequence) ? sequence : nullptr;
}

const NiKfmFile::Sequence* NiKfmFile::GetSequence(int32_t id) const
{
    return FindSequence(id);
}

// With no sequences nothing is allocated and `ids` is null. Otherwise the `i < count` test keeps
// the writes inside the array even if the iteration were to yield more entries than GetCount
// reported.
void NiKfmFile::GetSequenceIds(int32_t*& ids, uint32_t& count) const
{
    count = m_kSequences.GetCount();
    ids = nullptr;
    if (count == 0) {
        return;
    }
    ids = static_cast<int32_t*>(NiMemAlloc(count * sizeof(int32_t)));
    uint32_t i = 0;
    NiTMapIterator pos = m_kSequences.GetFirstPos();
    while (pos && i < count) {
        Sequence* sequence;
        m_kSequences.GetNext(pos, ids[i], sequence);
        ++i;
    }
}

NiKfmFile::Transition* NiKfmFile::FindTransition(int32_t source, int32_t destination) const
{
    const Sequence* sequence = FindSequence(source);
    Transition* transition = nullptr;
    return sequence && sequence->m_kTransitions.Lookup(destination, transition) ? transition : nullptr;
}

// Stricter than FindTransition: the destination must be described as well. The builders use the
// looser one, because while a description is being filled a transition may name a sequence that is
// added later.
NiKfmFile::Transition* NiKfmFile::GetTransition(int32_t source, int32_t destination) const
{
    const Sequence* sequence = FindSequence(source);
    Transition* transition = nullptr;
    if (!sequence || !FindSequence(destination) || !sequence->m_kTransitions.Lookup(destination, transition)) {
        return nullptr;
    }
    return transition;
}

uint32_t NiKfmFile::HasTransition(int32_t source, int32_t destination, bool& found) const
{
    const Sequence* sequence = FindSequence(source);
    if (!sequence) {
        return KFM_ERR_SEQUENCE;
    }
    Transition* transition = nullptr;
    // The destination itself is not checked, so `found` can be true where GetTransition gives
    // null. For an unknown source `found` keeps the caller's value.
    found = sequence->m_kTransitions.Lookup(destination, transition);
    return KFM_SUCCESS;
}

const NiKfmFile::LayerGroup* NiKfmFile::GetLayerGroup(int32_t id) const
{
    LayerGroup* group = nullptr;
    return m_kLayerGroups.Lookup(id, group) ? group : nullptr;
}

// --- builders ------------------------------------------------------------------------------------

void NiKfmFile::SetModel(const char* path, const char* rootName)
{
    // Leaves the cached full path alone. ReadFile refreshes it after the body has been read; code
    // that uses the builders directly has to call SetBasePath afterwards.
    m_kModelPath = path;
    m_kModelRoot = rootName;
}

uint32_t NiKfmFile::SetSequence(int32_t id, const char* path, int32_t animIndex)
{
    Sequence* old = FindSequence(id);
    // Describing an ID again replaces it completely: its old transitions go with it, and pointers
    // obtained from GetSequence or GetTransition for it become invalid. Deleting null for a new ID
    // does nothing.
    delete old;
    m_kSequences.SetAt(id, new Sequence(id, path, animIndex));
    return KFM_SUCCESS;
}

uint32_t NiKfmFile::SetTransition(int32_t source, int32_t destination, uint32_t type, float duration)
{
    Sequence* sequence = FindSequence(source);
    if (!sequence) {
        return KFM_ERR_SEQUENCE;
    }
    Transition* transition;
    // For the two default types `duration` is ignored and the map stores the shared object. Other
    // values are stored unchecked; one outside the enum, such as 7, ends up in the cross-fade case
    // of NiKfmActor::StartTransition.
    if (type == TYPE_DEFAULT_SYNC) {
        transition = m_pkDefaultSync;
    } else if (type == TYPE_DEFAULT_NONSYNC) {
        transition = m_pkDefaultNonSync;
    } else {
        transition = new Transition(type, duration, KIND_OWN);
    }
    Transition* old = nullptr;
    if (sequence->m_kTransitions.Lookup(destination, old)) {
        // A shared default that is being replaced is left alive by FreeTransition.
        FreeTransition(old);
    }
    sequence->m_kTransitions.SetAt(destination, transition);
    return KFM_SUCCESS;
}

uint32_t NiKfmFile::AddChainEntry(int32_t source, int32_t destination, int32_t sequenceID, float duration)
{
    Sequence* sequence = FindSequence(source);
    if (!sequence) {
        return KFM_ERR_SEQUENCE;
    }
    Transition* transition = nullptr;
    if (!sequence->m_kTransitions.Lookup(destination, transition)) {
        return KFM_ERR_TRANSITION;
    }
    if (transition->m_uiType != TYPE_CHAIN) {
        return KFM_ERR_TRANSITION_TYPE;
    }
    // Added first and measured afterwards, so that FlattenChain sees the chain as it would become;
    // an entry that makes it too long is taken out again. Without nested chains 998 entries fit,
    // since source and destination bring the list to 1000, and the 999th is refused.
    transition->m_kChainEntries.push_back({sequenceID, duration});
    std::vector<int32_t> ids;
    FlattenChain(source, destination, transition, ids);
    if (ids.size() > MAX_CHAIN_IDS) {
        transition->m_kChainEntries.pop_back();
        return KFM_ERR_CHAIN_TOO_LONG;
    }
    return KFM_SUCCESS;
}

uint32_t NiKfmFile::AddBlendPair(int32_t source, int32_t destination, const char* startKey, const char* targetKey)
{
    Sequence* sequence = FindSequence(source);
    if (!sequence) {
        return KFM_ERR_SEQUENCE;
    }
    Transition* transition = nullptr;
    if (!sequence->m_kTransitions.Lookup(destination, transition)) {
        return KFM_ERR_TRANSITION;
    }
    if (transition->m_uiType != TYPE_BLEND) {
        return KFM_ERR_TRANSITION_TYPE;
    }
    // One missing key is allowed: without a start key the blend begins at once. Only a pair that
    // says nothing is refused.
    if (!startKey && !targetKey) {
        return KFM_ERR_BLEND_PAIR;
    }
    transition->m_kBlendPairs.push_back({NiSharedString(startKey), NiSharedString(targetKey)});
    return KFM_SUCCESS;
}

uint32_t NiKfmFile::AddLayerGroup(int32_t id, const char* name)
{
    LayerGroup* old = nullptr;
    if (m_kLayerGroups.Lookup(id, old)) {
        // Adding a group under an existing ID discards the old group with all its layers.
        delete old;
    }
    auto* group = new LayerGroup();
    group->m_iGroupID = id;
    group->m_kName = name;
    m_kLayerGroups.SetAt(id, group);
    return KFM_SUCCESS;
}

uint32_t NiKfmFile::AddLayer(int32_t groupID, int32_t sequenceID, int32_t priority, float weight, float easeIn,
                             float easeOut, int32_t syncID)
{
    LayerGroup* group = nullptr;
    if (!m_kLayerGroups.Lookup(groupID, group)) {
        return KFM_ERR_LAYER_GROUP;
    }
    // The sequence IDs are stored without a lookup, so a layer may name a sequence that is not
    // described.
    group->m_kLayers.push_back({sequenceID, priority, weight, easeIn, easeOut, syncID});
    return KFM_SUCCESS;
}

void NiKfmFile::FlattenChain(int32_t source, int32_t destination, const Transition* transition,
                             std::vector<int32_t>& ids) const
{
    ids.push_back(source);
    int32_t previous = source;
    for (const ChainEntry& entry : transition->m_kChainEntries) {
        // The size test also ends recursion. If the chain from 1 to 2 lists 2 as an entry, the
        // step found is the same chain again; each level adds an ID, and past MAX_CHAIN_IDS no
        // further step is looked up. AddChainEntry then sees too many IDs and refuses the entry.
        const Transition* step =
            ids.size() <= MAX_CHAIN_IDS ? FindTransition(previous, entry.m_iSequenceID) : nullptr;
        if (step && step->m_uiType == TYPE_CHAIN) {
            FlattenChain(previous, entry.m_iSequenceID, step, ids);
        } else {
            ids.push_back(entry.m_iSequenceID);
        }
        previous = entry.m_iSequenceID;
    }
    ids.push_back(destination);
}

// Finds chain entries that would wait for the end of their sequence although the blend that
// follows already waits for the "end" key itself. Their duration becomes 0, so the actor requests
// the next step on its next later Update and the blend's start key does the timing.
void NiKfmFile::FixUpTextChains()
{
    NiTMapIterator pos = m_kSequences.GetFirstPos();
    while (pos) {
        int32_t source;
        Sequence* sequence;
        m_kSequences.GetNext(pos, source, sequence);
        NiTMapIterator tpos = sequence->m_kTransitions.GetFirstPos();
        while (tpos) {
            int32_t destination;
            Transition* transition;
            sequence->m_kTransitions.GetNext(tpos, destination, transition);
            if (transition->m_uiType != TYPE_CHAIN) {
                continue;
            }
            std::vector<ChainEntry>& entries = transition->m_kChainEntries;
            for (size_t i = 0; i < entries.size(); ++i) {
                if (entries[i].m_fDuration != CHAIN_UNTIL_END) {
                    continue;
                }
                // The last entry leads to the chain's destination, which is not in the list.
                const int32_t next = i + 1 < entries.size() ? entries[i + 1].m_iSequenceID : destination;
                const Transition* step = FindTransition(entries[i].m_iSequenceID, next);
                // Exactly one pair is required because with several the blend could start at
                // another key. The null test must precede strcmp, as a pair may have no start key.
                if (step && step->m_uiType == TYPE_BLEND && step->m_kBlendPairs.size() == 1 &&
                    step->m_kBlendPairs[0].m_kStartKey.CStr() &&
                    std::strcmp(step->m_kBlendPairs[0].m_kStartKey.CStr(), "end") == 0) {
                    entries[i].m_fDuration = 0.0f;
                }
            }
        }
    }
}
