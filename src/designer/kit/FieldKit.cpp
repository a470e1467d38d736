#include "designer/kit/FieldKit.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/kit/WrappedLabel.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFrame>

#include <charconv>
#include <cmath>

namespace kv {

namespace {

// The rounded field box every text field of the kit is drawn in: the field fill, a hairline
// outline that turns to the accent while the field has focus.
void fieldKitBox(QLineEdit* edit)
{
    const bool dark = Theme::isDark(edit);
    const QColor fill = Theme::colour(Theme::Colour::field, dark);
    const QColor stroke = Theme::colour(Theme::Colour::hairline, dark);
    const QColor ink = Theme::colour(Theme::Colour::ink, dark);
    edit->setFrame(false);
    edit->setStyleSheet(
        QString::asprintf("QLineEdit { background: %s; color: %s; border: 1px solid rgba(%d,%d,%d,%d);"
                          " border-radius: 5px; padding: 4px 7px; }"
                          " QLineEdit:focus { border-color: %s; }",
                          qPrintable(fill.name()), qPrintable(ink.name()), stroke.red(), stroke.green(),
                          stroke.blue(), stroke.alpha(), qPrintable(Theme::accent().name())));
}

// Sets the text of a line edit and keeps the caret where it was while the field has focus; a field
// not being typed into shows the start of its text, not the end of a text longer than the field.
void fieldKitShowText(QLineEdit* edit, const QString& text)
{
    if (edit->text() == text) return;
    const int caret = edit->cursorPosition();
    edit->setText(text);
    edit->setCursorPosition(edit->hasFocus() ? std::min(caret, int(text.size())) : 0);
}

// A line edit that, while nobody types into it, writes a text too long for it cut with "…"; with
// the keyboard it shows the whole text to edit. Only the drawing changes: the edit's text stays the
// whole text, so what a field hands over is never the shortened one.
class ShorteningLineEdit final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

    QString shownText() const
    {
        if (hasFocus() || echoMode() != QLineEdit::Normal) return text();
        return fontMetrics().elidedText(text(), Qt::ElideRight, textRoom().width() - 2 * sideMargin);
    }
    // How wide the edit must be to show the text whole.
    int widthShowing(const QString& shown) const
    {
        return fontMetrics().horizontalAdvance(shown) + (width() - textRoom().width()) + 2 * sideMargin + 1;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QString shown = shownText();
        if (shown == text()) {
            QLineEdit::paintEvent(event);
            return;
        }
        // The panel, and the text where the edit itself would write it: two points in, centred on
        // the height of the whole text's line.
        QPainter painter(this);
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
        const QRect room = textRoom();
        const QFontMetrics metrics = fontMetrics();
        const int lineHeight = std::max(metrics.boundingRect(text()).height(), metrics.height());
        const int top = room.y() + (room.height() - lineHeight + 1) / 2;
        painter.setClipRect(room);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QPoint(room.x() + sideMargin, top + metrics.ascent()), shown);
    }

private:
    static constexpr int sideMargin = 2; // the edit's own, left and right of its text

    // The edit's contents less its text margins, its text's room.
    QRect textRoom() const
    {
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    }
};

} // namespace

InspectorRow::InspectorRow(const QString& label, QWidget* content, QWidget* parent)
    : QWidget(parent), m_content(content)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 3, 12, 3);
    row->setSpacing(8);
    auto* caption = new WrappedLabel(label, this);
    caption->setObjectName(u"rowLabel"_qs);
    caption->setFont(Theme::font(Theme::Font::note));
    caption->setFixedWidth(92);
    caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Theme::setInk(caption, Theme::colour(Theme::Colour::inkSecondary, this));
    row->addWidget(caption, 0, Qt::AlignTop);
    row->addWidget(content, 1);
}

QString InspectorRow::label() const
{
    return findChild<QLabel*>(u"rowLabel"_qs)->text();
}

