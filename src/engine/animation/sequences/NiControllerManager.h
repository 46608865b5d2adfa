#pragma once
// Owns the controller sequences of one animated object. The manager stands first in its target's
// controller list; on every scene-graph update of the target it advances all its sequences, which
// feed the blend interpolators of the controllers they are bound to. Sequences are bound to the
// scene graph below the target through the manager's object palette (name -> object).
//
// Sequences live in an array whose slots stay put: removing a sequence leaves an empty slot (only a
// trailing slot shrinks the size) and the next AddSequence fills the first empty slot again. A name
// map finds a sequence's slot by name; of two sequences with one name the later one takes the entry,
// and removing it leaves no entry for that name although the earlier one stays in the array.
//
// The target is fixed at construction: SetTarget, Start and Stop do nothing. A sequence belongs to at
// most one manager; its owner pointer names this manager while it sits in the array. Single thread:
// the manager is updated with its target's scene graph.
//
// Files: NiControllerManager.cpp (sequences, update, destruction), NiControllerManager_stream.cpp
// (stream, cloning, equality), NiControllerManager_transitions.cpp (blend, morph, cross-fade).

#include "engine/animation/sequences/NiControllerSequence.h"
#include "engine/main/scene/NiDefaultAVObjectPalette.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/scene/NiTimeController.h"
#include "engine/system/NiTArray.h"
#include "engine/system/NiTStringMap.h"

#include <cstdint>
#include <vector>

class NiAVObject;

class NiControllerManager : public NiTimeController {
    NI_DECLARE_STREAMABLE(NiControllerManager)

public:
    static constexpr unsigned int NAME_MAP_BUCKETS = 37;
    static constexpr float SHORTEST_BLEND = 0.0001f;  // what StartBlend uses for a duration of 0 or less
    static constexpr uint32_t NO_SLOT = 0xFFFFFFFF;

    NiControllerManager();  // no target, no palette (the registry's and cloning's form)
    // Joins `target`'s controller list (in front) and builds an object palette over it.
    NiControllerManager(NiAVObject* target, bool cumulative);
    // Empties the array (every sequence loses its owner and is released), then the palette and the
    // name map.
    ~NiControllerManager() override;

    // --- sequences ---
    // False, changing nothing, when the sequence already has an owner (this manager included).
    // Otherwise the sequence becomes this manager's (its accumulation root name defaults to the
    // target's name), is bound when `bind` is set, takes `name` when one is given, and goes into the
    // first empty slot under its name.
    bool AddSequence(NiControllerSequence* sequence, const char* name = nullptr, bool bind = true);
    // Empties the sequence's slot, removes the name entry pointing at that slot, drops the sequence's
    // controllers and clears its owner; the sequence is handed back with its state unchanged. Null
    // when the sequence is not in this manager.
    NiControllerSequencePtr RemoveSequence(NiControllerSequence* sequence);
    // Deactivate(easeOutTime, false) on every sequence.
    void DeactivateAll(float easeOutTime);
    uint32_t GetSequenceCount() const { return m_kSequences.GetSize(); }  // slots, empty ones included
    NiControllerSequence* GetSequenceAt(uint32_t index) const;            // null for an empty slot or outside
    NiControllerSequence* GetSequenceByName(const char* name) const;      // through the name map; null when absent
    uint32_t GetSequenceSlotByName(const char* name) const;               // NO_SLOT when absent

    bool GetCumulative() const { return m_bCumulative; }
    NiDefaultAVObjectPalette* GetObjectPalette() const { return m_spObjectPalette; }

    // --- transitions between two sequences (they set sequence states directly) ---
    // The source stops at the frame it reached and fades out over `duration` (0.0001 for 0 or less)
    // while the destination, held at `destinationKey`'s time (0 when the key is absent or not given),
    // fades in and then plays on from there. False when the source cannot be stopped or the
    // destination cannot start; the source has been stopped by then.
    bool StartBlend(NiControllerSequence* source, NiControllerSequence* destination, float duration,
                    const NiSharedString& destinationKey, int priority, float sourceWeight, float destinationWeight,
                    NiControllerSequence* syncTo);
    // The destination starts at the phase matching the source's place between their shared "morph:"
    // keys; the source then follows the destination's phase while it fades out. False when the two do
    // not share their morph keys or the destination is active (the source has been stopped by then).
    bool StartMorph(NiControllerSequence* source, NiControllerSequence* destination, float duration, int priority,
                    float sourceWeight, float destinationWeight);
    // Both play while the source fades out and the destination fades in. False unless the source is
    // active and the destination inactive.
    bool StartCrossFade(NiControllerSequence* source, NiControllerSequence* destination, float duration,
                        int priority, bool startOver, float destinationWeight, NiControllerSequence* syncTo);

    // --- NiTimeController operations ---
    void Start(float time) override;             // nothing
    void Stop() override;                        // nothing
    void Update(float time) override;            // every sequence's Update(time, true) while active
    void SetTarget(NiObjectNET* target) override;  // nothing: the target is fixed at construction
    bool AcceptsTarget(NiObjectNET* target) const override;  // an NiAVObject

    // --- NiObject operations ---
    // The controller members, the cumulative flag, a copy of each sequence (added unbound) and a
    // copy of the palette.
    NiObject* CreateClone(NiCloneContext& context) override;
    // The palette and the sequences are fixed up, and the copy's sequences bound to the copy's target.
    void CloneFixup(NiCloneContext& context) override;
    // The controller block, the cumulative byte, the sequence links and (from 10.1.0.104) the palette.
    void LoadFromStream(NifStream& stream) override;
    // Takes in every linked sequence that has no owner yet (or names this manager) as AddSequence
    // with no name and without binding.
    void ResolveLinks(NifStream& stream) override;
    // Finishes loading each sequence and binds it to the target; a manager loaded without an object
    // palette (older files) gets one over its target first.
    void CompleteLoad(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // the base, every sequence, the palette
    void SaveToStream(NifStream& stream) override;     // one link per slot, the none link for an empty one
    // The controller test, equal array sizes, every name of this manager's map known to the other's,
    // and the sequences pairwise equal (both empty or equal).
    bool IsEqualTo(const NiObject* other) const override;

private:
    // AddSequence's steps 2 and 5 for a sequence that is not bound: owner, accumulation root name,
    // first empty slot and name entry. The slot index.
    uint32_t TakeIn(NiControllerSequence* sequence);
    void RemoveNameEntryFor(uint32_t slot);
    NiAVObject* GetTargetObject() const;

    NiTObjectArray<NiControllerSequencePtr> m_kSequences{0, 1};
    // Name -> slot. The keys are the handles of m_kNameKeys[slot]: a held name cannot be freed while
    // its entry exists, and equal names share one handle.
    NiTStringPointerMap<uint32_t> m_kIndexMap{NAME_MAP_BUCKETS, false};
    std::vector<NiSharedString> m_kNameKeys;  // per slot, the name the slot was entered under
    bool m_bCumulative = false;
    NiDefaultAVObjectPalettePtr m_spObjectPalette;
};

using NiControllerManagerPtr = NiPointer<NiControllerManager>;
