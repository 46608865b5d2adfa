#pragma once
// The game-facing animation object of one model, built from a KFM description: it loads the model
// NIF and the KF files, puts a controller manager on the node the description names as model root,
// keeps the manager's sequences by the description's sequence IDs and plays one at a time. Callers
// name the sequence they want next (SetTargetSequence); every Update moves towards it with the
// transition the description prescribes (blend, morph, cross-fade, or a chain of intermediate
// sequences) and tells an event receiver of timed events.
//
// Per frame: Update(t) first, then the model root's scene-graph update at the same t (which runs the
// manager and through it the sequences).
//
// Ownership: the actor holds the description (shared, read-only, by every clone), the model root,
// the manager and the bone LOD controller by reference; the manager holds the sequences, the ID map
// only points at them. The receiver is not counted. One thread at a time uses an actor: a loader
// thread creates it, the frame thread updates it. The event queue's nodes come from the engine's
// locked node pool.
//
// Files: NiKfmActor.cpp (creation, loading, re-attaching, cloning, reset), NiKfmActor_update.cpp
// (targets and transitions), NiKfmActor_events.cpp (registrations, event queue, dispatch).

#include "engine/animation/controllers/NiBoneLODController.h"
#include "engine/animation/sequences/NiControllerManager.h"
#include "engine/animation/sequences/NiControllerSequence.h"
#include "engine/animation/sequences/NiKfmFile.h"
#include "engine/animation/sequences/TextKeyMatcher.h"
#include "engine/main/scene/NiAVObject.h"
#include "engine/main/object/NiRefObject.h"
#include "engine/system/NiTLinkedList.h"
#include "engine/system/NiTMapBase.h"

#include <cfloat>
#include <cstdint>
#include <vector>

class NiCloneContext;
class NifStream;

class NiKfmActor : public NiRefObject {
public:
    static constexpr int32_t NO_SEQUENCE = -2;
    static constexpr int32_t ANY_SEQUENCE = -1;  // a registration for every sequence
    static constexpr float NO_TIME = -FLT_MAX;
    static constexpr float CHAIN_END_LEAD = 0.0333f;  // a chain step leaves this long before "end"

    enum EventKind : uint32_t {
        EVENT_ACTIVATED = 0,
        EVENT_DEACTIVATED = 1,
        EVENT_TEXT_KEY = 2,
        EVENT_END_OF_SEQUENCE = 3,
    };

    enum TransitionState : uint32_t {
        TRANSITION_NONE = 0,
        TRANSITION_BLEND = 1,
        TRANSITION_MORPH = 2,
        TRANSITION_CROSSFADE = 3,
    };

    // Told of events; `currentTime` is the actor's time, `eventTime` when the event fell due.
    class EventReceiver {
    public:
        virtual ~EventReceiver() = default;
        virtual void OnActivated(NiKfmActor* actor, int32_t id, float currentTime, float eventTime) = 0;
        virtual void OnDeactivated(NiKfmActor* actor, int32_t id, float currentTime, float eventTime) = 0;
        virtual void OnTextKey(NiKfmActor* actor, int32_t id, const NiSharedString& key, TextKeyMatcher* matcher,
                               float currentTime, float eventTime) = 0;
        virtual void OnEndOfSequence(NiKfmActor* actor, int32_t id, float currentTime, float eventTime) = 0;
    };

    // --- creation ---
    // A new description read from `path` (any read error: null), then Create.
    static NiPointer<NiKfmActor> CreateFromFile(const char* path, bool cumulative, bool loadFiles, NifStream* stream = nullptr);
    // The description's base path becomes the folder of `path`; without loadFiles the actor comes
    // back at once, else the model and sequences load (through `stream`, or a stream of its own)
    // and a failed model load gives null.
    static NiPointer<NiKfmActor> Create(NiKfmFile* kfm, const char* path, bool cumulative, bool loadFiles,
                              NifStream* stream = nullptr);
    NiKfmActor(NiKfmFile* kfm, bool cumulative);
    // Releases the queue, the registrations, the map and the chain lists, then the bone LOD
    // controller, the manager, the model root and the description.
    ~NiKfmActor() override;

    // --- model and sequences ---
    // False without a model path, when the model does not load or its first top object is not a
    // scene object, or when re-attaching fails; the sequences' results do not count.
    bool LoadModelAndSequences(NifStream& stream);
    // Every sequence of the description, in its ID order; a KF file is read again only when its
    // path differs from the one read last. False when any sequence failed (the rest still load).
    bool LoadSequences(NifStream& stream);
    // The sequence from the top object at the description's animation index (reading its KF file
    // first when `loadFile`). False without a manager, for an ID the description lacks, one without
    // a KF path, or when that top object is not a sequence.
    bool LoadSequence(int32_t id, NifStream& stream, bool loadFile);
    bool ChangeSequence(int32_t id, NiControllerSequence* sequence);  // replaces whatever `id` had
    void UnloadSequence(int32_t id);  // resets the playing state first when `id` is in use
    // A new manager on the node named by the description's model root, found under `root`; the
    // sequences move over from the old manager (which stays on the old scene graph).
    bool ReattachModelRoot(NiAVObject* root);
    // A copy over a clone of the model root (through `context`, or a context of its own; exact
    // names). It shares the description, the receiver and the registrations; an ID whose sequence
    // name its manager lacks maps to null. No playing state is copied.
    NiPointer<NiKfmActor> Clone(NiCloneContext* context = nullptr);
    // Stops every sequence at once and forgets targets, transitions, chains, events and layers.
    void ResetState();

