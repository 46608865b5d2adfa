/*
 * Produces the files that the cache and loader tests read, and helps them wait for the loader's
 * threads. SceneFolder makes a temporary folder the current directory and routes engine file opens
 * through a counting factory, so a test can tell whether a path was opened again or served from
 * memory. The factory and its counters are shared by the whole process, so only one SceneFolder
 * should be alive at a time. ModelDatFile builds a model table in memory, and WaitFor polls with a
 * time limit.
 */
#include "LoaderTestSupport.h"

#include "engine/animation/sequences/NiControllerSequence.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/object/NifStream.h"
#include "engine/system/EngineFile.h"
#include "support/ByteWriter.h"
#include "support/animation/AnimatedModel.h"
#include "support/animation/KfmFileWriter.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace object_test {

namespace {

// Guards s_kOpens, since files may be opened on loader threads while the test thread reads the
// counts.
std::mutex s_kOpenLock;
std::map<std::string, int32_t> s_kOpens;

NiBufferedFile* CountingFactory(const char* szPath, NiFileMode eMode, unsigned int nBufferSize)
{
    {
        // The lock covers only the counter and is released before the real open, so slow file
        // access does not hold up other threads. The attempt is counted even if the open then
        // fails.
        std::lock_guard<std::mutex> kGuard(s_kOpenLock);
        ++s_kOpens[szPath];
    }
    return EngineDefaultFileFactory(szPath, eMode, nBufferSize);
}

// Backslashes of the game's paths become folders on disk.
std::string DiskPath(const std::string& kName)
{
    std::string kOut = kName;
    for (char& c : kOut)
        if (c == '\\')
            c = '/';
    return kOut;
}

} // namespace

// m_kCwd is built from m_kDir and so relies on being declared after it; it is also destroyed
// first, before the folder itself.
SceneFolder::SceneFolder() : m_kCwd(m_kDir.Path())
{
    std::lock_guard<std::mutex> kGuard(s_kOpenLock);
    s_kOpens.clear();
    SetEngineFileFactory(CountingFactory);
}

SceneFolder::~SceneFolder()
{
    SetEngineFileFactory(nullptr);
}

void SceneFolder::WriteModel(const std::string& kName)
{
    const std::filesystem::path kPath = m_kDir / DiskPath(kName);
    std::filesystem::create_directories(kPath.parent_path());
    test::AnimatedModel kModel = test::BuildAnimatedModel();
    test::WriteNifFile(kPath.string(), { kModel.root });
}

void SceneFolder::WriteNonNode(const std::string& kName)
{
    const std::filesystem::path kPath = m_kDir / DiskPath(kName);
    std::filesystem::create_directories(kPath.parent_path());
    // The file is a valid NIF that loads normally, so a test reaches the case where the top object
    // cannot be cast to a node.
    NiPointer<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    test::WriteNifFile(kPath.string(), { spMaterial });
}

