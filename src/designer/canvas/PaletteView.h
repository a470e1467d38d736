#pragma once

// The palette tab of the sidebar: screens, bar parts, controls, a short list of common steps and
// the project's modules, each added by a click; the form controls, steps and modules can also be
// dragged out as the plain text of a drag payload.

#include "core/models/behaviour/ActionVerb.h"
#include "core/models/objects/ObjectKind.h"
#include "store/ProjectStore.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace kv {

// One row of the palette: a symbol tile, a title, an optional subtitle and, for kinds, the add mark.
class PaletteRow final : public QWidget
{
    Q_OBJECT
public:
    struct Item
    {
        QString title;
        QString symbol;
        std::optional<QString> subtitle;
        QString dragText;                   // the payload's text; empty: the row cannot be dragged
        std::optional<ObjectKind> chipKind; // the kind whose chip a dragged kind row shows
        bool showsAddMark = false;          // kind rows only
        std::function<void()> action;
    };

    explicit PaletteRow(Item item, QWidget* parent = nullptr);
    const Item& item() const { return m_item; }
    bool isHovering() const { return m_hovering; }
    bool isDraggable() const { return !m_item.dragText.isEmpty(); }
    // The drag text the row hands out; empty for a row that cannot be dragged.
    const QString& dragText() const { return m_item.dragText; }
    // A click, as a person makes it.
    void click();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Return, Enter and Space add, as a click does.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Item m_item;
    bool m_hovering = false;
    std::optional<QPoint> m_pressed;
    bool m_dragged = false;
};

class PaletteView final : public QWidget
{
    Q_OBJECT
public:
    // `openWindow` opens an application window by its identifier ("classes").
    explicit PaletteView(ProjectStore& store, std::function<void(const QString&)> openWindow = {},
                         QWidget* parent = nullptr);

    // The fifteen verbs of the step rows, in order.
    static const QList<ActionVerb>& stepVerbs();
    // What a click on a step row does.
    void addStep(ActionVerb verb);
    void openModule(const QUuid& moduleID);
    // Every row, in the order shown.
    QList<PaletteRow*> rows() const;
    PaletteRow* row(const QString& title) const;
    // The group titles, in order.
    QStringList groupTitles() const;

private:
    void rebuild();
    // Runs a row's action. The rows it makes stale are rebuilt once the event that clicked it has
    // returned: the row under the click lives until then.
    void act(const std::function<void()>& action);

    ProjectStore& m_store;
    std::function<void(const QString&)> m_openWindow;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_rows = nullptr;
    int m_acting = 0;
    bool m_rebuildDue = false;
};

} // namespace kv
