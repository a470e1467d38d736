/*
 * Lets a symbol name be chosen from a chip that opens a popup with a search field over a grid of
 * cells. The chosen name is not kept here: chip, field and browser read it afresh through the read
 * callback, and a pick goes out through the write callback. A clicked cell leads to the browser's
 * pick, which writes the name and then calls back into the field to close the popup and refresh
 * the chip. Each change of the search text rebuilds the whole grid. A name changed elsewhere shows
 * on the chip after the field's refresh, as the callbacks announce nothing.
 */
#include "designer/kit/SymbolBrowser.h"

#include "designer/kit/PaintedTexts.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/GroupHeader.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/kit/SymbolLibrary.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kv {

namespace {

// Eight cells of 30 with gaps of 4 and margins of 12 take 240 + 28 + 24 = 292 of the browser's
// fixed 300, so more columns need a wider browser: the horizontal scroll bar is off.
constexpr int symbolGridColumns = 8;

QFont symbolBrowserFont(double points, bool monospaced = false)
{
    QFont font = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont();
    font.setPointSizeF(points);
    return font;
}

// The chip of the symbol field: the symbol, its name, on a card with a hairline.
class SymbolChip : public QAbstractButton, public PaintedTexts
{
public:
    // Pairs the full name with the shortened one, using the same font and rectangle as paintEvent;
    // a change to one must be made in the other.
    QList<PaintedText> paintedTexts() const override
    {
        return {{m_field.shownName(), shownName(), symbolBrowserFont(12, true), 1, QRectF(wordsRect()), toolTip()}};
    }
    // A name shortened here is whole in the tooltip.
    void retip() { setToolTip(shownName() == m_field.shownName() ? QString() : m_field.shownName()); }

    SymbolChip(SymbolField& field, QWidget* parent) : QAbstractButton(parent), m_field(field)
    {
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The 2 spare pixels keep a chip of this width from shortening its name: a name 100 wide asks
    // for 138, and wordsRect takes off 36, leaving 102.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(symbolBrowserFont(12, true));
        return {6 + 18 + 6 + metrics.horizontalAdvance(m_field.shownName()) + 2 + 6, 3 + std::max(18, metrics.height()) + 3};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::colour(Theme::Colour::hairline, this), 1));
        painter.setBrush(Theme::colour(Theme::Colour::field, this));
        // The half-pixel inset puts the one-pixel outline on whole pixels, inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        const bool set = !m_field.symbol().isEmpty();
        painter.setFont(symbolBrowserFont(12));
        painter.setPen(set ? Theme::accent() : Theme::colour(Theme::Colour::inkSecondary, this));
        painter.drawText(QRect(6, (height() - 18) / 2, 18, 18), Qt::AlignCenter, Symbol::glyph(m_field.shownSymbol()));
        painter.setFont(symbolBrowserFont(12, true));
        painter.setPen(Theme::colour(Theme::Colour::ink, this));
        painter.drawText(wordsRect(), Qt::AlignVCenter | Qt::AlignLeft, shownName());
        if (hasFocus()) FocusRing::paint(painter, rect(), 5);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!FocusRing::clickOnReturn(*this, *event)) QAbstractButton::keyPressEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QAbstractButton::resizeEvent(event);
        // Whether the name is cut depends on the width, so the tooltip is settled again after each
        // resize.
        retip();
    }

private:
    QRect wordsRect() const { return QRect(6 + 18 + 6, 0, width() - 6 - 18 - 6 - 6, height()); }
    // Returns the name unchanged where it fits; retip relies on that equality to leave the tooltip
    // empty.
    QString shownName() const
    {
        return QFontMetrics(symbolBrowserFont(12, true)).elidedText(m_field.shownName(), Qt::ElideRight,
                                                                    wordsRect().width());
    }

private:
    SymbolField& m_field;
};

} // namespace

// The selected mark is fixed for the cell's life; a changed choice shows once the browser's
// refresh makes new cells.
SymbolCell::SymbolCell(const QString& name, bool selected, QWidget* parent)
    : QAbstractButton(parent), m_name(name), m_selected(selected)
{
    setToolTip(name);
    setFixedSize(30, 28);
    setCursor(Qt::PointingHandCursor);
}

void SymbolCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_selected ? Theme::accent() : Theme::colour(Theme::Colour::field, this));
    painter.drawRoundedRect(rect(), 5, 5);
    painter.setFont(symbolBrowserFont(13));
    painter.setPen(m_selected ? QColor(Qt::white) : Theme::colour(Theme::Colour::ink, this));
    painter.drawText(rect(), Qt::AlignCenter, Symbol::glyph(m_name));
    // The keyboard's mark: the accent ring, white inside the chosen symbol's accent fill.
    if (hasFocus()) {
        // The brush still holds the cell's fill; left set, the white ring's rectangle would be
        // filled too and cover the glyph just drawn.
        painter.setBrush(Qt::NoBrush);
        if (m_selected) {
            painter.setPen(QPen(Qt::white, 1.5));
            painter.drawRoundedRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 3, 3);
        } else {
            FocusRing::paint(painter, rect(), 5);
        }
    }
}

void SymbolCell::keyPressEvent(QKeyEvent* event)
{
    if (!FocusRing::clickOnReturn(*this, *event)) QAbstractButton::keyPressEvent(event);
}

SymbolBrowser::SymbolBrowser(Read read, Write write, std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_read(std::move(read)), m_write(std::move(write)), m_close(std::move(close))
{
    setObjectName(QStringLiteral("symbolBrowser"));
    setFixedSize(300, 320);
    // A child widget fills no background by default; with this on it fills itself with the
    // palette's Window colour, set to the panel colour below.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::colour(Theme::Colour::panel, this));
    setPalette(colours);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* searchRow = new QWidget(this);
    searchRow->setFixedHeight(30);
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(10, 0, 10, 0);
    searchLayout->setSpacing(6);
    auto* glass = new QLabel(Symbol::glyph(QStringLiteral("magnifyingglass")), searchRow);
    glass->setFont(symbolBrowserFont(10));
    Theme::setInk(glass, Theme::colour(Theme::Colour::inkSecondary, this));
    m_search = new QLineEdit(searchRow);
    m_search->setFrame(false);
    m_search->setPlaceholderText(QStringLiteral("Search symbols"));
    m_search->setFont(symbolBrowserFont(12));
    searchLayout->addWidget(glass);
    searchLayout->addWidget(m_search, 1);
    column->addWidget(searchRow);
    column->addWidget(new Hairline(this));
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cells take the keyboard; the page they lie on is no stop of Tab's.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_scroll, 1);
    connect(m_search, &QLineEdit::textChanged, this, &SymbolBrowser::refresh);
    // Connecting does not fill the grid, so the first fill is made here, once the search field and
    // scroll area it uses exist.
    refresh();
}

// The write comes before the close because closing makes the field read the name again for its
// chip. The close may also schedule the deletion of the popup holding this browser and the clicked
// cell, so nothing should follow it here.
void SymbolBrowser::pick(const QString& name)
{
    if (m_write) m_write(name);
    if (m_close) m_close();
}

// Builds a complete new page from the search text and the current name, then swaps it for the old
// one. The scroll position is not carried over by this code.
void SymbolBrowser::refresh()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(0);
    // Read once for the whole page, so all cells are compared with the same name; a name outside
    // the library marks none.
    const QString current = m_read ? m_read() : QString();
    const auto groups = SymbolLibrary::matching(m_search->text());
    if (groups.isEmpty()) {
        auto* message = new QLabel(QStringLiteral("No symbols match “") + m_search->text() + QStringLiteral("”"), content);
        // emptyMessage finds the label by this object name, so the two must stay the same.
        message->setObjectName(QStringLiteral("noSymbols"));
        message->setFont(symbolBrowserFont(12));
        message->setWordWrap(true);
        message->setContentsMargins(16, 16, 16, 16);
        Theme::setInk(message, Theme::colour(Theme::Colour::inkSecondary, this));
        column->addWidget(message);
    }
    for (const auto& group : groups) {
        column->addWidget(new GroupHeader(group.name, content));
        auto* grid = new QWidget(content);
        auto* cells = new QGridLayout(grid);
        cells->setContentsMargins(12, 0, 12, 0);
        cells->setHorizontalSpacing(4);
        cells->setVerticalSpacing(4);
        for (int index = 0; index < group.symbols.size(); ++index) {
            const QString name = group.symbols.at(index);
            auto* cell = new SymbolCell(name, name == current, grid);
            // The name is captured by value, since the click comes long after the loop variable is
            // gone.
            connect(cell, &SymbolCell::clicked, this, [this, name] { pick(name); });
            // Fills row by row: index 10 lands in row 1, column 2.
            cells->addWidget(cell, index / symbolGridColumns, index % symbolGridColumns, Qt::AlignCenter);
        }
        column->addWidget(grid, 0, Qt::AlignLeft);
    }
    // The page is stretched to the scroll area's height; this takes up the surplus, so a few
    // results stay at the top.
    column->addStretch(1);
    // setWidget would delete the previous page at once. Taking it out first hands over its
    // ownership, and deleteLater puts its end off until control is back in the event loop.
    if (auto* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(content);
    // Lookups start from here, so they see the new page alone even while the old one awaits
    // deletion.
    m_content = content;
}

// Read from the header widgets of the page as last built; a search with results gives the single
// title of its one group.
QStringList SymbolBrowser::groupTitles() const
{
    QStringList titles;
    for (auto* header : m_content->findChildren<GroupHeader*>()) titles.append(header->title());
    return titles;
}

QList<SymbolCell*> SymbolBrowser::cells() const
{
    return m_content->findChildren<SymbolCell*>();
}

// Null when the name is filtered out by the search or is not in the library.
SymbolCell* SymbolBrowser::cell(const QString& name) const
{
    for (auto* each : cells())
        if (each->name() == name) return each;
    return nullptr;
}

QString SymbolBrowser::emptyMessage() const
{
    auto* message = m_content->findChild<QLabel*>(QStringLiteral("noSymbols"));
    return message ? message->text() : QString();
}

SymbolField::SymbolField(SymbolBrowser::Read read, SymbolBrowser::Write write, bool allowsEmpty, QWidget* parent)
    : QWidget(parent), m_read(std::move(read)), m_write(std::move(write)), m_allowsEmpty(allowsEmpty)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_chip = new SymbolChip(*this, this);
    connect(m_chip, &QAbstractButton::clicked, this, &SymbolField::browse);
    row->addWidget(m_chip, 1);
    m_clear = new ChromeButton(QString(), QStringLiteral("xmark"), false, [this] { clear(); }, this);
    row->addWidget(m_clear);
    // Touches both the chip and the clear button, so it has to come after both are made.
    refresh();
}

