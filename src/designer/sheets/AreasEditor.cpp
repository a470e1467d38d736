/*
 * Edits the app's areas: a list on the left, and on the right the fields and tabs of the selected
 * one. Every change goes to the store by the area's id, and the store's signals bring the new
 * state back. refresh rebuilds only what no longer fits: the list when the areas' ids or order
 * change, the detail when its signature does. Otherwise refreshValues writes new values into the
 * widgets already there, so a field being typed in is not replaced under the person's hands. The
 * selection is only an id, and selectedArea turns it into an area each time it is needed.
 */
#include "designer/sheets/AreasEditor.h"

#include "core/authoring/AreaProperties.h"

#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/PropertyFields.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/kit/SheetKit.h"
#include "designer/kit/SymbolBrowser.h"
#include "store/ProjectStore.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace kv {

namespace {

// Gives a reference into the table of rows, not a copy; rebuildDetail keeps pointers to such rows
// in its callbacks, so the table has to outlive the detail.
const AreaProperty& areaRow(QStringView key)
{
    return PropertyTable::row(AreaProperties::rows(), key);
}

const AreaTabProperty& areaTabRow(QStringView key)
{
    return PropertyTable::row(AreaProperties::tabRows(), key);
}

// A six-digit hex colour, with or without "#"; black when it does not read.
QColor areasEditorColour(const QString& hex)
{
    // "#3D8BFF" loses its "#" and reads as 0x3D8BFF, which splits into red 61, green 139 and blue
    // 255. A short form such as "#FFF" has three digits and so gives black.
    QString digits = hex.startsWith(u'#') ? hex.mid(1) : hex;
    bool ok = digits.size() == 6;
    const uint value = ok ? digits.toUInt(&ok, 16) : 0;
    if (!ok) return QColor(0, 0, 0);
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

// Draws both the list's tiles, which have a glyph and no ring, and the swatches, which have no
// glyph and a ring when chosen. The shape is set in by half a pixel on each side.
QPixmap areasEditorTile(const QColor& fill, const QString& glyph, bool ring)
{
    QPixmap tile(20, 20);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0.5, 0.5, 19, 19), 5, 5);
    painter.fillPath(shape, fill);
    if (ring) painter.strokePath(shape, QPen(Qt::white, 2));
    if (!glyph.isEmpty()) {
        QFont font = Theme::font(Theme::Font::strong);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, glyph);
    }
    return tile;
}

} // namespace

QString AreasEditor::tabCount(qsizetype count)
{
    // Gives "no tabs" for 0, "1 tab" for 1 and "3 tabs" for 3.
    if (count == 0) return u"no tabs"_qs;
    return QString::number(count) + u" tab"_qs + (count == 1 ? QString() : u"s"_qs);
}

AreasEditor::AreasEditor(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(u"areasEditor"_qs);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(sheets::note(u"A tab bar holds five things. An area is a drawer in front of it: you land on a "
                                   u"hub, pick one, and inside it you get its own tabs."_qs,
                                   Theme::Font::body, Theme::Colour::inkSecondary, this));
    // Shown in place of m_content while the project has no areas; refresh switches between the
    // two.
    m_empty = new QLabel(this);
    m_empty->setObjectName(u"areasEmpty"_qs);
    m_empty->setWordWrap(true);
    m_empty->setTextFormat(Qt::RichText);
    m_empty->setContentsMargins(0, 16, 0, 16);
    m_empty->setText(u"<div style='font-size:12pt'>No areas yet.</div><div style='font-size:11pt; color:"_qs +
                     Theme::colour(Theme::Colour::inkTertiary, this).name() +
                     u"; margin-top:6px'>Add one, give it two or three tabs, then drop an Areas control on the "
                     u"screen the app starts on.</div>"_qs);
    column->addWidget(m_empty);

    m_content = new QWidget(this);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_listBox = new QWidget(m_content);
    m_listBox->setFixedWidth(170);
    m_listLayout = new QVBoxLayout(m_listBox);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(2);
    row->addWidget(m_listBox, 0, Qt::AlignTop);
    row->addWidget(new VerticalHairline(m_content));
    auto* detailHolder = new QWidget(m_content);
    m_detailLayout = new QVBoxLayout(detailHolder);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(detailHolder, 1, Qt::AlignTop);
    column->addWidget(m_content);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_add = new ChromeButton(u"Add Area"_qs, u"plus"_qs, false, [this] { addArea(); }, this);
    buttons->addWidget(m_add);
    m_remove = new ChromeButton(u"Remove"_qs, u"trash"_qs, false, [this] { removeArea(); }, this);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    m_warning = Theme::label(Symbol::glyph(u"exclamationmark.triangle"_qs) + u" No hub yet — drop an Areas control on a "
                                                                              u"screen"_qs,
                             Theme::font(Theme::Font::note), QColor(0xFF, 0x95, 0x00), this);
    m_warning->setObjectName(u"hubWarning"_qs);
    m_warning->setWordWrap(true);
    buttons->addWidget(m_warning, 1);
    column->addLayout(buttons);
    column->addStretch(1);

    connect(&m_store, &ProjectStore::edited, this, [this](const StoreEdit& edit) {
        // Notes whether the edit wrote nothing but values of areas and their tabs.
        // refreshAfterRevision uses the note, so it only helps when edited arrives before
        // revisionChanged.
        m_valuesOnly = edit.onlyWrote({PropertyTarget::area, PropertyTarget::areaTab});
    });
    connect(&m_store, &ProjectStore::revisionChanged, this, &AreasEditor::refreshAfterRevision);
    connect(&m_store, &ProjectStore::projectChanged, this, &AreasEditor::refresh);
    refresh();
}

