/*
 * Searches a project for objects and events by text and shows the matches in a popup under a
 * search field. A change of the text or of the project's revision runs refresh, which puts the old
 * rows away, asks results() for new matches and resizes the panel. Up and Down reach the panel
 * through an event filter on the field and move m_current, an index shared by the rows and
 * goToFirst. Return and a click both end in goTo, which works through the store; closing, too, is
 * a flag set in the store.
 */
#include "designer/find/FindPanel.h"

#include "core/models/project/KelvasterProject.h"
#include "core/authoring/StepsByKind.h"
#include "core/authoring/TriggerPhrase.h"
#include "core/values/TextRules.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/ElidedLabel.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

namespace {

// The panel's width, and the most of it a match's name takes before it is shortened.
constexpr int findPanelWidth = 460;
constexpr int findNameRoom = 250;

} // namespace

namespace {

// One line of the match list, which paints a ground behind itself while it is current and calls
// clicked after a left-button release inside it. Whoever changes isCurrent on a visible row must
// call update(), as setCurrent does, or the old ground stays on screen.
class MatchRow final : public QWidget
{
public:
    std::function<void()> clicked;
    bool isCurrent = false;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!isCurrent) return;
        QPainter painter(this);
        painter.fillRect(rect(), Theme::colour(Theme::Colour::field, this));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The call waits for the next turn of the event loop, so the row is out of its own mouse
        // handler before goTo runs. The timer holds a copy of the function and drops the call if
        // the row's parent is destroyed first.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && clicked)
            QTimer::singleShot(0, parentWidget(), clicked);
    }
};

} // namespace

// Two passes fill one list, so objects come before events, and both stop at shownMatches: with 38
// objects found, at most two events follow. Matches are added one at a time, so the test for
// equality cannot step over the limit.
QList<FindPanel::Match> FindPanel::results(const KelvasterProject& project, const QString& text)
{
    const QString wanted = trimBlanks(text).toString();
    QList<Match> matches;
    if (wanted.isEmpty()) return matches;
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects()) {
            if (object->name.isEmpty() || !object->name.contains(wanted, Qt::CaseInsensitive)) continue;
            matches.append({screen, object, std::nullopt});
            if (matches.size() == shownMatches) return matches;
        }
    // An event is found by its title, or by the object's name and its title together; a text the
    // name alone holds found the object above, not each of its events.
    for (const auto& screen : project.screens)
        for (const auto& object : screen->allObjects()) {
            // A nameless object stays in this pass, since its events can still be found by title.
            if (object->name.contains(wanted, Qt::CaseInsensitive) && !object->name.isEmpty()) continue;
            for (const auto trigger : object->offeredTriggers()) {
                const QString title = titleForKind(trigger, object->kind());
                // For an object named Save with an event titled Tapped, the text "save tapped" is
                // in neither part but is in "Save Tapped", the two joined by a space.
                if (!title.contains(wanted, Qt::CaseInsensitive) &&
                    !(object->name + u' ' + title).contains(wanted, Qt::CaseInsensitive))
                    continue;
                matches.append({screen, object, trigger});
                if (matches.size() == shownMatches) return matches;
            }
        }
    return matches;
}

FindPanel::FindPanel(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(u"findPanel"_qs);
    setFixedWidth(findPanelWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* search = new QWidget(this);
    auto* row = new QHBoxLayout(search);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(Theme::label(Symbol::glyph(u"magnifyingglass"_qs), Theme::font(Theme::Font::body),
                                Theme::colour(Theme::Colour::inkTertiary, this), search));
    m_field = new QLineEdit(search);
    m_field->setFrame(false);
    m_field->setPlaceholderText(u"Go to object…"_qs);
    m_field->setFont(Theme::font(Theme::Font::title));
    row->addWidget(m_field, 1);
    row->addWidget(new ChromeButton(
        QString(), u"xmark"_qs, false, [this] { close(); }, search));
    column->addWidget(search);
    m_below = new QWidget(this);
    new QVBoxLayout(m_below);
    m_below->layout()->setContentsMargins(0, 0, 0, 0);
    m_below->layout()->setSpacing(0);
    column->addWidget(m_below);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 77));
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 6);
    setGraphicsEffect(shadow);

    // Escape puts the panel away wherever in it the keyboard is, as with every popup.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &FindPanel::close);
    connect(m_field, &QLineEdit::textChanged, this, &FindPanel::refresh);
    connect(m_field, &QLineEdit::returnPressed, this, &FindPanel::goToFirst);
    m_field->installEventFilter(this);
    connect(&m_store, &ProjectStore::revisionChanged, this, &FindPanel::refresh);
    refresh();
    // Focus is asked for one turn later, when the caller has had the chance to show the panel.
    // With the field as context, the call is dropped if the field is gone by then.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

