/*
 * Adapts the data trade centre's scene to the screen interface by passing each step on to it, and
 * does nothing in those steps until Setup has made the scene.
 */
#include "client/app/flow/DataTradeCenterScreen.h"

#include "client/windows/event/datatrade/CDataTradeCenter.h"

namespace Flow {

DataTradeCenterScreen::DataTradeCenterScreen() = default;

// Defined here because unique_ptr needs the complete CDataTradeCenter to delete it, and the header
// only declares that class.
DataTradeCenterScreen::~DataTradeCenterScreen() = default;

bool DataTradeCenterScreen::Setup()
{
    m_pScene = std::make_unique<CDataTradeCenter>();
    // On false the scene object stays, but CScreenFlow::LoadScreen then leaves out Load, so Init
    // is not called.
    return m_pScene->BindContents();
}

void DataTradeCenterScreen::Load()
{
    if (m_pScene != nullptr)
        m_pScene->Init();
}

void DataTradeCenterScreen::UpdateOverWorld(float fFrameTime, int nMouseResult)
{
    if (m_pScene != nullptr)
        m_pScene->Update(fFrameTime, nMouseResult);
}

void DataTradeCenterScreen::Render3D()
{
    if (m_pScene != nullptr)
        m_pScene->Render();
}

void DataTradeCenterScreen::ResetDevice()
{
    if (m_pScene != nullptr)
        m_pScene->Reset();
}

} // namespace Flow
