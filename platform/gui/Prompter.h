#pragma once

#include <QString>

class QWidget;

namespace Pelix {

// Message boxes of the program. While quiet (automation, batch runs) nothing
// modal is shown: the text goes to the log and the silent answer is given.
class Prompter
{
public:
    enum class Answer { Ok, Yes, No, Cancel, Retry };
    // YesNoDefaultNo: Yes and No, No the default button.
    enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel, RetryCancel, YesNoDefaultNo };
    enum class Icon { Information, Warning, Error, Question };

    static void SetQuiet(bool quiet);
    static bool IsQuiet();

    static Answer Message(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::Information,
                          Answer silentAnswer = Answer::Ok, QWidget* parent = nullptr);
};

} // namespace Pelix
