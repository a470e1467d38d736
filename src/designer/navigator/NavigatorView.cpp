/*
 * Shows the project as a column of rows and turns clicks, keys, menus and drops on them into calls
 * on the ProjectStore. The store's signals lead to rebuild(), which throws the rows away and lays
 * the list out again through addProjectRows() and addGroup(). Screen rows, group headers and
 * strips start as spacers listed in m_waiting, and makeRows() swaps in the real row when
 * scrolling, resizing or the keyboard reaches it. Because rows are short-lived, the keyboard mark,
 * the collapsed groups, the group being renamed and the drop target are held by name in the view
 * and read again when a row is made or painted.
 */
#include "designer/navigator/NavigatorView.h"

#include "designer/kit/ElidedLabel.h"

#include "core/models/project/KelvasterProject.h"
#include "core/values/TextRules.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <utility>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

namespace {

// The heights of the rows that are made when they come into sight.
constexpr int screenRowHeight = 25;
constexpr int groupHeaderHeight = 24;
constexpr int placeholderHeight = 22;
constexpr int stripHeight = 18;

QFont sized(double points, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

// A row that answers clicks, double clicks, a context menu and drops with functions, and can
// start a drag.
class Row : public QWidget
{
public:
    std::function<void()> clicked;
    std::function<void()> doubleClicked;
    std::function<void(QMenu&)> menu;
    // Makes the data for a drag; the QDrag it is handed to takes ownership.
    std::function<QMimeData*()> drag;
    std::function<void(bool)> hovering;
    // Returns whether the drop was taken. Having this function set is also what lets a drag enter
    // the row.
    std::function<bool(const QMimeData*)> dropped;
    std::function<bool()> keyed; // whether the keyboard's mark is on the row
    bool highlighted = false;
    QColor highlight;
    bool roundedHighlight = false;

    explicit Row(QWidget* parent) : QWidget(parent) {}
    void takeDrops() { setAcceptDrops(true); }
    // The row's menu where the keyboard asks for it.
    void openMenu()
    {
        if (!menu) return;
        QMenu popup(this);
        menu(popup);
        popup.exec(mapToGlobal(QPoint(12, height())));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (highlighted && roundedHighlight) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()).adjusted(6, 0, -6, 0), 5, 5);
            painter.fillPath(shape, highlight);
        } else if (highlighted) {
            painter.fillRect(rect(), highlight);
        }
        if (keyed && keyed()) FocusRing::paint(painter, QRectF(rect()).adjusted(4, 0, -4, 0), 5);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // A remembered press can still become a click or a drag. Starting a drag or a double click
        // forgets it, so that the release which follows does not count as a click.
        if (event->button() == Qt::LeftButton) m_pressedAt = event->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_pressedAt || !drag) return;
        // The distance is the sum of both axes: a move of 2 and 1 is still a click, a move of 3
        // and 1 starts the drag.
        if ((event->position().toPoint() - *m_pressedAt).manhattanLength() < 4) return;
        // Forgotten before exec(), which runs until the drag is over.
        m_pressedAt.reset();
        auto* moving = new QDrag(this);
        moving->setMimeData(drag());
        moving->exec(Qt::MoveAction);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_pressedAt && event->button() == Qt::LeftButton && clicked) {
            m_pressedAt.reset();
            // The function may rebuild the list this row is in. The row outlives the call because
            // rebuild() hides it and leaves its deletion to the event loop.
            clicked();
            return;
        }
        m_pressedAt.reset();
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        // QWidget's own handler would treat this as another press, and the release after it would
        // then click a second time.
        m_pressedAt.reset();
        if (doubleClicked) doubleClicked();
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (!menu) return;
        QMenu popup(this);
        menu(popup);
        popup.exec(event->globalPos());
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // Without accepting the enter event the row would get neither the leave nor the drop.
        if (!dropped || !event->mimeData()->hasText()) return;
        event->acceptProposedAction();
        if (hovering) hovering(true);
    }
    void dragLeaveEvent(QDragLeaveEvent*) override
    {
        if (hovering) hovering(false);
    }
    void dropEvent(QDropEvent* event) override
    {
        if (dropped && dropped(event->mimeData())) event->acceptProposedAction();
    }

private:
    std::optional<QPoint> m_pressedAt;
};

// A menu entry that runs a function.
template <class Menu, class Function>
QAction* item(Menu& menu, const QString& title, QObject* context, Function run)
{
    QAction* action = menu.addAction(title);
    QObject::connect(action, &QAction::triggered, context, run);
    return action;
}

