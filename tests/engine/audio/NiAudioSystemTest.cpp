// The audio system and its listener: start-up, units, the listener's update, library registration.
#include "AudioTestSupport.h"

#include "engine/audio/NiMilesAudioSystem.h"
#include "engine/audio/NiMilesListener.h"
#include "engine/audio/NiMilesSource.h"
#include "engine/main/object/NifStream.h"
#include "platform/miles/MilesTestHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the objects that exist once the libraries are installed. The default direction and units
// tested here hold only while other tests restore what they change on these shared objects.
TEST(NiAudioSystem, TheLibraryMakesTheSingletonWithAListener)
{
    NiAudioSystem* system = NiAudioSystem::GetAudioSystem();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system, g_AudioSystem);
    EXPECT_TRUE(NiIsKindOfClass<NiMilesAudioSystem>(system));
    ASSERT_NE(system->GetListener(), nullptr);
    EXPECT_TRUE(NiIsKindOfClass<NiMilesListener>(system->GetListener()));
    EXPECT_EQ(system->GetUnitsPerMeter(), 1.0f);
    EXPECT_EQ(system->GetListener()->GetDirection(), NiPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(system->GetListener()->GetUp(), NiPoint3(0.0f, 1.0f, 0.0f));

    // Creation by class name: the existing objects, a new 3D source, nothing for the abstract source.
    EXPECT_EQ(NifStream::FindCreateFunction("NiMilesAudioSystem")(), system);
    // The base class names lead to the same existing objects as the Miles names, so a file that
    // uses either one reaches the single system or listener.
    EXPECT_EQ(NifStream::FindCreateFunction("NiAudioSystem")(), system);
    EXPECT_EQ(NifStream::FindCreateFunction("NiMilesListener")(), system->GetListener());
    EXPECT_EQ(NifStream::FindCreateFunction("NiAudioListener")(), system->GetListener());
    EXPECT_EQ(NifStream::FindCreateFunction("NiAudioSource")(), nullptr);
    // The smart pointer takes the new source and releases it at the end of the test.
    NiAudioSourcePtr source = static_cast<NiAudioSource*>(NifStream::FindCreateFunction("NiMilesSource")());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetSourceType(), NiAudioSource::TYPE_3D);
}

TEST(NiAudioSystem, StartupCallsThePlatformInOrder)
{
    // The log must be made before the audio system starts, or the start-up calls would be missed.
    test::CallLog log;
    test::StartedAudio audio;
    AUDIO_REQUIRE_OUTPUT(audio);
    const auto& lines = log.Lines();
    // At least three, because StartedAudio also sets the units after Startup, which can add
    // further calls.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "AIL_set_redist_directory(\"Data\\NP\\Sound\")");
    EXPECT_EQ(lines[1], "AIL_quick_startup(1, 0, 44100, 16, 16)");
    EXPECT_EQ(lines[2], "AIL_quick_handles(&, 0, 0)");
    EXPECT_NE(audio.System()->GetDriver(), nullptr);
}

TEST(NiAudioSystem, AFailedStartupLeavesTheDriverEmpty)
{
    // This switch is global to the platform hooks. It is turned off straight after the one Startup
    // call, before the other checks, so that later tests can start the system.
    MilesTestHooks::SetFailStartup(true);
    NiMilesAudioSystem* system = NiTypeCastTo<NiMilesAudioSystem>(NiAudioSystem::GetAudioSystem());
    test::CallLog log;
    EXPECT_FALSE(system->Startup("Data\\NP\\Sound"));
    MilesTestHooks::SetFailStartup(false);
    EXPECT_EQ(system->GetDriver(), nullptr);
    // Once the quick start-up has failed, Startup must stop and not go on to ask for the driver
    // handle.
    EXPECT_TRUE(log.Calls("AIL_quick_handles").empty());
    EXPECT_NE(std::string(system->GetLastError()), "");
}

TEST(NiAudioSystem, UnitsPerMeter)
{
    test::StartedAudio audio;
    AUDIO_REQUIRE_OUTPUT(audio);
    NiMilesAudioSystem* system = audio.System();
    // Made after the system has started, so the log begins empty and holds only the calls of this
    // test.
    test::CallLog log;
    for (float refused : {0.0f, -1.0f}) {
        EXPECT_FALSE(system->SetUnitsPerMeter(refused));
    }
    EXPECT_TRUE(log.Lines().empty()) << "a refused value changes no distance factor";
    EXPECT_EQ(system->GetUnitsPerMeter(), 1.0f);
    EXPECT_TRUE(system->SetUnitsPerMeter(2.0f));
    EXPECT_EQ(system->GetUnitsPerMeter(), 2.0f);
    ASSERT_EQ(log.Lines().size(), 1u);
    // The driver is logged as # and an identifier that can change between runs, so only the start
    // and the end of the line are compared.
    EXPECT_EQ(log.Lines()[0].rfind("AIL_set_3D_distance_factor(#", 0), 0u) << log.Lines()[0];
    // The platform gets the inverse of the units: 2 units per meter give a distance factor of 1 /
    // 2 = 0.5.
    EXPECT_NE(log.Lines()[0].find(", 0.5)"), std::string::npos) << log.Lines()[0];
    EXPECT_EQ(AIL_3D_distance_factor(system->GetDriver()), 0.5f);
}

