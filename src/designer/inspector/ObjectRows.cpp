/*
 * Builds the widgets the inspector places around an object's own section, and handles the clicks
 * and edits made in them. The texts are read from the object while a widget is built. eventsGroup
 * makes one TriggerRow for each offered trigger, and the row asks triggerSummary for its text in
 * its constructor. Edits and clicks go back through ProjectStore, which is captured by reference
 * and must outlive the widgets. Callbacks hold the object weakly, so one that fires after the
 * object is gone does nothing.
 */
#include "designer/inspector/ObjectRows.h"

#include "core/models/project/KelvasterProject.h"
#include "designer/kit/ElidedLabel.h"

#include "core/authoring/ObjectProperties.h"
#include "core/authoring/StepSentence.h"
#include "core/authoring/StepsByKind.h"
#include "core/authoring/TriggerPhrase.h"
#include "core/models/behaviour/ActionRule.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KTabItem.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/GroupHeader.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/common/OwnerVariablesEditors.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace kv {

namespace ObjectRows {

namespace {

// The kind's symbol on a pale accent tile, as the header and the selection panel show it.
QLabel* objectRowsSymbolTile(const QString& symbol, QWidget* parent)
{
    auto* tile = new QLabel(Symbol::glyph(symbol), parent);
    tile->setFixedSize(22, 22);
    tile->setAlignment(Qt::AlignCenter);
    tile->setFont(Theme::font(Theme::Font::title));
    QColor fill = Theme::accent();
    fill.setAlphaF(0.12f);
    // The alpha here counts to 255: 0.12 of 255 is 30.6, hence the 31.
    tile->setStyleSheet(
        QString::asprintf("QLabel { color: %s; background: rgba(%d,%d,%d,31); border-radius: 6px; }",
                          qPrintable(Theme::accent().name()), fill.red(), fill.green(), fill.blue()));
    return tile;
}

} // namespace

QWidget* header(const KelvasterObject& object, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(u"objectHeader"_qs);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 2);
    row->setSpacing(8);
    row->addWidget(objectRowsSymbolTile(symbolOf(object.kind()), box));
    auto* words = new QVBoxLayout;
    words->setSpacing(1);
    auto* name = new ElidedLabel(object.name, Theme::font(Theme::Font::title), Theme::accent(), box);
    name->setObjectName(u"headerName"_qs);
    auto* kind = Theme::label(object.kindName(), Theme::Font::smallCode, Theme::Colour::inkTertiary, box);
    kind->setObjectName(u"headerKind"_qs);
    words->addWidget(name);
    words->addWidget(kind);
    // The stretch gives the words all the width beyond the tile, so the name is cut only when the
    // header itself is too narrow.
    row->addLayout(words, 1);
    return box;
}

// On a commit the text is trimmed, compared with the present name and put to nameRefusal, in that
// order; renameObject is reached only when all three let it through.
InspectorCommitField* nameField(ProjectStore& store, const KelvasterObjectPtr& object, QWidget* parent)
{
    // A strong pointer in the callback would keep a deleted object alive for as long as the field
    // exists.
    const std::weak_ptr<KelvasterObject> held = object;
    auto* field = new InspectorCommitField(
        object->name,
        [&store, held](const QString& text) {
            const auto object = held.lock();
            if (!object) return;
            // Only spaces and tabs at the two ends go; those inside stay, so " Main  Menu "
            // becomes "Main  Menu". Text made of blanks alone ends up empty and is judged by
            // nameRefusal like any other name.
            QString name = text;
            while (!name.isEmpty() && (name.front() == u' ' || name.front() == u'\t'))
                name.remove(0, 1);
            while (!name.isEmpty() && (name.back() == u' ' || name.back() == u'\t'))
                name.chop(1);
            // Compared after trimming, so "Home " typed over "Home" is no rename and gives no
            // message.
            if (name == object->name) return;
            // Holds a sentence only when the name is refused; that sentence is shown to the user
            // as it stands.
            if (const auto refusal = ObjectProperties::nameRefusal(*store.project(), *object, name)) {
                store.setStatusMessage(*refusal);
                return;
            }
            store.renameObject(object, name);
        },
        parent);
    // A name cut short could be any of several objects: the row puts its label above the field
    // before it cuts the name.
    field->setWantsWholeText(true);
    return field;
}