InspectorTextField::InspectorTextField(const QString& placeholder, bool monospaced, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_edit = new QLineEdit(this);
    m_edit->setPlaceholderText(placeholder);
    m_edit->setFont(Theme::font(monospaced ? Theme::Font::code : Theme::Font::body));
    fieldKitBox(m_edit);
    row->addWidget(m_edit);
    connect(m_edit, &QLineEdit::textEdited, this, &InspectorTextField::textEdited);
    m_edit->setProperty(undoesTheProject, true);
    m_edit->installEventFilter(this);
}

bool InspectorTextField::eventFilter(QObject* watched, QEvent* event)
{
    // The line edit's own undo would hand its older text over as one more edit of the project: the
    // keys are left to the menu (the shortcut goes on to it), and never reach the line edit.
    if (watched == m_edit && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString InspectorTextField::text() const
{
    return m_edit->text();
}

void InspectorTextField::setText(const QString& text)
{
    fieldKitShowText(m_edit, text);
}

InspectorCommitField::InspectorCommitField(const QString& value, std::function<void(const QString&)> commit,
                                           QWidget* parent)
    : QWidget(parent), m_value(value), m_commit(std::move(commit))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_edit = new ShorteningLineEdit(value, this);
    m_edit->setCursorPosition(0);
    m_edit->setFont(Theme::font(Theme::Font::code));
    m_edit->setToolTip(u"Press Return to rename"_qs);
    fieldKitBox(m_edit);
    m_edit->setTextMargins(0, 0, 14, 0);
    row->addWidget(m_edit);
    m_marker = new QLabel(u"⏎"_qs, m_edit);
    m_marker->setFont(Theme::font(Theme::Font::smallCode));
    Theme::setInk(m_marker, Theme::accent());
    m_marker->hide();
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textEdited, this, &InspectorCommitField::updateMarker);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        commitDraft();
        // The draft follows the value as the caller now has it, so that giving up focus hands
        // nothing over a second time. The keyboard stays here, the whole text chosen with the
        // caret at its start: typing on replaces it, Tab goes on to the next field.
        m_edit->setText(m_value);
        m_edit->setSelection(int(m_value.size()), -int(m_value.size()));
        updateMarker();
    });
}

void InspectorCommitField::setValue(const QString& value)
{
    // A draft being typed stays; a field that only holds the keyboard (after Return) shows the
    // value as it is now, an undo's among them.
    const bool drafting = m_edit->hasFocus() && m_edit->text() != m_value;
    m_value = value;
    if (!drafting) fieldKitShowText(m_edit, value);
    updateMarker();
}

QString InspectorCommitField::draft() const
{
    return m_edit->text();
}

QString InspectorCommitField::shownText() const
{
    return static_cast<const ShorteningLineEdit*>(m_edit)->shownText();
}

int InspectorCommitField::widthShowing(const QString& text) const
{
    const QMargins outer = layout()->contentsMargins();
    return static_cast<const ShorteningLineEdit*>(m_edit)->widthShowing(text) + outer.left() + outer.right();
}

bool InspectorCommitField::showsReturnMarker() const
{
    return !m_marker->isHidden();
}

void InspectorCommitField::commitPending()
{
    if (m_edit->text() != m_value) commitDraft();
}

void InspectorCommitField::dropDraft()
{
    if (m_edit->text() != m_value) m_edit->setText(m_value);
}

void InspectorCommitField::commitDraft()
{
    // The commit can rebuild the inspector and take focus away; one hand-over per edit.
    if (m_committing || !m_commit) return;
    m_committing = true;
    m_commit(m_edit->text());
    m_committing = false;
}