// The in-place field of a group being renamed: Return or leaving it finishes, Escape cancels.
class RenameField final : public QLineEdit
{
public:
    std::function<void(QString)> finish;
    std::function<void()> cancel;

    RenameField(const QString& value, QWidget* parent) : QLineEdit(value, parent)
    {
        setFont(sized(12));
        // The constructor runs before addRow() has put the row in the list and shown it, so the
        // focus is asked for on the next turn of the event loop.
        QTimer::singleShot(0, this, [field = QPointer<RenameField>(this)] {
            if (field) field->setFocus(Qt::OtherFocusReason);
        });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) return end(false);
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return end(true);
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        end(true);
    }

private:
    void end(bool finishing)
    {
        if (m_ended) return;
        // One editing gives one answer. After Escape the field still loses the focus when it is
        // removed, and without this mark that would finish the renaming with the typed text.
        m_ended = true;
        // The navigator rebuilds itself on the answer, which removes this field: answer later.
        auto answer = finishing ? std::function<void()>([f = finish, t = text()] { f(t); }) : cancel;
        // The answer carries its own copies of the function and the text, so it does not need the
        // field. The row around the field is the timer's context: if the row is destroyed first,
        // the answer is dropped.
        QTimer::singleShot(0, parentWidget(), answer);
    }
    bool m_ended = false;
};

} // namespace

// Anything but exactly one gets an "s": "0 sheets", "1 sheet", "2 sheets". The word must therefore
// be one whose plural is formed that way.
QString NavigatorView::countText(qsizetype count, const QString& word)
{
    return QString::number(count) + u' ' + word + (count == 1 ? QString() : u"s"_qs);
}

// Puts together the start screen's name and the number of handlers that have steps. With start
// screen "Home" and two such handlers it is "Home · 2 events"; with one handler and no start
// screen, "— · 1 event"; with no events, "Home"; with neither, the app's shown name. A start ID
// that matches no screen counts as no start screen.
QString NavigatorView::appDetail(const KelvasterProject& project)
{
    std::optional<QString> start;
    if (project.startScreenID)
        for (const auto& screen : project.screens)
            if (screen->id == *project.startScreenID) {
                start = screen->name;
                break;
            }
    qsizetype events = 0;
    for (const auto& handler : project.app->handlers)
        if (!handler->steps.isEmpty()) ++events;
    if (events > 0) return start.value_or(u"—"_qs) + u" · "_qs + countText(events, u"event"_qs);
    if (start) return *start;
    return project.appSettings.shownName(project.name);
}

NavigatorView::NavigatorView(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(u"navigator"_qs);
    // Tab reaches the column; a click on a row leaves the keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::colour(Theme::Colour::panel, this));
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new QWidget(this);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(12, 7, 12, 7);
    titleRow->setSpacing(6);
    // The column is narrowed where the screen is small (a laptop's at a large text size): its title
    // is then shortened, whole in its tooltip, and the buttons beside it keep their places.
    titleRow->addWidget(new ElidedLabel(u"PROJECT"_qs, Theme::font(Theme::Font::tag),
                                        Theme::colour(Theme::Colour::inkTertiary, this), title),
                        1);
    titleRow->addStretch(1);
    auto* group = new ChromeButton(
        QString(), u"folder.badge.plus"_qs, false, [this] { newGroup(); }, title);
    group->setToolTip(u"New group"_qs);
    auto* screen = new ChromeButton(
        QString(), u"plus"_qs, false, [this] { newScreen(); }, title);
    screen->setToolTip(u"New screen"_qs);
    titleRow->addWidget(group);
    titleRow->addWidget(screen);
    column->addWidget(title);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The column itself takes the keys (the arrows move its mark); its page is no stop of Tab's.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_list = new QWidget(m_scroll);
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);
    // A taller viewport and a moved scroll bar can both bring waiting rows into sight, so both end
    // in fillSight().
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &NavigatorView::fillSight);

    for (auto signal : {&ProjectStore::projectChanged, &ProjectStore::currentScreenIDChanged,
                        &ProjectStore::selectedObjectIDChanged})
        connect(&m_store, signal, this, &NavigatorView::rebuild);
    // The list shows the project's own parts, its screens and the app's events: an edit of a
    // control, a sheet or a module leaves it as it is (a field typed into elsewhere keeps its
    // keys from costing a new list each).
    connect(&m_store, &ProjectStore::edited, this, [this](const StoreEdit& edit) {
        bool shown = edit.anything || edit.projectParts || !edit.screens.isEmpty();
        for (const auto& object : edit.objects)
            shown = shown || object.screen.isNull();
        if (shown) rebuild();
    });
    // Comes last because it needs m_scroll and m_list. The column is not on show yet, so
    // fillSight() goes by the height of the screen here.
    rebuild();
}

