#include "platform/framework/CDC.h"

#include "platform/framework/CException.h"
#include "platform/framework/CWnd.h"

CPaintDC::CPaintDC(CWnd* wnd) : m_ps{}, m_hWnd(wnd->m_hWnd)
{
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
    if (!m_hDC)
        throw CResourceException();
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* wnd) : m_windowDC(wnd->m_hWnd)
{
    m_hDC = m_windowDC;
    if (!m_hDC)
        throw CResourceException();
}
