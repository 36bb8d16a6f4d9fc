#pragma once

#include <QString>

#include <functional>

namespace Pelix {

// The usage log: events such as "file::open::kvd" go to the program's log
// (category "kerv.usage") and to the sink when one is set.
void LogEvent(const QString& tag);
void SetUsageLogSink(std::function<void(const QString&)> sink);

} // namespace Pelix
