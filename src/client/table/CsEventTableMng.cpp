/*
 * Looks up timed-event, monthly, friendship and quiz records in five keyed maps and fills those
 * maps from the binary event file. The file's sections carry no tags, so _ReadFile must take them
 * in their fixed order, and g_nCountryCode decides whether the friendship section is expected at
 * all. Fixed-size texts are terminated before a record is stored. The maps own the records: a
 * pointer from a getter lasts until Delete runs or a later record replaces the one under its key.
 */
#include "client/table/CsEventTableMng.h"

#include "base/ParseDateTime.h"
#include "client/table/CsTableMng.h"
#include "client/table/FixedText.h"
#include "client/table/TableSection.h"

#include <ctime>
#include <memory>

CsEventTableMng* g_pEventTableMng = nullptr;

namespace {

// The smallest quiz question: its three values, an empty text and no answers.
constexpr size_t kSmallestExam = 3 * sizeof(int16_t) + 2 * sizeof(int32_t);
// The smallest answer: an empty text.
constexpr size_t kSmallestAnswer = sizeof(int32_t);

} // namespace

const CsEventTableMng::sEVENT* CsEventTableMng::GetEvent(int32_t nBase, int32_t nNumber) const
{
    // The sum is unsigned, so it wraps instead of overflowing. Login event 7 is key 30007; a
    // number of 10000 or more would reach into the next kind's keys.
    return FindRecord(m_mapEvent, static_cast<uint32_t>(nBase) + static_cast<uint32_t>(nNumber));
}

const CsEventTableMng::sMONTHLY* CsEventTableMng::GetMonthly(int32_t nBase, int32_t nNumber)
{
    // Because absent keys leave empty entries, code that walks this map must expect null records.
    return m_mapMonthly[static_cast<uint32_t>(nBase) + static_cast<uint32_t>(nNumber)].get();
}

const CsEventTableMng::sFRIENDLY* CsEventTableMng::GetFriendly(int32_t nKey) const
{
    return FindRecord(m_mapFriendly, static_cast<uint32_t>(nKey));
}

const CsEventTableMng::sEXAM* CsEventTableMng::GetExam(uint32_t nQuestionID) const
{
    // Stored ids are 16 bits wide, so the upper half is dropped before the search: 0x10005 finds
    // question 5.
    return FindRecord(m_mapExam, nQuestionID & 0xFFFFu);
}

const CsEventTableMng::sEXAM_TIME* CsEventTableMng::GetExamTime(uint32_t nQuizID) const
{
    return FindRecord(m_mapExamTime, nQuizID & 0xFFFFu);
}

void CsEventTableMng::ParseAttendanceDate(const char* szText, sDATE_TIME& kOut)
{
    if (szText == nullptr)
        return;
    // "2012-3-5 18:30:0" gives nYear 112, nMonth 2 and nDay 5.
    tm kTime{};
    ParseDateTime(&kTime, szText);
    kOut.nYear = kTime.tm_year;
    kOut.nMonth = kTime.tm_mon;
    kOut.nDay = kTime.tm_mday;
    kOut.nHour = kTime.tm_hour;
    kOut.nMinute = kTime.tm_min;
    kOut.nSecond = kTime.tm_sec;
}

void CsEventTableMng::Delete()
{
    // The attendance period is not in a map and has to be zeroed separately.
    m_kAttendanceStart = {};
    m_kAttendanceEnd = {};
    ClearRecordMap(m_mapEvent);
    ClearRecordMap(m_mapFriendly);
    ClearRecordMap(m_mapMonthly);
    ClearRecordMap(m_mapExam);
    ClearRecordMap(m_mapExamTime);
}

bool CsEventTableMng::_HasFriendlySection(int nCountryCode)
{
    return nCountryCode >= 100 && nCountryCode <= 104;
}

bool CsEventTableMng::_ReadFile(CsTableReader& kReader)
{
    if (!kReader.Read(m_kAttendanceStart) || !kReader.Read(m_kAttendanceEnd))
        return false;

    const bool bEvents = ReadPlainSection(
        kReader, m_mapEvent, [](const sEVENT& r) { return r.nKey; },
        [](sEVENT& kEvent) { TerminateFixedText(kEvent.szMessage); });
    if (!bEvents)
        return false;

    // With the wrong country code, the quiz section's count would be taken for this one's, and
    // everything after it would be misread.
    if (_HasFriendlySection(g_nCountryCode)) {
        uint32_t nPosition = 0;
        const bool bFriendly = ReadPlainSection<sFRIENDLY>(kReader, [&](const sFRIENDLY& kRecord) {
            auto pFriendly = std::make_unique<sFRIENDLY>(kRecord);
            TerminateFixedText(pFriendly->szText13);
            TerminateFixedText(pFriendly->szText14);
            // Three records get keys 0, 1 and 2 whatever their nEventID says.
            m_mapFriendly[nPosition++] = std::move(pFriendly);
            return true;
        });
        if (!bFriendly)
            return false;
    }

    // The && chain keeps the file order and stops at the first section that fails; sections
    // already stored stay in their maps.
    return _ReadExamSection(kReader) &&
           ReadPlainSection<sEXAM_TIME>(kReader,
                                        [this](const sEXAM_TIME& kRecord) {
                                            auto pTime = std::make_unique<sEXAM_TIME>(kRecord);
                                            TerminateFixedText(pTime->szText1);
                                            TerminateFixedText(pTime->szText2);
                                            TerminateFixedText(pTime->szStart);
                                            m_mapExamTime[kRecord.nQuizID] = std::move(pTime);
                                            return true;
                                        }) &&
           ReadPlainSection(
               kReader, m_mapMonthly, [](const sMONTHLY& r) { return r.nKey; },
               [](sMONTHLY& kMonthly) { TerminateFixedText(kMonthly.szText); });
}

bool CsEventTableMng::_ReadExamSection(CsTableReader& kReader)
{
    int32_t nCount = 0;
    if (!kReader.ReadCount(nCount, kSmallestExam))
        return false;
    for (int32_t i = 0; i < nCount; ++i) {
        auto pExam = std::make_unique<sEXAM>();
        int32_t nAnswers = 0;
        kReader.Read(pExam->nQuestionID);
        kReader.Read(pExam->nValue1);
        kReader.Read(pExam->nValue2);
        if (!ReadBinWideText(kReader, pExam->kText) || !kReader.ReadCount(nAnswers, kSmallestAnswer))
            return false;
        pExam->vecAnswer.resize(static_cast<size_t>(nAnswers));
        for (std::wstring& kAnswer : pExam->vecAnswer)
            if (!ReadBinWideText(kReader, kAnswer))
                return false;
        // std::move is only a cast here, so the key is still read from a live record before the
        // assignment takes it.
        m_mapExam[pExam->nQuestionID] = std::move(pExam);
    }
    return true;
}