void FindPanel::refresh()
{
    auto* box = static_cast<QVBoxLayout*>(m_below->layout());
    QLayoutItem* item;
    // takeAt hands the layout item over, and deleting the item does not delete its widget, which
    // is why the widget is put away on its own. deleteLater keeps it alive for a handler that may
    // still be running in it.
    while ((item = box->takeAt(0))) {
        if (auto* widget = item->widget()) {
            widget->hide();
            widget->setObjectName(QString()); // no longer found by name while it waits to go
            widget->deleteLater();
        }
        delete item;
    }
    // These pointers lead to rows that are on their way out, so the list is emptied with them. The
    // choice returns to the first match, also when a project change and not the text caused the
    // refresh.
    m_rows.clear();
    m_current = 0;
    const QString text = m_field->text();
    if (text.isEmpty()) {
        fitToContent();
        return;
    }
    box->addWidget(new Hairline(m_below));
    const auto matches = results(*m_store.project(), text);
    if (matches.isEmpty()) {
        auto* nothing = Theme::label(u"Nothing called that"_qs, Theme::font(Theme::Font::body),
                                     Theme::colour(Theme::Colour::inkTertiary, this), m_below);
        nothing->setObjectName(u"nothing"_qs);
        nothing->setContentsMargins(12, 12, 12, 12);
        box->addWidget(nothing);
        fitToContent();
        return;
    }
    auto* scroll = new QScrollArea(m_below);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* rows = new QWidget(scroll);
    rows->setObjectName(u"matches"_qs);
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    for (const auto& match : matches) {
        auto* row = new MatchRow(rows);
        row->setObjectName(u"match"_qs);
        row->setFixedHeight(26);
        row->isCurrent = m_rows.isEmpty();
        // The match is captured by value, because the list it comes from ends with this function.
        row->clicked = [this, match] { goTo(match); };
        m_rows << row;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 0, 12, 0);
        line->setSpacing(8);
        const ObjectKind kind = match.object->kind();
        auto* symbol =
            Theme::label(Symbol::glyph(symbolOf(kind)), Theme::font(Theme::Font::note), Theme::accent(), row);
        symbol->setFixedWidth(16);
        line->addWidget(symbol);
        // A long name or screen name is shortened, whole in its tooltip: the rows never grow wider
        // than the panel, which has no sideways scroll bar.
        QString shown = match.object->name;
        if (match.trigger) {
            shown += u" · "_qs + titleForKind(*match.trigger, kind);
            row->setToolTip(u"Open the flow — what happens when "_qs + match.object->name + u' ' +
                            phrase(*match.trigger, kind));
        }
        auto* name = new ElidedLabel(shown, Theme::font(Theme::Font::body),
                                     Theme::colour(Theme::Colour::ink, this), row);
        name->setObjectName(u"matchName"_qs);
        name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The name is what the person looks for: it keeps its whole width where the row has the room
        // (a name such as BarButtonAddItem), and the screen's name gives way first.
        name->setMinimumWidth(std::min(QFontMetrics(name->font()).horizontalAdvance(shown) + 2, findNameRoom));
        line->addWidget(name, 2);
        line->addWidget(Theme::label(rawText(kind), Theme::font(Theme::Font::note),
                                     Theme::colour(Theme::Colour::inkTertiary, this), row));
        line->addStretch(1);
        line->addSpacing(8);
        auto* screen = new ElidedLabel(match.screen->name, Theme::font(Theme::Font::smallCode),
                                       Theme::colour(Theme::Colour::inkTertiary, this), row);
        screen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(screen, 1);
        list->addWidget(row);
    }
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(rows);
    // Rows are 26 high and ten fit at once: 3 matches give a height of 78, while 40 would give
    // 1040 and are held to 260, the rest being reached by scrolling.
    scroll->setFixedHeight(std::min(260, int(matches.size()) * 26));
    box->addWidget(scroll);
    fitToContent();
}

void FindPanel::fitToContent()
{
    // The new rows would be shown only at the next turn of the event loop, and until then they
    // count for nothing in the panel's size: the panel kept its old height and squeezed the field
    // and the matches into it. They are shown now, and the panel takes the size they need.
    auto* box = m_below->layout();
    for (int i = 0; i < box->count(); ++i)
        if (QWidget* part = box->itemAt(i)->widget()) part->show();
    m_below->updateGeometry();
    adjustSize();
}

void FindPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset keeps the one-pixel outline wholly inside the widget; on the edge
    // itself, half of it would be cut off.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(shape, Theme::colour(Theme::Colour::panel, this));
    painter.setPen(QPen(Theme::colour(Theme::Colour::stroke, this), 1));
    painter.drawPath(shape);
}

void FindPanel::goToFirst()
{
    // The search runs again instead of reading the rows. Its order is the one the rows were made
    // in, so m_current picks the same match, and an index past the end falls back to the first.
    const auto matches = results(*m_store.project(), m_field->text());
    if (!matches.isEmpty()) goTo(matches.value(m_current, matches.first()));
}

void FindPanel::goTo(const Match& match)
{
    m_store.selectObjectByID(match.object, match.screen);
    m_store.setIsFinding(false);
    if (match.trigger) m_store.showFlow(match.object, match.trigger);
}

void FindPanel::setCurrent(qsizetype index)
{
    if (m_rows.isEmpty()) return;
    // The index is held at the ends rather than wrapped: with 3 rows, Down from 2 asks for 3 and
    // stays at 2, and Up from 0 stays at 0.
    m_current = std::clamp<qsizetype>(index, 0, m_rows.size() - 1);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        static_cast<MatchRow*>(m_rows[i])->isCurrent = i == m_current;
        m_rows[i]->update();
    }
    if (auto* scroll = m_below->findChild<QScrollArea*>()) scroll->ensureWidgetVisible(m_rows[m_current], 0, 0);
}

bool FindPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            setCurrent(m_current + (key == Qt::Key_Down ? 1 : -1));
            // Returning true keeps the two arrow keys from the line edit, while other keys go on
            // to it and edit the text.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// This hides QWidget::close: the panel's button and Escape clear the store's flag, and the widget
// itself is not closed here.
void FindPanel::close()
{
    m_store.setIsFinding(false);
}

} // namespace kv