// The popup has no parent, so the field must delete it itself; the browser inside goes with it.
// Deleting null does nothing.
SymbolField::~SymbolField()
{
    delete m_popover;
}

QString SymbolField::shownSymbol() const
{
    const QString name = m_read ? m_read() : QString();
    return name.isEmpty() ? QStringLiteral("questionmark") : name;
}

QString SymbolField::shownName() const
{
    const QString name = m_read ? m_read() : QString();
    return name.isEmpty() ? QStringLiteral("Choose…") : name;
}

void SymbolField::clear()
{
    if (m_write) m_write(QString());
    refresh();
}

// Does nothing while a popup is open, so there is at most one browser at a time.
void SymbolField::browse()
{
    if (m_popover) return;
    m_popover = new QWidget(nullptr, Qt::Popup);
    // Closing must only hide the popup: closeBrowser still uses the pointer afterwards and does
    // the deleting.
    m_popover->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(m_popover);
    layout->setContentsMargins(0, 0, 0, 0);
    m_browser = new SymbolBrowser(
        m_read,
        [this](const QString& name) {
            if (m_write) m_write(name);
        },
        [this] { closeBrowser(); }, m_popover);
    layout->addWidget(m_browser);
    m_popover->installEventFilter(this);
    // The popup is a window of its own, so the chip's lower left corner is turned into screen
    // coordinates.
    m_popover->move(m_chip->mapToGlobal(QPoint(0, m_chip->height())));
    m_popover->show();
    m_browser->searchField()->setFocus();
}

// Reached from a pick and from the popup's Hide event; a call that finds no popup returns at once.
void SymbolField::closeBrowser()
{
    if (!m_popover) return;
    auto* popover = m_popover;
    // Cleared before hide(), whose Hide event runs through eventFilter: it no longer matches the
    // watched popup, so no second close is queued.
    m_popover = nullptr;
    m_browser = nullptr;
    popover->hide();
    // Deferred because a pick gets here from a click handler of a cell inside this very popup.
    popover->deleteLater();
    refresh();
}

// The close is queued so that the popup finishes handling its own Hide event first. The event
// itself is passed on, not swallowed.
bool SymbolField::eventFilter(QObject* watched, QEvent* event)
{
    // A click outside closes the popover: the field then stops browsing too.
    if (watched == m_popover && event->type() == QEvent::Hide) QMetaObject::invokeMethod(this, &SymbolField::closeBrowser, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void SymbolField::refresh()
{
    const QString name = m_read ? m_read() : QString();
    m_clear->setVisible(m_allowsEmpty && !name.isEmpty());
    // The cast holds because the constructor puts a SymbolChip here and nothing else assigns it;
    // the header knows only the base class, as the chip's type is local to this source.
    static_cast<SymbolChip*>(m_chip)->retip();
    // The size hint follows the name's width, so the layout must be told as well as the chip
    // repainted.
    m_chip->updateGeometry();
    m_chip->update();
}

} // namespace kv
