#include "platform/gui/core/WindowPlacement.h"

#include "platform/util/Profile.h"

#include <algorithm>
#include <cstdlib>

namespace Pelix {

namespace {
const char* const kSection = "Settings";
const char* const kRectKey = "MainWindowRect";
const char* const kShowKey = "MainWindowShow";
} // namespace

bool ReadPelixWindowPlacement(WindowPlacement& placement)
{
    const auto settings = Util::OpenPelixProfile(QString::fromLatin1(kSection));
    const QVariant rect = settings->value(QString::fromLatin1(kRectKey));
    if (!rect.isValid())
        return false;
    placement.m_rcNormal = rect.toRect();
    placement.m_nShowCmd = settings->value(QString::fromLatin1(kShowKey), 1).toInt();
    return true;
}

void WritePelixWindowPlacement(const WindowPlacement& placement)
{
    const auto settings = Util::OpenPelixProfile(QString::fromLatin1(kSection));
    settings->setValue(QString::fromLatin1(kRectKey), placement.m_rcNormal);
    settings->setValue(QString::fromLatin1(kShowKey), placement.m_nShowCmd);
}

WindowPlacement ClampPlacement(WindowPlacement placement)
{
    QRect& rect = placement.m_rcNormal;
    rect.setWidth(std::max(rect.width(), kMinWindowWidth));
    rect.setHeight(std::max(std::abs(rect.height()), kMinWindowHeight));
    if (placement.m_nShowCmd == 2)
        placement.m_nShowCmd = 1;
    return placement;
}

} // namespace Pelix
