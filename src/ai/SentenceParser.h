#pragma once

// The reader of sentences a person says about what should happen when an event of a design object
// fires. Step sentences as the narration tells them are read back by their forms (`StepPhrases`,
// `StepSentenceReader`), surely; other words by fixed word lists, which make a step only when the
// sentence gives every value it needs. The parts no rule reads surely are handed back as they were
// written. Quoted texts and clauses are those of `SentenceText`, which the test sentences' reader
// reads with too.

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KelvasterObject.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvaModule.h"
#include "core/values/DatabaseTable.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kv {

class KelvasterProject;

// The members of one class among the objects, in their order; a text area is a text field.
QList<KelvasterObjectPtr> textFieldObjects(const QList<KelvasterObjectPtr>& objects);
QList<KelvasterObjectPtr> labelObjects(const QList<KelvasterObjectPtr>& objects);
QList<KelvasterObjectPtr> datePickerObjects(const QList<KelvasterObjectPtr>& objects);
QList<KelvasterObjectPtr> imageViewObjects(const QList<KelvasterObjectPtr>& objects);
QList<KelvasterObjectPtr> listBoxObjects(const QList<KelvasterObjectPtr>& objects);
QList<KelvasterObjectPtr> mapObjects(const QList<KelvasterObjectPtr>& objects);
QList<KelvasterObjectPtr> cameraObjects(const QList<KelvasterObjectPtr>& objects);

// A language a text can be translated into: its code and its English name.
struct TranslationLanguage
{
    QString code;
    QString name;
};
// "device" first, then the languages in their fixed order.
const QList<TranslationLanguage>& translationLanguages();

namespace SentenceParser {

struct Reading
{
    QList<ActionRulePtr> steps;
    QStringList unclear;
};

// The steps the sentence tells, and each piece of it that was not understood, as written.
Reading parse(const QString& sentence, const KelvasterObjectPtr& object, const KScreenPtr& screen,
              const KelvasterProject& project);
// An "if …, then …, otherwise …" sentence as one branch step; none when the sentence is no such
// sentence or neither part gives a step.
std::optional<Reading> readBranch(const QString& sentence, const KelvasterObjectPtr& object,
                                  const KScreenPtr& screen, const KelvasterProject& project);
// The verbs a step read from a sentence may have on an object of the kind.
QList<ActionVerb> allowedVerbs(ObjectKind kind);

// ---- Clauses ------------------------------------------------------------------------------------
// One step for one clause by the word rules, or none when they cannot make one surely.
ActionRulePtr readClause(const QString& clause, const QSet<ActionVerb>& allowed,
                         const KelvasterObjectPtr& object, const KScreenPtr& screen,
                         const KelvasterProject& project);

// ---- Conditions ---------------------------------------------------------------------------------
ActionConditionPtr readCondition(const QString& condition, const KScreenPtr& screen,
                                 const KelvasterProject& project);
// The control a condition means by "the field", "the list" or "the switch" of the form.
KelvasterObjectPtr impliedControl(const QString& condition, const KScreenPtr& screen);

// ---- Named things (the clause lowercased with a space at each end) --------------------------------
QList<KelvasterObjectPtr> allObjects(const QList<KScreenPtr>& screens);
KelvasterObjectPtr namedTextField(const QList<KelvasterObjectPtr>& formTextFields, const QString& clause);
KelvasterObjectPtr namedListBox(const QList<KelvasterObjectPtr>& objects, const QString& clause);
KelvasterObjectPtr namedMap(const QList<KelvasterObjectPtr>& objects, const QString& clause);
KelvasterObjectPtr namedImageView(const QList<KelvasterObjectPtr>& objects, const QString& clause);
KScreenPtr namedScreen(const KelvasterProject& project, const QString& clause);
const DatabaseTable* namedTable(const KelvasterProject& project, const QString& clause);
const DatabaseTable* tableNamedExactly(const std::optional<QString>& name, const KelvasterProject& project);
KelvasterObjectPtr searchField(const QList<KelvasterObjectPtr>& formTextFields);
KelvasterObjectPtr locationField(const QList<KelvasterObjectPtr>& formTextFields);
KelvasterObjectPtr dueField(const QList<KelvasterObjectPtr>& formTextFields);
const DatabaseTable* bestTableForForm(const QList<DatabaseTable>& tables,
                                      const QList<KelvasterObjectPtr>& formTextFields);
const DatabaseTable* firstWideTable(const QList<DatabaseTable>& tables);
qsizetype matchingFieldCount(const DatabaseTable& table, const QList<KelvasterObjectPtr>& textFields);

bool isShownAsSheet(const QList<KScreenPtr>& screens, const KScreen& screen);
KScreenPtr detailScreen(const QList<KScreenPtr>& screens, const KScreenPtr& current);
KScreenPtr screenWithTextField(const QList<KScreenPtr>& screens, const KScreenPtr& current);
KelvaModulePtr moduleNamed(const QList<KelvaModulePtr>& modules, const QString& clause);
std::shared_ptr<AppArea> areaNamed(const QList<std::shared_ptr<AppArea>>& areas, const QString& clause);
std::optional<QString> firstNameContained(const QStringList& names, const QString& clause);
KelvasterObjectPtr controlNamed(const QString& clause, const QList<KelvasterObjectPtr>& formFields);
// The first switch of the form the clause calls by its name or by its caption.
KelvasterObjectPtr switchNamed(const QString& clause, const QList<KelvasterObjectPtr>& formFields);
KelvasterObjectPtr firstOther(const QList<KelvasterObjectPtr>& objects, const KelvasterObjectPtr& object);

// ---- Data steps ---------------------------------------------------------------------------------
// The text of a text field, as a step reads it; none without a field.
std::optional<ValueRef> textOf(const KelvasterObjectPtr& field);
void configureTable(ActionRule& step, const DatabaseTable* table);
void configureDelete(ActionRule& step, const KelvasterObjectPtr& listBox, const DatabaseTable* table,
                     const QString& clause);
void configureLoad(ActionRule& step, const KelvasterObjectPtr& listBox, const KelvasterProject& project,
                   const QString& clause);
void configureFilter(ActionRule& step, const KelvasterObjectPtr& listBox, const DatabaseTable* table,
                     const std::optional<QString>& column, const KelvasterObjectPtr& field);
void configureLookup(ActionRule& step, const KelvasterObjectPtr& output, const DatabaseTable* table,
                     const KelvasterObjectPtr& input);

// ---- Making a step and reading its values ---------------------------------------------------------
// A fresh step of the verb, configured; none when the verb is not allowed.
ActionRulePtr makeStep(ActionVerb verb, const QSet<ActionVerb>& allowed,
                       const std::function<void(ActionRule&)>& configure = {});
std::optional<QString> distanceInMetres(const QString& clause);
std::optional<QString> searchTerm(const QString& clause);
std::optional<QString> placeName(const QString& clause);
std::optional<QString> messageText(const QString& clause);
QString formula(const QString& clause);
std::optional<QString> webAddress(const QString& clause);
std::optional<TranslationLanguage> languageNamed(const QList<TranslationLanguage>& languages,
                                                 const QString& clause);

} // namespace SentenceParser

} // namespace kv
