// The particle system's update, its modifier list, the particle pool and the two controllers.
#include "ParticleTestSupport.h"

#include "engine/main/scene/NiNode.h"
#include "engine/particle/NiPSysBoxEmitter.h"
#include "engine/particle/NiPSysPositionModifier.h"
#include "engine/particle/NiPSysResetOnLoopCtlr.h"
#include "engine/particle/NiPSysUpdateCtlr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::RecordingModifier;

// Orders compare as unsigned: 0x80000000 would be negative as a signed number and run first, yet
// "high" must come last. The sorted list is zero, one, one-later, inactive, high. The two
// modifiers with order 1 keep the order in which they were added.
TEST(NiParticleSystem, ModifiersRunInUnsignedOrderWithTiesInAddingOrder)
{
    NiParticleSystemPtr system = test::MakeSystem(4);
    std::vector<std::string> log;
    const std::pair<const char*, uint32_t> added[] = {
        {"high", 0x80000000u}, {"one", 1}, {"zero", 0}, {"one-later", 1}, {"inactive", 2}};
    for (const auto& [name, order] : added) {
        auto* modifier = new RecordingModifier(name, order);
        modifier->m_pkLog = &log;
        system->AddModifier(modifier);
        EXPECT_EQ(modifier->GetSystem(), system);
    }
    // Switching a modifier off leaves it in the list. The update passes over it, but it still
    // holds index 3, which is why "high" is found at index 4 below.
    system->FindModifierByName("inactive")->SetActive(false);
    system->UpdateNow(1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "one", "one-later", "high"}));
    EXPECT_STREQ(system->GetModifierAt(4)->GetName().CStr(), "high");
    EXPECT_EQ(system->FindModifierByName("missing"), nullptr);
}

// The active flag governs only the update. Both the switched-off modifier and the active one must
// hear of new particles and of resets.
TEST(NiParticleSystem, EveryModifierInitialisesNewParticlesAndHearsResets)
{
    NiParticleSystemPtr system = test::MakeSystem(4);
    auto* active = new RecordingModifier("active", 0);
    auto* inactive = new RecordingModifier("inactive", 1);
    inactive->SetActive(false);
    system->AddModifier(active);
    system->AddModifier(inactive);
    // The pool is empty here. The index is simply handed to each modifier, and the recorder stores
    // it without touching particle data.
    system->InitNewParticle(3);
    EXPECT_EQ(active->m_kInitialized, std::vector<uint16_t>{3});
    EXPECT_EQ(inactive->m_kInitialized, std::vector<uint16_t>{3});
    system->ResetParticles();
    EXPECT_EQ(active->m_iResets, 1);
    EXPECT_EQ(inactive->m_iResets, 1);
    // A reset also forgets the last update time, so no earlier time is left to compare the next
    // one with.
    EXPECT_EQ(system->GetLastUpdateTime(), NiParticleSystem::NEVER_UPDATED);
}

// Edge cases of the pool, its commit and the update's time rules.
TEST(NiPSysData, PoolNineOfTenTakesOneOfABatchOfThree)
{
    // Nine of ten slots are live, so a batch of three gets one particle in.
    NiParticleSystemPtr system = test::MakeSystem(10);
    NiPSysData* data = system->GetPSysData();
    test::AddLiveParticles(data, 9);
    NiPSysBoxEmitterPtr emitter = new NiPSysBoxEmitter();
    emitter->SetLifeSpan(5.0f);
    system->AddModifier(emitter);
    // With an empty script each draw returns 0 and is still counted. The object must exist before
    // the emission, since its constructor installs the random source.
    test::ScriptedRandom random;
    const float ages[] = {0.0f, 0.0f, 0.0f};
    emitter->EmitParticles(1.0f, 3, ages);
    // The new particle waits in slot 9, right behind the nine live ones, until an update commits
    // it.
    EXPECT_EQ(data->GetNumAddedParticles(), 1);
    EXPECT_EQ(data->GetAddedParticlesBase(), 9);
    // The first particle takes seven draws (1 + 3 + 3) and the second takes one before it fails.
    // The third draws nothing because the batch ends at the first failure, which gives 8.
    EXPECT_EQ(random.Draws(), 1 + 3 + 3 + 1) << "the second particle draws its life span, then finds the pool full";
    // Waiting particles count against the capacity too: 9 live and 1 added fill all 10 slots.
    EXPECT_EQ(data->AddParticle(), NiPSysData::NO_PARTICLE);
    system->UpdateNow(1.0f);
    EXPECT_EQ(data->GetActiveVertexCount(), 10);
}