bool InspectorCommitField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit) {
        if (event->type() == QEvent::FocusOut) {
            commitPending();
            fieldKitShowText(m_edit, m_value);
            // Left for another field: shows the start of the name again. A menu or another window
            // taking focus for a moment leaves the caret where it was.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                m_edit->setCursorPosition(0);
            updateMarker();
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::Resize) {
            updateMarker();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void InspectorCommitField::updateMarker()
{
    const bool shows = m_edit->hasFocus() && m_edit->text() != m_value;
    if (shows) {
        m_marker->adjustSize();
        m_marker->move(m_edit->width() - m_marker->width() - 6, (m_edit->height() - m_marker->height()) / 2);
    }
    m_marker->setHidden(!shows);
}

InspectorNumberField::InspectorNumberField(std::function<void(double)> write, QWidget* parent)
    : QWidget(parent), m_write(std::move(write))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_edit = new QLineEdit(formatted(0), this);
    m_edit->setFont(Theme::font(Theme::Font::body));
    fieldKitBox(m_edit);
    m_edit->setFixedWidth(84);
    row->addWidget(m_edit);
    row->addStretch(1);
    connect(m_edit, &QLineEdit::editingFinished, this, &InspectorNumberField::commitText);
}

QString InspectorNumberField::formatted(double value)
{
    const QLocale locale;
    QString text = locale.toString(std::round(value * 100) / 100, 'f', 2);
    const QString point = locale.decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(point)) text.chop(point.size());
    }
    if (text == u"-0"_qs) text = u"0"_qs;
    return text;
}

std::optional<double> InspectorNumberField::read(const QString& text, QString* refusal)
{
    const QString trimmed = text.trimmed();
    const auto refuse = [&](QString sentence) -> std::optional<double> {
        if (refusal) *refusal = std::move(sentence);
        return std::nullopt;
    };
    if (trimmed.isEmpty()) return refuse(u"Type a number here."_qs);
    bool ok = false;
    const double number = QLocale().toDouble(trimmed, &ok);
    if (ok && std::isfinite(number)) return number;
    // A number too large to hold reads as such in the C locale too; anything else is no number.
    const QByteArray bytes = trimmed.toLatin1();
    double plain = 0;
    const auto [end, error] = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), plain);
    const bool tooLarge = (ok && !std::isnan(number)) || (error == std::errc::result_out_of_range &&
                                                          end == bytes.constData() + bytes.size());
    if (tooLarge) return refuse(u"“"_qs + trimmed + u"” is too large a number to keep."_qs);
    return refuse(u"“"_qs + trimmed + u"” is not a number."_qs);
}

void InspectorNumberField::setValue(double value)
{
    m_value = value;
    if (!(m_edit->hasFocus() && m_edit->isModified())) fieldKitShowText(m_edit, formatted(value));
}

void InspectorNumberField::commitPending()
{
    if (m_edit->isModified()) commitText();
}

void InspectorNumberField::dropDraft()
{
    m_edit->setModified(false);
}

void InspectorNumberField::commitText()
{
    if (!m_edit->isModified()) return;
    m_edit->setModified(false);
    QString refusal;
    const auto number = read(m_edit->text(), &refusal);
    if (!number) {
        fieldKitShowText(m_edit, formatted(m_value));
        emit refused(refusal);
        return;
    }
    // The caller's answer comes back through setValue; show it in any case, also when the caller
    // kept its value and said nothing.
    m_write(*number);
    fieldKitShowText(m_edit, formatted(m_value));
}

InspectorToggle::InspectorToggle(const QString& caption, std::function<void(bool)> write, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(caption);
    // Its height follows its width: a narrow toggle wraps its caption.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [write = std::move(write)](bool on) {
        if (write) write(on);
    });
}

void InspectorToggle::keyPressEvent(QKeyEvent* event)
{
    if (!FocusRing::clickOnReturn(*this, *event)) QAbstractButton::keyPressEvent(event);
}

void InspectorToggle::setOn(bool on)
{
    if (isChecked() != on) setChecked(on);
}

namespace {

// Where the caption starts, right of the box.
constexpr int inspectorToggleCaptionLeft = 21;

// The caption broken into lines no wider than the room, word by word; a word wider than a line of
// its own is shortened with an ellipsis.
QStringList inspectorToggleLines(const QString& caption, double room)
{
    QStringList lines;
    if (caption.isEmpty()) return lines;
    const QFontMetricsF metrics(Theme::font(Theme::Font::body));
    room = std::max(1.0, room);
    QString line;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (line.isEmpty() || metrics.horizontalAdvance(longer) <= room) {
            line = longer;
            continue;
        }
        lines << line;
        line = word;
    }
    lines << line;
    for (QString& each : lines)
        if (metrics.horizontalAdvance(each) > room) each = metrics.elidedText(each, Qt::ElideRight, room);
    return lines;
}

