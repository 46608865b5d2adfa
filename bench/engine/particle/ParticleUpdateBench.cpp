// One particle-system update over 10,000 live particles with the age/death, rotation and position
// modifiers, against a plain loop doing the same arithmetic over arrays of the same size. Before
// timing, both must leave the same ages, angles and positions after one step.
#include "support/Bench.h"

#include "engine/animation/NiAnimationLibrary.h"
#include "engine/main/NiCoreLibrary.h"
#include "engine/particle/NiPSysAgeDeathModifier.h"
#include "engine/particle/NiPSysPositionModifier.h"
#include "engine/particle/NiPSysRotationModifier.h"
#include "engine/particle/NiParticleLibrary.h"
#include "engine/particle/NiParticleSystem.h"
#include "engine/system/EngineStartup.h"

#include <cstdio>
#include <vector>

namespace {

// Must stay within uint16_t, which the loops here and the particle indices use.
constexpr uint16_t kParticles = 10000;
constexpr float kStep = 1.0f / 60.0f;

// The plain loop's copy of the particle state, one array per quantity. Element i stands for the
// system's particle i, which is how Run compares them.
struct PlainParticles {
    std::vector<NiPoint3> positions;
    std::vector<NiPoint3> velocities;
    std::vector<float> ages, lifeSpans, lastUpdates, angles, speeds;
};

// Gives both sides the same starting state. The plain arrays grow in loop order while the system's
// are written at the index AddParticle returns, so the later comparison by i needs a system that
// starts empty and hands out indices from 0 upwards.
void Fill(NiPSysData* data, PlainParticles& plain)
{
    for (uint16_t i = 0; i < kParticles; ++i) {
        const uint16_t index = data->AddParticle();
        // The remainders vary the direction between neighbours: particle 20 gets 0.01 * 7 = 0.07
        // in x and 0.02 * 6 = 0.12 in y.
        const NiPoint3 velocity(0.01f * (i % 13), 0.02f * (i % 7), 1.0f);
        data->GetVertices()[index] = NiPoint3(static_cast<float>(i), 0.0f, 0.0f);
        // Age and last update start at 0, and the life span of 1.0e6 is far beyond the time
        // simulated here. No particle dies, so the count stays constant and the indices on both
        // sides keep matching.
        data->GetParticleInfo()[index] = {velocity, 0.0f, 1.0e6f, 0.0f, 0, 0};
        data->GetRotationAngles()[index] = 0.0f;
        data->GetRotationSpeeds()[index] = 0.5f + 0.001f * i;
        // Position and speed are read back from the system, not computed again, so both sides
        // start from identical floats.
        plain.positions.push_back(data->GetVertices()[index]);
        plain.velocities.push_back(velocity);
        plain.ages.push_back(0.0f);
        plain.lifeSpans.push_back(1.0e6f);
        plain.lastUpdates.push_back(0.0f);
        plain.angles.push_back(0.0f);
        plain.speeds.push_back(data->GetRotationSpeeds()[index]);
    }
    data->CommitAddedParticles();
}

// What the three modifiers do, written out over plain arrays.
void PlainStep(PlainParticles& p, float time)
{
    // All three passes work out the elapsed time from lastUpdates, so only the last one may move
    // it on. Updating it earlier would leave the later passes with an elapsed time of zero.
    for (int i = kParticles - 1; i >= 0; --i) {
        p.ages[i] += time - p.lastUpdates[i];
    }
    for (size_t i = 0; i < kParticles; ++i) {
        float angle = p.angles[i] + (time - p.lastUpdates[i]) * p.speeds[i];
        // An angle past five full turns restarts at 0; a smaller one loses whole turns until it is
        // at most one, so 7.0 becomes about 0.717. The reset bounds the number of subtractions
        // however long the step was.
        if (angle > 31.415928f) {
            angle = 0.0f;
        } else {
            while (angle > 6.2831855f) {
                angle -= 6.2831855f;
            }
        }
        p.angles[i] = angle;
    }
    for (size_t i = 0; i < kParticles; ++i) {
        p.positions[i] += p.velocities[i] * (time - p.lastUpdates[i]);
        p.lastUpdates[i] = time;
    }
}

int Run()
{
    NiParticleSystemPtr system = new NiParticleSystem(new NiPSysData(kParticles, false, false, false, true));
    auto* ageDeath = new NiPSysAgeDeathModifier();
    // The orders 0, 1 and 2 put age, rotation and position in the same sequence as the three
    // passes of PlainStep.
    ageDeath->SetOrder(0);
    auto* rotation = new NiPSysRotationModifier();
    rotation->SetOrder(1);
    auto* position = new NiPSysPositionModifier();
    position->SetOrder(2);
    system->AddModifier(ageDeath);
    system->AddModifier(rotation);
    system->AddModifier(position);
    NiPSysData* data = system->GetPSysData();
    PlainParticles plain;
    Fill(data, plain);

    // The step at time 0 has no elapsed time and moves nothing in the plain arrays. The step to
    // kStep is therefore the one whose results are compared.
    system->UpdateNow(0.0f);
    PlainStep(plain, 0.0f);
    system->UpdateNow(kStep);
    PlainStep(plain, kStep);
    // The floats are compared without a tolerance, so PlainStep has to keep the same operations in
    // the same order as the modifiers; even a regrouped sum could fail here.
    for (uint16_t i = 0; i < kParticles; ++i) {
        if (data->GetVertices()[i] != plain.positions[i] || data->GetRotationAngles()[i] != plain.angles[i] ||
            data->GetParticleInfo()[i].m_fAge != plain.ages[i]) {
            std::printf("the system and the plain loop disagree on particle %u\n", static_cast<unsigned int>(i));
            return 1;
        }
    }

    // The clock goes on from the checked step and advances in every round, because repeating a
    // time would give zero elapsed time. With the default 7 rounds and the warm-up, it ends at 9
    // steps, or 0.15 s.
    float systemTime = kStep;
    const bench::sTIMING systemTiming = bench::Measure([&] {
        systemTime += kStep;
        system->UpdateNow(systemTime);
    });
    // The plain loop needs its own clock, since its rounds run after all those of the system. Both
    // sides see the same sequence of times.
    float plainTime = kStep;
    const bench::sTIMING plainTiming = bench::Measure([&] {
        plainTime += kStep;
        PlainStep(plain, plainTime);
    });
    // A count below kParticles would mean that the system had less work per round than the plain
    // loop, which handles all of them each time.
    std::printf("%u live particles, %u left after the timed updates\n", static_cast<unsigned int>(kParticles),
                static_cast<unsigned int>(data->GetActiveVertexCount()));
    bench::Report("UpdateNow", kParticles, "particles", systemTiming, plainTiming, "plain loop");
    return 0;
}

} // namespace

// The particle system lives inside Run, so it is released before EngineShutdown.
int main()
{
    NiCoreLibraryInstall();
    NiAnimationLibraryInstall();
    NiParticleLibraryInstall();
    EngineStartup(nullptr);
    const int result = Run();
    EngineShutdown();
    return result;
}
