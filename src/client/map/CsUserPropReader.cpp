/*
 * Finds a model's property text and hands it out token by token. Every read goes through
 * NextToken, which moves forward and reuses one buffer, so a name must be copied before the next
 * read.
 */
#include "client/map/CsUserPropReader.h"

#include "engine/main/object/NiObjectNET.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/object/NiStringExtraData.h"

#include <cstdlib>

const char* CsUserPropReader::FindText(const NiObjectNET* pObject)
{
    if (pObject == nullptr)
        return nullptr;
    // Extra data of that name but of another class counts as no text.
    const auto* pString = NiTypeCastTo<NiStringExtraData>(pObject->FindExtraDataByName(EXTRA_DATA_NAME));
    return pString != nullptr ? pString->GetValue().CStr() : nullptr;
}

CsUserPropReader::CsUserPropReader(const char* szText)
{
    m_kReader.Init(szText);
}

const char* CsUserPropReader::NextToken()
{
    return m_kReader.NextField(m_szToken);
}

int32_t CsUserPropReader::NextInt()
{
    int32_t nValue = 0;
    // The result is ignored, so a missing value and a written 0 look alike; TryNextInt tells them
    // apart.
    TryNextInt(nValue);
    return nValue;
}

float CsUserPropReader::NextFloat()
{
    const char* szToken = NextToken();
    return szToken != nullptr ? static_cast<float>(std::atof(szToken)) : 0.0f;
}

bool CsUserPropReader::TryNextInt(int32_t& nValue)
{
    const char* szToken = NextToken();
    // atoi reads leading digits only: "12ab" gives 12 and "ab" gives 0. At the end of the text a
    // default already in nValue is overwritten with 0.
    nValue = szToken != nullptr ? std::atoi(szToken) : 0;
    return szToken != nullptr;
}

const char* CsUserPropReader::NextName()
{
    const char* szToken = NextToken();
    return szToken != nullptr ? szToken : "";
}
