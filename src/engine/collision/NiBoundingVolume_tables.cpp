// NiBoundingVolume: the contents of the four dispatch tables and of the stream-reader table.
//
// A pair has its routines in one order only; the entry points try the other order with the operands
// exchanged. Pairs and kinds without a row stay empty.
#include "engine/collision/NiBoundingVolume.h"

#include "engine/collision/NiBoxBV.h"
#include "engine/collision/NiBoxTests.h"
#include "engine/collision/NiCapsuleBV.h"
#include "engine/collision/NiHalfSpaceBV.h"
#include "engine/collision/NiHalfSpaceTests.h"
#include "engine/collision/NiSphereBV.h"
#include "engine/collision/NiSphereCapsuleTests.h"
#include "engine/collision/NiUnionBV.h"
#include "engine/collision/NiUnionTests.h"

namespace {

// One line of the pair list: kindA is the kind the routines expect as first operand, kindB as
// second. Either routine may be null, which makes that test alone answer false.
struct PairRow {
    int kindA;
    int kindB;
    NiBoundingVolume::PairOverlapFunction overlap;
    NiBoundingVolume::PairContactFunction contact;
};

// The same for a volume against a triangle, where one kind is enough to select the entry.
struct TriangleRow {
    int kind;
    NiBoundingVolume::TriangleOverlapFunction overlap;
    NiBoundingVolume::TriangleContactFunction contact;
};

constexpr int SPHERE = NiBoundingVolume::SPHERE_BV;
constexpr int BOX = NiBoundingVolume::BOX_BV;
constexpr int CAPSULE = NiBoundingVolume::CAPSULE_BV;
constexpr int READ_ONLY = NiBoundingVolume::READ_ONLY_BV;
constexpr int UNION = NiBoundingVolume::UNION_BV;
constexpr int HALFSPACE = NiBoundingVolume::HALFSPACE_BV;

// A new pair needs one row, with the kinds in the order its routines take their operands. If both
// orders had a row, the caller's order would win, since the entry points look that one up first.
// READ_ONLY appears only beside UNION and only with a contact routine, so its overlap test is
// false in either order.
constexpr PairRow PAIR_ROWS[] = {
    {SPHERE, SPHERE, SphereSphereOverlap, SphereSphereFirstContact},
    {BOX, SPHERE, BoxSphereOverlap, BoxSphereFirstContact},
    {BOX, BOX, BoxBoxOverlap, BoxBoxFirstContact},
    {BOX, CAPSULE, BoxCapsuleOverlap, BoxCapsuleFirstContact},
    {CAPSULE, SPHERE, CapsuleSphereOverlap, CapsuleSphereFirstContact},
    {CAPSULE, CAPSULE, CapsuleCapsuleOverlap, CapsuleCapsuleFirstContact},
    {UNION, SPHERE, UnionOverlap, UnionFirstContact},
    {UNION, BOX, UnionOverlap, UnionFirstContact},
    {UNION, CAPSULE, UnionOverlap, UnionFirstContact},
    {UNION, READ_ONLY, nullptr, UnionFirstContact},
    {UNION, UNION, UnionUnionOverlap, UnionUnionFirstContact},
    {UNION, HALFSPACE, UnionOverlap, UnionFirstContact},
    {HALFSPACE, SPHERE, HalfSpaceSphereOverlap, HalfSpaceSphereFirstContact},
    {HALFSPACE, BOX, HalfSpaceBoxOverlap, HalfSpaceBoxFirstContact},
    {HALFSPACE, CAPSULE, HalfSpaceCapsuleOverlap, HalfSpaceCapsuleFirstContact},
    {HALFSPACE, HALFSPACE, HalfSpaceHalfSpaceOverlap, HalfSpaceHalfSpaceFirstContact},
};

constexpr TriangleRow TRIANGLE_ROWS[] = {
    {SPHERE, SphereTriangleOverlap, SphereTriangleFirstContact},
    {BOX, BoxTriangleOverlap, BoxTriangleFirstContact},
    {CAPSULE, CapsuleTriangleOverlap, CapsuleTriangleFirstContact},
    {UNION, UnionTriangleOverlap, UnionTriangleFirstContact},
    {HALFSPACE, HalfSpaceTriangleOverlap, HalfSpaceTriangleFirstContact},
};

// Indexed by kind, so the order here must follow the values of the kind constants; a reader in the
// wrong slot would parse another kind's block. The fourth slot, READ_ONLY, is served by a second
// reader of NiSphereBV.
constexpr NiBoundingVolume::CreateFunction STREAM_READERS[NiBoundingVolume::KIND_COUNT] = {
    NiSphereBV::CreateFromStreamBlock,   NiBoxBV::CreateFromStreamBlock,   NiCapsuleBV::CreateFromStreamBlock,
    NiSphereBV::CreateFromReadOnlyBlock, NiUnionBV::CreateFromStreamBlock, NiHalfSpaceBV::CreateFromStreamBlock,
};

} // namespace

// Builds the tables from the row lists. It must run before the entry points can find any routine,
// and a repeated call changes nothing.
void NiBoundingVolume::CreateTables()
{
    // This one pointer stands for all four, which are set together below and cleared together in
    // DestroyTables.
    if (PairOverlapTable) {
        return;
    }
    // The rows fill only some of the entries, and the entry points take a null entry as "no
    // routine", so the arrays have to start out null.
    auto* pairOverlap = NiNewArray<PairOverlapFunction>(KIND_COUNT * KIND_COUNT);
    auto* pairContact = NiNewArray<PairContactFunction>(KIND_COUNT * KIND_COUNT);
    auto* triangleOverlap = NiNewArray<TriangleOverlapFunction>(KIND_COUNT);
    auto* triangleContact = NiNewArray<TriangleContactFunction>(KIND_COUNT);
    for (const PairRow& row : PAIR_ROWS) {
        pairOverlap[PairIndex(row.kindA, row.kindB)] = row.overlap;
        pairContact[PairIndex(row.kindA, row.kindB)] = row.contact;
    }
    for (const TriangleRow& row : TRIANGLE_ROWS) {
        triangleOverlap[row.kind] = row.overlap;
        triangleContact[row.kind] = row.contact;
    }
    // The members point to const entries, so the filling is done through the local pointers and
    // the finished arrays are assigned only here.
    PairOverlapTable = pairOverlap;
    PairContactTable = pairContact;
    TriangleOverlapTable = triangleOverlap;
    TriangleContactTable = triangleContact;

    // The reader table is copied entry by entry because it is a member array with its own storage,
    // unlike the four allocated tables.
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        CreateFromStreamTable[kind] = STREAM_READERS[kind];
    }
}

// Frees what CreateTables allocated. Afterwards the entry points answer false until CreateTables
// is called again.
void NiBoundingVolume::DestroyTables()
{
    for (CreateFunction& reader : CreateFromStreamTable) {
        reader = nullptr;
    }
    // The casts only remove the const that the members add; the arrays were allocated as
    // non-const.
    NiDeleteArray(const_cast<PairOverlapFunction*>(PairOverlapTable));
    NiDeleteArray(const_cast<PairContactFunction*>(PairContactTable));
    NiDeleteArray(const_cast<TriangleOverlapFunction*>(TriangleOverlapTable));
    NiDeleteArray(const_cast<TriangleContactFunction*>(TriangleContactTable));
    // Clearing the pointers matters beyond the freed memory: CreateTables returns early while
    // PairOverlapTable is set, so a stale value would prevent a rebuild.
    PairOverlapTable = nullptr;
    PairContactTable = nullptr;
    TriangleOverlapTable = nullptr;
    TriangleContactTable = nullptr;
}
