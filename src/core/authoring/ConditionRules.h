#pragma once

// What a step's condition offers and how a choice changes it: the subjects of the step's screen
// (its form fields, then the variables in sight) named by keys, the tests a subject allows, the
// columns a subject offers, and the condition a new "Only if" starts with.

#include "core/models/behaviour/ActionCondition.h"
#include "core/models/behaviour/ActionVerb.h"
#include "core/models/project/ProjectVariable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kv {

class KelvasterObject;
class KelvasterProject;
class KScreen;
using KScreenPtr = std::shared_ptr<KScreen>;
using KelvasterObjectPtr = std::shared_ptr<KelvasterObject>;

// One subject the condition's subject menu offers.
struct ConditionSubject
{
    QString key;
    QString title;
    QString symbol;        // empty: none
    QString leadingSymbol; // empty: none
};

class ConditionRules
{
public:
    // The words of a test in the test menu ("is empty", "is", "has a selected row" ...).
    static QString testTitle(ActionCondition::Test test);
    // The tests offered: all eleven, without the two row tests when the subject is no control.
    static QList<ActionCondition::Test> offeredTests(const ActionCondition& condition);
    // "THE QUESTION" for a branch, "ONLY IF" for every other verb.
    static QString header(ActionVerb verb);

    // A new condition: the first field of the screen's form as its subject, "is not empty".
    static ActionConditionPtr fresh(const KScreenPtr& screen);

    // The subjects of the step's screen: its form fields, then the variables in sight (those of the
    // step's module among them), the inputs of the step's module and the app's settings.
    static QList<ConditionSubject> subjects(const KelvasterProject& project, const KScreenPtr& screen,
                                            const std::optional<QUuid>& module = std::nullopt);
    static QString subjectKey(const ActionCondition& condition);
    // Writes the subject the key names; an unknown key clears the object and keeps the rest.
    static void setSubject(ActionCondition& condition, const QString& key, const KelvasterProject& project,
                           const KScreenPtr& screen, const std::optional<QUuid>& module = std::nullopt);

    // The columns of the condition's subject object, or none when no column menu is shown: the app's
    // facts for the app object, the bound table's columns otherwise.
    static std::optional<QStringList> columns(const KelvasterProject& project, const ActionCondition& condition);
    // The column the menu's choice stands for: none for the empty text ("its text").
    static std::optional<QString> columnOfChoice(const QString& choice);
};

} // namespace kv