int inspectorToggleLineHeight()
{
    return std::max(18, QFontMetrics(Theme::font(Theme::Font::body)).height());
}

} // namespace

const InspectorToggle::Whole& InspectorToggle::whole() const
{
    const QFont font = Theme::font(Theme::Font::body);
    if (!m_whole || m_whole->text != text() || m_whole->font != font) {
        const QFontMetricsF metrics(font);
        m_whole = Whole{text(), font, metrics.horizontalAdvance(text()),
                        metrics.horizontalAdvance(text().split(u' ', Qt::SkipEmptyParts).join(u' '))};
    }
    return *m_whole;
}

QSize InspectorToggle::sizeHint() const
{
    int width = 15;
    if (!text().isEmpty())
        // Whole pixels rounded up: a caption a fraction wider than its rounded width would wrap.
        width += 6 + int(std::ceil(whole().width));
    return {width, inspectorToggleLineHeight()};
}

int InspectorToggle::heightForWidth(int width) const
{
    if (text().isEmpty()) return inspectorToggleLineHeight();
    // A layout asks at many widths; where the caption's words fit on one line, nothing is broken.
    if (whole().words <= width - inspectorToggleCaptionLeft) return inspectorToggleLineHeight();
    const auto lines = captionLines(width);
    if (lines.size() <= 1) return inspectorToggleLineHeight();
    return int(lines.size() - 1) * QFontMetrics(Theme::font(Theme::Font::body)).lineSpacing() +
           inspectorToggleLineHeight();
}

QString InspectorToggle::shownText() const
{
    return captionLines(width()).join(u'\n');
}

const QStringList& InspectorToggle::captionLines(int width) const
{
    // A layout asks for the height at one width several times, and the paint for the lines again.
    if (m_lines.text != text() || m_lines.width != width)
        m_lines = {text(), width, inspectorToggleLines(text(), width - inspectorToggleCaptionLeft)};
    return m_lines.lines;
}

void InspectorToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QStringList lines = captionLines(width());
    // One line stands in the middle of the toggle; several start at its top, the box beside the first.
    const int lineHeight = inspectorToggleLineHeight();
    const int firstTop = lines.size() > 1 ? 0 : (height() - lineHeight) / 2;
    const QRectF box(0.5, firstTop + (lineHeight - 15) / 2.0 + 0.5, 14, 14);
    QPainterPath shape;
    shape.addRoundedRect(box, 4, 4);
    if (isChecked()) {
        painter.fillPath(shape, Theme::accent());
        painter.setPen(Qt::white);
        painter.setFont(Theme::font(Theme::Font::tag));
        painter.drawText(box, Qt::AlignCenter, Symbol::glyph(u"checkmark"_qs));
    } else {
        painter.fillPath(shape, Theme::colour(Theme::Colour::field, this));
        painter.setPen(QPen(Theme::colour(Theme::Colour::stroke, this), 1));
        painter.drawPath(shape);
    }
    // The keyboard's mark is the accent ring every part that takes the keyboard draws, round the
    // whole toggle: on the box alone it was a faint edge a person missed.
    if (hasFocus()) FocusRing::paint(painter, QRectF(rect()), 5);
    if (lines.isEmpty()) return;
    painter.setPen(Theme::colour(Theme::Colour::inkSecondary, this));
    painter.setFont(Theme::font(Theme::Font::body));
    const int spacing = painter.fontMetrics().lineSpacing();
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(inspectorToggleCaptionLeft, firstTop + int(i) * spacing,
                               width() - inspectorToggleCaptionLeft, lineHeight),
                         Qt::AlignVCenter | Qt::AlignLeft, lines[i]);
}

