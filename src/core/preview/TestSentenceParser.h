#pragma once

// Finding what a person's sentence is about: the control it names, the screen that holds a
// control, the list box a sentence most likely means, and one sentence that names the app. The
// answers about the running app and app tests read sentences with these.

#include "core/models/objects/KScreen.h"
#include "core/models/objects/KelvasterObject.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace kv {

class KelvasterProject;
class KListBox;

// True when the text holds one of the words as a plain substring.
bool containsAnyWord(const QStringList& words, const QString& text);

// "The app is "Shop", about Orders, Items; its areas are Sales; it has 4 screens."
QString appSentence(const KelvasterProject& project);

struct TestSentenceParser
{
    // The control the sentence names by its name or its wording, as a whole word ignoring case; the
    // longest name wins, a little ahead for lists, buttons and text fields and for the given
    // screen's own controls, which are searched first.
    static KelvasterObjectPtr controlNamed(const QString& sentence, const KScreenPtr& screen,
                                           const KelvasterProject& project);
    // The project screen holding the control, else the given screen, else the first screen.
    static KScreenPtr screenOfControl(const KelvasterObject& control, const KelvasterProject& project,
                                      const KScreenPtr& screen);
    // The first list box of the given screen, else of the screen that opens it, else of any screen.
    static std::shared_ptr<KListBox> likelyListBox(const KScreenPtr& screen, const KelvasterProject& project);
};

} // namespace kv
