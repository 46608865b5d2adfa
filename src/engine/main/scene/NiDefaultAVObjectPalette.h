#pragma once
// A palette that fills itself lazily: a name it does not know is searched once in the scene root
// (FindByName) and the answer is remembered, so renaming the object later does not change what the
// palette returns for the old name.

#include "engine/main/scene/NiAVObjectPalette.h"
#include "engine/system/NiTStringMap.h"

#include <cstdint>

class NiDefaultAVObjectPalette : public NiAVObjectPalette {
    NI_DECLARE_STREAMABLE(NiDefaultAVObjectPalette)

public:
    static constexpr unsigned int HASH_SIZE = 37;

    explicit NiDefaultAVObjectPalette(NiAVObject* scene = nullptr);
    ~NiDefaultAVObjectPalette() override;  // frees the map and its key copies only

    // The remembered object; else, with a scene root, the root's FindByName, remembered when found.
    NiAVObject* GetAVObject(const char* name) override;
    // Stores a non-null object under the name (replacing); null removes the name.
    void SetAVObject(const char* name, NiAVObject* object) override;

    NiAVObject* GetScene() const { return m_pkScene; }
    void SetScene(NiAVObject* scene) { m_pkScene = scene; }
    uint32_t GetCount() const { return m_kHash.GetCount(); }
    bool Contains(const char* name) const;  // remembered, without searching the scene

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // no root and no entries yet
    // Root link, count, then name and object link per entry, resolved while reading.
    void LoadFromStream(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // in map order; registers nothing of the scene
    // Same count, and every name of this palette finds some object through the other one.
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    // The clone's root and entries become the clones of those cloned in the same operation (a root
    // that was not cloned stays the clone's root; entries whose objects were not cloned are dropped).
    void CloneFixup(NiCloneContext& context) override;

private:
    NiTStringPointerMap<NiAVObject*> m_kHash{HASH_SIZE, true};
    NiAVObject* m_pkScene;  // not counted
};

using NiDefaultAVObjectPalettePtr = NiPointer<NiDefaultAVObjectPalette>;