// Remakes the whole list from the store. It can be called from a row's own click or menu function,
// which is why old rows are not deleted on the spot.
void NavigatorView::rebuild()
{
    // The list is made anew; the old one goes once control has left its handlers.
    auto* old = m_list->layout();
    if (old) {
        QLayoutItem* item;
        // takeAt() hands over the layout item but leaves its widget alone, so each is disposed of
        // separately; a spacer has no widget and only its item goes.
        while ((item = old->takeAt(0))) {
            if (auto* widget = item->widget()) {
                widget->hide();
                widget->setObjectName(QString()); // no longer found by name while it waits to go
                widget->deleteLater();
            }
            delete item;
        }
        // A widget that still has a layout refuses another, so the old one must be gone before the
        // new column is made on m_list.
        delete old;
    }
    // The indexes and positions of waiting rows belong to the old column and would point at the
    // wrong places in the new one.
    m_waiting.clear();
    m_keyRows.clear();
    m_bottom = 0;
    auto* column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, 0, 0, 10);
    // m_bottom adds up bare row heights from zero. Spacing between rows or a top margin would
    // shift the real rows away from the positions kept in m_waiting.
    column->setSpacing(0);
    addProjectRows(column);
    auto* divider = new QWidget(m_list);
    auto* dividerBox = new QVBoxLayout(divider);
    dividerBox->setContentsMargins(10, 6, 10, 6);
    dividerBox->addWidget(new Hairline(divider));
    addRow(column, divider);
    for (const auto& [name, screens] : m_store.project()->screenGroups())
        addGroup(column, name, screens);
    // The stretch goes in after the rows, so it changes none of the indexes the waiting rows hold.
    column->addStretch(1);
    fillSight();
    // A row that went (a screen deleted, a group closed) hands the mark to the current screen's.
    if (!m_keyRow.isEmpty() && !m_keyRows.contains(m_keyRow)) m_keyRow.clear();
}

void NavigatorView::addRow(QVBoxLayout* column, QWidget* row)
{
    column->addWidget(row);
    // Shown at once where the list is: a row still hidden would give its place to the next ones.
    if (m_list->isVisible()) row->show();
    // Keeps m_bottom at the lower edge of what has been added, from the fixed height where there
    // is one and the size hint otherwise. The five project rows of 26 bring it to 130 before the
    // divider.
    m_bottom += row->minimumHeight() == row->maximumHeight() ? row->minimumHeight() : row->sizeHint().height();
}

// Holds a row's place with a spacer and remembers how to make the row. The height must be the one
// the finished row fixes for itself, or the rows below would move when it is swapped in. With
// m_bottom at 150 and a height of 25, the row is noted at 150 and the next one starts at 175.
void NavigatorView::addWhenSeen(QVBoxLayout* column, const QString& name, int height,
                                std::function<QWidget*()> make)
{
    column->addSpacing(height);
    m_waiting.append({name, column->count() - 1, m_bottom, height, std::move(make)});
    m_bottom += height;
}

void NavigatorView::makeRows(int from, int to)
{
    auto* column = static_cast<QVBoxLayout*>(m_list->layout());
    bool made = false;
    m_waiting.removeIf([&](const Waiting& waiting) {
        // Rows that merely touch the range stay waiting: one at 150 with height 25 is skipped when
        // the range starts at 175 or ends at 150, and made when it starts at 174.
        if (waiting.top + waiting.height <= from || waiting.top >= to) return false;
        QWidget* row = waiting.make();
        // One item goes out and one comes in at the same index, so the indexes of the rows still
        // waiting stay right.
        delete column->takeAt(waiting.index);
        column->insertWidget(waiting.index, row);
        if (m_list->isVisible()) row->show();
        made = true;
        return true;
    });
    // In their places before anything is drawn; a list not shown is laid out once it is.
    if (made && m_list->isVisible()) column->activate();
}

void NavigatorView::fillSight()
{
    if (m_waiting.isEmpty()) return;
    int tall = m_scroll->viewport()->height();
    // A column not shown yet has no height of its own: it makes what a screen's height would show.
    if (!m_scroll->isVisible())
        if (const QScreen* shownOn = screen()) tall = std::max(tall, shownOn->availableGeometry().height());
    // Positions in the list and the scroll bar's value are on the same scale: scrolled to 300 with
    // a viewport 400 high, the rows between 300 and 700 are made.
    const int top = m_scroll->verticalScrollBar()->value();
    makeRows(top, top + tall);
}

