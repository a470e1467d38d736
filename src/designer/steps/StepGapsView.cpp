/*
 * Shows and edits the gaps of one step, which it finds again by owner and id each time it needs
 * it. Store signals and showStep lead to refresh, which asks VerbSlots for the slots to show,
 * rebuilds the widgets only when the shape of those slots has changed, and then lets each entry
 * and the condition editor read the step's present values. Edits go the other way, through write,
 * wire, cutWire and addCase into the store. A refusal comes back as the red sentence under the
 * gaps, which the next edit hides.
 */
#include "designer/steps/StepGapsView.h"

#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/Theme.h"
#include "designer/steps/ConditionEditor.h"
#include "designer/steps/GapsEditorFields.h"
#include "designer/steps/ModuleCallEditor.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv {

namespace {

// One maker is shared by all the views. It is returned by reference so that setModuleCallMaker can
// replace it, and build reads it anew each time, so a replacement reaches only editors built
// afterwards.
StepGapsView::ModuleCallMaker& stepGapsModuleCallMaker()
{
    // The module-call editor fills a Call Module step's gaps unless a caller gives another maker.
    static StepGapsView::ModuleCallMaker maker = [](ProjectStore& store, const StepOwner& owner, const QUuid& stepID,
                                                    QWidget* parent) -> QWidget* {
        const ActionRulePtr step = store.ownedStep(owner, stepID);
        if (!step) return nullptr;
        return new ModuleCallEditor(store, owner, step, store.screenForOwner(owner), parent);
    };
    return maker;
}

// What decides which widgets the gaps need: the rows shown (and where the module call sits).
QString stepGapsShape(const QList<VerbSlot>& shownSlots)
{
    // Each slot adds form, gap and label, as in "0:gap:Label;". The step's values are left out, so
    // typing into a gap rebuilds nothing unless it changes which slots are shown, and the field in
    // use survives.
    QString shape;
    for (const VerbSlot& slot : shownSlots)
        shape += QString::number(slot.form) + u':' + rawText(slot.gap) + u':' + slot.labelText() + u';';
    return shape;
}

} // namespace

// One placed slot. An empty refresh means that the widget gets no values from this view after it
// is built, as with the module-call editor.
struct StepGapsView::Entry
{
    VerbSlot slot;
    QWidget* widget = nullptr; // the row, or the field placed without one
    std::function<void(const ActionRule&)> refresh;
};

GapRow::GapRow(const QString& label, QWidget* field, QWidget* parent)
    : QWidget(parent), m_label(label), m_field(field)
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 2);
    stack->setSpacing(2);
    QFont tracked = Theme::font(Theme::Font::tag);
    tracked.setWeight(QFont::Medium);
    tracked.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    m_caption = new QLabel(shownLabel(), this);
    m_caption->setFont(tracked);
    Theme::setInk(m_caption, Theme::colour(Theme::Colour::inkTertiary, this));
    stack->addWidget(m_caption);
    auto* line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(field, 1);
    // Joining the row's layout makes the row the field's parent, so deleting the row deletes the
    // field too.
    stack->addLayout(line);
}

QString GapRow::shownLabel() const
{
    // The C locale keeps the capitals the same whatever the user's language; Turkish rules, for
    // one, would turn "i" into a dotted capital.
    return QLocale::c().toUpper(m_label);
}

void StepGapsView::setModuleCallMaker(ModuleCallMaker maker)
{
    stepGapsModuleCallMaker() = std::move(maker);
}

StepGapsView::StepGapsView(ProjectStore& store, StepOwner owner, QUuid stepID, QWidget* parent)
    : QWidget(parent), m_store(store), m_owner(owner), m_stepID(stepID)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(6);
    auto* gaps = new QWidget(this);
    m_gaps = new QVBoxLayout(gaps);
    m_gaps->setContentsMargins(0, 0, 0, 0);
    m_gaps->setSpacing(6);
    m_warning = new QLabel(this);
    m_warning->setObjectName(u"gapWarning"_qs);
    m_warning->setWordWrap(true);
    m_warning->setFont(Theme::font(Theme::Font::note));
    Theme::setInk(m_warning, QColor(Qt::red));
    m_warning->hide();
    m_condition = new ConditionEditor(*this, this);
    outer->addWidget(gaps);
    outer->addWidget(m_warning);
    outer->addWidget(m_condition);
    outer->addStretch(1);
    // One edit may raise more than one of these signals; the shape check in refresh keeps the
    // repeats cheap. The current screen matters because stepScreen falls back on it.
    connect(&m_store, &ProjectStore::revisionChanged, this, &StepGapsView::refresh);
    connect(&m_store, &ProjectStore::projectChanged, this, &StepGapsView::refresh);
    connect(&m_store, &ProjectStore::currentScreenIDChanged, this, &StepGapsView::refresh);
    // Comes last, because refresh uses the gaps layout and the condition editor made above.
    refresh();
}

// Defined here, where Entry is a complete type: destroying m_entries needs its full definition.
StepGapsView::~StepGapsView() = default;

void StepGapsView::showStep(StepOwner owner, QUuid stepID)
{
    m_owner = owner;
    m_stepID = stepID;
    // A shape is either empty or ends with ";", so this mark equals none of them and refresh must
    // rebuild. Without it, a new step with the same slots would keep a module-call editor made for
    // the old step's id.
    m_shape = QString(u'\u0001');
    m_warning->hide();
    refresh();
}

