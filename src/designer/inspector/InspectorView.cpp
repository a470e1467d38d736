/*
 * Keeps the pane's widgets in step with the selection by comparing a snapshot of what the store
 * offers now with m_shape, the one the widgets were built from. Store signals lead to refresh(),
 * or to refreshFor() when the edit is known; equal snapshots end in syncRows(), unequal ones in
 * commitPendingEdits() and then build(). A commit can change the store in the middle of a refresh,
 * so m_refreshing turns the nested call into another round of the loop. The pointers to rows, name
 * field and section belong to the latest build, which clears and sets them again.
 */
#include "designer/inspector/InspectorView.h"

#include "designer/kit/ElidedLabel.h"

#include "core/authoring/ObjectProperties.h"
#include "core/models/objects/KApp.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/inspector/InspectorRowFit.h"
#include "designer/inspector/KindRows.h"
#include "designer/inspector/ObjectRows.h"
#include "designer/inspector/PropertyRow.h"
#include "designer/inspector/SelectionPanel.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/GroupHeader.h"
#include "designer/kit/Pane.h"
#include "store/ProjectStore.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

namespace kv {

InspectorView::InspectorView(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(u"inspector"_qs);
    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    m_accessoryBox = new QWidget;
    m_accessoryLayout = new QHBoxLayout(m_accessoryBox);
    m_accessoryLayout->setContentsMargins(0, 0, 0, 0);
    m_pane = new Pane(u"Inspector"_qs, m_body, m_accessoryBox, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane);
    // Every revision comes with what it changed.
    connect(&m_store, &ProjectStore::edited, this, &InspectorView::refreshFor);
    // The braced list needs one common type, so a signal added here must have the same signature
    // as the others.
    for (const auto signal : {&ProjectStore::selectedObjectIDChanged, &ProjectStore::selectionIDsChanged,
                              &ProjectStore::projectChanged, &ProjectStore::selectedTriggerChanged,
                              &ProjectStore::currentScreenIDChanged})
        connect(&m_store, signal, this, &InspectorView::refresh);
    refresh();
}

InspectorView::~InspectorView()
{
    // A window that closes mid-typing takes the view down with its parents already half gone: a
    // text handed over now would reach the store and, through it, views that no longer stand.
    // What was typed without Return is dropped, and the store reaches this view no more.
    disconnect(&m_store, nullptr, this, nullptr);
    for (auto* field : findChildren<InspectorCommitField*>())
        field->dropDraft();
    for (auto* field : findChildren<InspectorNumberField*>())
        field->dropDraft();
}

PropertyRow* InspectorView::row(const QString& key) const
{
    // Common rows come first in m_rows, then those of the class section; the first row with the
    // key wins.
    for (auto* row : m_rows)
        if (row->property().key == key) return row;
    return nullptr;
}

QStringList InspectorView::rowLabels() const
{
    QStringList labels;
    if (!m_content) return labels;
    // Rows that sit directly in a string list are its entries, not rows of the inspector, and are
    // left out. The class is matched by its name as text, so renaming it must be followed here.
    for (auto* row : m_content->findChildren<InspectorRow*>())
        if (!row->parentWidget()->inherits("kv::InspectorStringList")) labels.append(row->label());
    return labels;
}

KelvasterObjectPtr InspectorView::selectedObject() const
{
    const auto& id = m_store.selectedObjectID();
    if (!id) return nullptr;
    return m_store.project()->object(*id);
}

InspectorView::Section InspectorView::section(const KelvasterObject& object) const
{
    const auto& project = *m_store.project();
    // The rows are compared by address in Section's operator==, so an unchanged section means the
    // very same property descriptions in the same order.
    const ObjectSection offered = ObjectProperties::section(object, project);
    Section section{offered.title, {}, {}, KindRows::extrasSignature(project, object)};
    for (const auto* row : offered.rows) {
        section.rows.append(row);
        QStringList choices;
        if (row->choicesIn)
            for (const auto& choice : row->choicesIn(project, object))
                choices << choice.raw << choice.title;
        // Appended even when empty, so that choices and rows share their indexes. Raw values and
        // titles alternate: two choices a and b titled A and B give a, A, b, B, and a changed
        // title alone is enough for a new build.
        section.choices.append(choices);
    }
    return section;
}

InspectorView::Shape InspectorView::shape(const KelvasterObjectPtr& object) const
{
    Shape shape;
    // Kept for comparison only. While one object is shown, m_object holds it alive, so no other
    // object can turn up at the same address and pass for it.
    shape.object = object.get();
    if (object) {
        const auto screen = m_store.selectedObjectScreen();
        // Being a form field and the number of screens matter to makeAccessory(): they decide
        // which buttons the header gets and whether the screen's delete button is enabled.
        shape.isField = screen && screen->scrollForm && screen->scrollForm->fields.contains(object);
        shape.screens = m_store.project()->screens.size();
    }
    // Several objects are told apart by ids and names alone; section and events stay empty, since
    // the panel replaces the column.
    if (m_store.selectionIDs().size() >= 2) {
        for (const auto& selected : m_store.selectedObjects())
            shape.several.append({selected->id, selected->name});
        return shape;
    }
    if (!object) return shape;
    shape.section = section(*object);
    for (const auto trigger : object->offeredTriggers())
        shape.events.append({trigger, object->handler(trigger) != nullptr, m_store.shownTrigger(*object) == trigger,
                             ObjectRows::triggerSummary(m_store, *object, trigger)});
    return shape;
}

// Updates values without touching the widget tree. The name is no part of the shape of a single
// object, so a rename arrives here and has to be put into both the field and the header.
void InspectorView::syncRows(const KelvasterObjectPtr& object)
{
    for (auto* row : std::as_const(m_rows))
        row->sync();
    if (m_section) m_section->sync();
    if (m_nameField && object) m_nameField->setValue(object->name);
    if (auto* name = qobject_cast<ElidedLabel*>(m_headerName); name && object) name->setFullText(object->name);
}

void InspectorView::refreshFor(const StoreEdit& edit)
{
    // A property of the object shown, written and nothing else: its rows, their choices and the
    // section's other parts may change with it, its events, its place and its name do not.
    // The app tests show nowhere in it.
    if (edit.onlyTests()) return;
    const KelvasterObjectPtr object = selectedObject();
    if (!m_refreshing && m_content && object && object == m_object && m_store.selectionIDs().size() < 2 &&
        edit.onlyPropertiesBut({u"name"_qs}) && edit.objects.size() == 1 && edit.objects.contains(object->id)) {
        // Only the section is asked again, which spares the trigger summaries. If it differs, or
        // the edit touched a second object or the name, refresh() compares everything.
        Section now = section(*object);
        if (now == m_shape.section) {
            syncRows(object);
            return;
        }
    }
    refresh();
}

void InspectorView::refresh()
{
    // A commit made while building (a name handed over as its field goes) asks again.
    if (m_refreshing) {
        m_refreshAgain = true;
        return;
    }
    m_refreshing = true;
    do {
        m_refreshAgain = false;
        const KelvasterObjectPtr object = selectedObject();
        const Shape now = shape(object);
        // The test of m_content matters at the start: with nothing selected the first shape equals
        // the empty m_shape, and without the test the placeholder would not be built.
        if (now == m_shape && m_content) {
            syncRows(object);
            continue;
        }
        // Must come before build(), which takes the fields away along with what was typed into
        // them.
        commitPendingEdits();
        // The commit changed the store, so object and now are out of date. In a do-while, continue
        // goes to the condition, and the next round reads both again.
        if (m_refreshAgain) continue;
        build(object);
        // Read after the build instead of reusing now, so that m_shape matches the store as the
        // build left it.
        m_shape = shape(selectedObject());
    } while (m_refreshAgain);
    m_refreshing = false;
}

void InspectorView::commitPendingEdits()
{
    for (auto* row : std::as_const(m_rows))
        row->commitPending();
    if (m_nameField) {
        m_nameField->commitPending();
        m_nameField->setValue(m_nameField->draft());
    }
}

void InspectorView::build(const KelvasterObjectPtr& object)
{
    ++m_builds;
    // Where the keyboard was (a field's caret, a box, a menu, an event), to put it back into the
    // same row of the same object.
    QString focusedKey;
    int caret = -1;
    // Taken before m_object is replaced below; focus returns only if the new object has the same
    // id.
    const QUuid focusedObject = m_object ? m_object->id : QUuid();
    if (QWidget* focused = QApplication::focusWidget(); focused && m_content && m_content->isAncestorOf(focused)) {
        if (auto* line = qobject_cast<QLineEdit*>(focused)) caret = line->cursorPosition();
        // The focused widget is often a part deep inside a row, so the walk goes up until it meets
        // the row that has a key.
        for (QWidget* up = focused; up && up != m_content; up = up->parentWidget()) {
            if (auto* row = qobject_cast<PropertyRow*>(up)) {
                focusedKey = row->property().key;
                break;
            }
            if (auto* event = qobject_cast<TriggerRow*>(up)) {
                // The prefix marks the key as an event's, so the search below looks among the
                // trigger rows and not the property rows.
                focusedKey = u"event:"_qs + rawText(event->trigger());
                break;
            }
        }
        if (m_nameField && m_nameField->isAncestorOf(focused)) focusedKey = u"name"_qs;
    }
    // A name handed over with Return comes back whole and chosen, so typing on replaces it.
    const bool nameHandedOver = focusedKey == u"name" && m_nameField && m_nameField->isCommitting();

    // Taken out at once, gone once the edit that may still run inside them has returned.
    for (QWidget* old : {m_content, m_accessory}) {
        if (!old) continue;
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_content = nullptr;
    m_accessory = nullptr;
    m_nameField = nullptr;
    m_headerName = nullptr;
    m_section = nullptr;
    m_panel = nullptr;
    m_empty = nullptr;
    m_rows.clear();
    // Null with several selected even though the store may still name one object; this also keeps
    // refreshFor() off its short path.
    m_object = m_store.selectionIDs().size() >= 2 ? nullptr : object;

    m_accessory = makeAccessory(object);
    if (m_accessory) {
        m_accessoryLayout->addWidget(m_accessory);
        m_accessory->show();
    }

    if (m_store.selectionIDs().size() >= 2) {
        m_panel = new SelectionPanel(m_store, m_body);
        m_content = m_panel;
        InspectorRowFit::watchRows(m_content);
        m_bodyLayout->addWidget(m_content);
        m_content->show();
        return;
    }
    if (!object) {
        m_empty = ObjectRows::emptyState(m_body);
        m_content = m_empty;
        m_bodyLayout->addWidget(m_content);
        m_content->show();
        return;
    }

    auto* scroll = new QScrollArea(m_body);
    scroll->setObjectName(u"inspectorScroll"_qs);
    // Tab goes from row to row, the rows scrolling into sight; the page is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 18);
    rows->setSpacing(0);
    auto* header = ObjectRows::header(*object, column);
    m_headerName = header->findChild<QLabel*>(u"headerName"_qs);
    rows->addWidget(header);
    rows->addWidget(new GroupHeader(u"Object"_qs, column));
    m_nameField = ObjectRows::nameField(m_store, object, column);
    rows->addWidget(new InspectorRow(u"Name"_qs, m_nameField, column));
    for (const auto* property : ObjectProperties::commonRows(*object)) {
        auto* row = new PropertyRow(m_store, object, *property, column);
        rows->addWidget(row);
        m_rows.append(row);
    }
    m_section = new KindRows(m_store, object, column);
    rows->addWidget(m_section);
    m_rows.append(m_section->rows());
    if (auto* variables = ObjectRows::variablesGroup(m_store, *object, column)) rows->addWidget(variables);
    if (auto* events = ObjectRows::eventsGroup(m_store, object, column)) rows->addWidget(events);
    rows->addStretch(1);
    // Comes after all rows are added, because watchRows() finds only the rows that exist when it
    // is called.
    InspectorRowFit::watchRows(column);
    scroll->setWidget(column);
    m_content = scroll;
    m_bodyLayout->addWidget(m_content);
    // Shown at once, not at the next turn of the event loop, so focus can return to it now.
    m_content->show();

    if (focusedKey.isEmpty() || focusedObject != object->id) return;
    QWidget* target = nullptr;
    if (focusedKey == u"name") {
        target = m_nameField->edit();
    } else if (focusedKey.startsWith(u"event:"_qs)) {
        for (auto* event : m_content->findChildren<TriggerRow*>())
            if (u"event:"_qs + rawText(event->trigger()) == focusedKey) target = event;
    } else if (auto* row = this->row(focusedKey)) {
        // A caret of 0 or more means a text field had the focus. Otherwise the first visible part
        // that Tab can reach gets it, such as a box or menu.
        if (caret >= 0) target = row->findChild<QLineEdit*>();
        else
            for (auto* part : row->findChildren<QWidget*>())
                if ((part->focusPolicy() & Qt::TabFocus) && part->isVisibleTo(row)) {
                    target = part;
                    break;
                }
    }
    // The row may be gone, for example when the new section no longer offers that property; focus
    // is then left alone.
    if (!target) return;
    target->setFocus(Qt::OtherFocusReason);
    auto* edit = qobject_cast<QLineEdit*>(target);
    if (!edit) return;
    if (nameHandedOver)
        edit->setSelection(int(edit->text().size()), -int(edit->text().size()));
    else
        edit->setCursorPosition(std::min(caret, int(edit->text().size())));
}

QWidget* InspectorView::makeAccessory(const KelvasterObjectPtr& object)
{
    if (!object) return nullptr;
    const auto screen = m_store.selectedObjectScreen();
    // Asked before the kind, so an object in the form's field list gets the order buttons whatever
    // its kind is.
    if (screen && screen->scrollForm && screen->scrollForm->fields.contains(object))
        return SelectionPanel::fieldOrderButtons(m_store, m_accessoryBox);
    const ObjectKind kind = object->kind();
    if (kind == ObjectKind::barButton || kind == ObjectKind::tabBar || kind == ObjectKind::tabItem)
        return SelectionPanel::barItemButtons(m_store, *object, m_accessoryBox);
    if (kind == ObjectKind::screen) {
        const auto screenObject = std::static_pointer_cast<KScreen>(object);
        auto* remove = new ChromeButton(
            QString(), u"trash"_qs, false, [this, screenObject] { m_store.deleteScreen(screenObject); },
            m_accessoryBox);
        // The last screen cannot be deleted here. The count is part of the shape, so going from
        // one screen to two builds the button anew and enabled.
        remove->setEnabled(m_store.project()->screens.size() >= 2);
        return remove;
    }
    return nullptr;
}

} // namespace kv
