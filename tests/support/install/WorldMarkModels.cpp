#include "support/install/WorldMarkModels.h"

#include "support/ImageFileWriters.h"

#include "engine/main/NiCoreLibrary.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"
#include "engine/system/EngineStartup.h"

#include <fstream>
#include <vector>

namespace test {

const char* const kWorldMarkFiles[18] = {
    "Data/Effect/System/Pelko_Gate.nif",     "Data/EtcObject/MovePoint.nif",
    "Data/EtcObject/TargetMark_Green.nif",   "Data/EtcObject/TargetMark_Red.nif",
    "Data/EtcObject/TargetMark_Blue.nif",    "Data/EtcObject/Mark_Train.nif",
    "Data/EtcObject/Mark_Normal.nif",        "Data/EtcObject/Mark_Talk.nif",
    "Data/EtcObject/Mark_QT_LevelSoon.nif",  "Data/EtcObject/Mark_QT_RecvMain.nif",
    "Data/EtcObject/Mark_QT_RecvSub.nif",    "Data/EtcObject/Mark_QT_Event.nif",
    "Data/EtcObject/Mark_QT_RecvRepeat.nif", "Data/EtcObject/Mark_Qustion_G.nif",
    "Data/EtcObject/Mark_Qustion_R.nif",     "Data/EtcObject/FigureTamer.nif",
    "Data/EtcObject/FigurePelko.nif",        "Data/EtcObject/FigureEmployment.nif",
};

namespace {

// The engine for the writing: the running one, or one started here and stopped at the end of the scope
// (a program that writes an install before, or without, starting its own).
class WritingEngine
{
public:
    WritingEngine() : m_bStarted(!EngineIsStarted())
    {
        if (!m_bStarted)
            return;
        NiCoreLibraryInstall();
        EngineStartup(nullptr);
    }
    ~WritingEngine()
    {
        if (m_bStarted)
            EngineShutdown();
    }
    WritingEngine(const WritingEngine&) = delete;
    WritingEngine& operator=(const WritingEngine&) = delete;

private:
    bool m_bStarted;
};

// The path below the folder, its folders made.
std::filesystem::path PrepareFile(const std::filesystem::path& kFolder, const char* szFile)
{
    const std::filesystem::path kPath = kFolder / szFile;
    std::error_code kError;
    std::filesystem::create_directories(kPath.parent_path(), kError);
    return kPath;
}

// A chain of iDepth nodes, each the first child of the one before.
bool WriteModel(const std::filesystem::path& kFolder, const char* szFile, int iDepth = 1)
{
    const std::filesystem::path kPath = PrepareFile(kFolder, szFile);
    NiPointer<NiNode> spRoot = new NiNode;
    NiNode* pLast = spRoot;
    for (int i = 1; i < iDepth; ++i) {
        auto* pChild = new NiNode;
        pLast->AttachChild(pChild);
        pLast = pChild;
    }
    NifStream kStream;
    kStream.InsertTopObject(spRoot);
    return kStream.SaveFile(kPath.string().c_str());
}

// A picture file below the folder, its directories made on the way.
bool WritePicture(const std::filesystem::path& kFolder, const char* szFile, const TgaFile& kTga)
{
    const std::vector<uint8_t> kBytes = kTga.Bytes();
    std::ofstream kFile(PrepareFile(kFolder, szFile), std::ios::binary);
    kFile.write(reinterpret_cast<const char*>(kBytes.data()), static_cast<std::streamsize>(kBytes.size()));
    return static_cast<bool>(kFile);
}

// A 32-bit top-down picture of one opaque colour (0xRRGGBB).
TgaFile PlainPicture(uint16_t uWidth, uint16_t uHeight, uint32_t uColour)
{
    TgaFile kTga;
    kTga.width = uWidth;
    kTga.height = uHeight;
    kTga.depth = 32;
    kTga.descriptor = 0x28;
    const uint8_t aPixel[4] = {uint8_t(uColour), uint8_t(uColour >> 8), uint8_t(uColour >> 16), 0xFF};
    kTga.pixels.reserve(size_t(uWidth) * uHeight * 4);
    for (size_t i = 0; i < size_t(uWidth) * uHeight; ++i)
        kTga.pixels.insert(kTga.pixels.end(), aPixel, aPixel + 4);
    return kTga;
}

} // namespace

bool WriteLogoPicture(const std::filesystem::path& kFolder)
{
    return WritePicture(kFolder, kLogoPictureFile,
                        PlainPicture(kLogoPictureWidth, kLogoPictureHeight, kLogoPictureColour));
}

bool WriteLoginPanelPicture(const std::filesystem::path& kFolder)
{
    return WritePicture(kFolder, kLoginPanelPictureFile,
                        PlainPicture(kLoginPanelPictureWidth, kLoginPanelPictureHeight, kLoginPanelPictureColour));
}

bool WriteWorldMarkModel(const std::filesystem::path& kFolder, const char* szFile)
{
    const WritingEngine kEngine;
    return WriteModel(kFolder, szFile);
}

bool WriteWorldMarkModels(const std::filesystem::path& kFolder)
{
    const WritingEngine kEngine;
    for (const char* szFile : kWorldMarkFiles)
        if (!WriteModel(kFolder, szFile))
            return false;
    return true;
}

bool WriteBillboardFiles(const std::filesystem::path& kFolder)
{
    const WritingEngine kEngine;
    bool bOk = true;
    for (const char* szFile :
         {"Data/interface/Number0.tga", "Data/interface/Number1.tga", "Data/interface/Number3.tga"})
        bOk = WritePicture(kFolder, szFile, PlainPicture(12, 4, 0xFFFFFF)) && bOk; // the numeral grid: 6 x 2 cells
    for (const char* szFile : {"Data/EtcObject/Damage.nif", "Data/EtcObject/DamageCri.nif"})
        bOk = WriteModel(kFolder, szFile, 3) && bOk;
    return WriteModel(kFolder, "Data/EtcObject/QuestArrow.nif") && bOk;
}

} // namespace test