InspectorMenu::InspectorMenu(QList<Item> items, QString placeholder,
                             std::function<void(const QString&)> choose, QWidget* parent)
    : QAbstractButton(parent), m_items(std::move(items)), m_placeholder(std::move(placeholder)),
      m_choose(std::move(choose))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_menu = new QMenu(this);
    fillMenu();
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { open(false); });
}

void InspectorMenu::open(bool atChoice)
{
    // Opened by a key, the menu stands at the chosen value, so Return keeps it and the arrows move on from it.
    QAction* chosen = nullptr;
    if (atChoice)
        for (QAction* action : m_menu->actions())
            if (action->data().toString() == m_selection) chosen = action;
    m_menu->popup(mapToGlobal(QPoint(0, height())));
    if (chosen) m_menu->setActiveAction(chosen);
}

void InspectorMenu::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            open(true);
            return event->accept();
        }
        break;
    default:
        break;
    }
    QAbstractButton::keyPressEvent(event);
}

void InspectorMenu::setItems(QList<Item> items, QString placeholder)
{
    if (items.size() == m_items.size() && placeholder == m_placeholder &&
        std::equal(items.begin(), items.end(), m_items.begin(), [](const Item& a, const Item& b) {
            return a.key == b.key && a.title == b.title && a.symbol == b.symbol &&
                   a.leadingSymbol == b.leadingSymbol;
        }))
        return;
    m_items = std::move(items);
    m_placeholder = std::move(placeholder);
    updateGeometry();
    // The entry being chosen may be what brought the new values: let it finish before it goes.
    for (QAction* action : m_menu->actions()) {
        m_menu->removeAction(action);
        action->deleteLater();
    }
    fillMenu();
    updateGeometry();
    update();
}

void InspectorMenu::fillMenu()
{
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        const Item& item = m_items[index];
        QString text = item.title;
        if (!item.symbol.isEmpty() && !item.leadingSymbol.isEmpty())
            text = Symbol::glyph(item.leadingSymbol) + u"  "_qs + Symbol::glyph(item.symbol) + u"   "_qs +
                   item.title;
        else if (!item.symbol.isEmpty())
            text = Symbol::glyph(item.symbol) + u"  "_qs + item.title;
        QAction* action = m_menu->addAction(text);
        action->setData(item.key);
        connect(action, &QAction::triggered, this, [this, index] { this->choose(index); });
    }
}

void InspectorMenu::setSelection(const QString& key)
{
    if (m_selection == key) return;
    m_selection = key;
    // The menu is as wide as its choice: a layout that kept the width of the choice before cut the
    // new one ("Qua…").
    updateGeometry();
    update();
}

QString InspectorMenu::shownText() const
{
    const auto at = std::find_if(m_items.begin(), m_items.end(),
                                 [&](const Item& item) { return item.key == m_selection; });
    if (at == m_items.end()) return m_placeholder;
    QString text;
    if (!at->leadingSymbol.isEmpty()) text += Symbol::glyph(at->leadingSymbol) + u" "_qs;
    if (!at->symbol.isEmpty()) text += Symbol::glyph(at->symbol) + u"  "_qs;
    return text + at->title;
}

void InspectorMenu::choose(qsizetype index)
{
    if (index < 0 || index >= m_items.size()) return;
    const QString key = m_items[index].key;
    setSelection(key);
    if (m_choose) m_choose(key);
}

QSize InspectorMenu::sizeHint() const
{
    const QFontMetrics metrics(Theme::font(Theme::Font::body));
    return {std::min(220, metrics.horizontalAdvance(shownText()) + 34), metrics.height() + 10};
}

void InspectorMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.fillPath(shape, Theme::colour(Theme::Colour::field, this));
    painter.setPen(QPen(Theme::colour(Theme::Colour::hairline, this), 1));
    painter.drawPath(shape);
    if (hasFocus()) FocusRing::paint(painter, rect(), 5);
    painter.setFont(Theme::font(Theme::Font::tag));
    painter.setPen(Theme::colour(Theme::Colour::inkTertiary, this));
    painter.drawText(QRect(width() - 19, 0, 12, height()), Qt::AlignCenter,
                     Symbol::glyph(u"chevron.up.chevron.down"_qs));
    const Label label = drawnLabel();
    painter.setFont(label.font);
    painter.setPen(Theme::colour(Theme::Colour::ink, this));
    painter.drawText(label.room, Qt::AlignVCenter | Qt::AlignLeft, label.text);
}

InspectorMenu::Label InspectorMenu::drawnLabel() const
{
    // The whole label where it fits; else the title alone, then in the smaller fonts; cut with "…"
    // only where even that is too wide.
    const QRect room(7, 0, width() - 7 - 23, height());
    const auto at = std::find_if(m_items.begin(), m_items.end(),
                                 [&](const Item& item) { return item.key == m_selection; });
    QStringList tries{shownText()};
    if (at != m_items.end() && tries.first() != at->title) tries << at->title;
    for (const auto font : {Theme::Font::body, Theme::Font::note, Theme::Font::tag})
        for (const QString& text : tries)
            if (QFontMetrics(Theme::font(font)).horizontalAdvance(text) <= room.width())
                return {text, Theme::font(font), room};
    const QFont font = Theme::font(Theme::Font::tag);
    return {QFontMetrics(font).elidedText(tries.last(), Qt::ElideRight, room.width()), font, room};
}

InspectorStringList::InspectorStringList(QString title, QString addLabel,
                                         std::function<void(const QStringList&)> write, QWidget* parent)
    : QWidget(parent), m_title(std::move(title)), m_write(std::move(write))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(4);
    column->addLayout(m_rows);
    m_add = new ChromeButton(addLabel, u"plus"_qs, false, [this] {
        QStringList values = m_values;
        values.append(m_title + u" "_qs + QString::number(m_values.size() + 1));
        m_values = values;
        rebuild();
        if (m_write) m_write(values);
    });
    column->addWidget(m_add, 0, Qt::AlignLeft);
}

void InspectorStringList::setValues(const QStringList& values)
{
    if (values.size() == m_fields.size()) {
        m_values = values;
        for (qsizetype index = 0; index < values.size(); ++index)
            m_fields[index]->setText(values[index]);
        return;
    }
    m_values = values;
    rebuild();
}

InspectorTextField* InspectorStringList::field(qsizetype index) const
{
    return index >= 0 && index < m_fields.size() ? m_fields[index] : nullptr;
}

ChromeButton* InspectorStringList::removeButton(qsizetype index) const
{
    return index >= 0 && index < m_removes.size() ? m_removes[index] : nullptr;
}

void InspectorStringList::rebuild()
{
    for (auto* field : std::as_const(m_fields))
        field->parentWidget()->deleteLater();
    m_fields.clear();
    m_removes.clear();
    for (qsizetype index = 0; index < m_values.size(); ++index) {
        auto* line = new QWidget(this);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(5);
        auto* field = new InspectorTextField(QString(), false, line);
        field->setText(m_values[index]);
        connect(field, &InspectorTextField::textEdited, this,
                [this, index](const QString& text) { writeEntry(index, text); });
        auto* remove = new ChromeButton(
            QString(), u"minus"_qs, false, [this, index] { removeEntry(index); }, line);
        row->addWidget(field, 1);
        row->addWidget(remove);
        m_rows->addWidget(line);
        m_fields.append(field);
        m_removes.append(remove);
    }
}

void InspectorStringList::writeEntry(qsizetype index, const QString& text)
{
    // A row left over from a removal writes nothing, neither into its old entry nor another.
    if (index >= m_values.size()) return;
    m_values[index] = text;
    if (m_write) m_write(m_values);
}

void InspectorStringList::removeEntry(qsizetype index)
{
    if (index < 0 || index >= m_values.size()) return;
    m_values.removeAt(index);
    const QStringList values = m_values;
    rebuild();
    if (m_write) m_write(values);
}

} // namespace kv