// Falls back to the first area when nothing is selected or the selected id is no longer in the
// project, and gives null only when there are no areas. The stale id is left in m_selection, so
// callers should go by the area returned and not by the id.
AppAreaPtr AreasEditor::selectedArea() const
{
    const auto& areas = m_store.project()->areas;
    if (m_selection)
        for (const auto& area : areas)
            if (area->id == *m_selection) return area;
    return areas.isEmpty() ? nullptr : areas.first();
}

void AreasEditor::select(const QUuid& id)
{
    m_selection = id;
    refresh();
}

void AreasEditor::addArea()
{
    // The store's own signals may refresh the sheet during this call, still with the old
    // selection; select then moves to the new area and refreshes again.
    const auto area = m_store.addArea();
    select(area->id);
}

void AreasEditor::removeArea()
{
    const auto area = selectedArea();
    if (!area) return;
    const auto& areas = m_store.project()->areas;
    // Cleared before the store removes the area, so a refresh set off by the removal falls back to
    // the first area instead of looking for the one that is going.
    m_selection.reset();
    m_store.removeArea(area->id);
    if (!areas.isEmpty()) m_selection = areas.first()->id;
    refresh();
}

void AreasEditor::moveArea(qsizetype position, qint64 step)
{
    m_store.moveArea(position, step);
}

void AreasEditor::write(QStringView key, const PropertyValue& value)
{
    // The area is looked up at the time of writing, so a field writes to whatever is selected
    // then. Without an area the value is dropped.
    if (const auto area = selectedArea()) m_store.setAreaProperty(area->id, key, value);
}

void AreasEditor::writeTab(qsizetype position, QStringView key, const PropertyValue& value)
{
    const auto area = selectedArea();
    // The position comes from the row the widget was built for and may lie past the end if tabs
    // have gone since; such a write is dropped. The write itself goes by the tab's id.
    if (area && position < area->tabs.size()) m_store.setAreaTabProperty(area->id, area->tabs[position].id, key, value);
}

