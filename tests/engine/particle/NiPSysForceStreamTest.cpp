// The force, field and collider blocks on the NIF stream: an effect written by the engine and read
// back, copies, debug lines, the comparisons that leave settings out, hand-made blocks and files
// that must be refused.
#include "ParticleTestSupport.h"

#include "support/NifFileBuilder.h"

#include "engine/main/object/NiCloneContext.h"
#include "engine/main/scene/NiNode.h"
#include "engine/particle/NiPSysAirFieldModifier.h"
#include "engine/particle/NiPSysBombModifier.h"
#include "engine/particle/NiPSysColliderManager.h"
#include "engine/particle/NiPSysDragFieldModifier.h"
#include "engine/particle/NiPSysDragModifier.h"
#include "engine/particle/NiPSysGravityFieldModifier.h"
#include "engine/particle/NiPSysGravityModifier.h"
#include "engine/particle/NiPSysPlanarCollider.h"
#include "engine/particle/NiPSysPositionModifier.h"
#include "engine/particle/NiPSysRadialFieldModifier.h"
#include "engine/particle/NiPSysSpawnModifier.h"
#include "engine/particle/NiPSysSphericalCollider.h"
#include "engine/particle/NiPSysTurbulenceFieldModifier.h"
#include "engine/particle/NiPSysVortexFieldModifier.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Finds a modifier by name and checks its class in one step. The result is null if the system is
// null or the modifier is of another class, and T may be a base class such as NiPSysFieldModifier.
template <class T>
T* Named(NiParticleSystem* system, const char* name)
{
    return system ? NiTypeCastTo<T>(system->FindModifierByName(name)) : nullptr;
}

// Name and order are set before the modifier enters the system. The returned pointer lets the
// caller fill in the settings afterwards, as the modifier is shared with the system and not
// copied.
template <class T>
NiPointer<T> Add(NiParticleSystem* system, const char* name, uint32_t order)
{
    NiPointer<T> modifier = new T();
    modifier->SetName(name);
    modifier->SetOrder(order);
    system->AddModifier(modifier);
    return modifier;
}

// Sets what the field classes have in common. T is deduced from a raw pointer, which is why
// callers write field.Get(): a NiPointer would not match T* in deduction.
template <class T>
void SetField(T* field, NiAVObject* object, float magnitude, float attenuation, bool useMax, float maxDistance)
{
    field->SetFieldObj(object);
    field->SetMagnitude(magnitude);
    field->SetAttenuation(attenuation);
    field->SetUseMaxDistance(useMax);
    field->SetMaxDistance(maxDistance);
}