    // --- playing ---
    // Accepts -2 or a loaded ID other than the present target: true.
    bool SetTargetSequence(int32_t id);
    void Update(float time);
    NiControllerSequence* GetSequence(int32_t id) const;  // null when unknown

    int32_t GetTargetID() const { return m_iTargetID; }
    int32_t GetCurrentID() const { return m_iCurSequenceID; }
    int32_t GetNextID() const { return m_iNextSequenceID; }
    NiControllerSequence* GetCurrentSequence() const { return m_pkCurSequence; }
    uint32_t GetTransitionState() const { return m_eTransitionState; }
    float GetTransitionStartTime() const { return m_fTransStartTime; }
    float GetTransitionEndTime() const { return m_fTransEndTime; }
    bool IsBlendWaiting() const { return m_bBlendWaiting; }
    bool IsChainActive() const { return m_bChainActive; }
    float GetChainStepTime() const { return m_fChainStepTime; }
    float GetTime() const { return m_fCurrentTime; }

    NiKfmFile* GetKfm() const { return m_spKfm; }
    NiAVObject* GetModelRoot() const { return m_spModelRoot; }
    NiControllerManager* GetControllerManager() const { return m_spManager; }
    NiBoneLODController* GetBoneLODController() const { return m_spBoneLOD; }
    uint32_t GetSequenceCount() const { return m_kSequenceMap.GetCount(); }

    // --- events ---
    void SetEventReceiver(EventReceiver* receiver) { m_pkReceiver = receiver; }
    EventReceiver* GetEventReceiver() const { return m_pkReceiver; }
    // Kind 0-3 for one sequence ID or ANY_SEQUENCE; kind 2 needs a key text. False for other kinds
    // or a text-key registration without text.
    bool AddEventRegistration(uint32_t kind, int32_t id, const char* keyText = nullptr);
    uint32_t GetEventRegistrationCount() const { return static_cast<uint32_t>(m_kRegistrations.size()); }
    uint32_t GetQueuedEventCount() const { return m_kEventQueue.GetSize(); }
    float GetNextEventTime() const { return m_fNextEventTime; }

    // Sequences playing beside the current one; nothing in the game adds any.
    void AddLayeredSequence(int32_t id) { m_kLayeredIDs.push_back(id); }

private:
    struct Registration : public NiRefObject {
        uint32_t m_uiKind = 0;
        int32_t m_iSequenceID = ANY_SEQUENCE;
        TextKeyMatcherPtr m_spMatcher;  // text keys only
    };
    using RegistrationPtr = NiPointer<Registration>;

    struct Event : public NiMemObject {
        float m_fTime = 0.0f;
        uint32_t m_uiKind = 0;
        int32_t m_iSequenceID = NO_SEQUENCE;
        TextKeyMatcherPtr m_spMatcher;
        NiSharedString m_kKey;
    };

    // --- update steps ---
    void StartTransition(int32_t wanted, float time);
    bool ChooseChainStep(float time, int32_t& wanted);  // false: wait (return from Update)

    // --- events ---
    void RebuildEventQueue();
    void DispatchEvents();
    void ClearEventQueue();
    void CallSwitchCallbacks(uint32_t kind, int32_t id);
    float NextEventTime(uint32_t kind, int32_t id, TextKeyMatcher* matcher);
    bool IsLayered(int32_t id) const;
    void QueueEvent(float time, uint32_t kind, int32_t id, TextKeyMatcher* matcher);  // into the pending list

    static NiBoneLODController* FindBoneLOD(NiAVObject* object);
    static NiControllerManager* FindManager(NiAVObject* object);

    NiKfmFilePtr m_spKfm;
    NiPointer<NiAVObject> m_spModelRoot;
    NiControllerManagerPtr m_spManager;
    NiBoneLODControllerPtr m_spBoneLOD;
    EventReceiver* m_pkReceiver = nullptr;

    int32_t m_iTargetID = NO_SEQUENCE;
    float m_fCurrentTime = NO_TIME;
    float m_fNextEventTime = FLT_MAX;
    bool m_bEventsDirty = false;
    bool m_bBlendWaiting = false;
    uint32_t m_eTransitionState = TRANSITION_NONE;
    float m_fTransStartTime = FLT_MAX;
    float m_fTransEndTime = NO_TIME;
    float m_fSourceTimeAtTransition = NO_TIME;
    NiSharedString m_kWaitingTargetKey;
    int32_t m_iCurSequenceID = NO_SEQUENCE;
    NiControllerSequence* m_pkCurSequence = nullptr;
    int32_t m_iNextSequenceID = NO_SEQUENCE;
    NiControllerSequence* m_pkNextSequence = nullptr;
    float m_fChainStepTime = NO_TIME;
    std::vector<int32_t> m_kChainIDs;
    std::vector<float> m_kChainDurations;
    bool m_bChainActive = false;
    bool m_bCumulative;

    NiTPointerMap<int32_t, NiControllerSequence*> m_kSequenceMap{NiKfmFile::MAP_BUCKETS};
    std::vector<RegistrationPtr> m_kRegistrations;
    NiTLinkedList<Event*> m_kEventQueue;
    std::vector<Event*> m_kFreeEvents;     // queue records kept for reuse
    std::vector<Event*> m_kPendingEvents;  // a rebuild's events before they are ordered into the queue
    std::vector<int32_t> m_kLayeredIDs;
    TextKeyMatcherPtr m_spEndMatcher;  // "end", for end-of-sequence events
};

using NiKfmActorPtr = NiPointer<NiKfmActor>;
