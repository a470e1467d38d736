#pragma once

// The inspector: the sidebar pane that shows and edits the selected design object. It shows the
// panel of several selected objects, the column of one object (header, common rows, its class's
// section, its events) or a placeholder. Each change of the store refreshes it in place: while the
// same object shows the same rows, every row only reads its value again, so a field being typed
// into keeps its text, caret and focus; otherwise it is built anew and focus returns to the row
// that had it. The store says what each revision changed: a property written on the object shown
// asks again only what a property can change (the rows its class offers now, their choices, the
// parts of the section that are no row); anything else asks again all it shows.

#include "core/models/objects/KelvasterObject.h"
#include "store/StoreEdit.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace kv {

class KindRows;
class InspectorCommitField;
class Pane;
class PropertyRow;
class ProjectStore;
class SelectionPanel;
template <class Target> struct PropertyRowOf;
using ObjectProperty = PropertyRowOf<KelvasterObject>; // core/authoring/ObjectProperties.h

class InspectorView final : public QWidget
{
    Q_OBJECT
public:
    explicit InspectorView(ProjectStore& store, QWidget* parent = nullptr);
    ~InspectorView() override;

    Pane* pane() const { return m_pane; }
    // The buttons in the pane's header, none while it shows none.
    QWidget* accessory() const { return m_accessory; }
    // The object shown, none with several or no object selected.
    const KelvasterObjectPtr& object() const { return m_object; }
    InspectorCommitField* nameField() const { return m_nameField; }
    KindRows* classSection() const { return m_section; }
    SelectionPanel* selectionPanel() const { return m_panel; }
    QWidget* emptyState() const { return m_empty; }
    // The row of the property, common rows included; none when not shown.
    PropertyRow* row(const QString& key) const;
    // The labels of every shown row, top to bottom.
    QStringList rowLabels() const;
    // How often the inspector was built anew rather than refreshed in place.
    qint64 buildCount() const { return m_builds; }

    // Reads the store again; called on every change the inspector watches.
    void refresh();
    // Reads again what the edit may have changed.
    void refreshFor(const StoreEdit& edit);

private:
    // What the section of an object's class is built from: the rows offered, their choices, and
    // what the parts of the section that are no row show.
    struct Section
    {
        QString title;
        QList<const ObjectProperty*> rows;
        QList<QStringList> choices;
        QString extras;
        bool operator==(const Section&) const = default;
    };
    // What an event row shows: whether it has steps, whether it is the one the board shows, and
    // the summary of its steps.
    struct EventRow
    {
        ActionTrigger trigger;
        bool handled = false;
        bool shown = false;
        QString summary;
        bool operator==(const EventRow&) const = default;
    };
    // What the inspector is built from: the same shape refreshes in place, another is built anew.
    struct Shape
    {
        const KelvasterObject* object = nullptr;
        bool isField = false;
        qsizetype screens = 0;
        QList<std::pair<QUuid, QString>> several; // the objects selected, when several
        Section section;
        QList<EventRow> events;
        bool operator==(const Shape&) const = default;
    };

    KelvasterObjectPtr selectedObject() const;
    Section section(const KelvasterObject& object) const;
    Shape shape(const KelvasterObjectPtr& object) const;
    void syncRows(const KelvasterObjectPtr& object);
    void build(const KelvasterObjectPtr& object);
    QWidget* makeAccessory(const KelvasterObjectPtr& object);
    void commitPendingEdits();

    ProjectStore& m_store;
    Pane* m_pane = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QWidget* m_accessoryBox = nullptr;
    QHBoxLayout* m_accessoryLayout = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_accessory = nullptr;
    KelvasterObjectPtr m_object;
    InspectorCommitField* m_nameField = nullptr;
    QLabel* m_headerName = nullptr;
    KindRows* m_section = nullptr;
    SelectionPanel* m_panel = nullptr;
    QWidget* m_empty = nullptr;
    QList<PropertyRow*> m_rows;
    Shape m_shape;
    qint64 m_builds = 0;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
};

} // namespace kv
