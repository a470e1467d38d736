/*
 * Draws a design in its three stages: still being written, finished as a plan, and not yet begun.
 * The writing view is fed one glimpse after another and updates in place, keeping its screen
 * cards, while the plan view is emptied and built anew from the session on each display. Both are
 * made of the same chips, headings and card grid, whose number of columns follows from the width.
 * The empty state offers suggestion cards and passes the chosen prompt to a callback; the views
 * themselves only read what they are given.
 */
#include "designer/ai/DesignPreview.h"

#include "ai/DesignWindowTexts.h"
#include "designer/ai/DesignLook.h"
#include "designer/ai/ScreenCard.h"
#include "designer/kit/FlowRow.h"
#include "designer/kit/Symbol.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace kv {

// ---- AdaptiveGrid

AdaptiveGrid::AdaptiveGrid(int minimumColumn, int spacing, QWidget* parent)
    : QLayout(parent), m_minimum(minimumColumn), m_spacing(spacing)
{
    // place() works on the whole rectangle and does not look at margins, so they have to be zero.
    setContentsMargins(0, 0, 0, 0);
}

// A QLayout subclass has to delete its own items. The widgets behind them belong to their parent
// widget and are not deleted here.
AdaptiveGrid::~AdaptiveGrid()
{
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void AdaptiveGrid::addItem(QLayoutItem* item)
{
    m_items << item;
}

QLayoutItem* AdaptiveGrid::takeAt(int index)
{
    // Null for an index out of range is what ends loops that take item 0 until nothing is left, as
    // in the destructor.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int AdaptiveGrid::columnsFor(int width) const
{
    // n columns need n minimum widths and n - 1 gaps; adding one gap to the width makes that a
    // plain division. With a minimum of 150 and a gap of 12, a width of 640 gives 652 / 162 = 4
    // columns. A width of 100 would give 0, so at least one column is kept.
    return std::max(1, (width + m_spacing) / (m_minimum + m_spacing));
}

QSize AdaptiveGrid::sizeHint() const
{
    // At the minimum width there is exactly one column, so the hint is the height of all items
    // stacked.
    return {m_minimum, heightForWidth(m_minimum)};
}

QSize AdaptiveGrid::minimumSize() const
{
    // Only the width of one column is demanded; the height depends on the width given and comes
    // from heightForWidth().
    return {m_minimum, 0};
}

int AdaptiveGrid::heightForWidth(int width) const
{
    // A dry run of the same code that places the items, so the measured height and the laid-out
    // height agree.
    return place(QRect(0, 0, width, 0), false);
}

void AdaptiveGrid::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

// Lays the items out row by row, or only measures them when apply is false, and returns the total
// height. Width left over is shared among the columns: at 640 with 4 columns and gaps of 12, each
// is (640 - 36) / 4 = 151 wide, and they start at 0, 163, 326 and 489.
int AdaptiveGrid::place(const QRect& rect, bool apply) const
{
    const int columns = columnsFor(rect.width());
    const int columnWidth = std::max((rect.width() - (columns - 1) * m_spacing) / columns, 1);
    // An item whose height depends on its width is measured at the real column width, and no item
    // gets less than its minimum height.
    auto heightOf = [columnWidth](const QLayoutItem* item) {
        const int wanted = item->hasHeightForWidth() ? item->heightForWidth(columnWidth) : item->sizeHint().height();
        return std::max(wanted, item->minimumSize().height());
    };
    int y = rect.y();
    for (qsizetype start = 0; start < m_items.size(); start += columns) {
        int rowHeight = 0;
        // The row's height has to be known before the next row can be placed. Items keep their own
        // heights, so in a row they line up at the top and a shorter one leaves room below it.
        for (qsizetype i = start; i < std::min<qsizetype>(start + columns, m_items.size()); ++i)
            rowHeight = std::max(rowHeight, heightOf(m_items[i]));
        for (qsizetype i = start; i < std::min<qsizetype>(start + columns, m_items.size()); ++i)
            if (apply)
                m_items[i]->setGeometry(QRect(rect.x() + int(i - start) * (columnWidth + m_spacing), y, columnWidth,
                                              heightOf(m_items[i])));
        y += rowHeight + m_spacing;
    }
    // Every row adds a gap after it, so the last one is taken off again: rows of 100 and 120 with
    // gaps of 12 leave y at 244 and give 232. Without the check an empty grid would report a
    // negative height.
    return m_items.isEmpty() ? 0 : y - m_spacing - rect.y();
}

// ---- DesignChip

DesignChip::DesignChip(Kind kind, const QString& symbol, const QString& name, const QString& detail, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_symbol(symbol), m_name(name), m_detail(detail)
{
    auto* row = new QHBoxLayout(this);
    const bool capability = kind == Kind::capability;
    row->setContentsMargins(capability ? 9 : 10, capability ? 4 : 6, capability ? 9 : 10, capability ? 4 : 6);
    row->setSpacing(capability ? 5 : 6);
    const QColor accent = Theme::accent();
    // The kinds differ in what they show. A table chip leaves out an empty detail, which the
    // writing preview relies on; an area chip adds its detail label in any case; a capability chip
    // ignores the detail and is drawn in the accent colour.
    switch (kind) {
    case Kind::table:
        row->addWidget(DesignLook::symbol(symbol, 10, DesignLook::muted(this), this));
        row->addWidget(DesignLook::line(name, DesignLook::font(12, QFont::Medium), DesignLook::ink(this), this));
        if (!detail.isEmpty()) row->addWidget(DesignLook::line(detail, DesignLook::mono(10), DesignLook::muted(this), this));
        break;
    case Kind::area:
        row->addWidget(DesignLook::symbol(symbol, 11, DesignLook::ink(this), this));
        row->addWidget(DesignLook::line(name, DesignLook::font(12, QFont::Medium), DesignLook::ink(this), this));
        row->addWidget(DesignLook::line(detail, DesignLook::mono(10), DesignLook::muted(this), this));
        break;
    case Kind::capability:
        row->addWidget(DesignLook::symbol(symbol, 10, accent, this));
        row->addWidget(DesignLook::line(name, DesignLook::font(11), accent, this));
        break;
    }
    // Keeps the chip at its natural size, so it is not stretched when there is room to spare.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void DesignChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // Tables get slightly rounded corners; half the height as radius turns the other kinds into
    // pills.
    const double radius = m_kind == Kind::table ? 6 : bounds.height() / 2;
    if (m_kind == Kind::capability) {
        p.setPen(Qt::NoPen);
        p.setBrush(DesignLook::withAlpha(Theme::accent(), 0.10));
    } else {
        p.setPen(QPen(DesignLook::stroke(this), 1));
        p.setBrush(DesignLook::card(this));
    }
    p.drawRoundedRect(bounds, radius, radius);
}

QLabel* designHeading(const QString& word, const QColor& colour, QWidget* parent)
{
    QLabel* label = DesignLook::line(word.toUpper(), DesignLook::headingFont(), colour, parent);
    // The label shows capitals, so the word as it was given is kept in a property where it can
    // still be read.
    label->setProperty("heading", word);
    return label;
}

namespace {

QWidget* chipRow(const QList<QWidget*>& chips, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* flow = new FlowRow(8, holder);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* chip : chips) {
        // The plan view makes its chips without a parent; here they get one, which from then on
        // owns them.
        chip->setParent(holder);
        flow->addWidget(chip);
    }
    return holder;
}

QWidget* screenGrid(const QList<ScreenCardValue>& cards, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(u"screens"_qs);
    // The same column width and gap as the writing preview's grid, so at equal width the cards
    // keep their columns when the finished plan takes over.
    auto* grid = new AdaptiveGrid(150, 12, holder);
    for (const ScreenCardValue& value : cards) grid->addWidget(new ScreenCard(value, holder));
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return holder;
}

// A heading in its colour and one bulleted line per text.
QWidget* titledList(const QString& title, const QColor& colour, const QStringList& texts, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(title);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(designHeading(title, colour, holder));
    for (const QString& text : texts)
        column->addWidget(DesignLook::wrapping(u"\u2022 "_qs + text, DesignLook::font(11), DesignLook::caption(holder), holder));
    return holder;
}

} // namespace

// ---- WritingPreview

namespace {

ScreenCardValue writingCard(const QString& title)
{
    // Only the title comes from the glimpse; the other fields are the same for every card being
    // written.
    return ScreenCardValue{title, false, std::nullopt, {}, 0, true};
}

} // namespace

WritingPreview::WritingPreview(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    m_waiting = DesignLook::line(u"Waiting for the first screen\u2026"_qs, DesignLook::font(18, QFont::DemiBold),
                                 DesignLook::muted(this), this);
    m_waiting->setContentsMargins(0, 12, 0, 0);
    column->addWidget(m_waiting);

    m_tablesHeading = designHeading(u"Tables"_qs, DesignLook::muted(this), this);
    column->addWidget(m_tablesHeading);
    m_tables = new QWidget(this);
    m_tableChips = new FlowRow(8, m_tables);
    m_tableChips->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tables);

    m_screensHeading = designHeading(u"Screens"_qs, DesignLook::muted(this), this);
    column->addWidget(m_screensHeading);
    m_screens = new QWidget(this);
    m_screens->setObjectName(u"screens"_qs);
    m_screens->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_screenGrid = new AdaptiveGrid(150, 12, m_screens);
    column->addWidget(m_screens);
    // Settles which parts are hidden before the first real glimpse arrives.
    display({});
}

// Shows the waiting line until the first characters arrive, then each section as soon as it has
// something in it. A hidden section is also handed an empty list, so chips and cards from an
// earlier round are removed and do not turn up again in the next.
void WritingPreview::display(const AIDesigner::Glimpse& glimpse)
{
    const bool waiting = glimpse.characters == 0;
    m_waiting->setHidden(!waiting);
    const bool tables = !waiting && glimpse.tableCount >= 1;
    m_tablesHeading->setHidden(!tables);
    m_tables->setHidden(!tables);
    showTables(tables ? glimpse.tables : QStringList(), tables ? glimpse.tableCount : 0);
    const bool screens = !waiting && !glimpse.screens.isEmpty();
    m_screensHeading->setHidden(!screens);
    m_screens->setHidden(!screens);
    showScreens(screens ? glimpse.screens : QStringList());
}

void WritingPreview::showTables(const QStringList& names, int count)
{
    const auto shown = std::make_pair(names, count);
    // A new glimpse often brings the same tables. Returning here avoids removing and making the
    // same chips again.
    if (m_shownTables == shown) return;
    m_shownTables = shown;
    DesignLook::clearLayout(m_tableChips);
    auto addChip = [this](const QString& name) {
        auto* chip = new DesignChip(DesignChip::Kind::table, u"tablecells"_qs, name, {}, m_tables);
        m_tableChips->addWidget(chip);
        // A child added to a widget that is already on screen has to be shown explicitly.
        chip->show();
    };
    for (const QString& name : names) addChip(name);
    // The count can be ahead of the names: with one name and a count of 3, one named chip is
    // followed by two with an ellipsis.
    for (qsizetype i = names.size(); i < count; ++i) addChip(u"\u2026"_qs);
}

void WritingPreview::showScreens(const QStringList& titles)
{
    // Cards are known by their place: a card stays where it is and shows the title now there.
    while (m_cards.size() > titles.size()) {
        ScreenCard* card = m_cards.takeLast();
        m_screenGrid->removeWidget(card);
        card->hide();
        card->deleteLater();
    }
    // After the loop above there are no more cards than titles, so the index stays in range.
    for (qsizetype i = 0; i < m_cards.size(); ++i) m_cards[i]->setValue(writingCard(titles[i]));
    const bool onScreen = isVisible();
    for (qsizetype i = m_cards.size(); i < titles.size(); ++i) {
        auto* card = new ScreenCard(writingCard(titles[i]), m_screens);
        m_screenGrid->addWidget(card);
        m_cards << card;
        card->show();
        // Only cards that are new play their arrival, and only if the preview can be seen. The
        // pane unhides the preview before calling display(), so the first cards of a round can
        // arrive this way too.
        if (onScreen) card->enter();
    }
}

// ---- PlanView

PlanView::PlanView(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(18);
}

// Builds the whole view from the session, top to bottom. Sections without content are left out
// with their headings, except for the screens, which are always there.
void PlanView::display(const AIDesignSession& session)
{
    DesignLook::clearLayout(m_layout);
    // This comes after the emptying, so a session without a plan leaves the view blank instead of
    // showing an old plan.
    if (!session.plan()) return;
    const AIDesigner::Plan& plan = *session.plan();

    // Title row: name and round, summary, export check.
    auto* title = new QWidget(this);
    title->setObjectName(u"titleRow"_qs);
    auto* titleColumn = new QVBoxLayout(title);
    titleColumn->setContentsMargins(0, 4, 0, 0);
    titleColumn->setSpacing(6);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(DesignLook::line(plan.name, DesignLook::font(20, QFont::DemiBold), DesignLook::ink(this), title));
    nameRow->addStretch(1);
    // The number is the count of rounds so far, so after three rounds it reads "Round 3".
    nameRow->addWidget(DesignLook::line(u"Round %1"_qs.arg(session.rounds().size()), DesignLook::mono(10),
                                        DesignLook::muted(this), title),
                       0, Qt::AlignBaseline);
    titleColumn->addLayout(nameRow);
    if (!plan.summary.isEmpty())
        titleColumn->addWidget(DesignLook::wrapping(plan.summary, DesignLook::font(12), DesignLook::caption(this), title));
    // The number of problems decides the symbol, the text and the colour of the check line. The
    // help text is attached only when there are none; otherwise the problems themselves are listed
    // at the end of the view.
    const qsizetype problems = session.problems().size();
    const QColor checkColour = problems == 0 ? Theme::success() : DesignLook::orange();
    auto* check = new QWidget(title);
    check->setObjectName(u"exportCheck"_qs);
    auto* checkRow = new QHBoxLayout(check);
    checkRow->setContentsMargins(0, 0, 0, 0);
    checkRow->setSpacing(4);
    checkRow->addWidget(DesignLook::symbol(DesignWindowTexts::exportCheckSymbol(problems), 11, checkColour, check));
    checkRow->addWidget(DesignLook::line(DesignWindowTexts::exportCheckText(problems), DesignLook::font(11), checkColour, check));
    checkRow->addStretch(1);
    if (problems == 0) check->setToolTip(DesignWindowTexts::exportCheckHelp());
    titleColumn->addWidget(check);
    m_layout->addWidget(title);

    if (!session.changes().isEmpty())
        m_layout->addWidget(titledList(u"Changed this round"_qs, Theme::accent(), session.changes(), this));
    if (!plan.areas.isEmpty()) {
        m_layout->addWidget(designHeading(u"Areas"_qs, DesignLook::muted(this), this));
        QList<QWidget*> chips;
        // The chips are made without a parent and only collected here; chipRow() then adopts them.
        for (const auto& area : plan.areas)
            chips << new DesignChip(DesignChip::Kind::area, area.symbol, area.name,
                                    DesignWindowTexts::areaDetail(area.tabs.size()));
        m_layout->addWidget(chipRow(chips, this));
    }
    m_layout->addWidget(designHeading(u"Screens"_qs, DesignLook::muted(this), this));
    QList<ScreenCardValue> cards;
    for (const auto& screen : plan.screens) cards << ScreenCardValue::fromPlanScreen(screen);
    m_layout->addWidget(screenGrid(cards, this));
    if (!plan.tables.isEmpty()) {
        m_layout->addWidget(designHeading(u"Tables"_qs, DesignLook::muted(this), this));
        QList<QWidget*> chips;
        for (const auto& table : plan.tables)
            chips << new DesignChip(DesignChip::Kind::table, u"tablecells"_qs, table.name,
                                    DesignWindowTexts::tableDetail(table.columns.size(), table.rows.size()));
        m_layout->addWidget(chipRow(chips, this));
    }
    if (!plan.capabilities.isEmpty()) {
        m_layout->addWidget(designHeading(u"Reaches for"_qs, DesignLook::muted(this), this));
        QList<QWidget*> chips;
        for (const QString& capability : plan.capabilities)
            chips << new DesignChip(DesignChip::Kind::capability, DesignWindowTexts::capabilitySymbol(capability),
                                    capability, {});
        m_layout->addWidget(chipRow(chips, this));
    }
    // Notes and problems come last and in orange, so what needs attention stands apart from the
    // plan itself.
    if (!session.notes().isEmpty())
        m_layout->addWidget(titledList(u"What could not be built"_qs, DesignLook::orange(), session.notes(), this));
    if (!session.problems().isEmpty())
        m_layout->addWidget(titledList(u"This would not export yet"_qs, DesignLook::orange(), session.problems(), this));
}

// ---- EmptyState

namespace {

// A whole card is one button, drawn by hand: its symbol, title and the detail wrapped below.
class SuggestionCard final : public QAbstractButton
{
public:
    SuggestionCard(const DesignWindowTexts::Suggestion& suggestion, QWidget* parent)
        : QAbstractButton(parent), m_icon(suggestion.icon), m_detail(suggestion.detail)
    {
        setObjectName(suggestion.title);
        // The title is stored as the button's own text, and paintEvent() draws it from there.
        setText(suggestion.title);
        setToolTip(suggestion.detail);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setMinimumHeight(130);
    }

    // 200 is also the minimum column width of the grid these cards are placed in.
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }
    bool hasHeightForWidth() const override { return true; }
    // Adds up the same parts that paintEvent() draws: icon, title and wrapped detail with gaps of
    // 8 and a padding of 14 on each side. The two must be changed together, or the detail gets cut
    // off. If the icon is 22 high, the title 15 and the detail 42, the content is 95 and with
    // padding 123, so the lower limit of 130 applies; a detail of 70 gives 151.
    int heightForWidth(int width) const override
    {
        const int inner = std::max(width - 28, 1);
        // The box is far taller than the text needs, so only the width limits how it wraps.
        const int detail = QFontMetrics(DesignLook::font(11))
                               .boundingRect(QRect(0, 0, inner, 10000), Qt::TextWordWrap, m_detail)
                               .height();
        const int content = QFontMetrics(DesignLook::font(18)).height() + 8 +
                            QFontMetrics(DesignLook::font(12, QFont::Medium)).height() + 8 + detail;
        return std::max(130, content + 28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The card is drawn by hand, so the disabled look has to be made here too.
        p.setOpacity(isEnabled() ? 1.0 : 0.5);
        p.setPen(QPen(DesignLook::stroke(this), 1));
        p.setBrush(DesignLook::card(this));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const QRect inner = rect().adjusted(14, 14, -14, -14);
        int y = inner.top();
        const QFont iconFont = DesignLook::font(18);
        p.setFont(iconFont);
        p.setPen(Theme::accent());
        p.drawText(QRect(inner.left(), y, inner.width(), QFontMetrics(iconFont).height()), Qt::AlignLeft,
                   Symbol::glyph(m_icon));
        // y moves down by the height of the part just drawn plus the gap of 8 that
        // heightForWidth() counts.
        y += QFontMetrics(iconFont).height() + 8;
        const QFont titleFont = DesignLook::font(12, QFont::Medium);
        p.setFont(titleFont);
        p.setPen(DesignLook::ink(this));
        p.drawText(QRect(inner.left(), y, inner.width(), QFontMetrics(titleFont).height()), Qt::AlignLeft, text());
        y += QFontMetrics(titleFont).height() + 8;
        p.setFont(DesignLook::font(11));
        p.setPen(DesignLook::muted(this));
        // The detail gets all the height that is left down to the lower padding.
        p.drawText(QRect(inner.left(), y, inner.width(), inner.bottom() - y), Qt::AlignLeft | Qt::TextWordWrap, m_detail);
    }

private:
    QString m_icon;
    QString m_detail;
};

} // namespace

EmptyState::EmptyState(std::function<void(const QString& prompt)> choose, QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(18);
    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    QLabel* sparkles = DesignLook::symbol(u"sparkles.rectangle.stack"_qs, 28, Theme::accent(), this);
    header->addWidget(sparkles);
    header->addWidget(DesignLook::line(u"Nothing designed yet"_qs, DesignLook::font(18, QFont::DemiBold), DesignLook::ink(this), this));
    header->addWidget(DesignLook::wrapping(
        u"Describe the app on the left, or start from one of these. Each is a whole business: several tables, a "
        u"calendar, a chart, the phone's own features \u2014 the kind of app the designer is for."_qs,
        DesignLook::font(12), DesignLook::caption(this), this));
    column->addLayout(header);
    auto* cards = new QWidget(this);
    cards->setObjectName(u"suggestions"_qs);
    auto* grid = new AdaptiveGrid(200, 12, cards);
    for (const auto& suggestion : DesignWindowTexts::suggestions()) {
        auto* card = new SuggestionCard(suggestion, cards);
        // The click comes long after this constructor has returned, so the connection holds its
        // own copies of the callback and of this card's prompt.
        QObject::connect(card, &QAbstractButton::clicked, this, [choose, prompt = suggestion.prompt] { choose(prompt); });
        grid->addWidget(card);
        m_cards << card;
    }
    column->addWidget(cards);
}

void EmptyState::setCardsEnabled(bool enabled)
{
    // A disabled button sends no clicks, so while the cards are off the callback is not reached
    // from here.
    for (QWidget* card : m_cards) card->setEnabled(enabled);
}

} // namespace kv