TEST(NiPSysData, CommitMovesAddedParticlesIntoTheGapsOfRemovals)
{
    // Five live particles fill slots 0 to 4 and two added ones wait in 5 and 6. Two removals
    // shrink the live range to 0 to 2 and leave gaps at 3 and 4, while the added ones stay put
    // until the commit.
    NiParticleSystemPtr system = test::MakeSystem(10);
    NiPSysData* data = system->GetPSysData();
    test::AddLiveParticles(data, 5);
    ASSERT_EQ(data->AddParticle(), 5);
    ASSERT_EQ(data->AddParticle(), 6);
    data->GetVertices()[5] = NiPoint3(50.0f, 0.0f, 0.0f);
    data->GetVertices()[6] = NiPoint3(60.0f, 0.0f, 0.0f);
    data->GetParticleInfo()[6].m_usCode = 66;
    data->RemoveParticle(0);
    data->RemoveParticle(1);
    ASSERT_EQ(data->GetActiveVertexCount(), 3);
    // Index 5 is not below the live count of 3, so the call must change nothing. The commit below
    // still finds both added particles.
    data->RemoveParticle(5);  // added, not live: untouched
    data->CommitAddedParticles();
    EXPECT_EQ(data->GetActiveVertexCount(), 5);
    // The last added particle goes to the first gap, so 6 lands in 3 and 5 in 4. The particle info
    // has to move with the position, which the code 66 shows.
    EXPECT_EQ(data->GetVertices()[3], NiPoint3(60.0f, 0.0f, 0.0f)) << "6 -> 3";
    EXPECT_EQ(data->GetParticleInfo()[3].m_usCode, 66);
    EXPECT_EQ(data->GetVertices()[4], NiPoint3(50.0f, 0.0f, 0.0f)) << "5 -> 4";
    EXPECT_EQ(data->GetNumAddedParticles(), 0);
    EXPECT_EQ(data->GetAddedParticlesBase(), 5);
}

// Four removals leave one live particle and gaps at 1 to 4, but only two particles wait. The
// commit fills 1 and 2 and must stop there: the live count is 1 + 2 = 3, not the old 5.
TEST(NiPSysData, CommitWithMoreGapsThanAddedParticlesEndsAtTheLastFilledGap)
{
    NiParticleSystemPtr system = test::MakeSystem(10);
    NiPSysData* data = system->GetPSysData();
    test::AddLiveParticles(data, 5);
    data->AddParticle();
    data->AddParticle();
    for (int i = 0; i < 4; ++i) {
        // Index 0 works each time because a removal keeps the remaining live particles packed from
        // slot 0.
        data->RemoveParticle(0);
    }
    data->CommitAddedParticles();
    EXPECT_EQ(data->GetActiveVertexCount(), 3) << "one live particle and the two added ones";
}

// Only a time smaller than the last one resets the system. A repeated time given straight to
// UpdateNow still runs the modifiers, hence three recorded updates for 1.0, 1.0 and 0.5.
TEST(NiParticleSystem, EqualTimesKeepParticlesAndASmallerTimeResetsBeforeTheModifiers)
{
    NiParticleSystemPtr system = test::MakeSystem(10);
    test::AddLiveParticles(system->GetPSysData(), 4);
    auto* recorder = new RecordingModifier("recorder", 0);
    system->AddModifier(recorder);
    system->UpdateNow(1.0f);
    system->UpdateNow(1.0f);
    EXPECT_EQ(system->GetPSysData()->GetActiveVertexCount(), 4);
    EXPECT_EQ(recorder->m_iResets, 0);
    system->UpdateNow(0.5f);
    EXPECT_EQ(recorder->m_iResets, 1);
    ASSERT_EQ(recorder->m_kUpdates.size(), 3u);
    // The recorder notes the live count as it runs, so 0 instead of 4 proves that the reset came
    // first.
    EXPECT_EQ(recorder->m_kUpdates[2], std::make_pair(0.5f, uint16_t{0})) << "emptied before the modifiers ran";
    EXPECT_EQ(system->GetLastUpdateTime(), 0.5f);
    // The low three change marks must all be set after the reset; the mask leaves other bits out
    // of the check.
    EXPECT_EQ(system->GetPSysData()->GetChangeMarks() & 7, 7);
}