// A node (the scene object of every modifier and collider) holding a system with every class of
// the forces, fields and colliders, each with settings away from its defaults.
NiPointer<NiNode> MakeEffect()
{
    // The node's name appears in the debug lines as the target of each link, and the node serves
    // both as parent of the system and as the object the modifiers refer to. A copy or a loaded
    // file must therefore lead these links back up to its own top node.
    NiPointer<NiNode> node = new NiNode();
    node->SetName("effect");
    NiParticleSystemPtr system = test::MakeSystem(4, false, true, true);
    system->SetName("sparks");
    test::AddLiveParticles(system->GetPSysData(), 2);
    // The system has to be child 0, because SystemOf looks for it there.
    node->AttachChild(system);

    auto gravity = Add<NiPSysGravityModifier>(system, "gravity", 0);
    gravity->SetGravityObj(node);
    gravity->SetGravityAxis(NiPoint3(0.0f, 0.0f, 1.0f));
    gravity->SetDecay(0.5f);
    gravity->SetStrength(2.0f);
    gravity->SetForceType(NiPSysGravityModifier::FORCE_SPHERICAL);
    gravity->SetTurbulence(0.1f);
    gravity->SetTurbulenceScale(2.0f);
    auto drag = Add<NiPSysDragModifier>(system, "drag", 1);
    drag->SetDragObj(node);
    drag->SetDragAxis(NiPoint3(0.0f, 1.0f, 0.0f));
    drag->SetPercentage(0.2f);
    drag->SetRange(3.0f);
    drag->SetRangeFalloff(6.0f);
    auto bomb = Add<NiPSysBombModifier>(system, "bomb", 2);
    bomb->SetBombObj(node);
    bomb->SetBombAxis(NiPoint3(0.0f, 1.0f, 0.0f));
    bomb->SetDecay(4.0f);
    bomb->SetDeltaV(3.0f);
    bomb->SetDecayType(NiPSysBombModifier::DECAY_EXPONENTIAL);
    bomb->SetSymmType(NiPSysBombModifier::SYMM_CYLINDRICAL);

    auto gravityField = Add<NiPSysGravityFieldModifier>(system, "gfield", 3);
    // The maximum distance 5 is also kept squared, as 25, which the read-back test checks. The
    // direction below has length 2 so that its length counts as a setting of its own.
    SetField(gravityField.Get(), node, 9.8f, 1.0f, true, 5.0f);
    gravityField->SetDirection(NiPoint3(0.0f, 0.0f, -2.0f));
    auto vortex = Add<NiPSysVortexFieldModifier>(system, "vortex", 4);
    SetField(vortex.Get(), node, 2.0f, 0.0f, false, 0.0f);
    vortex->SetDirection(NiPoint3(0.0f, 0.0f, 1.0f));
    auto turbulence = Add<NiPSysTurbulenceFieldModifier>(system, "turbulence", 5);
    SetField(turbulence.Get(), node, 1.0f, 0.5f, false, 0.0f);
    // The turbulence field also keeps the period, 1 / 4 = 0.25, which must be right after loading
    // too.
    turbulence->SetFrequency(4.0f);
    auto radial = Add<NiPSysRadialFieldModifier>(system, "radial", 6);
    SetField(radial.Get(), node, 1.0f, 2.0f, false, 0.0f);
    radial->SetRadialType(0.5f);
    auto dragField = Add<NiPSysDragFieldModifier>(system, "dfield", 7);
    SetField(dragField.Get(), node, 0.5f, 0.0f, false, 0.0f);
    dragField->SetUseDirection(true);
    dragField->SetDirection(NiPoint3(1.0f, 0.0f, 0.0f));
    auto air = Add<NiPSysAirFieldModifier>(system, "air", 8);
    SetField(air.Get(), node, 5.0f, 1.0f, true, 10.0f);
    // The length 2 separates the direction as set from the unit direction (0,1,0) derived from it;
    // the debug test expects a line for each.
    air->SetDirection(NiPoint3(0.0f, 2.0f, 0.0f));
    air->SetAirFriction(0.3f);
    air->SetInheritVelocity(0.4f);
    air->SetInheritRotation(true);
    air->SetComponentOnly(true);
    air->SetEnableSpread(true);
    air->SetSpread(0.25f);

    // The spawn modifier is made before the colliders because the plane links to it. It belongs to
    // the same system, so a copied or loaded plane must find the spawn modifier of its own system.
    auto spawn = Add<NiPSysSpawnModifier>(system, "spawn", 9);
    NiPointer<NiPSysColliderManager> manager = new NiPSysColliderManager();
    manager->SetName("colliders");
    manager->SetOrder(10);
    NiPointer<NiPSysPlanarCollider> plane = new NiPSysPlanarCollider();
    plane->SetColliderObj(node);
    plane->SetWidth(3.0f);
    plane->SetHeight(4.0f);
    plane->SetXAxis(NiPoint3(1.0f, 0.0f, 0.0f));
    plane->SetYAxis(NiPoint3(0.0f, 0.0f, 1.0f));
    plane->SetBounce(0.5f);
    plane->SetSpawnOnCollide(true);
    plane->SetDieOnCollide(true);
    plane->SetSpawnModifier(spawn);
    // Links run both ways: the manager holds the first collider and each collider points back to
    // the manager. The chain is plane, then sphere, then null. Only the plane gets a spawn
    // modifier, so the sphere shows how a missing one is printed.
    plane->SetManager(manager);
    NiPointer<NiPSysSphericalCollider> sphere = new NiPSysSphericalCollider();
    sphere->SetColliderObj(node);
    sphere->SetRadius(2.5f);
    sphere->SetManager(manager);
    plane->SetNext(sphere);
    manager->SetColliders(plane);
    system->AddModifier(manager);
    Add<NiPSysPositionModifier>(system, "move", 11);
    return node;
}

