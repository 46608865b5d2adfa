#pragma once
// The description of an animated actor read from a KFM file: the model NIF and the name of its root
// node, the sequences (by ID: KF file and which top object of it), the transitions between them
// (blend with text-key pairs, morph, cross-fade, chain through intermediate sequences) and groups of
// layered sequences.
//
// Two file forms share the header line ";Tessaryn KFM File Version a.b.c.d": a line-oriented text
// form below 1.2.0.0, and from there a binary form (the header line ends in "b") up to 2.2.0.0.
//
// A KFM file is outside input: strings of 1024 bytes or more, paths over 259 characters and counts
// the rest of the file cannot hold fail the read (14) before anything is made from them.
//
// Lifetime: a description is filled by one ReadFile (or the builders) and is read-only from then on;
// actors and all their clones share it across the loader threads and the main thread. The cached
// full model path is written only when the base path is set (ReadFile, SetBasePath).
//
// Files: NiKfmFile.cpp (records, builders, queries), NiKfmFile_text.cpp (the text form),
// NiKfmFile_binary.cpp (the header and the binary form).

#include "engine/main/object/NiRefObject.h"
#include "engine/main/object/NiPointer.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/system/NiTMapBase.h"

#include <cstdint>
#include <vector>

class NiBufferedFile;

class NiKfmFile : public NiRefObject {
public:
    enum Result : uint32_t {
        KFM_SUCCESS = 0,
        KFM_ERR_SEQUENCE = 2,         // the source sequence is unknown
        KFM_ERR_TRANSITION = 3,       // no such transition
        KFM_ERR_TRANSITION_TYPE = 4,  // the transition is not of the needed type
        KFM_ERR_BLEND_PAIR = 6,       // a blend pair without either key
        KFM_ERR_CHAIN_TOO_LONG = 10,  // the flattened chain would hold more than MAX_CHAIN_IDS
        KFM_ERR_LAYER_GROUP = 11,     // the layer group is unknown
        KFM_ERR_FILE_OPEN = 13,
        KFM_ERR_FILE_FORMAT = 14,
        KFM_ERR_FILE_VERSION = 15,
        KFM_ERR_ENDIAN_MISMATCH = 16,
    };

    enum TransitionType : uint32_t {
        TYPE_BLEND = 0,
        TYPE_MORPH = 1,
        TYPE_CROSSFADE = 2,
        TYPE_CHAIN = 3,
        TYPE_DEFAULT_SYNC = 4,     // as a SetTransition type: use the shared default synchronised one
        TYPE_DEFAULT_NONSYNC = 5,  // ... the shared default unsynchronised one
    };

    enum TransitionKind : uint32_t {
        KIND_DEFAULT_SYNC = 4,
        KIND_DEFAULT_NONSYNC = 5,
        KIND_OWN = 6,
    };

    static constexpr uint32_t MAP_BUCKETS = 37;
    static constexpr uint32_t MAX_CHAIN_IDS = 1000;
    static constexpr uint32_t MAX_PATH_CHARS = 259;
    static constexpr uint32_t MAX_STRING_BYTES = 1023;  // a binary string of 1024 bytes or more is refused
    static constexpr uint32_t MAX_VERSION_CHARS = 15;
    static constexpr uint32_t MAX_LINE_CHARS = 255;
    static constexpr int32_t NO_SEQUENCE = -2;
    static constexpr float DEFAULT_DURATION = 0.25f;
    static constexpr float CHAIN_UNTIL_END = -1.0f;
    static constexpr char HEADER_PREFIX[] = ";Tessaryn KFM File Version ";

    struct BlendPair {
        NiSharedString m_kStartKey;   // null: start at once
        NiSharedString m_kTargetKey;  // where the destination starts
    };

    struct ChainEntry {
        int32_t m_iSequenceID = 0;
        float m_fDuration = CHAIN_UNTIL_END;  // seconds; -1: until the sequence's "end" key
    };

    struct Transition : public NiMemObject {
        Transition(uint32_t type, float duration, uint32_t kind) : m_uiType(type), m_fDuration(duration), m_uiKind(kind) {}
        uint32_t m_uiType;
        float m_fDuration;
        std::vector<BlendPair> m_kBlendPairs;    // blend transitions
        std::vector<ChainEntry> m_kChainEntries;  // chain transitions
        uint32_t m_uiKind;
    };

    using TransitionMap = NiTPointerMap<int32_t, Transition*>;

    struct Sequence : public NiMemObject {
        Sequence(int32_t id, const char* path, int32_t animIndex);
        ~Sequence();  // frees its own transitions, never the shared defaults
        int32_t m_iSequenceID;
        NiSharedString m_kFilename;  // KF path as stored; null: none
        int32_t m_iAnimIndex;
        TransitionMap m_kTransitions{MAP_BUCKETS};  // destination ID -> transition
    };

