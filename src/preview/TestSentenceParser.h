#pragma once

// Finding what a person's sentence is about: the control or screen it names, the list box a check
// is most likely about, the subject of an expectation and the screen a tap leads to. The test
// sentence reader, the step sentence reader's conditions and the answers about the running app
// read sentences with these.

#include "core/models/objects/KScreen.h"
#include "core/models/objects/KelvasterObject.h"
#include "core/models/project/KelvaModule.h"
#include "core/values/DatabaseTable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kv {

class AppArea;

class KelvasterProject;
class KListBox;

// True when the text holds one of the words as a plain substring.
bool containsAnyWord(const QStringList& words, const QString& text);

// "The app is "Shop", about Orders, Items; its areas are Sales; it has 4 screens."
QString appSentence(const KelvasterProject& project);

namespace TestSentenceParser {

// Which classes a search for a named control favours.
enum class Preference {
    tapPreferred,
    typePreferred,
    switchPreferred,
    choicePreferred,
    tabPreferred,
    anyControl,
    listPreferred,
    valuePreferred,
    askPreferred,
};

struct ControlMatch
{
    KelvasterObjectPtr object;
    QString words; // the lowercased text that named it
};

// What an expectation is about: a control or a table, never both.
struct Subject
{
    KelvasterObjectPtr control;
    std::optional<DatabaseTable> table;
    QString words;
};

bool containsAny(const QString& text, const QStringList& words);

// Each name and text of the design a sentence may hold, as it stands: the screens' names and titles,
// the names, captions and placeholders of the controls (and with `pickerOptions` the options of the
// pickers), the areas', tables' and columns' names.
void eachDesignText(const KelvasterProject& project, bool pickerOptions, const std::function<void(const QString&)>& take);
// Those texts but the pickers' options, trimmed and lowercased, each once, the longest first.
QStringList designTexts(const KelvasterProject& project);
// While one is held, designTexts of that project answers from what it gathered when it was made:
// a sentence is read against one state of the design, and its clauses ask many times.
class HeldDesignTexts
{
public:
    explicit HeldDesignTexts(const KelvasterProject& project);
    ~HeldDesignTexts();
    HeldDesignTexts(const HeldDesignTexts&) = delete;
    HeldDesignTexts& operator=(const HeldDesignTexts&) = delete;

private:
    friend QStringList designTexts(const KelvasterProject& project);
    const KelvasterProject* m_project;
    QStringList m_texts;
    HeldDesignTexts* m_outer;
};
// The lowercased text with each name or text of the design that stands in it as a whole word
// blanked out, character for character, except those in `keep`: the words a rule looks for are
// then found only where the person wrote them, never inside a name ("LabelOpenTickets").
QString withoutDesignTexts(const QString& lowered, const KelvasterProject& project,
                           const QSet<QString>& keep = {});

// The control the text names as a whole word, ignoring case: a longer name wins; on equal length
// a favoured class and the current screen (else the first screen) each add a little, and the
// earlier find keeps a tie. Strict drops every control the preference does not favour.
std::optional<ControlMatch> findControl(const QString& text, const KScreenPtr& screen,
                                        const KelvasterProject& project, bool strict, Preference preference);
std::optional<ControlMatch> findAnyControl(const QString& text, const KScreenPtr& screen,
                                           const KelvasterProject& project);
// The texts a person may call the object by (its name, its label, a field's placeholder, its name
// after its kind word), lowercased: words the finders match as a whole.
QStringList namesOf(const KelvasterObject& object);

// What a tap the text speaks of lands on: a tile of an area grid, named by its area, or a control
// that takes taps (a button, a bar button, a tab item, a list). The screen is searched first and
// the other screens only when it has nothing of that name; within a screen the longest name wins.
struct TapTarget
{
    KelvasterObjectPtr object; // the control, or the area grid of the tile
    KScreenPtr screen;
    std::shared_ptr<AppArea> area; // the tile's area; none for a control
};
std::optional<TapTarget> findTapTarget(const QString& text, const KScreenPtr& screen,
                                       const KelvasterProject& project);
// The screen whose name, title or name after "Screen" the text holds as a whole word; the
// longest wins.
KScreenPtr findScreen(const QString& text, const KelvasterProject& project);

// The screen holding the object, else the fallback, else the first screen.
KScreenPtr screenOf(const KelvasterObject& object, const KelvasterProject& project,
                    const KScreenPtr& fallback);
// The first list box of the screen's form, else of the screen that opens it, else of any screen.
std::shared_ptr<KListBox> listToCheck(const KScreenPtr& screen, const KelvasterProject& project);
// The first screen, in project order, with a control whose handler opens or presents the screen.
KScreenPtr openerOf(const QUuid& screenID, const KelvasterProject& project);
// The first module with that id.
KelvaModulePtr moduleWithID(const KelvasterProject& project, const std::optional<QUuid>& id);
// What a checking clause is about: a list, a table or a control it names.
std::optional<Subject> findSubject(const QString& clause, const KScreenPtr& screen,
                                   const KelvasterProject& project);
// Moves the screen to the one a tap on the object leads to in the design; leaves it when the tap
// leads nowhere that can be told.
void screenAfterTap(const KelvasterObject& tapped, const KScreenPtr& current, const KelvasterProject& project,
                    KScreenPtr& screen);

} // namespace TestSentenceParser

} // namespace kv