TEST(NiAudioSystem, ListenerUpdateSendsItsWorldPlace)
{
    test::StartedAudio audio;
    AUDIO_REQUIRE_OUTPUT(audio);
    NiMilesAudioSystem* system = audio.System();
    NiAudioListener* listener = system->GetListener();
    listener->SetTranslate(NiPoint3(1.0f, 2.0f, 3.0f));
    // The qualified name runs the base class update directly. It brings the world position in line
    // with the new translation, which the system's update then sends.
    listener->NiAVObject::Update(0.0f);

    test::CallLog log;
    system->Update(0.0f, false);
    EXPECT_TRUE(log.Lines().empty()) << "update-all false updates nothing";

    system->Update(0.0f, true);
    const auto position = log.Calls("AIL_set_listener_3D_position");
    ASSERT_EQ(position.size(), 1u);
    // The z value changes sign on its way to the platform, so (1, 2, 3) arrives as (1, 2, -3).
    EXPECT_NE(position[0].find(", 1, 2, -3)"), std::string::npos) << position[0];
    const auto orientation = log.Calls("AIL_set_listener_3D_orientation");
    ASSERT_EQ(orientation.size(), 1u);
    // Direction (1, 0, 0) is followed by up (0, 1, 0), each with z negated. Negating a float zero
    // gives negative zero, hence the -0 in the text.
    EXPECT_NE(orientation[0].find(", 1, 0, -0, 0, 1, -0)"), std::string::npos) << orientation[0];
    const auto velocity = log.Calls("AIL_set_listener_3D_velocity_vector");
    ASSERT_EQ(velocity.size(), 1u);
    EXPECT_NE(velocity[0].find(", 0, 0, -0)"), std::string::npos) << velocity[0];
    EXPECT_EQ(log.Find("AIL_set_listener_3D_position"), 0) << "position, orientation, velocity in order";

    EXPECT_EQ(listener->GetPosition(), NiPoint3(1.0f, 2.0f, 3.0f));
    NiPoint3 direction, up;
    listener->GetOrientation(direction, up);
    EXPECT_EQ(direction, NiPoint3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(up, NiPoint3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(listener->GetVelocity(), NiPoint3(0.0f, 0.0f, 0.0f));
    // Moves the shared listener back to the origin and refreshes its world position, so later
    // tests do not start from (1, 2, 3).
    listener->SetTranslate(NiPoint3(0.0f, 0.0f, 0.0f));
    listener->NiAVObject::Update(0.0f);
}

TEST(NiAudioSystem, SourcesAreUpdatedInCreationOrder)
{
    NiAudioSystem* system = NiAudioSystem::GetAudioSystem();
    NiAudioSourcePtr first = system->CreateSource(NiAudioSource::TYPE_3D);
    NiAudioSourcePtr second = system->CreateSource(NiAudioSource::TYPE_AMBIENT);
    const auto& sources = system->GetSources();
    ASSERT_GE(sources.size(), 2u);
    // Walks back from the end of the list, because sources made elsewhere may stand before these
    // two.
    auto it = sources.end();
    EXPECT_EQ(*--it, second.Get());
    EXPECT_EQ(*--it, first.Get());
    // A referenced source is not removed; a destroyed one is.
    const size_t before = sources.size();
    system->RemoveSource(first);
    EXPECT_EQ(sources.size(), before);
    // Drops the only reference, which destroys the source and takes it off the list. The variable
    // sources refers to the system's own list, so its size shows the change at once.
    first = nullptr;
    EXPECT_EQ(sources.size(), before - 1);
    EXPECT_EQ(sources.back(), second.Get());
}

TEST(NiAudioSystem, EqualityComparesUnitsOnly)
{
    NiMilesAudioSystem a;
    NiMilesAudioSystem b;
    EXPECT_TRUE(a.IsEqualTo(&b));
    // The qualified call runs the base version of the setter, without virtual dispatch. These two
    // systems were never started, and only the stored units need to differ.
    b.NiAudioSystem::SetUnitsPerMeter(2.0f);
    EXPECT_FALSE(a.IsEqualTo(&b));
}

TEST(NiAudioSystem, DestructionAfterShutdownClosesThePlatformOnce)
{
    test::CallLog log;
    // A second system beside the singleton, started and shut down as the sound manager does.
    auto* system = new NiMilesAudioSystem();
    // The test holds its own reference, so the matching DecRefCount destroys the system. The
    // failure path below must release it too before leaving the test.
    system->IncRefCount();
    if (!system->Startup("Data\\NP\\Sound")) {
        system->DecRefCount();
        FAIL() << "no sound output device under this Wine (" << AIL_last_error()
               << "); tools/test sets ALSA's null device as the default";
    }
    system->Shutdown();
    // Destruction follows an explicit Shutdown, and the counts below must still be 1: the
    // destructor may not close the driver or the platform a second time.
    system->DecRefCount();
    EXPECT_EQ(log.Calls("AIL_close_digital_driver").size(), 1u);
    EXPECT_EQ(log.Calls("AIL_quick_shutdown").size(), 1u);
    EXPECT_EQ(log.Calls("AIL_shutdown").size(), 1u);
}

}  // namespace
