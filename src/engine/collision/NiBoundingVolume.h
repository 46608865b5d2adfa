#pragma once
// The shape of a scene object for collision tests: a sphere, an oriented box, a capsule, a union of
// other volumes or a half-space. An object has two: the model volume in its own coordinates (read
// from its collision data's stream block) and the world volume, recomputed from the model volume
// whenever the object's world transform changes (UpdateWorldData).
//
// Volumes are plain engine objects, not reference-counted: whoever holds one deletes it.
//
// The tests between two moving volumes, or a moving volume and a moving triangle, are reached
// through the four entry points at the bottom. They pick the routine by the two kinds from tables
// that the collision library's start-up fills (NiCollisionLibrary.h); without the library started
// every test answers false and CreateFromStream makes nothing.

#include "engine/main/math/NiPoint3.h"
#include "engine/system/NiDebugStrings.h"
#include "engine/system/NiMemObject.h"

#include <cstdint>

class NiTransform;
class NifStream;

class NiBoundingVolume : public NiMemObject {
public:
    // Kind numbers, stored in stream blocks and used as table indices.
    enum Kind : int {
        BASE_BV = -1,
        SPHERE_BV = 0,
        BOX_BV = 1,
        CAPSULE_BV = 2,
        READ_ONLY_BV = 3,  // a stream block read as a sphere; no volume has this kind
        UNION_BV = 4,
        HALFSPACE_BV = 5,
    };
    static constexpr int KIND_COUNT = 6;

    // A union nested inside more unions than this is refused when read from a stream.
    static constexpr unsigned int MAX_STREAM_UNION_DEPTH = 16;

    virtual ~NiBoundingVolume() = default;

    // --- the virtual operations, in their fixed order ---
    // The block after the kind: nothing here. A volume's block starts with its kind, which
    // CreateFromStream has read already.
    virtual void LoadFromStream(NifStream& stream);
    virtual void SaveToStream(NifStream& stream) const;  // the kind (32 bits), then each kind's data
    virtual int GetType() const { return BASE_BV; }
    virtual unsigned int GetHitChild() const { return 0; }  // the union's hitChild
    // This volume becomes `model` carried by the world transform. A model of another kind (or, for a
    // union, missing children) leaves the parts that do not match unchanged.
    virtual void UpdateWorldData(const NiBoundingVolume& model, const NiTransform& world) = 0;
    virtual NiBoundingVolume* CreateDefault() const = 0;  // a new volume of this kind, default data
    virtual NiBoundingVolume* Clone() const = 0;          // a new exact copy
    // Takes the other's shape; does nothing when the other is of another kind.
    virtual void CopyFrom(const NiBoundingVolume& other) = 0;
    virtual bool IsEqual(const NiBoundingVolume& other) const = 0;  // same kind, exactly equal data
    bool IsNotEqual(const NiBoundingVolume& other) const { return !IsEqual(other); }
    // Appends "<name> = <KIND_LABEL>" and the kind's own lines to the list.
    virtual void AddViewerStrings(const char* name, NiDebugStringList& strings) const = 0;

    // --- stream blocks ---
    // Reads a 32-bit kind and that kind's block; null for a kind outside 0..5, for any kind while the
    // library is not started, and for a union refused by the depth limit or a child count the block
    // cannot hold (both also fail the load). Kind 3 gives a sphere.
    static NiBoundingVolume* CreateFromStream(NifStream& stream);
    // The same for a volume inside `unionDepth` enclosing unions (what the union reader calls).
    static NiBoundingVolume* CreateFromStream(NifStream& stream, unsigned int unionDepth);

    using CreateFunction = NiBoundingVolume* (*)(NifStream& stream, unsigned int unionDepth);
    // By kind; filled by the library's start-up, cleared by its shutdown.
    static CreateFunction CreateFromStreamTable[KIND_COUNT];