TEST(NiPSysResetOnLoopCtlr, AWrapSetsResetOnceAndTheUpdateKeepsOnlyWhatItsModifiersAdd)
{
    NiParticleSystemPtr system = test::MakeSystem(10);
    auto* adder = new RecordingModifier("adder", 0);
    adder->m_bAddOnUpdate = true;
    system->AddModifier(adder);
    NiPointer<NiPSysResetOnLoopCtlr> loop = new NiPSysResetOnLoopCtlr();
    loop->SetKeyTimes(0.0f, 1.0f);
    loop->SetTarget(system);
    NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr();
    update->SetTarget(system);
    // The loop controller has to come first in the list: it sets the reset flag, and the update
    // controller acts on it later in the same pass.
    EXPECT_EQ(system->GetControllers(), loop.Get()) << "the update controller moved itself to the end";
    EXPECT_EQ(loop->GetNext(), update.Get());

    system->Update(0.9f);
    EXPECT_FALSE(system->GetResetSystem());
    system->GetPSysData()->AddParticle();  // emitted earlier in the next frame
    system->GetPSysData()->AddParticle();
    // Scaled time falls from 0.9 to 0.1, which counts as a wrap. The reset drops the two particles
    // added above and the one the adder left waiting at 0.9.
    system->Update(1.1f);  // scaled 0.1: the loop wrapped; the reset ran in this frame's update
    EXPECT_FALSE(system->GetResetSystem());
    EXPECT_EQ(adder->m_iResets, 1);
    EXPECT_EQ(system->GetPSysData()->GetActiveVertexCount(), 0);
    // Added particles are committed before the modifiers run, so the adder's new particle is still
    // waiting when the update ends.
    EXPECT_EQ(system->GetPSysData()->GetNumAddedParticles(), 1) << "the particle the update's modifier added";
    // Scaled time grows from 0.1 to 0.2, so the flag stays clear.
    system->Update(1.2f);
    EXPECT_EQ(adder->m_iResets, 1) << "no second reset without a wrap";
}

// The system's time is 3.0 * 2.0 + 0.5 = 6.5. Both key times are 0, and the value must still pass
// through unclamped.
TEST(NiPSysUpdateCtlr, RunsTheSystemWithItsFrequencyAndPhaseAndSkipsRepeatedTimes)
{
    NiParticleSystemPtr system = test::MakeSystem(4);
    auto* recorder = new RecordingModifier("recorder", 0);
    system->AddModifier(recorder);
    NiPointer<NiPSysUpdateCtlr> update = new NiPSysUpdateCtlr();
    update->SetFrequency(2.0f);
    update->SetPhase(0.5f);
    update->SetTarget(system);
    system->Update(3.0f);
    // The controller skips a time it has already run, unlike a direct UpdateNow, so only one
    // update is recorded.
    system->Update(3.0f);
    ASSERT_EQ(recorder->m_kUpdates.size(), 1u);
    EXPECT_EQ(recorder->m_kUpdates[0].first, 6.5f) << "not wrapped or clamped";
    EXPECT_EQ(update->GetBeginKeyTime(), 0.0f);
    EXPECT_EQ(update->GetEndKeyTime(), 0.0f);
    NiPointer<NiNode> node = new NiNode();
    EXPECT_FALSE(update->AcceptsTarget(node));
    EXPECT_TRUE(update->AcceptsTarget(system));
}

