#pragma once
// The key lists of an emitter controller as files before 10.1.0.104 store them: birth-rate keys
// (floats) and emitter-active keys (on/off). The emitter controller turns them into its two
// interpolators when the file is linked and takes the arrays over; the block then holds no keys and
// goes with the stream.

#include "engine/animation/keys/AnimKeyTrack.h"
#include "engine/main/object/NiObject.h"

#include <cstdint>

class NiPSysEmitterCtlrData : public NiObject {
    NI_DECLARE_STREAMABLE(NiPSysEmitterCtlrData)

public:
    NiPSysEmitterCtlrData();
    ~NiPSysEmitterCtlrData() override;  // releases both arrays through their key kinds

    const AnimKeyTrack& GetBirthRateKeys() const { return m_kBirthRateKeys; }
    const AnimKeyTrack& GetActiveKeys() const { return m_kActiveKeys; }
    // Take `keys` (the block owns them from now on), releasing the arrays held before.
    void ReplaceBirthRateKeys(AnimKey* keys, uint32_t count, AnimKeyType type);
    void ReplaceActiveKeys(AnimKey* keys, uint32_t count, AnimKeyType type);
    // Hand the array over to the caller, who owns it from now on; the block keeps no keys.
    AnimKey* DetachBirthRateKeys(uint32_t& count, AnimKeyType& type);
    AnimKey* DetachActiveKeys(uint32_t& count, AnimKeyType& type);

    // --- NiObject operations ---
    // Each list is its count, then, when not 0, its type and its keys. The active list of files
    // before 10.1.0.104 has no type: its keys are step keys. A count the bytes left cannot hold, or a
    // type without keys of the list's content, fails the load as malformed.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // the newest form: always the type
    // Same class, both lists equal (count, type, key size and every key).
    bool IsEqualTo(const NiObject* other) const override;
    // The NiObject lines, the header "NiPSysEmitterCtlrData", "Num Birth Rate Keys",
    // "Birth Rate Key Type" and "Num Emitter Active Keys".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    static AnimKey* Detach(AnimKeyTrack& track, uint32_t& count, AnimKeyType& type);

    AnimKeyTrack m_kBirthRateKeys;
    AnimKeyTrack m_kActiveKeys;
};

using NiPSysEmitterCtlrDataPtr = NiPointer<NiPSysEmitterCtlrData>;
