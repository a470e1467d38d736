/*
 * Fills a reference window with the object kinds on the left and the events and steps of the
 * picked kind on the right. The static functions work out the kinds and texts; the widget
 * functions turn them into rows and labels. The constructor builds the frame once with two empty
 * layouts, which refreshList() and refreshDetail() empty and fill again from the picked kind and
 * the query. A click on a row goes through pick() and renews both sides, while typing goes through
 * setQuery() and renews the list alone.
 */
#include "designer/classes/ClassSheetView.h"

#include "core/authoring/StepsByKind.h"
#include "core/models/behaviour/ActionTrigger.h"
#include "core/values/HexColor.h"
#include "core/values/TextRules.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/ClickableRow.h"
#include "designer/kit/EscapeCloses.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace kv {

// A kind with neither events nor steps of its own is left out, whatever the query. The query
// matches regardless of case anywhere in the name, the explanation or the title of a step offered
// for the kind, so searching for a widely offered step can list many kinds. A blank query lists
// all the remaining kinds, in the order of the enumeration.
QList<ObjectKind> ClassSheetView::listedKinds(const QString& query)
{
    const QString wanted = trimBlanks(query).toString().toLower();
    QList<ObjectKind> kinds;
    for (const auto kind : allCases<ObjectKind>()) {
        if (offeredTriggers(kind).isEmpty() && suitedVerbs(kind).isEmpty()) continue;
        if (!wanted.isEmpty()) {
            bool matches =
                rawText(kind).toLower().contains(wanted) || explanation(kind).toLower().contains(wanted);
            for (const auto verb : otherVerbs(kind))
                matches = matches || title(verb).toLower().contains(wanted);
            if (!matches) continue;
        }
        kinds << kind;
    }
    return kinds;
}

// Three offered events and two steps of its own read "3 events · 2 of its own". The constructor
// measures this same text to find the width of the list, so a longer wording widens the column.
QString ClassSheetView::countLine(ObjectKind kind)
{
    return countedNoun(offeredTriggers(kind).size(), u"event", u"events") + u" · "_qs +
           QString::number(suitedVerbs(kind).size()) + u" of its own"_qs;
}

// Counts every offered step, including those that are also the kind's own. With 40 offered and 5
// of them its own, the line says 40 while the last section lists 35.
QString ClassSheetView::headerLine(ObjectKind kind)
{
    return u"K"_qs + rawText(kind) + u" · "_qs + countedNoun(otherVerbs(kind).size(), u"step", u"steps") +
           u" offered here"_qs;
}

// Gives the texts of the detail side in reading order. The explanation is always there; a section
// that would be empty is left out, so no heading stands alone. A section carries either plain rows
// or grouped ones.
QList<ClassSheetView::Section> ClassSheetView::sections(ObjectKind kind)
{
    QList<Section> result;
    result << Section{u"What it is"_qs, {{explanation(kind), QString()}}, {}};
    const auto triggers = offeredTriggers(kind);
    if (!triggers.isEmpty()) {
        Section fires{u"What it fires"_qs, {}, {}};
        for (const auto trigger : triggers)
            fires.rows.append(
                {titleForKind(trigger, kind),
                 u"when it "_qs + phraseForKind(trigger, kind).value_or(narrationPhrase(trigger))});
        result << fires;
    }
    const auto own = suitedVerbs(kind);
    if (!own.isEmpty()) {
        Section steps{u"What it can do — its own steps"_qs, {}, {}};
        for (const auto verb : own)
            steps.rows.append({shortTitle(verb), explanation(verb)});
        result << steps;
    }
    QList<ActionVerb> others;
    for (const auto verb : otherVerbs(kind))
        if (!own.contains(verb)) others << verb;
    if (!others.isEmpty()) {
        Section rest{u"Everything else a step here can do"_qs, {}, {}};
        // Goes through the groups in the order of their enumeration, so the headings keep the same
        // order for every kind. Within a group the steps keep the order in which they are offered.
        for (const auto group : allCases<ActionVerbGroup>()) {
            QList<std::pair<QString, QString>> rows;
            for (const auto verb : others)
                if (groupOf(verb) == group) rows.append({shortTitle(verb), explanation(verb)});
            if (!rows.isEmpty()) rest.groups.append({group, rows});
        }
        result << rest;
    }
    return result;
}

