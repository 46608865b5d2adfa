#pragma once
// One named animation clip: interpolators, each with a description of the controller slot it feeds
// (its target ID), plus timing (frequency, begin and end key times, cycle type), a weight and the
// clip's text keys. A controller manager owns the sequence, binds its entries to the blend
// interpolators of the scene's controllers and plays it: while active, the sequence holds one item
// per bound entry in each blend interpolator and on every update hands those items its weight,
// ease factor and local time. The blend interpolators mix every sequence that animates one slot.
//
// Times: "global" is the caller's clock; the time offset turns it into the sequence's own clock,
// and LocalTime turns that into the key time of the clip (frequency, cycle type, key range).
// -FLT_MAX (NO_TIME) in a timing field means "not set".
//
// The entry array and the target-ID array are parallel: entry i and target ID i always move
// together. The owner, partner and accumulation root are plain pointers; the manager keeps them
// valid. Sequences are updated on the thread that updates the scene graph; nothing is locked.
//
// Files: NiControllerSequence_play.cpp (activation, update, local time, blend traffic),
// NiControllerSequence_keys.cpp (text keys, morph phase), NiControllerSequence_bind.cpp (binding to
// the manager's scene graph), NiControllerSequence_targets.cpp (the multi-target transform
// controller set-up of binding), NiControllerSequence_stream.cpp (building entries from
// controllers, streams, conversion of old files, cloning).

#include "engine/animation/interpolators/NiBlendInterpolator.h"
#include "engine/animation/controllers/NiInterpController.h"
#include "engine/animation/interpolators/NiInterpolator.h"
#include "engine/animation/sequences/NiStringPalette.h"
#include "engine/animation/sequences/NiTextKeyExtraData.h"
#include "engine/animation/sequences/TextKeyMatcher.h"
#include "engine/main/object/NiObject.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/system/NiTArray.h"

#include <cfloat>
#include <cstdint>
#include <vector>

class NiAVObject;
class NiAVObjectPalette;
class NiControllerManager;
class NiTimeController;

class NiControllerSequence : public NiObject {
    NI_DECLARE_STREAMABLE(NiControllerSequence)

public:
    static constexpr float NO_TIME = -FLT_MAX;
    static constexpr uint8_t INVALID_BLEND_INDEX = NiBlendInterpolator::INVALID_INDEX;  // 255

    enum CycleType : uint32_t {
        LOOP = 0,
        REVERSE = 1,  // turned into LOOP when old files are converted; plays as CLAMP
        CLAMP = 2,    // (any value other than LOOP plays as CLAMP)
    };

    enum AnimState : uint32_t {
        INACTIVE = 0,
        ANIMATING = 1,
        EASINGIN = 2,
        EASINGOUT = 3,
        TRANSSOURCE = 4,
        TRANSDEST = 5,
        MORPHSOURCE = 6,
    };

    // One animated slot: the clip's interpolator and where it is bound. A null interpolator marks
    // an empty slot.
    struct InterpolatorEntry {
        NiInterpolatorPtr m_spInterpolator;
        NiInterpControllerPtr m_spInterpCtlr;           // the controller whose slot the entry feeds
        NiBlendInterpolator* m_pkBlendInterp = nullptr;  // that slot's blend at bind time (not counted)
        uint8_t m_ucBlendIdx = INVALID_BLEND_INDEX;     // the entry's item in the blend

        void Clear() { *this = InterpolatorEntry(); }  // releases both references
    };

    // Where an entry's interpolator belongs. Texts are compared byte for byte (strcmp), never with
    // the shared string's case-blind EqualsText.
    struct TargetID {
        NiSharedString m_kAVObjectName;       // the object to find in the object palette
        NiSharedString m_kPropertyType;       // run-time type name of a property, or null
        NiSharedString m_kCtlrType;           // run-time type name of the controller
        NiSharedString m_kCtlrID;             // the controller's own ID text, or null
        NiSharedString m_kInterpolatorID;     // selects the controller's interpolator slot

        void Clear() { *this = TargetID(); }
    };

    // Told of every state change of the sequences it watches (after Activate, Deactivate and the
    // manager transitions). Observers are not counted: one that goes must leave first.
    class StateObserver {
    public:
        virtual ~StateObserver() = default;
        virtual void OnSequenceStateChanged(NiControllerSequence* sequence, AnimState state) = 0;
    };

    NiControllerSequence();  // every field at its default (also the registry's create function)
    // Releases, in order: the entries, the target IDs, the accumulation root name, the string
    // palette, the observer array, the text keys and the name.
    ~NiControllerSequence() override;