ActionRulePtr StepGapsView::step() const
{
    return m_store.ownedStep(m_owner, m_stepID);
}

KScreenPtr StepGapsView::stepScreen() const
{
    if (KScreenPtr screen = m_store.screenForOwner(m_owner)) return screen;
    // A module plays on whichever screen calls it: the screen the window happens to show is not
    // its own, and offering that screen's controls would wire the module to one caller.
    if (m_owner.isModule()) return nullptr;
    return m_store.currentScreen();
}

QList<GapRow*> StepGapsView::rows() const
{
    QList<GapRow*> rows;
    for (const Entry& entry : m_entries)
        if (auto* row = qobject_cast<GapRow*>(entry.widget)) rows.append(row);
    return rows;
}

QStringList StepGapsView::rowLabels() const
{
    QStringList labels;
    for (const GapRow* row : rows()) labels.append(row->label());
    return labels;
}

QWidget* StepGapsView::field(const QString& label, int occurrence) const
{
    for (GapRow* row : rows())
        if (row->label() == label && occurrence-- == 0) return row->field();
    return nullptr;
}

QList<QLabel*> StepGapsView::notes() const
{
    QList<QLabel*> notes;
    for (const Entry& entry : m_entries)
        if (entry.slot.gap == GapField::paperNotes)
            for (QLabel* label : entry.widget->findChildren<QLabel*>())
                if (label->isVisibleTo(entry.widget)) notes.append(label);
    return notes;
}

QString StepGapsView::warning() const
{
    return m_warning->isVisibleTo(this) ? m_warning->text() : QString();
}

// The old warning goes first, so a sentence shown afterwards belongs to this write. A step that is
// gone gives false without a sentence; a refusal shows the store's status message if there is one.
bool StepGapsView::write(const QString& key, const PropertyValue& value)
{
    m_warning->hide();
    if (!step()) return false;
    if (m_store.setStepProperty(m_owner, m_stepID, key, value)) return true;
    if (const auto& sentence = m_store.statusMessage()) showWarning(*sentence);
    return false;
}

void StepGapsView::wire(const ValueRef& ref)
{
    m_warning->hide();
    m_store.wireStepValue(m_owner, m_stepID, ref);
}

void StepGapsView::cutWire()
{
    m_warning->hide();
    m_store.cutStepWire(m_owner, m_stepID);
}

void StepGapsView::addCase()
{
    m_warning->hide();
    m_store.addStepCase(m_owner, m_stepID);
}

void StepGapsView::showWarning(const QString& sentence)
{
    m_warning->setText(sentence);
    m_warning->show();
}

void StepGapsView::refresh()
{
    const ActionRulePtr current = step();
    if (!current) {
        // The step was deleted: nothing is left to fill in.
        rebuild(ActionRule(ActionVerb::goBack), {});
        // The empty shape fits a view without rows. If an undo brings the step back with gaps, its
        // shape differs and the rows are built again.
        m_shape.clear();
        m_condition->hide();
        return;
    }
    m_condition->show();
    const QList<VerbSlot> shownSlots = VerbSlots::shown(*current, *m_store.project());
    const QString shape = stepGapsShape(shownSlots);
    if (shape != m_shape) {
        m_shape = shape;
        rebuild(*current, shownSlots);
    }
    // Runs after a rebuild as well, since build only makes the widgets and their values are filled
    // in here.
    for (const Entry& entry : m_entries)
        if (entry.refresh) entry.refresh(*current);
    m_condition->refresh(*current);
}

void StepGapsView::rebuild(const ActionRule& step, const QList<VerbSlot>& shownSlots)
{
    // The field being used may be what changed the rows: it goes once its event is over.
    for (const Entry& entry : m_entries) {
        // Deletion waits for the event loop, so the old widget is taken out of the layout and
        // hidden now; otherwise it would show beside the new rows until then.
        m_gaps->removeWidget(entry.widget);
        entry.widget->hide();
        entry.widget->deleteLater();
    }
    m_entries.clear();
    for (const VerbSlot& slot : shownSlots) {
        Entry entry = build(slot, step);
        // build returns an entry without a widget when there is no maker or no field for the slot;
        // such a slot takes no place in the view.
        if (!entry.widget) continue;
        m_gaps->addWidget(entry.widget);
        m_entries.push_back(std::move(entry));
    }
}

// Picks one of three forms: the module-call editor, a bare field for a slot without a label, or a
// field inside a GapRow. The field's refresh function is kept in both of the last two.
StepGapsView::Entry StepGapsView::build(const VerbSlot& slot, const ActionRule&)
{
    if (slot.gap == GapField::moduleCallEditor) {
        const ModuleCallMaker& maker = stepGapsModuleCallMaker();
        if (!maker) return {};
        return {slot, maker(m_store, m_owner, m_stepID, this), {}};
    }
    GapsEditorField field = makeGapsEditorField(*this, slot, [this](const QString& sentence) { showWarning(sentence); });
    if (!field.widget) return {};
    if (slot.label.empty()) return {slot, field.widget, field.refresh};
    return {slot, new GapRow(slot.labelText(), field.widget, this), field.refresh};
}

} // namespace kv