// Builds the fixed parts of the window. The two refresh calls have to come last, because they need
// the layouts of m_list and m_detail.
ClassSheetView::ClassSheetView(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"classSheet"_qs);
    setWindowTitle(u"What can what"_qs);
    // A window beside the project window: Escape closes it where nothing in it takes Escape.
    closeOnEscape(*this);
    setMinimumSize(760, 520);
    resize(940, 640);
    Theme::paintAsWindow(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QWidget(this);
    header->setFixedHeight(46);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(14, 0, 14, 0);
    headerRow->setSpacing(8);
    headerRow->addWidget(Theme::label(Symbol::glyph(u"square.grid.2x2"_qs), Theme::font(Theme::Font::strong),
                                      Theme::accent(), header));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(Theme::label(u"What can what"_qs, Theme::font(Theme::Font::title),
                                   Theme::colour(Theme::Colour::ink, this), header));
    titles->addWidget(Theme::label(u"Every class, its events and the steps that belong to it"_qs,
                                   Theme::font(Theme::Font::note),
                                   Theme::colour(Theme::Colour::inkTertiary, this), header));
    headerRow->addLayout(titles);
    headerRow->addStretch(1);
    headerRow->addWidget(ChromeButton::windowClose(header));
    column->addWidget(header);
    column->addWidget(new Hairline(this));

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* listColumn = new QWidget(this);
    // At least 236 for the rows, as much as the longest name or count line needs beside its symbol
    // (the fonts differ from one computer to another), and the scroll bar's own room beside them (it
    // does not float over the rows here), so the count lines are not cut under it.
    int rowsWidth = 236;
    {
        const QFontMetrics name(Theme::font(Theme::Font::body));
        const QFontMetrics count(Theme::font(Theme::Font::note));
        // Measures the unfiltered list, so the column keeps its width while a search shortens it.
        // The numbers repeat the margins, symbol width and gap set in refreshList() and have to
        // change with them. They add up to 53: a name 150 wide needs 203 and stays within 236,
        // while one of 200 widens the column to 253.
        for (const auto kind : listedKinds(QString()))
            rowsWidth = std::max({rowsWidth, 6 + 7 + 18 + 7 + name.horizontalAdvance(rawText(kind)) + 7 + 6 + 2,
                                  6 + 7 + 18 + 7 + count.horizontalAdvance(countLine(kind)) + 7 + 6 + 2});
    }
    listColumn->setFixedWidth(rowsWidth + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    auto* listBox = new QVBoxLayout(listColumn);
    listBox->setContentsMargins(0, 0, 0, 0);
    listBox->setSpacing(0);
    auto* searchHolder = new QWidget(listColumn);
    auto* searchRow = new QHBoxLayout(searchHolder);
    searchRow->setContentsMargins(8, 7, 8, 7);
    m_search = new QLineEdit(searchHolder);
    m_search->setPlaceholderText(u"Search a class or a step"_qs);
    // textEdited comes from typing and not from setText(), so the text that setQuery() writes into
    // the field does not call it again.
    connect(m_search, &QLineEdit::textEdited, this, &ClassSheetView::setQuery);
    searchRow->addWidget(m_search);
    listBox->addWidget(searchHolder);
    listBox->addWidget(new Hairline(listColumn));
    auto* listScroll = new QScrollArea(listColumn);
    listScroll->setFrameShape(QFrame::NoFrame);
    listScroll->setWidgetResizable(true);
    listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget(listScroll);
    // refreshList() casts this layout back to QVBoxLayout without a check, so it has to exist and
    // be of that type. The same holds for the layout of m_detail and refreshDetail().
    new QVBoxLayout(m_list);
    listScroll->setWidget(m_list);
    listBox->addWidget(listScroll, 1);
    body->addWidget(listColumn);
    body->addWidget(new VerticalHairline(this));
    auto* detailScroll = new QScrollArea(this);
    detailScroll->setFrameShape(QFrame::NoFrame);
    // The content takes the width of the scroll area, so long explanations wrap; with the
    // horizontal bar off there would be no way to reach text beyond the edge.
    detailScroll->setWidgetResizable(true);
    detailScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_detail = new QWidget(detailScroll);
    new QVBoxLayout(m_detail);
    detailScroll->setWidget(m_detail);
    body->addWidget(detailScroll, 1);
    column->addLayout(body, 1);

    refreshList();
    refreshDetail();
}

// The list is rebuilt as well, because the highlight belongs to the rows. This usually runs inside
// the click callback of a row that the rebuild removes; clear() allows for that.
void ClassSheetView::pick(ObjectKind kind)
{
    m_picked = kind;
    refreshList();
    refreshDetail();
}

// Leaves the picked kind and its details as they are, even when the new query no longer lists that
// kind.
void ClassSheetView::setQuery(const QString& query)
{
    m_query = query;
    // While the user types, the field already holds this text, and setting it again would move the
    // cursor to the end.
    if (m_search->text() != query) m_search->setText(query);
    refreshList();
}

// Empties a layout with all that is nested in it. Taking an item out does not remove its widget,
// which still belongs to its parent, so the widget is hidden at once and deleted later. Deleting
// it on the spot could destroy the row whose click is still being handled.
static void clear(QLayout* layout)
{
    QLayoutItem* item;
    while ((item = layout->takeAt(0))) {
        if (auto* widget = item->widget()) {
            widget->hide();
            widget->setObjectName(QString()); // no longer found by name while it waits to go
            widget->deleteLater();
        }
        // A nested layout is itself the item, so its contents have to go before the item is
        // deleted. A widget's own inner layout is not reached here; it goes with the widget.
        if (auto* inner = item->layout()) clear(inner);
        delete item;
    }
}

// Builds all the rows anew instead of updating them, so the highlight, the filter and the order
// follow from m_picked and m_query alone.
void ClassSheetView::refreshList()
{
    auto* list = static_cast<QVBoxLayout*>(m_list->layout());
    clear(list);
    list->setContentsMargins(6, 8, 6, 8);
    list->setSpacing(2);
    m_shown = listedKinds(m_query);
    for (const auto kind : m_shown) {
        auto* row = new ClickableRow(m_list);
        row->setObjectName(u"kind:"_qs + rawText(kind));
        // The kind is captured by value, so each row picks its own kind after the loop has moved
        // on.
        row->clicked = [this, kind] { pick(kind); };
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(7, 5, 7, 5);
        line->setSpacing(7);
        const bool isPicked = kind == m_picked;
        if (isPicked) {
            // A child widget does not fill its background by default, so without this the palette
            // colour set below would not show.
            row->setAutoFillBackground(true);
            QPalette palette = row->palette();
            palette.setColor(QPalette::Window, Theme::colour(Theme::Colour::field, this));
            row->setPalette(palette);
        }
        auto* symbol =
            Theme::label(Symbol::glyph(symbolOf(kind)), Theme::font(Theme::Font::note),
                         isPicked ? Theme::accent() : Theme::colour(Theme::Colour::inkTertiary, this), row);
        symbol->setFixedWidth(18);
        line->addWidget(symbol);
        auto* words = new QVBoxLayout;
        words->setSpacing(0);
        words->addWidget(Theme::label(rawText(kind), Theme::font(Theme::Font::body),
                                      Theme::colour(Theme::Colour::ink, this), row));
        // Proportional, so that the longest count line fits the column beside its symbol.
        words->addWidget(Theme::label(countLine(kind), Theme::font(Theme::Font::note),
                                      Theme::colour(Theme::Colour::inkTertiary, this), row));
        line->addLayout(words, 1);
        list->addWidget(row);
    }
    // Takes up the spare height, so that a few matches stay at the top instead of spreading over
    // the column. clear() removes it again with the rows.
    list->addStretch(1);
}

// Shows m_picked as badge, name and sections. Nothing is kept from the kind shown before, so this
// can be called at any time after the constructor has set up m_detail.
void ClassSheetView::refreshDetail()
{
    auto* detail = static_cast<QVBoxLayout*>(m_detail->layout());
    clear(detail);
    detail->setContentsMargins(16, 16, 16, 16);
    detail->setSpacing(18);
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    auto* badge =
        Theme::label(Symbol::glyph(symbolOf(m_picked)), Theme::font(Theme::Font::title), Qt::white, m_detail);
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setAutoFillBackground(true);
    QPalette badgePalette = badge->palette();
    badgePalette.setColor(QPalette::Window, Theme::accent());
    badge->setPalette(badgePalette);
    head->addWidget(badge, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QFont big;
    big.setPointSizeF(19);
    big.setWeight(QFont::DemiBold);
    names->addWidget(Theme::label(rawText(m_picked), big, Theme::colour(Theme::Colour::ink, this), m_detail));
    auto* header = Theme::label(headerLine(m_picked), Theme::font(Theme::Font::smallCode),
                                Theme::colour(Theme::Colour::inkTertiary, this), m_detail);
    header->setWordWrap(true);
    names->addWidget(header);
    head->addLayout(names, 1);
    detail->addLayout(head);

    // A row without a second text gives a single label. The explanation comes this way: it is
    // passed as the title with an empty text, and so appears in the strong font with no note under
    // it.
    auto addRows = [this](QVBoxLayout* box, const QList<std::pair<QString, QString>>& rows) {
        for (const auto& [title, text] : rows) {
            auto* strong = Theme::label(title, Theme::font(Theme::Font::strong),
                                        Theme::colour(Theme::Colour::ink, this), m_detail);
            strong->setWordWrap(true);
            box->addWidget(strong);
            if (!text.isEmpty()) {
                auto* note = Theme::label(text, Theme::font(Theme::Font::note),
                                          Theme::colour(Theme::Colour::inkSecondary, this), m_detail);
                note->setWordWrap(true);
                box->addWidget(note);
            }
        }
    };
    for (const auto& section : sections(m_picked)) {
        auto* box = new QVBoxLayout;
        box->setSpacing(6);
        box->addWidget(Theme::label(section.heading.toUpper(), Theme::trackedFont(),
                                    Theme::colour(Theme::Colour::inkTertiary, this), m_detail));
        addRows(box, section.rows);
        // Runs for grouped sections; for the others the list of groups is empty and adds nothing.
        // Each group's heading takes its title and its colour from the row of the enumeration's
        // table.
        for (const auto& [group, rows] : section.groups) {
            const auto& row = enumRow(group);
            box->addSpacing(4);
            box->addWidget(Theme::label(staticText(row.title).toUpper(), Theme::trackedFont(0.5),
                                        colorFromHex(toView(row.colour)), m_detail));
            addRows(box, rows);
        }
        detail->addLayout(box);
    }
    detail->addStretch(1);
}

} // namespace kv