void SceneFolder::WriteActor(const std::string& kName, const std::vector<int32_t>& kMoreLoopIds)
{
    const std::filesystem::path kPath = m_kDir / DiskPath(kName);
    const std::filesystem::path kFolder = kPath.parent_path();
    std::filesystem::create_directories(kFolder);
    test::AnimatedModel kModel = test::BuildAnimatedModel();
    test::WriteNifFile((kFolder / "actor_model.nif").string(), { kModel.root });

    test::ClipSpec kRun("Run");
    kRun.begin = 0.0f;
    kRun.end = 1.0f;
    kRun.cycle = NiControllerSequence::LOOP;
    kRun.tracks = { { "Bip01", { 0, 0, 5 }, { 0, 0, 9 } } };
    kRun.textKeys = { { 0.0f, "start" }, { 1.0f, "end" } };
    test::ClipSpec kWalk("Walk");
    kWalk.begin = 0.0f;
    kWalk.end = 2.0f;
    kWalk.tracks = { { "Bip01", { 1, 2, 3 }, { 11, 2, 3 } } };
    kWalk.textKeys = { { 0.0f, "start" }, { 0.5f, "hit" }, { 2.0f, "end" } };
    test::ClipSpec kBite("Bite");
    kBite.begin = 0.0f;
    kBite.end = 0.5f;
    kBite.tracks = { { "Bip01", { 0, 7, 0 }, { 0, 8, 0 } } };
    kBite.textKeys = { { 0.0f, "start" }, { 0.5f, "end" } };
    NiPointer<NiControllerSequence> spRun = test::BuildClip(kRun);
    NiPointer<NiControllerSequence> spWalk = test::BuildClip(kWalk);
    NiPointer<NiControllerSequence> spBite = test::BuildClip(kBite);
    // The KFM refers to clips by their position in this file, so the insertion order Run, Walk,
    // Bite must match the indices 0, 1 and 2 given to the sequences below.
    NifStream kClips;
    for (NiControllerSequence* pClip : { static_cast<NiControllerSequence*>(spRun), static_cast<NiControllerSequence*>(spWalk), static_cast<NiControllerSequence*>(spBite) })
        kClips.InsertTopObject(pClip);
    // Holds a reference to each extra clip until SaveFile has written them all.
    std::vector<NiPointer<NiControllerSequence>> kLoops;
    for (const int32_t nId : kMoreLoopIds) {
        test::ClipSpec kLoop(kRun);
        kLoop.name = "Loop" + std::to_string(nId); // sequence names are unique within the actor
        kLoops.push_back(test::BuildClip(kLoop));
        kClips.InsertTopObject(kLoops.back());
    }
    kClips.SaveFile((kFolder / "actor_moves.kf").string().c_str());

    test::KfmSpec kSpec;
    kSpec.modelPath = "actor_model.nif";
    kSpec.modelRoot = "Scene Root";
    kSpec.sequences = { { 901101, "actor_moves.kf", 0, {} }, { 901301, "actor_moves.kf", 1, {} }, { 901505, "actor_moves.kf", 2, {} } };
    // Extra clips follow the three fixed ones: ids 901102 and 901203 would get indices 3 and 4, in
    // the order in which they were inserted above.
    int32_t nIndex = 3;
    for (const int32_t nId : kMoreLoopIds)
        kSpec.sequences.push_back({ nId, "actor_moves.kf", nIndex++, {} });
    m_kDir.WriteFile(DiskPath(kName), test::KfmBinary(kSpec));
}

int32_t SceneFolder::Opens(const std::string& kPath) const
{
    // The lookup is by exact text, so the same file asked for with backslashes and with forward
    // slashes is counted under two keys.
    std::lock_guard<std::mutex> kGuard(s_kOpenLock);
    auto kIt = s_kOpens.find(kPath);
    return kIt != s_kOpens.end() ? kIt->second : 0;
}

std::vector<uint8_t> ModelDatFile(uint32_t nModel, const std::vector<GroupSpec>& kGroups)
{
    // Fields are written in reading order with fixed text widths, and each count comes before its
    // list. The sizes are 4 bytes for the model count, 196 for the model, 16 per group header, 192
    // per event and 68 per shader key, so one group with one event and one shader makes 476 bytes.
    test::ByteWriter kFile;
    kFile.U32(1);
    kFile.U32(nModel).FixedText("Data\\" + std::to_string(nModel) + ".kfm", 160).F32(1).F32(1).F32(1)
        .I32(static_cast<int32_t>(kGroups.size())).Zeros(16);
    for (const GroupSpec& kGroup : kGroups) {
        // Both counts stand in the group header, with the repeat value between them; all events
        // then come before the first shader key.
        kFile.I32(kGroup.nAniID).I32(static_cast<int32_t>(kGroup.kEvents.size())).I32(kGroup.nRepeat)
            .I32(static_cast<int32_t>(kGroup.kShaders.size()));
        for (const EventSpec& kEvent : kGroup.kEvents) {
            // The 100 is the scale in percent, and the single byte is padded with three zeros to
            // fill four bytes.
            kFile.F32(kEvent.fTime).I32(kEvent.nType).I32(kEvent.nValue).FixedText(kEvent.kText, 128).U32(kEvent.dwFlags)
                .F32(0).F32(0).F32(0).F32(100).U8(0).Zeros(3);
            for (int i = 0; i < 7; ++i)
                kFile.F32(0);
        }
        for (const auto& [kName, nType] : kGroup.kShaders)
            kFile.FixedText(kName, 32).I32(nType).U32(1).U32(2).U32(3).U32(4).Zeros(16);
    }
    // The bytes contain zeros, so they are copied by the string's full length and not as a C
    // string.
    const std::string kText = kFile.Str();
    return std::vector<uint8_t>(kText.begin(), kText.end());
}

bool WaitFor(const std::function<bool()>& kCondition, const std::function<void()>& kStep)
{
    // 2000 rounds of 5 ms give at least 10 seconds before giving up. The condition is tested
    // before the step, so one that already holds returns without running kStep.
    for (int i = 0; i < 2000; ++i) {
        if (kCondition())
            return true;
        // The default kStep is empty, and calling an empty std::function throws.
        if (kStep)
            kStep();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last check catches a condition that came true during the final step or sleep.
    return kCondition();
}

} // namespace object_test
