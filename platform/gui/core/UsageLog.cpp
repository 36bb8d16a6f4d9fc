#include "platform/gui/core/UsageLog.h"

#include <QLoggingCategory>

namespace Pelix {

namespace {
Q_LOGGING_CATEGORY(lcUsage, "kerv.usage")
std::function<void(const QString&)>& Sink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}
} // namespace

void LogEvent(const QString& tag)
{
    qCInfo(lcUsage).noquote() << tag;
    if (Sink())
        Sink()(tag);
}

void SetUsageLogSink(std::function<void(const QString&)> sink) { Sink() = std::move(sink); }

} // namespace Pelix
