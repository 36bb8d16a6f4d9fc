#pragma once

namespace Pelix {
class CommandRegistry;
class ViewRegistry;
} // namespace Pelix

// Registers the report views: "Output" (with its frame), its grid form
// "Grid Output" and the summary report, opened as "Results Summary Table"
// and found as "Summary Output".
void RegisterReportViews(Pelix::ViewRegistry& views, Pelix::CommandRegistry& commands);