// A handler without steps is treated like no handler at all. The result is then "Empty", except
// for a tab item's tabSelected trigger with a linked screen: a link to a screen named "Home" gives
// "Shows Home".
QString triggerSummary(const ProjectStore& store, const KelvasterObject& object, ActionTrigger trigger)
{
    const auto handler = object.handler(trigger);
    if (!handler || handler->steps.isEmpty()) {
        if (object.kind() == ObjectKind::tabItem && trigger == ActionTrigger::tabSelected) {
            // The cast holds because the kind was checked just above; keep the two together.
            const auto& item = static_cast<const KTabItem&>(object);
            if (const auto linked = store.project()->screen(item.linkedScreenID))
                return u"Shows "_qs + linked->name;
        }
        return u"Empty"_qs;
    }
    // Steps are told in the words of the screen that holds the object.
    const auto screen = store.project()->screenContaining(object.id);
    // StepSentence needs a screen to be built, so a handler on an object that no screen contains
    // gets this general word.
    if (!screen) return u"Action"_qs;
    const StepSentence sentences(*store.project(), *screen);
    QString summary = sentences.sentence(*handler->steps.first());
    // Only the first step is spelled out: with three steps the text is its sentence followed by "
    // + 2 more".
    if (handler->steps.size() > 1)
        summary += u" + "_qs + QString::number(handler->steps.size() - 1) + u" more"_qs;
    return summary;
}

// Returns null for every kind but a screen, so the caller has to test the result before adding it
// to a layout.
QWidget* variablesGroup(ProjectStore& store, const KelvasterObject& object, QWidget* parent)
{
    if (object.kind() != ObjectKind::screen) return nullptr;
    auto* box = new QWidget(parent);
    box->setObjectName(u"variables"_qs);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(8, 0, 8, 0);
    column->setSpacing(1);
    column->addWidget(new GroupHeader(u"Variables"_qs, box));
    column->addWidget(new ScreenVariablesEditor(store, object.id, box));
    return box;
}

// Returns null when no trigger is offered, which spares the inspector a header with nothing under
// it. The rows keep the order of offeredTriggers.
QWidget* eventsGroup(ProjectStore& store, const KelvasterObjectPtr& object, QWidget* parent)
{
    const auto triggers = object->offeredTriggers();
    if (triggers.isEmpty()) return nullptr;
    auto* box = new QWidget(parent);
    box->setObjectName(u"events"_qs);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(new GroupHeader(u"Events"_qs, box));
    for (const auto trigger : triggers) {
        column->addWidget(new TriggerRow(store, object, trigger, box));
    }
    column->setContentsMargins(8, 0, 8, 0);
    return box;
}

QWidget* emptyState(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(u"emptyState"_qs);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 0, 24, 0);
    column->setSpacing(8);
    // This stretch and its twin at the end share the spare height equally, which keeps the symbol
    // and the words in the middle.
    column->addStretch(1);
    const QFont symbolFont = Theme::font(Theme::Font::title);
    const QColor ink = Theme::colour(Theme::Colour::inkTertiary, parent);
    auto* symbol = Theme::label(Symbol::glyph(u"cursorarrow.rays"_qs), symbolFont, ink, box);
    symbol->setAlignment(Qt::AlignCenter);
    auto* words =
        Theme::label(u"Select an object on the canvas"_qs, Theme::font(Theme::Font::body), ink, box);
    words->setObjectName(u"emptyText"_qs);
    words->setAlignment(Qt::AlignCenter);
    words->setWordWrap(true);
    column->addWidget(symbol);
    column->addWidget(words);
    column->addStretch(1);
    return box;
}

} // namespace ObjectRows