TEST(NiParticleSystem, WorldSpaceKeepsLiveParticlesWhereTheyWereBorn)
{
    NiPointer<NiNode> node = new NiNode();
    node->SetTranslate(NiPoint3(10.0f, 0.0f, 0.0f));
    NiParticleSystemPtr system = test::MakeSystem(4);
    node->AttachChild(system);
    NiPSysBoxEmitterPtr emitter = new NiPSysBoxEmitter();
    emitter->SetLifeSpan(10.0f);
    emitter->SetEmitterObj(node);
    system->AddModifier(emitter);
    system->AddModifier(new NiPSysPositionModifier());
    node->Update(0.0f);
    // In world space the system's own world transform stays at the origin, so vertices are world
    // positions. The transform inherited from the node is kept separately as the unmodified one.
    EXPECT_EQ(system->GetWorldTranslate(), NiPoint3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(system->GetUnmodifiedWorldTransform().m_Translate, NiPoint3(10.0f, 0.0f, 0.0f));

    test::ScriptedRandom random;
    const float age = 0.0f;
    emitter->EmitParticles(0.0f, 1, &age);
    // No update controller is attached, so the test calls UpdateNow itself to commit the emitted
    // particle.
    system->UpdateNow(0.0f);
    node->SetTranslate(NiPoint3(20.0f, 0.0f, 0.0f));
    // The node must be updated before the second emission, so that the emitter object's world
    // position is 20 by then.
    node->Update(1.0f);
    emitter->EmitParticles(1.0f, 1, &age);
    system->UpdateNow(1.0f);
    NiPSysData* data = system->GetPSysData();
    ASSERT_EQ(data->GetActiveVertexCount(), 2);
    EXPECT_EQ(data->GetVertices()[0], NiPoint3(10.0f, 0.0f, 0.0f)) << "stayed when the node moved";
    EXPECT_EQ(data->GetVertices()[1], NiPoint3(20.0f, 0.0f, 0.0f)) << "born at the new place";

    system->SetWorldSpace(false);
    // The changed setting shows in the world transform after the next scene update.
    node->Update(2.0f);
    EXPECT_EQ(system->GetWorldTranslate(), NiPoint3(20.0f, 0.0f, 0.0f)) << "local space follows the node";
}

TEST(NiParticleSystem, CopiesOwnTheirParticlesAndModifiers)
{
    NiParticleSystemPtr system = test::MakeSystem(4, true);
    test::AddLiveParticles(system->GetPSysData(), 2);
    system->AddModifier(new NiPSysPositionModifier());
    NiParticleSystemPtr copy = static_cast<NiParticleSystem*>(system->Clone());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->GetPSysData(), system->GetPSysData());
    EXPECT_TRUE(copy->IsEqualTo(system));
    ASSERT_EQ(copy->GetModifierCount(), 1u);
    EXPECT_NE(copy->GetModifierAt(0), system->GetModifierAt(0));
    EXPECT_EQ(copy->GetModifierAt(0)->GetSystem(), copy.Get());
    // This leaves the copy with slot 0 live. Slot 1 is still inside its array, so the write below
    // would show up in the source if the two shared storage.
    copy->GetPSysData()->RemoveParticle(0);
    copy->GetPSysData()->GetVertices()[1] = NiPoint3(7.0f, 7.0f, 7.0f);
    EXPECT_EQ(system->GetPSysData()->GetActiveVertexCount(), 2);
    // AddLiveParticles placed the source's second particle at x = 1, and it must still be there.
    EXPECT_EQ(system->GetPSysData()->GetVertices()[1], NiPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_FALSE(copy->IsEqualTo(system));
}

// Cloned alone, a modifier must not keep pointing at the source's system. Equality ignores this
// link: the copy without a system still equals the source that has one.
TEST(NiPSysModifier, ACopyMadeWithoutItsSystemGetsOneWhenAdded)
{
    NiParticleSystemPtr system = test::MakeSystem(2);
    NiPointer<NiPSysPositionModifier> modifier = new NiPSysPositionModifier();
    modifier->SetName("move");
    system->AddModifier(modifier);
    NiPointer<NiPSysModifier> copy = static_cast<NiPSysModifier*>(modifier->Clone());
    EXPECT_EQ(copy->GetSystem(), nullptr);
    EXPECT_TRUE(copy->IsEqualTo(modifier));
    NiParticleSystemPtr other = test::MakeSystem(2);
    other->AddModifier(copy);
    EXPECT_EQ(copy->GetSystem(), other.Get());
    // Removal clears the link to the system. The test's own pointer keeps the modifier alive for
    // the check that follows.
    other->RemoveModifier(copy);
    EXPECT_EQ(copy->GetSystem(), nullptr);
    EXPECT_EQ(other->GetModifierCount(), 0u);
}
