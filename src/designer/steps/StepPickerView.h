#pragma once

// The catalogue from which a person picks the next step of a handler or a module: what is likely
// here, what the object can do, recipes, the app-wide steps and every step by family, or the steps
// a typed word finds. A pick is handed to the caller as a list of new steps; the picker itself
// never changes the project.

#include "core/authoring/suggestions/StepOffer.h"
#include "core/models/behaviour/StepOwner.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/ObjectKind.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace kv {

class KelvasterProject;
class KelvaModule;
using KelvaModulePtr = std::shared_ptr<KelvaModule>;
class ProjectStore;
class StepPickerRow;

class StepPickerView : public QWidget
{
    Q_OBJECT

public:
    using Picked = std::function<void(const QList<ActionRulePtr>&)>;

    StepPickerView(ProjectStore& store, StepOwner owner, KScreenPtr screen, ObjectKind verbKind, Picked onPicked,
                   bool embedded, QWidget* parent = nullptr);
    ~StepPickerView() override;

    // The height of the catalogue on its own where the screen has room, and the least it takes on
    // a low screen (its search bar and a few rows).
    static constexpr int usualHeight = 480;
    static constexpr int leastHeight = 180;
    QSize sizeHint() const override;

    // The recipes of the screen, for the Recipes grid.
    static QList<StepOffer> recipes(const StepOwner& owner, const KScreenPtr& screen, const KelvasterProject& project);
    // The verbs the typed text finds among the kind's verbs, in catalogue order, all of them.
    static QList<ActionVerb> foundVerbs(const QString& query, ObjectKind verbKind);
    // The project's modules whose names hold the typed text, in project order; the Found section
    // lists them after the verbs.
    static QList<KelvaModulePtr> foundModules(const QString& query, const KelvasterProject& project);
    // The heading of the Likely section, before it is upper-cased.
    QString likelyTitle() const;

    QLineEdit* searchField() const { return m_search; }
    // The section headings as shown (upper case), in order.
    QStringList sectionTitles() const;
    // Every row shown now, in order; the one with the title in the section with the heading, if given.
    QList<StepPickerRow*> rows() const;
    StepPickerRow* row(const QString& title, const QString& section = {}) const;
    std::optional<ActionVerbGroup> openFamily() const { return m_openFamily; }
    void toggleFamily(ActionVerbGroup group);

    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addSection(QVBoxLayout* column, const QString& heading, QWidget* body);
    QWidget* offerRows(const QList<StepOffer>& offers);
    QWidget* recipeGrid(const QList<StepOffer>& offers);
    StepPickerRow* verbRow(ActionVerb verb, const QString& title, ActionRulePtr prefilled, int indent);
    // A step of the verb as the catalogue adds it.
    ActionRulePtr catalogueStep(ActionVerb verb) const;
    QWidget* everyStep(const KelvasterProject& project);
    StepPickerRow* moduleRow(const KelvaModule& module, QWidget* parent);
    void pick(const QList<ActionRulePtr>& steps);

    ProjectStore& m_store;
    StepOwner m_owner;
    KScreenPtr m_screen;
    ObjectKind m_verbKind;
    Picked m_onPicked;
    bool m_embedded;
    std::optional<ActionVerbGroup> m_openFamily;
    QLineEdit* m_search = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPointer<QWidget> m_content;
    bool m_focusedOnce = false;
};

} // namespace kv
