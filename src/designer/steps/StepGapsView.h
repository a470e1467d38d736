#pragma once

// The fill-in gaps of one step: one labelled row per gap its verb shows now, then the step's
// condition. The view holds the step's address (its owner and id), never the step itself: it
// looks the step up in the store's project whenever it shows it, so an undo that brings back
// another copy of the project is shown as well. Every edit is one store command.

#include "core/authoring/PropertyTable.h"
#include "core/models/behaviour/StepOwner.h"
#include "core/models/behaviour/VerbSlots.h"

#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QVBoxLayout;

namespace kv {

struct ValueRef;
class ActionRule;
class ConditionEditor;
class KScreen;
class ProjectStore;
using ActionRulePtr = std::shared_ptr<ActionRule>;
using KScreenPtr = std::shared_ptr<KScreen>;

// One labelled gap: its label upper-cased above the field.
class GapRow final : public QWidget
{
    Q_OBJECT
public:
    GapRow(const QString& label, QWidget* field, QWidget* parent = nullptr);
    // The label as given; the row shows it upper-cased.
    const QString& label() const { return m_label; }
    QString shownLabel() const;
    QWidget* field() const { return m_field; }

private:
    QString m_label;
    QLabel* m_caption = nullptr;
    QWidget* m_field = nullptr;
};

class StepGapsView final : public QWidget
{
    Q_OBJECT
public:
    // Builds the editor that a flow's module-call step shows in place of rows; none leaves that
    // step without gaps.
    using ModuleCallMaker =
        std::function<QWidget*(ProjectStore& store, const StepOwner& owner, const QUuid& stepID, QWidget* parent)>;
    static void setModuleCallMaker(ModuleCallMaker maker);

    StepGapsView(ProjectStore& store, StepOwner owner, QUuid stepID, QWidget* parent = nullptr);
    ~StepGapsView() override;

    // Shows another step.
    void showStep(StepOwner owner, QUuid stepID);
    ProjectStore& store() const { return m_store; }
    const StepOwner& owner() const { return m_owner; }
    const QUuid& stepID() const { return m_stepID; }

    // The step as the project holds it now; null when it is gone.
    ActionRulePtr step() const;
    // The screen in whose context the step runs: its owner's, else the one on the canvas; none for
    // a module without a home screen.
    KScreenPtr stepScreen() const;

    // The rows shown, in order, and the field of the row with that label (the n-th of that label).
    QList<GapRow*> rows() const;
    QStringList rowLabels() const;
    QWidget* field(const QString& label, int occurrence = 0) const;
    // The captions of a paper step, placed without a row.
    QList<QLabel*> notes() const;
    ConditionEditor* conditionEditor() const { return m_condition; }
    // The sentence refusing the last thing typed wrong; empty when nothing was.
    QString warning() const;

    // Writes the step's property by key (StepProperties) through the store, one undo step; a value
    // the gap's rule refuses changes nothing and the view says why. True when it was written.
    bool write(const QString& key, const PropertyValue& value);
    // The step's value wired to a source, its wire cut, a new arm of a Depending On step.
    void wire(const ValueRef& ref);
    void cutWire();
    void addCase();

private:
    struct Entry;

    void refresh();
    void rebuild(const ActionRule& step, const QList<VerbSlot>& shownSlots);
    Entry build(const VerbSlot& slot, const ActionRule& step);
    void showWarning(const QString& sentence);

    ProjectStore& m_store;
    StepOwner m_owner;
    QUuid m_stepID;
    QVBoxLayout* m_gaps = nullptr;
    QLabel* m_warning = nullptr;
    ConditionEditor* m_condition = nullptr;
    std::vector<Entry> m_entries;
    QString m_shape;
};

} // namespace kv