// Null if the object is no node or its first child is no particle system, so callers can assert on
// the result before using it.
NiParticleSystem* SystemOf(NiObject* top)
{
    auto* node = NiTypeCastTo<NiNode>(top);
    return node ? NiTypeCastTo<NiParticleSystem>(node->GetAt(0)) : nullptr;
}

// Every scene link of the effect's system reaches `node`, and the collider chain its own manager
// and spawn modifier.
void ExpectLinksInto(NiParticleSystem* system, NiObject* node)
{
    // A failed assertion leaves only this helper, not the test that called it, so callers cannot
    // rely on the links after the call. It comes first because the lines below use the system
    // without further checks.
    ASSERT_TRUE(system);
    EXPECT_EQ(Named<NiPSysGravityModifier>(system, "gravity")->GetGravityObj(), node);
    EXPECT_EQ(Named<NiPSysDragModifier>(system, "drag")->GetDragObj(), node);
    EXPECT_EQ(Named<NiPSysBombModifier>(system, "bomb")->GetBombObj(), node);
    // Looking the six fields up through their common base class lets one loop cover them all.
    for (const char* name : {"gfield", "vortex", "turbulence", "radial", "dfield", "air"}) {
        EXPECT_EQ(Named<NiPSysFieldModifier>(system, name)->GetFieldObj(), node) << name;
    }
    auto* manager = Named<NiPSysColliderManager>(system, "colliders");
    ASSERT_TRUE(manager);
    auto* plane = NiTypeCastTo<NiPSysPlanarCollider>(manager->GetColliders());
    ASSERT_TRUE(plane);
    EXPECT_EQ(plane->GetManager(), manager);
    EXPECT_EQ(plane->GetSpawnModifier(), system->FindModifierByName("spawn"));
    EXPECT_EQ(plane->GetColliderObj(), node);
    auto* sphere = NiTypeCastTo<NiPSysSphericalCollider>(plane->GetNext());
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->GetManager(), manager);
    EXPECT_EQ(sphere->GetColliderObj(), node);
    EXPECT_EQ(sphere->GetNext(), nullptr);
}

} // namespace

