/*
 * Passes report lines to the log as "%ls" arguments, so percent signs stay literal, and launches
 * Notepad.
 */
#include "client/network/GmReport.h"

#include "client/shell/ShellLaunch.h"

cGmReport::cGmReport(const wchar_t* szName)
{
    m_kLog.Open(szName, true, true);
}

void cGmReport::Write(const wchar_t* szLine)
{
    WriteTextLog(&m_kLog, L"%ls", szLine);
}

bool cGmReport::Open() const
{
    return LaunchProgram(L"notepad.exe", m_kLog.GetPath());
}
