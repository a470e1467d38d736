#pragma once

// A question put to the person in a modal alert ("Save changes to …?"), answered by choosing one
// of its buttons. The window asks with a message box; tests answer from a script.

#include <QString>
#include <QStringList>

#include <optional>

namespace kv {

class Prompter
{
public:
    struct Question
    {
        QString message;
        QString informativeText;
        QStringList buttons; // in the order shown; the first is the default
    };

    virtual ~Prompter() = default;
    // The position of the chosen button in `buttons`; none when the alert was dismissed.
    virtual std::optional<qsizetype> ask(const Question& question) = 0;
};

} // namespace kv