// Finds a row by name, making it first if it is still waiting, and scrolls it into view. The
// result is null for a name not in the list, such as a screen inside a collapsed group.
QWidget* NavigatorView::revealRow(const QString& name)
{
    for (const Waiting& waiting : std::as_const(m_waiting))
        if (waiting.name == name) {
            // Copied because scrolling can run fillSight(), which removes entries from m_waiting
            // and leaves the reference dangling. For the same reason the loop ends once a row has
            // been handled.
            const int top = waiting.top;
            const int height = waiting.height;
            // Asks for the row's middle with half its height around it. A row of 25 at 150 gives
            // 162 with a margin of 13, so 149 to 175 is brought into view.
            m_scroll->ensureVisible(0, top + height / 2, 0, height / 2 + 1);
            makeRows(top, top + height); // also where the column cannot scroll (not shown yet)
            break;
        }
    QWidget* row = m_list->findChild<QWidget*>(name);
    if (row && m_list->isVisible()) m_scroll->ensureWidgetVisible(row, 0, 0);
    return row;
}

// Watches the viewport's resizing without consuming the event.
bool NavigatorView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) fillSight();
    return QWidget::eventFilter(watched, event);
}

// Moves the keyboard's mark and repaints the row it left and the row it reached. Only the new row
// is made and scrolled to; the old one is looked up as it is, since a row not made has nothing to
// repaint. The name is taken by value because focusInEvent() passes m_keyRow itself, which is
// overwritten here.
void NavigatorView::setKeyRow(QString name)
{
    const QString before = std::exchange(m_keyRow, name);
    for (const QString& each : {before, name})
        if (!each.isEmpty())
            if (QWidget* row = each == name ? revealRow(each) : m_list->findChild<QWidget*>(each)) row->update();
}

void NavigatorView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // With no usable mark it starts on the current screen's row. If that row is not listed because
    // its group is collapsed, it starts on the first row instead.
    if (m_keyRow.isEmpty() || !m_keyRows.contains(m_keyRow)) {
        const QString current = u"screen:"_qs + m_store.currentScreenID().toString(QUuid::WithoutBraces);
        m_keyRow.clear();
        setKeyRow(m_keyRows.contains(current) ? current : m_keyRows.value(0));
    } else {
        setKeyRow(m_keyRow);
    }
}

void NavigatorView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The name of the marked row is kept, so the focus returns to it. The repaint is needed
    // because the rows draw the mark only while the column has the focus.
    if (QWidget* row = m_list->findChild<QWidget*>(m_keyRow)) row->update();
}