// Saves the effect, loads the bytes into a fresh stream and compares the result from the top down,
// then modifier by modifier so that a failure names the one at fault.
TEST(NiPSysForceStream, AnEffectWrittenByTheEngineReadsBackEqual)
{
    NiPointer<NiNode> effect = MakeEffect();
    NifStream stream;
    ASSERT_TRUE(test::LoadNif(stream, test::SaveNif(effect))) << stream.GetLastErrorText();
    NiObjectPtr loaded = stream.GetTopObjectAt(0);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsEqualTo(effect));
    NiParticleSystem* system = SystemOf(loaded);
    NiParticleSystem* original = SystemOf(effect);
    ASSERT_TRUE(system);
    ASSERT_EQ(system->GetModifierCount(), original->GetModifierCount());
    for (uint32_t i = 0; i < system->GetModifierCount(); ++i) {
        SCOPED_TRACE(original->GetModifierAt(i)->GetName().CStr());
        EXPECT_TRUE(system->GetModifierAt(i)->IsEqualTo(original->GetModifierAt(i)));
        // Comparing the type as well makes sure each block came back as the same class, in the
        // same place in the list.
        EXPECT_EQ(system->GetModifierAt(i)->GetType(), original->GetModifierAt(i)->GetType());
    }
    ExpectLinksInto(system, loaded);

    // What the comparisons leave out still travels.
    auto* air = Named<NiPSysAirFieldModifier>(system, "air");
    // These values need their own checks since a loss would not make IsEqualTo fail. Exact
    // equality is right: a float written and read as 32 bits comes back unchanged.
    EXPECT_EQ(air->GetAirFriction(), 0.3f);
    EXPECT_EQ(air->GetInheritVelocity(), 0.4f);
    EXPECT_TRUE(air->GetInheritRotation() && air->GetComponentOnly() && air->GetEnableSpread());
    EXPECT_EQ(air->GetSpread(), 0.25f);
    EXPECT_EQ(air->GetUnitDirection(), NiPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(Named<NiPSysRadialFieldModifier>(system, "radial")->GetRadialType(), 0.5f);
    // Derived values must match the loaded settings: 5 squared is 25, and a frequency of 4 gives a
    // period of 0.25.
    EXPECT_EQ(Named<NiPSysGravityFieldModifier>(system, "gfield")->GetMaxDistanceSquared(), 25.0f);
    EXPECT_EQ(Named<NiPSysTurbulenceFieldModifier>(system, "turbulence")->GetPeriod(), 0.25f);
}

// Clones the whole effect, where links between the copied objects must lead to the copies, and
// then one modifier by itself, where the linked node is not part of the copy.
TEST(NiPSysForceStream, CopiesAreEqualAndLinkTheirOwnObjects)
{
    NiPointer<NiNode> effect = MakeEffect();
    NiCloneContext context;
    context.m_uiCopyType = NiCloneContext::COPY_EXACT;
    NiObjectPtr copy = effect->CloneWith(context);
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->IsEqualTo(effect));
    // The helper finds modifiers by name, so it also needs the copies to have kept the names of
    // the originals.
    ExpectLinksInto(SystemOf(copy), copy);
    EXPECT_NE(Named<NiPSysColliderManager>(SystemOf(copy), "colliders")->GetColliders(),
              Named<NiPSysColliderManager>(SystemOf(effect), "colliders")->GetColliders())
        << "the chain is copied";

    // A modifier copied alone keeps the scene object it had.
    NiPSysGravityModifier* gravity = Named<NiPSysGravityModifier>(SystemOf(effect), "gravity");
    NiPointer<NiObject> lone = gravity->Clone();
    EXPECT_EQ(NiTypeCastTo<NiPSysGravityModifier>(lone)->GetGravityObj(), effect.Get());
}