// Tells the list's rows from other watched objects by their areaID property.
bool AreasEditor::eventFilter(QObject* watched, QEvent* event)
{
    const QVariant id = watched->property("areaID");
    if (id.isValid()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            // Selecting leaves the ids in the list as they are, so rebuildList normally keeps the
            // very row whose event is being handled here.
            select(id.toUuid());
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            for (const auto& row : m_rows)
                if (row.row == watched) row.menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The full way to bring the sheet up to date. Every step after the list needs an area, so the
// empty project leaves early, with the detail dropped.
void AreasEditor::refresh()
{
    const auto& project = *m_store.project();
    const bool none = project.areas.isEmpty();
    m_empty->setVisible(none);
    m_content->setVisible(!none);
    m_remove->setVisible(!none);
    // Warns only when there are areas but no control in the project that leads to them; with no
    // areas the empty text already says what to do.
    m_warning->setVisible(!none && project.areaGrids().isEmpty());
    rebuildList();
    const auto area = selectedArea();
    if (!area) {
        if (m_detail) {
            m_detail->hide();
            m_detail->deleteLater();
            m_detail = nullptr;
        }
        // Cleared so that the next area to appear gets its detail built afresh.
        m_detailSignature.clear();
        return;
    }
    // What the detail's widgets are made from: the area, its tabs, the screens and the tables.
    QString signature = area->id.toString();
    for (const auto& tab : area->tabs)
        signature += tab.id.toString();
    for (const auto& screen : project.screens)
        signature += u'\x1f' + screen->name;
    for (const auto& table : project.schema.tables)
        signature += u'\x1e' + table.name;
    // The ids show a change of area or of the tabs and their order; the names of screens and
    // tables matter because the menus' choices are made at build time. The separators keep the
    // screens "ab" apart from "a" and "b", and screens apart from tables. An area's own name or
    // tint is left out on purpose of the comparison: such a change needs new values, not new
    // widgets.
    if (signature != m_detailSignature || !m_detail) {
        m_detailSignature = signature;
        rebuildDetail(area);
    }
    refreshValues(project, *area);
}

void AreasEditor::refreshAfterRevision()
{
    const auto area = selectedArea();
    // The note is taken and reset in one step, so it serves one revision only. A revision without
    // it, or without an area or a detail to fill, takes the full refresh.
    if (!std::exchange(m_valuesOnly, false) || !area || !m_detail) return refresh();
    // Needed here too, since the list shows the area's name, tint, symbol and number of tabs; the
    // rows themselves stay.
    rebuildList();
    refreshValues(*m_store.project(), *area);
}

// Fills the widgets rebuildDetail made, so it must not run before that: m_symbol is used
// unchecked.
void AreasEditor::refreshValues(const KelvasterProject& project, const AppArea& area)
{
    if (m_fields) m_fields->show();
    m_symbol->refresh();
    const QString tint = sheets::valueText(areaRow(AreaKeys::tint).read(area));
    for (auto* swatch : m_swatches) {
        const QString preset = swatch->property("tint").toString();
        // The texts are compared as they stand, capitals included, so a tint written "#3d8bff"
        // would not ring a preset "#3D8BFF".
        const bool ringed = tint == preset;
        swatch->setIcon(QIcon(areasEditorTile(areasEditorColour(preset), QString(), ringed)));
        swatch->setChecked(ringed);
    }
    // Bounded by both lists, so a row without a tab, or a tab without a row, is passed over.
    for (qsizetype i = 0; i < m_tabs.size() && i < area.tabs.size(); ++i) {
        const auto& tab = area.tabs[i];
        const QString word = sheets::valueText(areaTabRow(AreaTabKeys::caption).read(tab));
        m_tabs[i].caption->setText(word);
        QLineEdit* edit = m_tabs[i].caption->edit();
        // The word's width plus 20, held between 72 and 150: a word 40 wide gives 60 and so 72,
        // one 100 wide gives 120, and one 200 wide stops at 150.
        m_tabs[i].caption->setFixedWidth(std::clamp(edit->fontMetrics().horizontalAdvance(word) + 20, 72, 150));
        m_tabs[i].icon->refresh();
        const QString screen = sheets::valueText(areaTabRow(AreaTabKeys::screen).valueIn(project, tab));
        m_tabs[i].screen->setSelection(screen.isEmpty() ? QString(QChar(0x1f)) : screen);
    }
}

// Works in two steps: the rows are made again only when the ids or their order differ, then every
// row gets its current values.
void AreasEditor::rebuildList()
{
    const auto& areas = m_store.project()->areas;
    QList<QUuid> ids;
    for (const auto& area : areas)
        ids << area->id;
    // The menus hold each row's position and whether it can move up or down, so a mere change of
    // order has to rebuild the rows as well.
    if (ids != m_rowIDs) {
        sheets::clearLayout(m_listLayout);
        m_rows.clear();
        for (qsizetype i = 0; i < areas.size(); ++i) {
            AreaRow row;
            row.row = new QWidget(m_listBox);
            row.row->setObjectName(u"areaRow"_qs);
            row.row->setAttribute(Qt::WA_StyledBackground);
            row.row->setProperty("areaID", areas[i]->id);
            // The filter goes on the row, a plain widget with no click signal of its own.
            row.row->installEventFilter(this);
            auto* line = new QHBoxLayout(row.row);
            line->setContentsMargins(6, 4, 6, 4);
            line->setSpacing(7);
            row.tile = new QLabel(row.row);
            row.tile->setFixedSize(20, 20);
            line->addWidget(row.tile);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(0);
            row.name = Theme::label(QString(), Theme::Font::body, Theme::Colour::ink, row.row);
            texts->addWidget(row.name);
            row.count = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkTertiary, row.row);
            texts->addWidget(row.count);
            line->addLayout(texts);
            line->addStretch(1);
            // The labels let the mouse through, so a click on the name or the tile lands on the
            // row, which has the areaID and the filter.
            for (auto* label : row.row->findChildren<QLabel*>())
                label->setAttribute(Qt::WA_TransparentForMouseEvents);
            row.menu = new QMenu(row.row);
            auto* up = row.menu->addAction(u"Move Up"_qs);
            connect(up, &QAction::triggered, this, [this, i] { moveArea(i, -1); });
            auto* down = row.menu->addAction(u"Move Down"_qs);
            connect(down, &QAction::triggered, this, [this, i] { moveArea(i, 1); });
            // The first row cannot go up nor the last one down; with a single area both are off.
            up->setEnabled(i > 0);
            down->setEnabled(i + 1 < areas.size());
            m_listLayout->addWidget(row.row);
            m_rows << row;
        }
        m_rowIDs = ids;
    }
    const auto current = selectedArea();
    QColor highlight = Theme::accent();
    highlight.setAlphaF(0.18f);
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const auto& area = *areas[i];
        // Rows and areas share their positions, because the ids were compared in order above and
        // the rows rebuilt if they differed.
        auto& row = m_rows[i];
        row.tile->setPixmap(areasEditorTile(areasEditorColour(area.tint), Symbol::glyph(area.symbol), false));
        row.name->setText(area.name);
        row.count->setText(tabCount(area.tabs.size()));
        const bool isCurrent = current && current->id == area.id;
        row.row->setProperty("isCurrent", isCurrent);
        // The selector goes by the row's object name, so the background applies to the row and not
        // to the labels in it.
        row.row->setStyleSheet(isCurrent ? u"#areaRow { background: rgba(61,139,255,46); border-radius: 5px; }"_qs
                                         : QString());
    }
}