// Title, summary and both states are copied here and nothing in the row refreshes them, so a
// changed handler or another shown flow needs a new row.
TriggerRow::TriggerRow(ProjectStore& store, KelvasterObjectPtr object, ActionTrigger trigger, QWidget* parent)
    : QAbstractButton(parent), m_trigger(trigger)
{
    m_title = titleForKind(trigger, object->kind());
    m_summary = ObjectRows::triggerSummary(store, *object, trigger);
    // Tells whether a handler exists, not whether it has steps: a handler with no steps still gets
    // the accent dot while its summary can read "Empty".
    m_hasHandler = object->handler(trigger) != nullptr;
    m_isShown = store.shownTrigger(*object) == trigger;
    // paintEvent draws m_title by itself; the button's text serves as its name for accessibility
    // tools.
    setText(m_title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches every event (a click leaves the keyboard where it was); Return or Space opens its flow.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(u"Open the flow — what happens when "_qs + object->name + u" "_qs +
               phrase(trigger, object->kind()));
    const std::weak_ptr<KelvasterObject> held = object;
    connect(this, &QAbstractButton::clicked, this, [&store, held, trigger] {
        if (const auto object = held.lock()) store.showFlow(object, trigger);
    });
}

// clickOnPress reports whether it used the key; a key it leaves goes on to the base class, which
// keeps the usual button handling.
void TriggerRow::keyPressEvent(QKeyEvent* event)
{
    if (!FocusRing::clickOnPress(*this, *event)) QAbstractButton::keyPressEvent(event);
}

// With the Fixed vertical policy this height is the row's real height, and minimumSizeHint takes
// it from here too. A body font 17 pixels high gives a row of 27.
QSize TriggerRow::sizeHint() const
{
    return {240, QFontMetrics(Theme::font(Theme::Font::body)).height() + 10};
}

// Draws from left to right: dot, title, summary and chevron. The title is drawn at its full width
// and the summary takes what remains, so a long title shortens the summary.
void TriggerRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_isShown) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(shape, Theme::colour(Theme::Colour::field, this));
    }
    QColor dot = m_hasHandler ? Theme::accent() : Theme::colour(Theme::Colour::inkTertiary, this);
    if (!m_hasHandler) dot.setAlphaF(0.35f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    // The dot covers x 6 to 11, which leaves 6 pixels before the title at 17; half its size is
    // taken from the middle to centre it vertically.
    painter.drawEllipse(QRectF(6, height() / 2.0 - 2.5, 5, 5));
    painter.setPen(Theme::colour(Theme::Colour::ink, this));
    painter.setFont(Theme::font(Theme::Font::body));
    // Must follow setFont, since the painter measures in its current font and the summary's place
    // depends on this width.
    const int titleWidth = painter.fontMetrics().horizontalAdvance(m_title);
    painter.drawText(QRect(17, 0, titleWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_title);
    painter.setPen(Theme::colour(Theme::Colour::inkTertiary, this));
    painter.setFont(Theme::font(Theme::Font::tag));
    painter.drawText(QRect(width() - 16, 0, 10, height()), Qt::AlignCenter,
                     Symbol::glyph(u"chevron.right"_qs));
    painter.setFont(Theme::font(Theme::Font::smallCode));
    // Starts 10 pixels after the title and keeps 22 free on the right. In a row 240 wide with a
    // title of 60 it starts at 87, is 131 wide and ends at 218, 6 pixels before the chevron's cell
    // at 224.
    const QRect summary(17 + titleWidth + 10, 0, width() - (17 + titleWidth + 10) - 22, height());
    painter.drawText(summary, Qt::AlignVCenter | Qt::AlignRight,
                     painter.fontMetrics().elidedText(m_summary, Qt::ElideRight, summary.width()));
    // Drawn last so that no other part covers the ring; its radius matches the background's.
    if (hasFocus()) FocusRing::paint(painter, rect(), 5);
}

} // namespace kv