    // --- entries and target IDs (parallel arrays) ---
    // New arrays of `count` empty slots (the old ones released) and the grow-by step (0: never grow).
    void AllocateEntries(uint32_t count, uint32_t growBy);
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_kEntries.size()); }
    uint32_t GetGrowBy() const { return m_uiArrayGrowBy; }
    void SetGrowBy(uint32_t growBy) { m_uiArrayGrowBy = growBy; }
    // Index accessors; the index must be below GetEntryCount.
    InterpolatorEntry& GetEntryAt(uint32_t index) { return m_kEntries[index]; }
    const InterpolatorEntry& GetEntryAt(uint32_t index) const { return m_kEntries[index]; }
    TargetID& GetTargetIDAt(uint32_t index) { return m_kTargetIDs[index]; }
    const TargetID& GetTargetIDAt(uint32_t index) const { return m_kTargetIDs[index]; }
    NiInterpolator* GetInterpolatorAt(uint32_t index) const;  // null outside the entries
    NiInterpController* GetControllerAt(uint32_t index) const;  // null outside the entries
    NiBlendInterpolator* GetBlendInterpolatorAt(uint32_t index) const;  // null outside the entries
    uint8_t GetBlendIndexAt(uint32_t index) const;  // 255 outside the entries
    // Swaps entries i and j together with their target IDs (nothing when either is outside).
    void SwapEntries(uint32_t i, uint32_t j);

    // --- binding (called by the owning manager) ---
    // Binds every entry that is not bound yet to the scene graph below `target`, through the owner's
    // object palette: the entry's object (or its property of the named type), that object's
    // controller of the named type and ID (or the entry's own controller, attached to the object),
    // the controller's slot and the slot's blend interpolator (made when the slot holds none). The
    // transforms go through the target's multi-target controller. Entries that find nothing stay
    // unbound and do not animate; the entries are then ordered by blend interpolator. Always true.
    bool BindToManager(NiAVObject* target);
    // Lets go of every entry's controller and blend interpolator (the manager gives the sequence up).
    void DropControllers();

    // --- building entries ---
    // Stores the pair in the first entry without an interpolator, growing both arrays by grow-by
    // when none is free; the entry's index, or -1 when the arrays are full and grow-by is 0 (or the
    // interpolator is null).
    int AddInterpolator(NiInterpolator* interpolator, const TargetID& id);
    // One entry per interpolator slot of the controller. `targetText` (at most 259 characters) is an
    // object name, or three lines "name\nmarker\nproperty type" whose property type counts only when
    // the marker is exactly "PROP"; a text with a single line break is refused. False when an entry
    // cannot be added (the entries added so far stay).
    bool AddControllerInterpolators(const char* targetText, NiInterpController* controller);
    // The controller takes the sequence's cycle type and frequency (and plays forwards), then
    // AddControllerInterpolators. False for a null argument or a controller that is not an
    // NiInterpController.
    bool AddController(const char* targetText, NiTimeController* controller);

    // --- playing (times are global seconds) ---
    // Starts an inactive sequence: joins its blends at `priority` (a signed byte) with `weight`,
    // eases in over easeInTime (state 5 when `transition`, else 2; state 1 without easing) and,
    // with `syncTo`, follows that sequence's phase through shared "morph:" keys. False, with only
    // the partner cleared, on an active sequence, a sync sequence that would close a loop of
    // partners, or one without the same "morph:" keys. startOver restarts the sequence's clock.
    bool Activate(int priority, bool startOver, float weight, float easeInTime, NiControllerSequence* syncTo,
                  bool transition);
    // Eases out over easeOutTime (state 4 when `transition`, else 3), or stops at once: the clock
    // is folded into the time offset, the destination frame and partner go and the blend items are
    // released. False on an inactive sequence.
    bool Deactivate(float easeOutTime, bool transition);
    // Advances easing and transitions at `time`; with updateInterpolators also hands weight, ease
    // factor and local time to the blends. Nothing while inactive.
    void Update(float time, bool updateInterpolators);
    // The clip's key time at global `time` (frequency over the clock of the last remembered update,
    // then loop or clamp over the key range); `remember` stores this update as the last one.
    float LocalTime(float time, bool remember);

    // --- blend traffic ---
    // One item per entry with an interpolator and a blend: (interpolator, weight 0, priority, ease
    // 1); the item's index (255 when the blend is full) becomes the entry's blend index.
    void JoinBlends(int priority);
    // Removes each bound entry's item; the blend indexes stay as they were.
    void LeaveBlends();
    // Weight and ease into each bound entry's item (unless it is its blend's single item), then
    // the local time (the single time for the single item).
    void PushBlendValues(float weight, float ease, float localTime);

    // --- text keys ---
    // Both sequences carry the same set of "morph:" keys (byte comparison), at least one.
    bool SharesMorphKeys(const NiControllerSequence* other) const;
    // This sequence's key time matching the source's phase between its "morph:" keys at sourceTime.
    float MapMorphTime(NiControllerSequence* source, float sourceTime);
    // Key time of the first key the matcher accepts; NO_TIME when none (and for a null name).
    float FindKeyTime(TextKeyMatcher* matcher) const;
    float KeyTime(const NiSharedString& name) const;
    // Global time at which the next key the matcher accepts is reached from global `time`; NO_TIME
    // when no key matches. A clamped sequence whose matching keys all lie behind answers a time not
    // after `time`.
    float NextKeyTime(TextKeyMatcher* matcher, float time);
    float NextKeyTime(const NiSharedString& name, float time);

    // --- state observers ---
    void AddStateObserver(StateObserver* observer);     // first empty slot (null: nothing)
    void RemoveStateObserver(StateObserver* observer);  // nothing when absent
    uint32_t GetStateObserverCount() const { return m_kStateObservers.GetEffectiveSize(); }
    // Sets the state and tells every observer (the manager transitions use it).
    void ChangeState(AnimState state);
    void NotifyStateObservers();

    // --- the multi-target transform controller (binding's step 2) ---
    // Finds or creates the NiMultiTargetTransformController on `target` and routes into it every
    // entry whose controller type is exactly "NiTransformController": the entry's node (from
    // `palette`, never the accumulation root when `cumulative`) becomes a target, loses its own
    // transform controller, and the entry takes the controller and the node's blend slot. A new
    // controller stands directly after `manager` when `target` is the manager's target. True when
    // a controller was created.
    bool SetUpMultiTargetController(NiAVObject* target, NiAVObjectPalette* palette, bool cumulative,
                                    NiTimeController* manager);

    // --- fields ---
    const NiSharedString& GetName() const { return m_kName; }
    void SetName(const NiSharedString& name) { m_kName = name; }
    float GetWeight() const { return m_fSeqWeight; }
    void SetWeight(float weight) { m_fSeqWeight = weight; }
    NiTextKeyExtraData* GetTextKeys() const { return m_spTextKeys; }
    void SetTextKeys(NiTextKeyExtraData* keys) { m_spTextKeys = keys; }
    uint32_t GetCycleType() const { return m_uiCycleType; }
    void SetCycleType(uint32_t type) { m_uiCycleType = type; }
    float GetFrequency() const { return m_fFrequency; }
    void SetFrequency(float frequency) { m_fFrequency = frequency; }
    float GetBeginKeyTime() const { return m_fBeginKeyTime; }
    float GetEndKeyTime() const { return m_fEndKeyTime; }
    void SetKeyTimes(float begin, float end) { m_fBeginKeyTime = begin; m_fEndKeyTime = end; }
    float GetLastTime() const { return m_fLastTime; }
    void SetLastTime(float time) { m_fLastTime = time; }
    float GetAccumulatedTime() const { return m_fAccumulatedTime; }
    float GetLastLocalTime() const { return m_fLastLocalTime; }
    // The controller manager the sequence belongs to (not counted); the manager sets it.
    NiControllerManager* GetOwner() const { return m_pkOwner; }
    void SetOwner(NiControllerManager* owner) { m_pkOwner = owner; }
    AnimState GetState() const { return m_eState; }
    float GetTimeOffset() const { return m_fOffset; }
    void SetTimeOffset(float offset) { m_fOffset = offset; }
    float GetStartTime() const { return m_fStartTime; }
    void SetStartTime(float time) { m_fStartTime = time; }
    float GetEndTime() const { return m_fEndTime; }
    void SetEndTime(float time) { m_fEndTime = time; }
    float GetDestinationFrame() const { return m_fDestFrame; }
    void SetDestinationFrame(float frame) { m_fDestFrame = frame; }
    NiControllerSequence* GetPartner() const { return m_pkPartner; }
    void SetPartner(NiControllerSequence* partner) { m_pkPartner = partner; }
    NiStringPalette* GetStringPalette() const { return m_spStringPalette; }
    void SetStringPalette(NiStringPalette* palette) { m_spStringPalette = palette; }
    const NiSharedString& GetAccumRootName() const { return m_kAccumRootName; }
    void SetAccumRootName(const NiSharedString& name) { m_kAccumRootName = name; }
    NiAVObject* GetAccumRoot() const { return m_pkAccumRoot; }
    void SetAccumRoot(NiAVObject* root) { m_pkAccumRoot = root; }
    uint32_t GetExtraWord() const { return m_uiExtraWord; }
    void SetExtraWord(uint32_t word) { m_uiExtraWord = word; }

    // --- NiObject operations ---
    // A new inactive sequence without owner: name, arrays, target IDs (same handles), weight, the
    // same text keys, timing, accumulation root name and extra word. Each entry's interpolator is
    // cloned; without an owner its controller is cloned too, with one the blend index is kept.
    NiObject* CreateClone(NiCloneContext& context) override;
    // Without an owner the entries' interpolators and controllers are fixed up. With one, an
    // inactive source fixes up the interpolators, an active one takes their copies from the
    // context; controllers, blend interpolators, owner, partner and accumulation root become their
    // copies where the context has one, else stay the source's.
    void CloneFixup(NiCloneContext& context) override;
    // Three layouts: before 10.1.0.104 (names and controllers only), 10.1.0.104 to 20.1.0.0 (with
    // their version gates), and from 20.1.0.1 on (shared strings).
    void LoadFromStream(NifStream& stream) override;
    // Text keys, then the owner (old files: controllers). An owner a manager has already set stays.
    void ResolveLinks(NifStream& stream) override;
    // Target IDs from the string palette (which is released; an offset past its texts fails the
    // load); old files are converted into interpolator entries through AddController; an owner
    // whose array does not hold the sequence is dropped. Runs once per load: the owning manager may
    // run it before binding.
    void CompleteLoad(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // always the newest layout
    // The base, every entry's interpolator and controller, the five texts of every target ID, the
    // text keys, the name and the accumulation root name.
    bool RegisterForSave(NifStream& stream) override;
    // The base test, the name handle, entry count, grow-by, per entry equal interpolators and
    // controllers and the same target-ID handles, weight, text keys, cycle type, frequency, key
    // times, owners (both absent or both present), accumulation root name handle and extra word.
    bool IsEqualTo(const NiObject* other) const override;

private:
    void LoadOldLayout(NifStream& stream);
    void LoadTargetID(NifStream& stream, TargetID& id, uint32_t* paletteOffsets);
    void ResolvePaletteTexts(NifStream& stream);
    void ConvertOldEntries();

    // Whether a partner chain starting at `start` reaches this sequence (a loop guard included).
    bool PartnerChainReaches(const NiControllerSequence* start) const;
    // The first key of `keys` whose text is `text` byte for byte; null when none.
    static const NiTextKey* FindKeyWithText(const NiTextKeyExtraData* keys, const char* text);

    NiSharedString m_kName;
    uint32_t m_uiArrayGrowBy = 0;
    std::vector<InterpolatorEntry> m_kEntries;
    std::vector<TargetID> m_kTargetIDs;
    float m_fSeqWeight = 1.0f;
    NiTextKeyExtraDataPtr m_spTextKeys;
    uint32_t m_uiCycleType = LOOP;
    float m_fFrequency = 1.0f;
    float m_fBeginKeyTime = FLT_MAX;
    float m_fEndKeyTime = -FLT_MAX;
    float m_fLastTime = NO_TIME;         // global time of the last remembered update
    float m_fAccumulatedTime = NO_TIME;  // frequency-scaled time up to the last remembered update
    float m_fLastLocalTime = NO_TIME;    // key time of the last remembered update
    NiControllerManager* m_pkOwner = nullptr;
    AnimState m_eState = INACTIVE;
    NiTPrimitiveArray<StateObserver*> m_kStateObservers{0, 1};
    float m_fOffset = NO_TIME;     // global time + offset = the sequence's own time
    float m_fStartTime = NO_TIME;  // global start of the current ease or transition
    float m_fEndTime = NO_TIME;    // its global end; holds the duration until the start is taken
    float m_fDestFrame = NO_TIME;  // when set, the held time (local time / frequency)
    NiControllerSequence* m_pkPartner = nullptr;
    NiStringPalettePtr m_spStringPalette;  // only between loading and post-link of mid-version files
    NiSharedString m_kAccumRootName;
    NiAVObject* m_pkAccumRoot = nullptr;
    uint32_t m_uiExtraWord = 0;
    // Loading only: five palette offsets per target ID (files 10.1.0.113 to 20.1.0.0).
    std::vector<uint32_t> m_kPaletteOffsets;
    bool m_bLoadPending = false;  // between LoadFromStream and CompleteLoad
};

using NiControllerSequencePtr = NiPointer<NiControllerSequence>;
