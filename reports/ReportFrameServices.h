#pragma once

namespace Pelix {
class CVutViewGrid;
}

// The title of the grid form of the Output report.
inline constexpr const char* kGridOutputTitle = "Grid Output";

// What the report views ask of the main frame, which installs itself.
class IReportFrameServices
{
public:
    virtual ~IReportFrameServices() = default;

    // Opens a new "Grid Output" view of the active document; null when there
    // is no document or the view failed to open (the frame says why).
    virtual Pelix::CVutViewGrid* OpenGridOutputView() = 0;

    // The installed frame (null: none); Uninstall only removes that one.
    static void Install(IReportFrameServices* services);
    static void Uninstall(IReportFrameServices* services);
    static IReportFrameServices* Installed();
};