void NavigatorView::keyPressEvent(QKeyEvent* event)
{
    const qsizetype at = m_keyRows.indexOf(m_keyRow);
    // Shift is not counted, so an arrow pressed with Shift still moves the mark.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    auto* row = static_cast<Row*>(m_list->findChild<QWidget*>(m_keyRow));
    // The marked row may have been scrolled away and be waiting again after a rebuild; it is made
    // here so that Return and the menu key have a row to act on.
    if (!row && !m_keyRow.isEmpty()) row = static_cast<Row*>(revealRow(m_keyRow));
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (plain || menuKey) {
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!m_keyRows.isEmpty()) {
                // Without a mark either arrow goes to the first row. The clamp stops at the ends:
                // with five rows, Down on index 4 asks for 5 and stays on 4.
                const qsizetype next = at < 0 ? 0 : at + (event->key() == Qt::Key_Down ? 1 : -1);
                setKeyRow(m_keyRows.at(std::clamp<qsizetype>(next, 0, m_keyRows.size() - 1)));
            }
            return event->accept();
        case Qt::Key_Home:
        case Qt::Key_End:
            if (!m_keyRows.isEmpty()) setKeyRow(event->key() == Qt::Key_Home ? m_keyRows.first() : m_keyRows.last());
            return event->accept();
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (m_keyRow.startsWith(u"group:"_qs)) {
                const QString group = m_keyRow.mid(6);
                // Toggles only when the key asks for a change: Right on a collapsed group compares
                // true with true and opens it, Left on an open one compares false with false and
                // closes it, and Right on an open one does nothing.
                if (m_collapsed.contains(group) == (event->key() == Qt::Key_Right)) toggleCollapsed(group);
                return event->accept();
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (row && row->clicked) row->clicked();
            return event->accept();
        case Qt::Key_Menu:
        case Qt::Key_F10:
            if (row) row->openMenu();
            return event->accept();
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

void NavigatorView::addProjectRows(QVBoxLayout* column)
{
    const auto& project = *m_store.project();
    qsizetype appValues = 0;
    // Only variables of app scope are counted, so the number can be lower than the project's
    // total.
    for (const auto& variable : project.variables)
        if (variable.scope.kind == ProjectVariable::Scope::Kind::app) ++appValues;
    struct Entry
    {
        QString symbol, title, detail;
        std::function<void()> click;
    };
    const Entry entries[] = {
        {u"app.badge"_qs, u"App"_qs, appDetail(project),
         [this] { m_store.setActiveSheet(ProjectStore::ActiveSheet::app); }},
        {u"cube"_qs, u"Modules"_qs, countText(project.modules.size(), u"module"_qs),
         [this] { m_store.setWantsModuleWindow(true); }},
        {u"shippingbox"_qs, u"Variables"_qs, countText(appValues, u"value"_qs),
         [this] { m_store.setWantsVariableWindow(true); }},
        {u"tablecells"_qs, u"Data"_qs, countText(project.schema.tables.size(), u"table"_qs),
         [this] { m_store.setWantsDataWindow(true); }},
        {u"doc.richtext"_qs, u"Sheets"_qs, countText(project.papers.size(), u"sheet"_qs),
         [this] { m_store.setWantsPaperWindow(true); }},
    };
    for (const auto& entry : entries) {
        auto* row = new Row(m_list);
        row->setObjectName(u"project:"_qs + entry.title);
        row->setFixedHeight(26);
        row->clicked = entry.click;
        // Asked at each paint, so moving the mark needs only a repaint of the rows and no rebuild.
        row->keyed = [this, row] { return hasFocus() && m_keyRow == row->objectName(); };
        m_keyRows << row->objectName();
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 0, 12, 0);
        line->setSpacing(7);
        auto* symbol = Theme::label(Symbol::glyph(entry.symbol), sized(12), Theme::accent(), row);
        symbol->setFixedWidth(16);
        symbol->setAlignment(Qt::AlignCenter);
        line->addWidget(symbol);
        line->addWidget(Theme::label(entry.title, sized(12, QFont::Medium),
                                     Theme::colour(Theme::Colour::ink, this), row));
        line->addStretch(1);
        // The App row's detail names the start screen, which may be long; the counts stay whole.
        const qsizetype events = entry.detail.lastIndexOf(u" · "_qs);
        // The App row passes the length of the part from the last separator on: for "Home · 2
        // events" the separator is at 4 of 15 characters, which gives 11. Without a separator it
        // passes 0.
        QLabel* detail =
            entry.title == u"App"_qs
                ? new ElidedLabel(entry.detail, sized(11),
                                             Theme::colour(Theme::Colour::inkTertiary, this), row,
                                             events < 0 ? 0 : entry.detail.size() - events)
                : Theme::label(entry.detail, sized(11), Theme::colour(Theme::Colour::inkTertiary, this), row);
        detail->setObjectName(u"detail"_qs);
        line->addWidget(detail);
        addRow(column, row);
    }
}

// Adds one group in the order it is seen: header, screens or placeholder, then the drop strip. An
// empty name stands for the screens outside any group, which get no header. m_keyRows is filled in
// the same order, for rows not yet made as well, so the arrows can step to rows out of sight.
void NavigatorView::addGroup(QVBoxLayout* column, const QString& name, const QList<KScreenPtr>& screens)
{
    const auto addScreens = [&](bool inGroup) {
        for (const auto& screen : screens) {
            m_keyRows << u"screen:"_qs + screen->id.toString(QUuid::WithoutBraces);
            addWhenSeen(column, u"screen:"_qs + screen->id.toString(QUuid::WithoutBraces), screenRowHeight,
                        [this, screen, inGroup] { return screenRow(screen, inGroup); });
        }
    };
    const auto addStrip = [&](const QString& hint) {
        // Captured by value, since the row is made after this method has returned.
        addWhenSeen(column, u"strip:"_qs + name, stripHeight, [this, name, hint] { return dropStrip(name, hint); });
    };
    if (name.isEmpty()) {
        addScreens(false);
        addStrip(u"Drag here to take out of a group"_qs);
        return;
    }
    const qsizetype count = screens.size();
    // The field of a group being renamed is made at once: it takes the keyboard.
    if (m_renaming == name)
        addRow(column, groupHeader(name, count));
    else
        m_keyRows << u"group:"_qs + name;
    // keyPressEvent() casts the marked row to Row, so what is listed in m_keyRows must be one. The
    // header of a group being renamed is a plain widget and stays out of the list.
    if (m_renaming != name)
        addWhenSeen(column, u"group:"_qs + name, groupHeaderHeight,
                    [this, name, count] { return groupHeader(name, count); });
    // A collapsed group is its header alone; a screen can still be dropped on that.
    if (m_collapsed.contains(name)) return;
    addScreens(true);
    if (screens.isEmpty())
        addWhenSeen(column, u"placeholder:"_qs + name, placeholderHeight, [this] {
            auto* placeholder = new QWidget(m_list);
            placeholder->setFixedHeight(placeholderHeight);
            auto* line = new QHBoxLayout(placeholder);
            line->setContentsMargins(32, 0, 0, 0);
            line->addWidget(Theme::label(u"Drag a screen here"_qs, sized(11),
                                         Theme::colour(Theme::Colour::inkTertiary, this), placeholder));
            return placeholder;
        });
    addStrip(QString());
}

QWidget* NavigatorView::screenRow(const KScreenPtr& screen, bool inGroup)
{
    const auto& project = *m_store.project();
    // Worked out when the row is made and not again, so a change of current screen shows only
    // through a rebuild.
    const bool isCurrent = screen->id == m_store.currentScreenID();
    const bool isStart = project.startScreenID == screen->id;
    auto* row = new Row(m_list);
    row->setObjectName(u"screen:"_qs + screen->id.toString(QUuid::WithoutBraces));
    row->setFixedHeight(screenRowHeight);
    row->keyed = [this, row] { return hasFocus() && m_keyRow == row->objectName(); };
    row->highlighted = isCurrent;
    row->roundedHighlight = true;
    row->highlight = Theme::colour(Theme::Colour::field, this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(inGroup ? 30 : 12, 0, 10, 0);
    line->setSpacing(7);
    auto* symbol =
        Theme::label(Symbol::glyph(u"iphone"_qs), sized(11),
                     isCurrent ? Theme::accent() : Theme::colour(Theme::Colour::inkTertiary, this), row);
    symbol->setFixedWidth(14);
    line->addWidget(symbol);
    auto* name = new ElidedLabel(
        screen->name, sized(12, isCurrent ? QFont::Medium : QFont::Normal),
        Theme::colour(isCurrent ? Theme::Colour::ink : Theme::Colour::inkSecondary, this), row);
    name->setObjectName(u"name"_qs);
    line->addWidget(name);
    line->addStretch(1);
    if (isStart) {
        auto* flag = Theme::label(Symbol::glyph(u"flag.fill"_qs), sized(9),
                                  Theme::colour(Theme::Colour::inkTertiary, this), row);
        flag->setObjectName(u"startFlag"_qs);
        flag->setToolTip(u"The screen the app starts on"_qs);
        line->addWidget(flag);
    }
    row->clicked = [this, screen] { showScreen(screen); };
    row->drag = [screen] { return dragData(*screen); };
    row->takeDrops();
    // Dropping on a screen's row moves the dragged screen into that screen's group, or out of its
    // group if this one has none. The folder is read at the time of the drop.
    row->dropped = [this, screen](const QMimeData* data) { return dropScreen(data, screen->folder); };
    row->menu = [this, screen](QMenu& menu) {
        item(menu, u"Show"_qs, this, [this, screen] { showScreen(screen); });
        item(menu, u"Duplicate"_qs, this, [this, screen] { duplicate(screen); });
        item(menu, u"Make Start Screen"_qs, this, [this, screen] { makeStartScreen(screen); });
        // Read when the menu opens, so the groups offered are the project's at that moment.
        const QStringList folders = m_store.project()->screenFolders;
        if (!folders.isEmpty()) {
            menu.addSeparator();
            auto* move = menu.addMenu(u"Move to Group"_qs);
            item(*move, u"None"_qs, this, [this, screen] { m_store.moveScreenToFolder(screen, QString()); });
            for (const auto& folder : folders)
                item(*move, folder, this,
                     [this, screen, folder] { m_store.moveScreenToFolder(screen, folder); });
        }
        menu.addSeparator();
        auto* remove = item(menu, u"Delete"_qs, this, [this, screen] { m_store.deleteScreen(screen); });
        remove->setProperty("destructive", true);
    };
    return row;
}

// Makes either of two headers: a plain row with a text field while the group is being renamed, or
// the row that opens, closes and takes drops.
QWidget* NavigatorView::groupHeader(const QString& name, qsizetype count)
{
    if (m_renaming == name) {
        auto* row = new QWidget(m_list);
        row->setObjectName(u"renaming:"_qs + name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(10, 2, 10, 2);
        line->setSpacing(6);
        auto* symbol = Theme::label(Symbol::glyph(u"folder"_qs), sized(10),
                                    Theme::colour(Theme::Colour::inkTertiary, this), row);
        symbol->setFixedWidth(10);
        line->addWidget(symbol);
        auto* field = new RenameField(name, row);
        field->setObjectName(u"renameField"_qs);
        field->finish = [this, name](const QString& typed) { finishRenaming(name, typed); };
        // A field that ends after another group's renaming has begun leaves that one alone.
        field->cancel = [this, name] {
            if (m_renaming == name) setRenaming(std::nullopt);
        };
        line->addWidget(field, 1);
        return row;
    }
    auto* row = new Row(m_list);
    row->setObjectName(u"group:"_qs + name);
    row->setFixedHeight(groupHeaderHeight);
    row->keyed = [this, row] { return hasFocus() && m_keyRow == row->objectName(); };
    // The group's header and its strip compare against the same folder name, so they light up
    // together whichever of them the drag is over.
    row->highlighted = m_dropTarget == name;
    row->highlight = QColor(0x3D, 0x8B, 0xFF, 41);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(10, 0, 10, 0);
    line->setSpacing(6);
    auto* chevron =
        Theme::label(Symbol::glyph(m_collapsed.contains(name) ? u"chevron.right"_qs : u"chevron.down"_qs),
                     sized(9, QFont::DemiBold), Theme::colour(Theme::Colour::inkTertiary, this), row);
    chevron->setFixedWidth(10);
    line->addWidget(chevron);
    line->addWidget(new ElidedLabel(name, sized(10, QFont::Medium),
                                               Theme::colour(Theme::Colour::inkSecondary, this), row));
    QFont mono = Theme::font(Theme::Font::smallCode);
    line->addWidget(
        Theme::label(QString::number(count), mono, Theme::colour(Theme::Colour::inkTertiary, this), row));
    line->addStretch(1);
    row->clicked = [this, name] {
        toggleCollapsed(name);
        // Kept in the view because the toggle has just rebuilt the list: the row that gets the
        // double click is no longer the one that was clicked.
        m_clickToggled = name;
    };
    // The first click of a double click has toggled the group: the pair renames and leaves the
    // group as open or closed as it was.
    row->doubleClicked = [this, name] {
        // Undoes the first click. An open group was added to m_collapsed by it, so remove()
        // succeeds and it is open again; a closed one was taken out, so remove() fails and it is
        // put back.
        if (m_clickToggled == name && !m_collapsed.remove(name)) m_collapsed.insert(name);
        m_clickToggled.reset();
        m_renaming = name;
        rebuild();
    };
    row->takeDrops();
    row->hovering = [this, name](bool on) { setDropTarget(name, on); };
    row->dropped = [this, name](const QMimeData* data) { return dropScreen(data, name); };
    row->menu = [this, name](QMenu& menu) {
        item(menu, u"Rename"_qs, this, [this, name] { setRenaming(name); });
        item(menu, u"Move Up"_qs, this, [this, name] { m_store.moveScreenFolder(name, -1); });
        item(menu, u"Move Down"_qs, this, [this, name] { m_store.moveScreenFolder(name, 1); });
        menu.addSeparator();
        item(menu, u"Delete Group (keeps the screens)"_qs, this,
             [this, name] { m_store.removeScreenFolder(name); });
    };
    return row;
}

QWidget* NavigatorView::dropStrip(const QString& folder, const QString& hint)
{
    auto* strip = new Row(m_list);
    strip->setObjectName(u"strip:"_qs + folder);
    strip->setFixedHeight(stripHeight);
    // An empty folder name is a target of its own, the strip below the ungrouped screens, and
    // differs from m_dropTarget holding no value.
    const bool lit = m_dropTarget == folder;
    strip->highlighted = lit;
    strip->highlight = QColor(0x3D, 0x8B, 0xFF, 41);
    if (lit && !hint.isEmpty()) {
        auto* line = new QHBoxLayout(strip);
        line->setContentsMargins(0, 0, 0, 0);
        auto* words = new ElidedLabel(hint, sized(11), Theme::accent(), strip);
        words->setAlignment(Qt::AlignCenter);
        line->addWidget(words);
    }
    strip->takeDrops();
    strip->hovering = [this, folder](bool on) { setDropTarget(folder, on); };
    strip->dropped = [this, folder](const QMimeData* data) { return dropScreen(data, folder); };
    return strip;
}

void NavigatorView::setRenaming(std::optional<QString> name)
{
    // Asking for the state already held does not rebuild, which would replace a field that is
    // being typed in.
    if (m_renaming == name) return;
    m_renaming = std::move(name);
    rebuild();
}

void NavigatorView::setDropTarget(const QString& folder, bool hovering)
{
    if (hovering) {
        if (m_dropTarget == folder) return;
        m_dropTarget = folder;
    } else {
        // Leaving one target never clears another's highlight.
        if (m_dropTarget != folder) return;
        m_dropTarget.reset();
    }
    // This is called from inside a row's drag event, so the rebuild waits for the event loop.
    // Going from one target to another, the leave and the enter have both usually been noted by
    // then.
    QTimer::singleShot(0, this, &NavigatorView::rebuild);
}

void NavigatorView::toggleCollapsed(const QString& group)
{
    // remove() tells whether the group was collapsed: if it was, it is now open, and if not, it is
    // added.
    if (!m_collapsed.remove(group)) m_collapsed.insert(group);
    rebuild();
}

void NavigatorView::showScreen(const KScreenPtr& screen)
{
    // The screen on show is shown already: its row is clicked to select the screen itself, whose
    // inspector a control of it held.
    if (m_store.currentScreenID() == screen->id) {
        if (m_store.selectedObjectID() != screen->id) m_store.select(screen);
        return;
    }
    m_store.setCurrentScreenID(screen->id);
    // Read after the switch. A selected object that belongs to the new screen stays selected, any
    // other gives way to the screen itself, and no selection stays none.
    const auto selected = m_store.selectedObjectID();
    if (!selected) return;
    for (const auto& object : screen->allObjects())
        if (object->id == *selected) return;
    m_store.setSelectedObjectID(screen->id);
}

void NavigatorView::newScreen()
{
    if (auto screen = m_store.addScreen()) showScreen(screen);
}

void NavigatorView::newGroup()
{
    // The group already exists when its name is stored here, so the list needs another rebuild to
    // turn its header into a text field.
    m_renaming = m_store.addScreenFolder();
    rebuild();
}

void NavigatorView::makeStartScreen(const KScreenPtr& screen)
{
    m_store.setSettingsProperty(u"startScreenID", screen->id.toString(QUuid::WithoutBraces));
}

void NavigatorView::duplicate(const KScreenPtr& screen)
{
    // The copy is shown only if the store made one.
    if (auto copy = m_store.duplicateScreen(screen)) showScreen(copy);
}

QMimeData* NavigatorView::dragData(const KScreen& screen)
{
    auto* data = new QMimeData;
    data->setText(ProjectStore::DragPayload{ProjectStore::DragPayload::Screen{screen.name}}.text());
    // The text carries only the screen's name, which two screens may share; the ID beside it lets
    // dropScreen() find the exact one.
    data->setData(screenIDType.toString(), screen.id.toString(QUuid::WithoutBraces).toLatin1());
    return data;
}

// Moves a dragged screen into a folder; an empty folder takes it out of its group. Returns false
// only when there is no text to read. Text that names no known screen is still taken, and changes
// nothing.
bool NavigatorView::dropScreen(const QMimeData* data, const QString& folder)
{
    if (!data || !data->hasText()) return false;
    const auto payload = ProjectStore::DragPayload::fromString(data->text());
    const auto* named = payload ? std::get_if<ProjectStore::DragPayload::Screen>(&payload->value) : nullptr;
    if (!named) return true; // taken, and nothing changes
    KScreenPtr moving;
    // Data without the ID entry gives a null ID, and the search then falls back to the first
    // screen with the dragged name. An ID that is present but unknown matches nothing, even if the
    // name would.
    const QUuid id = QUuid::fromString(QString::fromLatin1(data->data(screenIDType.toString())));
    for (const auto& screen : m_store.project()->screens)
        if (!id.isNull() ? screen->id == id : screen->name == named->name) {
            moving = screen;
            break;
        }
    if (!moving) return true;
    // A drop is not followed by a leave event, so the highlight is cleared here, and the rebuild
    // below redraws the list without it.
    m_dropTarget.reset();
    m_store.moveScreenToFolder(moving, folder);
    rebuild();
    return true;
}

void NavigatorView::finishRenaming(const QString& group, const QString& typed)
{
    const QString name = trimBlanks(typed).toString();
    // A blank or unchanged name leaves the group as it was; the renaming still ends. Blanks around
    // the name are trimmed before the comparison.
    if (!name.isEmpty() && name != group) (void)m_store.renameScreenFolder(group, name);
    // The field answers late, so another group's renaming may have begun: double-clicking B while
    // A is edited sets m_renaming to B before A's answer arrives. A is then renamed and B's field
    // stays.
    if (m_renaming != group) return;
    m_renaming.reset();
    rebuild();
}

} // namespace kv
