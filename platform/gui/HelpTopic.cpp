#include "platform/gui/HelpTopic.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace Pelix::Help
{
namespace
{
constexpr const char* kTopicProperty = "helpTopic";

std::function<void(int)>& Handler()
{
    static std::function<void(int)> handler;
    return handler;
}

// F1 on any widget: the key reaches the focused widget first, so its chain
// of parents decides the topic.
class F1Filter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        const int topic = TopicFor(static_cast<QWidget*>(watched));
        if (topic <= 0)
            return false;
        Request(topic);
        return true;
    }
};
} // namespace

void SetTopic(QWidget& widget, int topic) { widget.setProperty(kTopicProperty, topic); }

int TopicFor(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        const QVariant topic = widget->property(kTopicProperty);
        if (topic.isValid() && topic.toInt() > 0)
            return topic.toInt();
    }
    return 0;
}

void Request(int topic)
{
    if (Handler())
        Handler()(topic);
}

void SetHandler(std::function<void(int)> handler) { Handler() = std::move(handler); }

void InstallF1Filter(QObject& owner) { qApp->installEventFilter(new F1Filter(&owner)); }
} // namespace Pelix::Help