    // --- tests between moving volumes and triangles ---
    // Every shape moves by its own constant velocity over [0, t] and never rotates. An overlap
    // routine answers whether the shapes touch at some time of the interval. A first-contact routine
    // answers the same and, on true, writes the time of first contact (0 when touching at the start),
    // a contact point and, when `normals` is set, a unit normal per side pointing away from its own
    // shape towards the other. Some routines write the time also when they answer false.
    using PairOverlapFunction = bool (*)(float t, NiBoundingVolume* a, const NiPoint3& velocityA,
                                         NiBoundingVolume* b, const NiPoint3& velocityB);
    using PairContactFunction = bool (*)(float t, NiBoundingVolume* a, const NiPoint3& velocityA,
                                         NiBoundingVolume* b, const NiPoint3& velocityB, float& time,
                                         NiPoint3& point, bool normals, NiPoint3& normalA, NiPoint3& normalB);
    // For triangles the volume takes the place of A and the triangle (three corners, one velocity)
    // that of B.
    using TriangleOverlapFunction = bool (*)(float t, NiBoundingVolume* volume, const NiPoint3& velocity,
                                             const NiPoint3& corner0, const NiPoint3& corner1,
                                             const NiPoint3& corner2, const NiPoint3& triangleVelocity);
    using TriangleContactFunction = bool (*)(float t, NiBoundingVolume* volume, const NiPoint3& velocity,
                                             const NiPoint3& corner0, const NiPoint3& corner1,
                                             const NiPoint3& corner2, const NiPoint3& triangleVelocity,
                                             float& time, NiPoint3& point, bool normals,
                                             NiPoint3& volumeNormal, NiPoint3& triangleNormal);

    // The routine of the kinds (a, b), or, when that entry is empty, of (b, a) with the operands
    // (and the normal outputs) exchanged so that each normal still belongs to the caller's volume.
    // False for a null volume, a kind outside 0..5, or a pair without a routine either way.
    static bool PairOverlaps(float t, NiBoundingVolume* a, const NiPoint3& velocityA, NiBoundingVolume* b,
                             const NiPoint3& velocityB);
    static bool PairFirstContact(float t, NiBoundingVolume* a, const NiPoint3& velocityA, NiBoundingVolume* b,
                                 const NiPoint3& velocityB, float& time, NiPoint3& point, bool normals,
                                 NiPoint3& normalA, NiPoint3& normalB);
    // The routine of the volume's kind; false as above when there is none.
    static bool TriangleOverlaps(float t, NiBoundingVolume* volume, const NiPoint3& velocity,
                                 const NiPoint3& corner0, const NiPoint3& corner1, const NiPoint3& corner2,
                                 const NiPoint3& triangleVelocity);
    static bool TriangleFirstContact(float t, NiBoundingVolume* volume, const NiPoint3& velocity,
                                     const NiPoint3& corner0, const NiPoint3& corner1, const NiPoint3& corner2,
                                     const NiPoint3& triangleVelocity, float& time, NiPoint3& point,
                                     bool normals, NiPoint3& volumeNormal, NiPoint3& triangleNormal);

    // The dispatch tables, between the library's start-up and shutdown (null outside). The pair
    // tables have KIND_COUNT * KIND_COUNT entries at kindA * KIND_COUNT + kindB, the triangle tables
    // KIND_COUNT entries by the volume's kind; an empty entry is null. Filled in
    // NiBoundingVolume_tables.cpp and never changed while the library runs.
    static const PairOverlapFunction* PairOverlapTable;
    static const PairContactFunction* PairContactTable;
    static const TriangleOverlapFunction* TriangleOverlapTable;
    static const TriangleContactFunction* TriangleContactTable;

    // Start-up: fills CreateFromStreamTable and allocates and fills the four dispatch tables (once).
    static void CreateTables();
    static void DestroyTables();  // shutdown: clears the reader table, frees the dispatch tables

    static constexpr int PairIndex(int kindA, int kindB) { return kindA * KIND_COUNT + kindB; }
    static constexpr bool IsValidKind(int kind) { return kind >= 0 && kind < KIND_COUNT; }

protected:
    NiBoundingVolume() = default;
    NiBoundingVolume(const NiBoundingVolume&) = default;
    NiBoundingVolume& operator=(const NiBoundingVolume&) = default;
};
