#pragma once

#include <functional>

class QObject;
class QWidget;

// Context help: a window names its help topic in its "helpTopic" property
// (a plain dynamic property, or a Q_PROPERTY when the topic follows the
// window's state). F1 anywhere in the program asks the nearest window up the
// parent chain for its topic and hands it to the program's help, which the
// main window installs.
namespace Pelix::Help
{
void SetTopic(QWidget& widget, int topic);
// The topic of the widget or of its nearest ancestor that names one; 0 when none does.
int TopicFor(const QWidget* widget);
// Opens help on the topic through the installed handler (nothing without one).
void Request(int topic);
void SetHandler(std::function<void(int)> handler);
// Watches the whole application for F1 and requests the focused window's topic.
void InstallF1Filter(QObject& owner);
} // namespace Pelix::Help