// Collects the lines of the whole system and looks for each expected one anywhere among them.
// Labels such as Decay and Direction occur in several modifiers; the differing values, like
// (0,0,-2) for the gravity field and (0,2,0) for the air field, tell them apart.
TEST(NiPSysForceStream, DebugStringsUseTheirLabels)
{
    NiPointer<NiNode> effect = MakeEffect();
    const std::vector<std::string> lines = test::DebugLines(SystemOf(effect));
    for (const char* line :
         {"--- NiPSysGravityModifier ---", "Gravity Object = effect", "Gravity Axis = (0,0,1)", "Decay = 0.5",
          "Strength = 2", "Turbulence = 0.1", "TurbulenceScale = 2", "Force Type = FORCE_SPHERICAL",
          "Drag Object = effect", "Drag Axis = (0,1,0)", "Percentage = 0.2", "Range = 3", "RangeFalloff = 6",
          "Bomb Object = effect", "Bomb Axis = (0,1,0)", "DeltaV = 3", "Decay Type = EXPONENTIAL",
          "Symmetry Type = CYLINDRICAL", "--- NiPSysFieldModifier ---", "Field Object = effect", "Magnitude = 9.8",
          "Attenuation = 1", "Use Max Distance = true", "Max Distance = 5", "Direction = (0,0,-2)",
          "Frequency = 4", "RadialType = 0.5", "Use Direction = true", "Direction = (0,2,0)",
          "Unit Direction = (0,1,0)", "AirFriction = 0.3", "Inherit Velocity = 0.4", "Inherit Rotation = true",
          "Component Only = true", "Enable Spread = true", "Spread = 0.25", "--- NiPSysColliderManager ---",
          "--- NiPSysCollider ---", "Bounce = 0.5", "Spawn on Collide = true", "Die on Collide = true",
          "Spawn Modifier = spawn", "--- NiPSysPlanarCollider ---", "Collider Object = effect", "Width = 3",
          "Height = 4", "X-Axis = (1,0,0)", "Y-Axis = (0,0,1)", "--- NiPSysSphericalCollider ---",
          "Spawn Modifier = None", "Radius = 2.5"}) {
        EXPECT_TRUE(test::HasLine(lines, line)) << line;
    }
    bool manager = false;
    for (const std::string& line : lines) {
        // rfind with start position 0 can match only at the beginning of the line, so this is a
        // prefix test. What follows the label is left open.
        manager = manager || line.rfind("Manager = ", 0) == 0;
    }
    EXPECT_TRUE(manager);

    NiPointer<NiPSysGravityModifier> unknown = new NiPSysGravityModifier();
    // A force type outside the known values is stored as given and printed as Unknown. A modifier
    // that has never been given an object prints None.
    unknown->SetForceType(9);
    EXPECT_TRUE(test::HasLine(test::DebugLines(unknown), "Force Type = Unknown"));
    EXPECT_TRUE(test::HasLine(test::DebugLines(unknown), "Gravity Object = None"));
}

