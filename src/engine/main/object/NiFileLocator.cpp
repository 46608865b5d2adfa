/*
 * Proposes places to look for a file, one for each GetNextPath call: the path as given, without
 * its folder, then under the reference folder with and without the original folder. The setters do
 * not restart the sequence; only Reset does.
 */
#include "engine/main/object/NiFileLocator.h"

#include "engine/main/object/NiPathSplitter.h"
#include "engine/system/EnginePath.h"
#include "engine/system/EngineString.h"

#include <cstring>

void NiFileLocator::Reset()
{
    m_uiStep = 0;
}

void NiFileLocator::SetFilePath(const char* path)
{
    if (!path || !path[0]) {
        m_acFilePath[0] = '\0';
        return;
    }
    EngineStrcpy(m_acFilePath, sizeof(m_acFilePath), path);
    StandardizePath(m_acFilePath);
}

void NiFileLocator::SetReferencePath(const char* path)
{
    // Cleared first, so a path that cannot be split or joined leaves no reference folder.
    m_acReferenceDir[0] = '\0';
    if (!path || !path[0]) {
        return;
    }
    NiPathSplitter parts;
    if (!parts.Split(path)) {
        return;
    }
    // Without name and extension, Join yields the folder alone, including its drive.
    parts.m_acFname[0] = '\0';
    parts.m_acExt[0] = '\0';
    if (parts.Join(m_acReferenceDir, sizeof(m_acReferenceDir))) {
        StandardizePath(m_acReferenceDir);
    }
}

bool NiFileLocator::GetNextPath(char* output, size_t size)
{
    NiPathSplitter parts;
    parts.Split(m_acFilePath);
    // A reference folder longer than a directory part cannot be proposed whole; a cut one would
    // name the wrong file, so such a candidate is treated as one that does not fit.
    const bool referenceFits = std::strlen(m_acReferenceDir) < sizeof(parts.m_acDir);
    bool fits = true;
    switch (m_uiStep) {
    case 0:
        break;
    case 1:
        parts.m_acDrive[0] = '\0';
        parts.m_acDir[0] = '\0';
        break;
    case 2:
        fits = referenceFits;
        // The reference folder already carries any drive of its own.
        parts.m_acDrive[0] = '\0';
        // Must run before the next line overwrites the original folder.
        EngineStrcpy(parts.m_acSubDir, sizeof(parts.m_acSubDir), parts.m_acDir);
        EngineStrcpy(parts.m_acDir, sizeof(parts.m_acDir), m_acReferenceDir);
        break;
    case 3:
        fits = referenceFits;
        parts.m_acDrive[0] = '\0';
        EngineStrcpy(parts.m_acDir, sizeof(parts.m_acDir), m_acReferenceDir);
        break;
    default:
        // The step stays at 4, so later calls also return false until Reset.
        return false;
    }
    if (fits && parts.Join(output, size)) {
        StandardizePath(output);
    }
    // A candidate that does not fit still uses up its step and returns true, so the caller's loop
    // goes on to the next one.
    ++m_uiStep;
    return true;
}
