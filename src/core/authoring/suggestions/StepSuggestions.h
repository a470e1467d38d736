#pragma once

// The ready-made offers that fit the object, trigger and screen of a step list being built, and the
// small questions about the project they ask. Everything here reads the project and changes nothing.

#include "core/authoring/suggestions/StepOffer.h"
#include "core/models/behaviour/StepOwner.h"
#include "core/values/DatabaseTable.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kv {

class KelvasterObject;
class KelvasterProject;
class KelvaModule;
class KScreen;
class KTextField;
class KListBox;
class KMap;
class KImageView;

struct StepSuggestions
{
    using ObjectPtr = std::shared_ptr<KelvasterObject>;
    using ScreenPtr = std::shared_ptr<KScreen>;
    using TextFieldPtr = std::shared_ptr<KTextField>;
    using ListBoxPtr = std::shared_ptr<KListBox>;

    // At most six offers for the step list, in the order they were made; none for a module or for a
    // handler whose object is gone.
    static QList<StepOffer> offers(const StepOwner& owner, const ScreenPtr& screen, const KelvasterProject& project);
    // The one offer to take after the last of the owner's steps (`steps`, its top-level list): the
    // first of the first three offers that brings a verb the steps do not use yet. None while the
    // owner has no step, after a step that ends the flow, or when every such offer repeats.
    static std::optional<StepOffer> nextOffer(const QList<ActionRulePtr>& steps, const StepOwner& owner,
                                              const ScreenPtr& screen, const KelvasterProject& project);

    // Values the families share.
    static QList<ObjectPtr> boundObjects(const QList<ObjectPtr>& objects);
    static QString buttonWords(const KelvasterObject& object);
    static bool handlersFillScreen(const QList<ScreenPtr>& screens, const ScreenPtr& screen);
    static bool modulesFillScreen(const QList<std::shared_ptr<KelvaModule>>& modules, const ScreenPtr& screen);
    static std::optional<DatabaseTable> formTable(const QList<TextFieldPtr>& fields, const QList<DatabaseTable>& tables);
    static bool isShownAsSheet(const KelvasterProject& project, const ScreenPtr& screen);

    // The common tail.
    static QStringList stepSignatures(const QList<ActionRulePtr>& steps);
    static QList<StepOffer> dropRepeats(const QList<StepOffer>& offers, const QSet<QString>& existing);

    // Lookups.
    static bool hasOfferWithPrefix(const QList<StepOffer>& offers, const QString& prefix);
    static std::optional<DatabaseTable> firstMultiColumnTable(const QList<DatabaseTable>& tables);
    static std::shared_ptr<KMap> firstMap(const QList<ObjectPtr>& objects);
    static TextFieldPtr firstRequiredField(const QList<TextFieldPtr>& fields);
    template <typename T>
    static std::shared_ptr<T> firstOther(const QList<std::shared_ptr<T>>& objects, const ObjectPtr& object)
    {
        for (const auto& each : objects)
            if (each.get() != object.get()) return each;
        return nullptr;
    }
    static std::optional<DatabaseTable> tableNamed(const QString& name, const KelvasterProject& project);
    static std::optional<DatabaseTable> firstTableNamed(const QList<DatabaseTable>& tables, const QString& name);
    static std::optional<QString> boundTable(const KelvasterObject& object);
    static ListBoxPtr sourceList(const QList<ListBoxPtr>& listBoxes, const KelvasterProject& project,
                                 const ScreenPtr& screen);
    static ScreenPtr newRecordScreen(const KelvasterProject& project, const ScreenPtr& screen);
    static std::optional<DatabaseTable> childTable(const QList<DatabaseTable>& tables, const QString& name);
    static QList<DatabaseTable> outsideTables(const QList<DatabaseTable>& tables);
    static QList<ObjectPtr> screenObjectsShowing(const KScreen& screen, const QList<DatabaseTable>& tables);
    static QList<ObjectPtr> objectsShowingOutsideTables(const QList<ScreenPtr>& screens,
                                                        const QList<DatabaseTable>& tables);
    static QList<ObjectPtr> allFormFields(const QList<ScreenPtr>& screens);
    static QStringList fieldLabels(const QList<TextFieldPtr>& fields);
    static QString theTextOf(const KelvasterObject& object);
    static bool isContactField(const KTextField& field);
    static TextFieldPtr firstContactField(const QList<TextFieldPtr>& fields);
    static std::shared_ptr<KImageView> firstImageView(const QList<ObjectPtr>& objects);
    static bool hasSaveOffer(const QList<StepOffer>& offers);
    static bool hasCloseOffer(const QList<StepOffer>& offers);
    static bool sameTitle(const StepOffer& a, const StepOffer& b) { return a.title == b.title; }
    // Whether the lower-case text holds one of the words as a plain substring.
    static bool containsAnyWord(const QStringList& words, const QString& text);

    // Detail screen and the shared offers.
    static int matchingColumnCount(const DatabaseTable& table, const QStringList& texts);
    static bool fillsTable(const KScreen& screen, const KelvasterProject& project, const QString& tableName);
    static ScreenPtr detailScreen(const std::optional<QString>& tableName, const KelvasterProject& project,
                                  const ScreenPtr& screen);
    static std::optional<StepOffer> detailOffer(const ObjectPtr& tapped, const std::optional<QString>& tableName,
                                                const KelvasterProject& project, const ScreenPtr& screen);
    static StepOffer writeBackOffer(const DatabaseTable& table, bool isSheet);
    static StepOffer deleteRecordOffer(const ListBoxPtr& list, const QString& table,
                                       const QList<ListBoxPtr>& listBoxes, bool isSheet);

    // Lookups of the control families.
    static ObjectPtr fieldForSwitch(const QList<ObjectPtr>& fields, const KelvasterObject& theSwitch);
    static std::optional<QString> firstOtherColumn(const QStringList& columns, const QString& name);
    static std::optional<DatabaseTable> firstOtherMultiColumnTable(const QList<DatabaseTable>& tables,
                                                                   const std::optional<QString>& cameraTable);
    static std::optional<DatabaseColumn> firstDateColumn(const QList<DatabaseColumn>& columns);
    static std::optional<QString> firstDateLikeName(const QStringList& names);
    static StepOffer dropPinOffer(const ObjectPtr& map, const QString& word);
    static StepOffer distanceToPinOffer(const ObjectPtr& readout, const ObjectPtr& map);

    // Objects of a run of form fields, by class: text fields include text areas; the rest compare
    // the exact class.
    static QList<TextFieldPtr> textFieldObjects(const QList<ObjectPtr>& objects);
    static QList<ListBoxPtr> listBoxObjects(const QList<ObjectPtr>& objects);
    static QList<ObjectPtr> labelObjects(const QList<ObjectPtr>& objects);
    static QList<ObjectPtr> formFieldsOf(const ScreenPtr& screen);
};

} // namespace kv
