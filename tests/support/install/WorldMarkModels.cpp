/*
 * Builds minimal scene graphs in memory and saves each as a NIF file below a given folder, and
 * writes a few one-colour pictures beside them. The public functions that save models hold a
 * WritingEngine for their whole run; the model helpers create engine objects without starting one,
 * so they must be called under it. Each helper prepares the path, builds its tree below a
 * reference-counted root and hands just that root to the stream. A failed write makes the public
 * function return false.
 */
#include "support/install/WorldMarkModels.h"

#include "support/install/models/InstallFiles.h"

#include "engine/animation/controllers/NiTransformController.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/animation/keys/FloatKey.h"
#include "engine/animation/keys/NiTransformData.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"

namespace test {

// The demo marks pick their files from this list by searching for "/Mark_" and "/TargetMark_", so
// the forward slashes and these name beginnings matter as much as the order.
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

// One plain node.
bool WriteModel(const std::filesystem::path& kFolder, const char* szFile)
{
    const std::filesystem::path kPath = PrepareFile(kFolder, szFile);
    NiPointer<NiNode> spRoot = new NiNode;
    NifStream kStream;
    kStream.InsertTopObject(spRoot);
    return kStream.SaveFile(kPath.string().c_str());
}

// Two linear keys of one kind, at 0 and at the end.
template <class K>
AnimKey* TwoKeys(float fEnd, const typename K::ValueType& kFrom, const typename K::ValueType& kTo)
{
    // The keys come back as a pointer to the base type, but the array's stride is that of K: it
    // has to be indexed through the typed pointer, or the second key would be written at the wrong
    // place.
    AnimKey* pKeys = AnimKeyOps::CreateKeys(K::CONTENT, AnimKeyType::Linear, 2);
    K* pTyped = static_cast<K*>(pKeys);
    pTyped[0].m_fTime = 0.0f;
    pTyped[0].SetValue(kFrom);
    pTyped[1].m_fTime = fEnd;
    pTyped[1].SetValue(kTo);
    return pKeys;
}

// A damage number's motion: a root whose first child has a child, the root's transform keyed to rise
// from where the number starts.
bool WriteDamageMotion(const std::filesystem::path& kFolder, const char* szFile)
{
    const std::filesystem::path kPath = PrepareFile(kFolder, szFile);
    NiPointer<NiNode> spRoot = new NiNode;
    auto* pChild = new NiNode;
    spRoot->AttachChild(pChild);
    pChild->AttachChild(new NiNode);
    auto* pData = new NiTransformData();
    // Linear keys give a steady rise: half-way, at 0.75 s, the root stands at 75 of its 150 units.
    // The key count of 2 must match what TwoKeys creates.
    pData->ReplacePositionKeys(TwoKeys<PositionKey>(kDamageNumberSeconds, NiPoint3(0.0f, 0.0f, 0.0f),
                                                    NiPoint3(0.0f, 0.0f, kDamageNumberRise)),
                               2, AnimKeyType::Linear);
    // Equal keys at both ends hold the scale at 1 for the whole motion.
    pData->ReplaceScaleKeys(TwoKeys<FloatKey>(kDamageNumberSeconds, 1.0f, 1.0f), 2, AnimKeyType::Linear);
    auto* pController = new NiTransformController();
    pController->PutInterpolator(new NiTransformInterpolator(pData), 0);
    // Setting the target hangs the controller on the root, which is how it gets into the file: the
    // stream is given only the root.
    pController->SetTarget(spRoot);
    pController->SetKeyTimes(0.0f, kDamageNumberSeconds);
    NifStream kStream;
    kStream.InsertTopObject(spRoot);
    return kStream.SaveFile(kPath.string().c_str());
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
    // Stops at the first failure, so the files later in the list are then not written.
    for (const char* szFile : kWorldMarkFiles)
        if (!WriteModel(kFolder, szFile))
            return false;
    return true;
}

bool WriteBillboardFiles(const std::filesystem::path& kFolder)
{
    const WritingEngine kEngine;
    // Here a failure does not stop the rest: each write stands to the left of the && and so runs
    // whatever came before, while bOk remembers an earlier failure.
    bool bOk = true;
    for (const char* szFile :
         {"Data/interface/Number0.tga", "Data/interface/Number1.tga", "Data/interface/Number3.tga"})
        bOk = WritePicture(kFolder, szFile, PlainPicture(12, 4, kDamageNumberColour)) && bOk; // 6 x 2 numerals
    for (const char* szFile : {"Data/EtcObject/Damage.nif", "Data/EtcObject/DamageCri.nif"})
        bOk = WriteDamageMotion(kFolder, szFile) && bOk;
    return WriteModel(kFolder, "Data/EtcObject/QuestArrow.nif") && bOk;
}

} // namespace test