    struct Layer {
        int32_t m_iSequenceID = 0;
        int32_t m_iPriority = 0;
        float m_fWeight = 1.0f;
        float m_fEaseInTime = 0.0f;
        float m_fEaseOutTime = 0.0f;
        int32_t m_iSynchronizeSequenceID = NO_SEQUENCE;
    };

    struct LayerGroup : public NiMemObject {
        int32_t m_iGroupID = 0;
        NiSharedString m_kName;
        std::vector<Layer> m_kLayers;
    };

    explicit NiKfmFile(const char* basePath = nullptr);
    ~NiKfmFile() override;

    // --- reading ---
    // KFM_SUCCESS, or 13 (cannot open), 14 (bad content), 15 (bad header or version), 16 (byte order,
    // never: the engine swaps). The base path becomes the file's folder. A failed read leaves what it
    // read so far; callers discard the object.
    uint32_t ReadFile(const char* path);
    // The forms below the header line; `version` is the packed header version.
    uint32_t ReadText(NiBufferedFile& file, uint32_t version);
    uint32_t ReadBinary(NiBufferedFile& file, uint32_t version);
    // "a.b.c.d" packed as a<<24 | b<<16 | c<<8 | d, each part a decimal integer (missing parts 0).
    static uint32_t ParseVersion(const char* text);
    static constexpr uint32_t MakeVersion(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
    {
        return (a << 24) | (b << 16) | (c << 8) | d;
    }

    // --- paths ---
    const NiSharedString& GetBasePath() const { return m_kBasePath; }
    void SetBasePath(const char* basePath);  // also refreshes the full model path
    const NiSharedString& GetModelPath() const { return m_kModelPath; }
    const NiSharedString& GetModelRoot() const { return m_kModelRoot; }
    // The model path made absolute against the base path when relative (cached when the base path
    // was set); a missing or absolute path unchanged.
    const NiSharedString& GetFullModelPath() const { return m_kFullModelPath; }
    // The sequence's KF path made absolute against the base path when relative; null for an unknown
    // ID or a sequence without a path.
    NiSharedString GetFullKFPath(int32_t id) const;

    // --- queries ---
    // The IDs in the map's iteration order (bucket ID % 37 ascending, the later added first within a
    // bucket) in an NiMemAlloc'd array the caller frees with NiMemFree; null when there are none.
    void GetSequenceIds(int32_t*& ids, uint32_t& count) const;
    uint32_t GetSequenceCount() const { return m_kSequences.GetCount(); }
    const Sequence* GetSequence(int32_t id) const;  // null when unknown
    Transition* GetTransition(int32_t source, int32_t destination) const;  // null when either is unknown
    // KFM_SUCCESS with `found` set, or KFM_ERR_SEQUENCE for an unknown source.
    uint32_t HasTransition(int32_t source, int32_t destination, bool& found) const;
    const LayerGroup* GetLayerGroup(int32_t id) const;
    uint32_t GetLayerGroupCount() const { return m_kLayerGroups.GetCount(); }
    const Transition* GetDefaultSyncTransition() const { return m_pkDefaultSync; }
    const Transition* GetDefaultNonSyncTransition() const { return m_pkDefaultNonSync; }

    // --- builders (the readers' steps; results as the enum names them) ---
    void SetModel(const char* path, const char* rootName);
    uint32_t SetSequence(int32_t id, const char* path, int32_t animIndex);
    uint32_t SetTransition(int32_t source, int32_t destination, uint32_t type, float duration);
    uint32_t AddChainEntry(int32_t source, int32_t destination, int32_t sequenceID, float duration);
    uint32_t AddBlendPair(int32_t source, int32_t destination, const char* startKey, const char* targetKey);
    uint32_t AddLayerGroup(int32_t id, const char* name);
    uint32_t AddLayer(int32_t groupID, int32_t sequenceID, int32_t priority, float weight, float easeIn,
                      float easeOut, int32_t syncID);
    // The sequence IDs a chain transition passes through, source and destination included, nested
    // chains expanded; stops descending once more than MAX_CHAIN_IDS are collected.
    void FlattenChain(int32_t source, int32_t destination, const Transition* transition,
                      std::vector<int32_t>& ids) const;

private:
    Sequence* FindSequence(int32_t id) const;
    // The source's transition to `destination`, whether or not the destination is described (yet).
    Transition* FindTransition(int32_t source, int32_t destination) const;
    static void FreeTransition(Transition* transition);  // nothing for the shared defaults
    void RefreshFullModelPath();
    void FixUpTextChains();

    NiSharedString m_kBasePath;
    NiSharedString m_kFullModelPath;
    NiSharedString m_kModelPath;
    NiSharedString m_kModelRoot;
    NiTPointerMap<int32_t, Sequence*> m_kSequences{MAP_BUCKETS};
    NiTPointerMap<int32_t, LayerGroup*> m_kLayerGroups{MAP_BUCKETS};
    Transition* m_pkDefaultSync;
    Transition* m_pkDefaultNonSync;
};

using NiKfmFilePtr = NiPointer<NiKfmFile>;
