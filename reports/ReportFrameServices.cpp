/*
 * Holds one global pointer that is never deleted here, so a later Install replaces the earlier one
 * and ownership stays outside.
 */
#include "reports/ReportFrameServices.h"

namespace {
IReportFrameServices* s_pInstalled = nullptr;
}

void IReportFrameServices::Install(IReportFrameServices* services) { s_pInstalled = services; }

void IReportFrameServices::Uninstall(IReportFrameServices* services)
{
    if (s_pInstalled == services)
        s_pInstalled = nullptr;
}

IReportFrameServices* IReportFrameServices::Installed() { return s_pInstalled; }