// Builds the widgets for one area and leaves most of their values empty; refreshValues has to
// follow, as it does in refresh.
void AreasEditor::rebuildDetail(const AppAreaPtr& area)
{
    if (m_detail) {
        m_detail->hide();
        // Deleted later, because the rebuild can start from a button inside this detail, such as
        // the one that removes a tab. Hiding it takes it out of view at once.
        m_detail->deleteLater();
    }
    const auto& project = *m_store.project();
    m_detail = new QWidget(m_detailLayout->parentWidget());
    m_detail->setObjectName(u"areaDetail"_qs);
    auto* rows = new QVBoxLayout(m_detail);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);

    // The area's fields are made from its rows; the symbol, the swatches and the tabs are this
    // sheet's own.
    m_fields.emplace(
        PropertyFields::over<AppArea>(
            AreaProperties::rows(), [this] { return m_store.project().get(); },
            [this] { return selectedArea().get(); }),
        [this](const QString& key, const PropertyValue& value) { write(key, value); }, m_detail);
    const auto textRow = [&](const QString& key) {
        auto* field = m_fields->text(key);
        rows->addWidget(m_fields->labelled(key, field));
        return field;
    };
    m_name = textRow(AreaKeys::name.toString());
    m_subtitle = textRow(AreaKeys::subtitle.toString());
    const auto& symbol = areaRow(AreaKeys::symbol);
    m_symbol = new SymbolField(
        [this, row = &symbol] {
            // Asks for the selected area on each call instead of holding the one the detail was
            // built for.
            const auto area = selectedArea();
            return area ? sheets::valueText(row->read(*area)) : QString();
        },
        [this, key = symbol.key](const QString& name) { write(key, name); }, false, m_detail);
    rows->addWidget(new InspectorRow(symbol.label, m_symbol, m_detail));

    auto* swatches = new QWidget(m_detail);
    auto* swatchLine = new QHBoxLayout(swatches);
    swatchLine->setContentsMargins(0, 0, 0, 0);
    swatchLine->setSpacing(5);
    // The old buttons go with the old detail, so their pointers must not stay for refreshValues to
    // use.
    m_swatches.clear();
    const auto& tint = areaRow(AreaKeys::tint);
    for (const auto& choice : tint.choicesFor(project, *area)) {
        const QString preset = choice.raw;
        auto* swatch = new QToolButton(swatches);
        swatch->setObjectName(u"swatch"_qs);
        // refreshValues reads the preset back from this property to draw the tile and decide on
        // its ring; the icon is not set here.
        swatch->setProperty("tint", preset);
        swatch->setAutoRaise(true);
        swatch->setCheckable(true);
        swatch->setFixedSize(22, 22);
        swatch->setIconSize(QSize(20, 20));
        swatch->setStyleSheet(u"QToolButton { border: none; background: transparent; }"_qs);
        connect(swatch, &QToolButton::clicked, this, [this, key = tint.key, preset] { write(key, preset); });
        swatchLine->addWidget(swatch);
        m_swatches << swatch;
    }
    swatchLine->addStretch(1);
    rows->addWidget(new InspectorRow(tint.label, swatches, m_detail));

    // Made before the loop below, which skips the keys m_fields already binds and so does not lay
    // out this menu, the name or the subtitle twice.
    m_badge = m_fields->menu(AreaKeys::badgeTable.toString());
    rows->addWidget(m_fields->labelled(AreaKeys::badgeTable.toString(), m_badge));
    // A property this sheet does not lay out itself gets the field its row asks for: a new
    // property of an area needs its row, not a change here.
    for (const AreaProperty& row : AreaProperties::rows())
        if (row.key != symbol.key && row.key != tint.key && !m_fields->binds(row.key) &&
            row.isOffered(project, *area))
            if (QWidget* field = m_fields->field(row.key)) rows->addWidget(m_fields->labelled(row.key, field));

    auto* tabs = new QWidget(m_detail);
    auto* tabColumn = new QVBoxLayout(tabs);
    tabColumn->setContentsMargins(0, 4, 0, 0);
    tabColumn->setSpacing(3);
    // Emptied for the same reason as the swatches: the rows point into the detail that is going.
    m_tabs.clear();
    const auto& caption = areaTabRow(AreaTabKeys::caption);
    const auto& icon = areaTabRow(AreaTabKeys::icon);
    const auto& shown = areaTabRow(AreaTabKeys::screen);
    // Kept by value, so that adding and removing a tab act on the area this detail was built for,
    // whatever is selected by then.
    const QUuid areaID = area->id;
    // The callbacks below keep the position i. That holds because the tabs' ids are in the
    // signature: a tab added, removed or moved makes refresh build these rows again.
    for (qsizetype i = 0; i < area->tabs.size(); ++i) {
        TabRow tab;
        // At the sheet's width the caption and the symbol fill a line, so the screen menu and the
        // remove button take the line under them: squeezed in beside them the menu was cut to
        // nothing and the tab silently kept the screen it was given.
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        tab.caption = new InspectorTextField(QString(), false, tabs);
        // The caption is as wide as its word (a phone's tab bar shows a word), the symbol takes the
        // rest of the line, its name shortened only where that is too little (whole in its tooltip).
        connect(tab.caption, &InspectorTextField::textEdited, this,
                [this, i, key = caption.key](const QString& text) { writeTab(i, key, text); });
        line->addWidget(tab.caption);
        tab.icon = new SymbolField(
            [this, i, row = &icon] {
                // The position is checked on each read, since the tab may already be gone from the
                // area while its row still stands.
                const auto area = selectedArea();
                return area && i < area->tabs.size() ? sheets::valueText(row->read(area->tabs[i])) : QString();
            },
            [this, i, key = icon.key](const QString& name) { writeTab(i, key, name); }, false, tabs);
        line->addWidget(tab.icon, 1);
        // The choices are fixed here, at build time; a renamed screen reaches the menu through a
        // new signature and a rebuild.
        tab.screen = new InspectorMenu(sheets::choiceItems(shown.choicesFor(project, area->tabs[i])),
                                       u"Choose a screen"_qs,
                                       [this, i, key = shown.key](const QString& name) { writeTab(i, key, name); }, tabs);
        tab.remove = new ChromeButton(QString(), u"minus"_qs, false,
                                      [this, areaID, i] { m_store.removeAreaTab(areaID, i); }, tabs);
        tabColumn->addLayout(line);
        auto* screenLine = new QHBoxLayout;
        screenLine->setSpacing(6);
        screenLine->addWidget(tab.screen, 1);
        screenLine->addWidget(tab.remove);
        tabColumn->addLayout(screenLine);
        // The wider gap goes between tabs only, so each tab's two lines read as a pair and none is
        // left over before the Add Tab button.
        if (i + 1 < area->tabs.size()) tabColumn->addSpacing(6);
        m_tabs << tab;
    }
    m_addTab = new ChromeButton(u"Add Tab"_qs, u"plus"_qs, false, [this, areaID] { m_store.addAreaTab(areaID); }, tabs);
    tabColumn->addWidget(m_addTab, 0, Qt::AlignLeft);
    rows->addWidget(new InspectorRow(u"Tabs"_qs, tabs, m_detail));
    // Joins the layout only once it is complete.
    m_detailLayout->addWidget(m_detail);
}

} // namespace kv