// First changes what the comparison ignores and expects equality, then changes one compared
// setting at a time and expects a difference. Two separately built effects are equal to begin
// with, so each difference comes from the change.
TEST(NiPSysForceStream, ComparisonsCoverTheirFields)
{
    NiPointer<NiNode> effect = MakeEffect();
    NiPointer<NiNode> other = MakeEffect();
    NiParticleSystem* mine = SystemOf(effect);
    NiParticleSystem* theirs = SystemOf(other);
    // Left out of the comparison: the radial type, and everything of the air field but Direction.
    Named<NiPSysRadialFieldModifier>(theirs, "radial")->SetRadialType(3.0f);
    Named<NiPSysAirFieldModifier>(theirs, "air")->SetAirFriction(0.9f);
    Named<NiPSysAirFieldModifier>(theirs, "air")->SetEnableSpread(false);
    EXPECT_TRUE(mine->IsEqualTo(theirs));

    struct Case {
        const char* what;
        // The lambdas capture nothing and so convert to plain function pointers; each gets the
        // system it should change as its argument.
        void (*change)(NiParticleSystem*);
    };
    // Some cases go beyond a changed number: a field that loses its object, and a collider chain
    // cut after the plane, which must differ although the first collider is unchanged. The
    // turbulence field's maximum distance counts even though its use is switched off.
    const Case cases[] = {
        {"air direction", [](NiParticleSystem* s) { Named<NiPSysAirFieldModifier>(s, "air")->SetDirection(NiPoint3::UNIT_Z); }},
        {"vortex direction",
         [](NiParticleSystem* s) { Named<NiPSysVortexFieldModifier>(s, "vortex")->SetDirection(NiPoint3::UNIT_X); }},
        {"field without object", [](NiParticleSystem* s) { Named<NiPSysFieldModifier>(s, "gfield")->SetFieldObj(nullptr); }},
        {"max distance", [](NiParticleSystem* s) { Named<NiPSysFieldModifier>(s, "turbulence")->SetMaxDistance(1.0f); }},
        {"gravity strength", [](NiParticleSystem* s) { Named<NiPSysGravityModifier>(s, "gravity")->SetStrength(3.0f); }},
        {"drag range", [](NiParticleSystem* s) { Named<NiPSysDragModifier>(s, "drag")->SetRange(1.0f); }},
        {"bomb symmetry", [](NiParticleSystem* s) { Named<NiPSysBombModifier>(s, "bomb")->SetSymmType(0); }},
        {"collider radius",
         [](NiParticleSystem* s) {
             auto* plane = Named<NiPSysColliderManager>(s, "colliders")->GetColliders();
             // The cast relies on MakeEffect placing the sphere second in the chain.
             static_cast<NiPSysSphericalCollider*>(plane->GetNext())->SetRadius(1.0f);
         }},
        {"collider chain cut",
         [](NiParticleSystem* s) { Named<NiPSysColliderManager>(s, "colliders")->GetColliders()->SetNext(nullptr); }},
        {"spawn on collide",
         [](NiParticleSystem* s) { Named<NiPSysColliderManager>(s, "colliders")->GetColliders()->SetSpawnOnCollide(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh effect for each case keeps the changes from adding up, so a setting missing from
        // the comparison cannot hide behind an earlier change.
        NiPointer<NiNode> changed = MakeEffect();
        c.change(SystemOf(changed));
        EXPECT_FALSE(mine->IsEqualTo(SystemOf(changed)));
    }
}

// --- hand-made files ---

namespace {

constexpr uint32_t kVersion = NifPackVersion(20, 0, 0, 1);

// Writes the part that comes first in each modifier block here; the fields of the class must
// follow directly. The format has no names or sizes for single fields, so a wrong width shifts
// everything after it.
void ModifierBase(test::NifBytes& out, const char* name, uint32_t order)
{
    out.Text(name).U32(order).I32(-1).U8(1);
}

// Follows ModifierBase in field blocks and comes before the fields of the class. The maximum
// distance 3 is read back as its square, 9.
void FieldBase(test::NifBytes& out, int32_t object)
{
    out.I32(object).F32(2.0f).F32(0.5f).U8(1).F32(3.0f);
}

// A collider block: bounce 0.25, spawn and die set, the three links, then a plane of 2 x 4.
void PlaneBlock(test::NifBytes& out, int32_t spawner, int32_t manager, int32_t next, int32_t object = -1)
{
    // Links are block numbers, and -1 means none: a next of -1 is read back as null. The axes
    // written last are (1,0,0) and (0,1,0).
    out.F32(0.25f).U8(1).U8(1).I32(spawner).I32(manager).I32(next);
    out.I32(object).F32(2.0f).F32(4.0f).F32(1).F32(0).F32(0).F32(0).F32(1).F32(0);
}

// Block 0 a collider manager linking block `first`; blocks 1 and 2 planar colliders; block 3 a
// position modifier.
std::vector<uint8_t> ChainFile(int32_t first, int32_t next1, int32_t next2, int32_t spawner1 = -1,
                               int32_t object1 = -1)
{
    test::NifFileSpec spec;
    spec.version = kVersion;
    // The number given to AddBlock is an index into this list, while links use the order in which
    // blocks are added. Both colliders therefore have type 1 but are blocks 1 and 2.
    spec.types = {"NiPSysColliderManager", "NiPSysPlanarCollider", "NiPSysPositionModifier"};
    test::NifBytes manager = spec.NewBlock();
    ModifierBase(manager, "colliders", 1);
    manager.I32(first);
    spec.AddBlock(0, manager);
    test::NifBytes one = spec.NewBlock();
    // Both planes name block 0 as their manager. Only this first one takes a spawn modifier and an
    // object from the caller; the second varies just in its next link.
    PlaneBlock(one, spawner1, 0, next1, object1);
    spec.AddBlock(1, one);
    test::NifBytes two = spec.NewBlock();
    PlaneBlock(two, -1, 0, next2);
    spec.AddBlock(1, two);
    test::NifBytes move = spec.NewBlock();
    ModifierBase(move, "move", 2);
    spec.AddBlock(2, move);
    // The colliders are reached through the manager's links. The position modifier in block 3 is a
    // top object of its own, so it is in the file even when nothing links to it, ready to serve as
    // a target of the wrong kind.
    spec.tops = {0, 3};
    return test::BuildNif(spec);
}

} // namespace

// Reads blocks built field by field, so the layout is checked without the engine's own writer,
// whose errors could cancel out with matching errors in the reader. Each part has its own stream.
TEST(NiPSysForceStream, HandMadeBlocksReadInTheirOrder)
{
    {
        NifStream stream;
        ASSERT_TRUE(test::LoadNif(stream, test::OneBlockFile(kVersion, "NiPSysBombModifier", [](test::NifBytes& out) {
            ModifierBase(out, "bomb", 4);
            // Object, axis, decay, delta V, then the two types. The neighbours differ, 6 and 7 as
            // well as 1 and 2, so swapped fields would be noticed.
            out.I32(-1).F32(0).F32(0).F32(1).F32(6.0f).F32(7.0f).U32(1).U32(2);
        }))) << stream.GetLastErrorText();
        auto* bomb = NiTypeCastTo<NiPSysBombModifier>(stream.GetTopObjectAt(0));
        ASSERT_TRUE(bomb);
        EXPECT_EQ(bomb->GetBombAxis(), NiPoint3::UNIT_Z);
        EXPECT_EQ(bomb->GetDecay(), 6.0f);
        EXPECT_EQ(bomb->GetDeltaV(), 7.0f);
        EXPECT_EQ(bomb->GetDecayType(), 1u);
        EXPECT_EQ(bomb->GetSymmType(), 2u);
    }
    {
        NifStream stream;
        ASSERT_TRUE(test::LoadNif(stream, test::OneBlockFile(kVersion, "NiPSysGravityModifier", [](test::NifBytes& out) {
            ModifierBase(out, "gravity", 4);
            // The force type is an integer between floats: strength 2, type 1, then turbulence 3
            // and scale 4. Reading the type in another place would spoil the values around it.
            out.I32(-1).F32(0).F32(1).F32(0).F32(0.5f).F32(2.0f).U32(1).F32(3.0f).F32(4.0f);
        }))) << stream.GetLastErrorText();
        auto* gravity = NiTypeCastTo<NiPSysGravityModifier>(stream.GetTopObjectAt(0));
        ASSERT_TRUE(gravity);
        EXPECT_EQ(gravity->GetGravityAxis(), NiPoint3::UNIT_Y);
        EXPECT_EQ(gravity->GetDecay(), 0.5f);
        EXPECT_EQ(gravity->GetStrength(), 2.0f);
        EXPECT_EQ(gravity->GetForceType(), 1u);
        EXPECT_EQ(gravity->GetTurbulence(), 3.0f);
        EXPECT_EQ(gravity->GetTurbulenceScale(), 4.0f);
    }
    {
        NifStream stream;
        ASSERT_TRUE(test::LoadNif(stream, test::OneBlockFile(kVersion, "NiPSysAirFieldModifier", [](test::NifBytes& out) {
            ModifierBase(out, "air", 4);
            FieldBase(out, -1);
            // The three zeros are the direction, which has no length to divide by, so the unit
            // direction needs the fallback checked below. The three flags are one byte each,
            // between the inherited velocity and the spread.
            out.F32(0).F32(0).F32(0).F32(0.1f).F32(0.2f).U8(1).U8(0).U8(1).F32(0.3f);
        }))) << stream.GetLastErrorText();
        auto* air = NiTypeCastTo<NiPSysAirFieldModifier>(stream.GetTopObjectAt(0));
        ASSERT_TRUE(air);
        EXPECT_EQ(air->GetMagnitude(), 2.0f);
        EXPECT_EQ(air->GetAttenuation(), 0.5f);
        EXPECT_TRUE(air->GetUseMaxDistance());
        EXPECT_EQ(air->GetMaxDistanceSquared(), 9.0f);
        EXPECT_EQ(air->GetUnitDirection(), NiPoint3::UNIT_X) << "a zero direction blows along +x";
        EXPECT_EQ(air->GetAirFriction(), 0.1f);
        EXPECT_EQ(air->GetInheritVelocity(), 0.2f);
        EXPECT_TRUE(air->GetInheritRotation());
        EXPECT_FALSE(air->GetComponentOnly());
        EXPECT_TRUE(air->GetEnableSpread());
        EXPECT_EQ(air->GetSpread(), 0.3f);
    }
    {
        NifStream stream;
        // The manager starts at block 1, whose next is block 2, which ends the chain. This is the
        // valid form of the file that the refusal cases below alter one link at a time.
        ASSERT_TRUE(test::LoadNif(stream, ChainFile(1, 2, -1, -1))) << stream.GetLastErrorText();
        auto* manager = NiTypeCastTo<NiPSysColliderManager>(stream.GetTopObjectAt(0));
        ASSERT_TRUE(manager);
        auto* plane = NiTypeCastTo<NiPSysPlanarCollider>(manager->GetColliders());
        ASSERT_TRUE(plane);
        EXPECT_EQ(plane->GetBounce(), 0.25f);
        EXPECT_TRUE(plane->GetSpawnOnCollide() && plane->GetDieOnCollide());
        EXPECT_EQ(plane->GetManager(), manager);
        EXPECT_EQ(plane->GetWidth(), 2.0f);
        EXPECT_EQ(plane->GetHeight(), 4.0f);
        EXPECT_EQ(plane->GetYAxis(), NiPoint3::UNIT_Y);
        ASSERT_TRUE(plane->GetNext());
        EXPECT_EQ(plane->GetNext()->GetNext(), nullptr);
    }
}

// Each file must fail to load with the malformed error and a text that contains the expected
// reason. The links are valid block numbers; what is wrong is where they lead.
TEST(NiPSysForceStream, MalformedFilesAreRefused)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* reason;
    };
    // ChainFile(1, 2, 1) runs from block 1 to 2 and back to 1, and ChainFile(1, 1, -1) from 1 to
    // itself; following either would never end. In the other chain files the number 3 puts the
    // position modifier where a collider, a spawn modifier or a scene object is needed. The bomb
    // block stops after two of the three axis values.
    const Case cases[] = {
        {"a chain that loops", ChainFile(1, 2, 1), "loops back"},
        {"a collider that is its own next", ChainFile(1, 1, -1), "loops back"},
        {"a spawn-modifier link to another modifier", ChainFile(1, -1, -1, 3), "spawn modifier of another kind"},
        {"a next collider that is not a collider", ChainFile(1, 3, -1), "next collider is not a collider"},
        {"a first collider that is not a collider", ChainFile(3, -1, -1), "first collider is not a collider"},
        {"a collider object that is not a scene object", ChainFile(1, -1, -1, -1, 3), "not a scene object"},
        {"a field object that is not a scene object",
         test::OneBlockFile(kVersion, "NiPSysGravityFieldModifier",
                            [](test::NifBytes& out) {
                                ModifierBase(out, "gfield", 1);
                                // The field is the only block, number 0, so the link is in range
                                // and leads to a modifier, which is no scene object.
                                FieldBase(out, 0);  // links itself
                                out.F32(0).F32(-1).F32(0);
                            }),
         "not a scene object"},
        {"a truncated bomb block",
         test::OneBlockFile(kVersion, "NiPSysBombModifier",
                            [](test::NifBytes& out) {
                                ModifierBase(out, "bomb", 1);
                                out.I32(-1).F32(0).F32(0);
                            }),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NifStream stream;
        EXPECT_FALSE(test::LoadNif(stream, c.file));
        EXPECT_EQ(stream.GetLastError(), NifStream::NIF_ERROR_MALFORMED);
        // Only a part of the text is compared, so the message may say more around the reason.
        EXPECT_NE(std::string(stream.GetLastErrorText()).find(c.reason), std::string::npos)
            << stream.GetLastErrorText();
    }
}
