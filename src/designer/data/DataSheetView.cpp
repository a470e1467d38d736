/*
 * Builds the data window: a list of tables beside a page with the selected table's name, uses, row
 * source and grid, or a page for a project without tables. The store holds the data; an edit takes
 * a copy of the selected table, changes it and writes it back, and the store's change signals lead
 * to a refresh that fills the parts again. The selection is kept as an id and looked up at each
 * use, so it survives renames and falls back to the first table when its own is gone. Files
 * dropped here go to the store to be read, and the pending import it announces opens the import
 * sheet. A small use line, with a menu that jumps to the places listed, is defined here too.
 */
#include "designer/data/DataSheetView.h"

#include "analysis/UsageSite.h"
#include "designer/data/ColumnEditor.h"
#include "designer/data/ImportSheetView.h"
#include "designer/data/NoTablesView.h"
#include "designer/data/PasteCsvSheet.h"
#include "designer/data/RowSourcePanel.h"
#include "designer/data/SampleRows.h"
#include "designer/data/TableListColumn.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/MenuKeys.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/TabOrder.h"
#include "designer/kit/Theme.h"
#include "import/TableImport.h"
#include "preview/WorkProgress.h"
#include "storage/CredentialStore.h"
#include "store/ProjectStore.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QMenu>
#include <QShortcut>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace kv {

namespace {

// Gives a widget a plain background through its palette. Below full opacity the colour is mixed
// with the window's into a solid one, channel by channel: at 0.5, a channel of 0.6 over a ground
// of 1.0 becomes 0.8.
void dataSheetFill(QWidget* widget, Theme::Colour colour, double opacity = 1)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    QColor fill = Theme::colour(colour, widget);
    fill.setAlphaF(fill.alphaF() * opacity);
    if (opacity < 1) {
        // Laid over the sheet's own ground, as a half-clear panel shows.
        const QColor ground = Theme::colour(Theme::Colour::window, widget);
        fill = QColor::fromRgbF(ground.redF() + (fill.redF() - ground.redF()) * opacity,
                                ground.greenF() + (fill.greenF() - ground.greenF()) * opacity,
                                ground.blueF() + (fill.blueF() - ground.blueF()) * opacity);
    }
    palette.setColor(QPalette::Window, fill);
    widget->setPalette(palette);
}

// The dashed accent outline over the sheet while files are dragged over it; clicks pass through.
class DataDropOutline final : public QWidget
{
public:
    explicit DataDropOutline(QWidget* parent) : QWidget(parent)
    {
        // The outline lies over the whole sheet, so without this it would take the clicks meant
        // for the controls below it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(Theme::accent(), 2, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setDashPattern({3, 2}); // 6 on, 4 off at a width of 2
        painter.setPen(pen);
        // The pen is 2 wide and centred on the path, so an inset of 7 draws the line from 6 to 8
        // pixels inside the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(7, 7, -7, -7), 8, 8);
    }
};

// The use line's "used n×": a link's look, the accent ring while it has the keyboard, and pressed
// by Return as by Space.
class UsageButton final : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The usual handling runs only when the key was not taken as a click, so one press does
        // not act twice.
        if (!FocusRing::clickOnReturn(*this, *event)) QPushButton::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        // The button is painted first, so the ring ends up on top of it.
        QPushButton::paintEvent(event);
        if (!hasFocus()) return;
        QPainter painter(this);
        FocusRing::paint(painter, rect(), 4);
    }
};

} // namespace

// --- Use line

UsageLine::UsageLine(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    // Both the words and the button are made once and share the row; setting the sites shows one
    // and hides the other.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_nowhere = Theme::label(u"used nowhere"_qs, Theme::Font::note, Theme::Colour::inkTertiary, this);
    m_button = new UsageButton(this);
    m_button->setFlat(true);
    m_button->setFont(Theme::font(Theme::Font::note));
    m_button->setCursor(Qt::PointingHandCursor);
    // Room round the words for the keyboard's ring.
    m_button->setStyleSheet(u"QPushButton { border: none; padding: 2px 5px; color: #3D8BFF; }"_qs);
    row->addWidget(m_nowhere);
    row->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, [this] { showSites(); });
    // Starts in the "used nowhere" state, so the two are not both visible before the first sites
    // come.
    setSites(QString(), {});
}

// Three sites give "used 3×", with the places listed in the tooltip. An empty list leaves the
// button hidden, so the "used 0×" it then holds is not seen.
void UsageLine::setSites(const QString& displayName, const QList<UsageSite>& sites)
{
    m_displayName = displayName;
    m_sites = sites;
    m_nowhere->setVisible(sites.isEmpty());
    m_button->setVisible(!sites.isEmpty());
    m_button->setText(u"used "_qs + QString::number(sites.size()) + u"×"_qs);
    m_button->setToolTip(helpText());
}

QString UsageLine::text() const
{
    // Decided by the sites and not by what is visible, so the answer also holds while the window
    // is hidden.
    return m_sites.isEmpty() ? m_nowhere->text() : m_button->text();
}

QString UsageLine::helpText() const
{
    QStringList lines;
    for (const auto& site : m_sites)
        lines << site.location + u" — "_qs + site.detail;
    return lines.join(u'\n');
}

void UsageLine::showSites()
{
    // One menu is kept and refilled. Clearing it deletes its former actions, and their connections
    // go with them, so an old place cannot be jumped to.
    if (!m_menu) m_menu = new QMenu(this);
    m_menu->clear();
    const auto count = m_sites.size();
    m_menu->addSection(m_displayName + u" is used in "_qs + QString::number(count) + u" place"_qs +
                       (count == 1 ? QString() : u"s"_qs));
    for (const auto& site : m_sites) {
        QAction* link = m_menu->addAction(site.location + u" — "_qs + site.detail);
        // A place of no screen (a module's step, a paper) is named, not shown.
        link->setEnabled(site.screen.has_value());
        if (!site.screen) continue;
        // Screen and object are captured by value: a refresh may replace the list of sites while
        // the menu is open.
        connect(link, &QAction::triggered, this, [this, screen = *site.screen, object = site.object] {
            m_store.followJump(screen, object);
            // The place is shown in the project window, which this window would otherwise cover.
            window()->lower();
        });
    }
    // Opens at the button's lower left corner and returns at once; the chosen action answers
    // later.
    m_menu->popup(m_button->mapToGlobal(QPoint(0, m_button->height())));
}

// --- The sheet

DataSheetView::DataSheetView(ProjectStore& store, std::function<void()> dismiss,
                             std::shared_ptr<CredentialStore> keychain, QWidget* parent)
    : QWidget(parent), m_store(store), m_dismiss(std::move(dismiss)),
      m_keychain(keychain ? std::move(keychain) : CredentialStore::system())
{
    Theme::paintAsWindow(this);
    // Without this Qt sends the sheet no drag or drop events.
    setAcceptDrops(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeaderBar());
    column->addWidget(new Hairline(this));

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    m_list = new TableListColumn(*this);
    body->addWidget(m_list);
    body->addWidget(new VerticalHairline(this));
    m_stack = new QStackedWidget(this);

    // The page for a selected table. It shares the stack with the page for no tables, and a
    // refresh picks between them.
    m_page = new QWidget(m_stack);
    auto* page = new QVBoxLayout(m_page);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(makeHeaderRow());
    page->addWidget(new Hairline(m_page));
    auto* sourceBand = new QWidget(m_page);
    dataSheetFill(sourceBand, Theme::Colour::panel, 0.5);
    auto* sourceColumn = new QVBoxLayout(sourceBand);
    sourceColumn->setContentsMargins(12, 9, 12, 9);
    m_source = new RowSourcePanel(*this, sourceBand);
    sourceColumn->addWidget(m_source);
    page->addWidget(sourceBand);
    page->addWidget(new Hairline(m_page));
    m_grid = new SampleGrid(m_store, m_page);
    // The grid alone stretches, so extra height goes to the rows and the bands above keep their
    // size.
    page->addWidget(m_grid, 1);
    m_stack->addWidget(m_page);

    m_noTables = new NoTablesView(*this, m_stack);
    m_stack->addWidget(m_noTables);
    body->addWidget(m_stack, 1);
    column->addLayout(body, 1);
    column->addWidget(makeReadingBar());

    // In no layout, so that it can cover everything; its geometry is set by hand on resizing and
    // when a drag begins.
    m_dropOutline = new DataDropOutline(this);

    // Each of these changes leads to the same full refresh, which reads the store anew, so it does
    // not matter which one came or in what order.
    connect(&m_store, &ProjectStore::revisionChanged, this, [this] { refresh(); });
    connect(&m_store, &ProjectStore::projectChanged, this, [this] { refresh(); });
    connect(&m_store, &ProjectStore::loadingTableIDsChanged, this, [this] { refresh(); });
    connect(&m_store, &ProjectStore::pendingImportChanged, this, [this] { pendingImportChanged(); });
    connect(&m_store, &ProjectStore::workChanged, this, [this] { refreshReading(); });
    // A table asked for before the first showing is left with the store, because the first showing
    // selects a table itself and then takes up the request.
    connect(&m_store, &ProjectStore::dataWindowTableChanged, this, [this] {
        if (m_shown) showAskedTable();
    });
    // Called last, because these two reach into the parts made above.
    refresh();
    refreshReading();
}

DataSheetView::~DataSheetView()
{
    // The sheets refer back to this view, so they go while its members still exist. Left to the
    // base class, children are deleted after those members are gone.
    if (m_importSheet) delete m_importSheet.data();
    if (m_pasteSheet) delete m_pasteSheet.data();
}

QWidget* DataSheetView::makeHeaderBar()
{
    auto* bar = new QWidget(this);
    bar->setFixedHeight(46);
    dataSheetFill(bar, Theme::Colour::panel);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(8);
    QFont symbolFont = Theme::font(Theme::Font::strong);
    row->addWidget(Theme::label(Symbol::glyph(u"tablecells"_qs), symbolFont, Theme::accent(), bar));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(Theme::label(u"Data"_qs, Theme::Font::title, Theme::Colour::ink, bar));
    titles->addWidget(Theme::label(u"data/schema.json"_qs, Theme::Font::smallCode, Theme::Colour::inkTertiary, bar));
    row->addLayout(titles);
    row->addStretch(1);
    m_close = new ChromeButton(u"Close"_qs, u"xmark"_qs, false, [this] {
        // The view does not close itself: closing is up to the function it was given. That may be
        // empty, and calling an empty std::function throws.
        if (m_dismiss) m_dismiss();
    });
    m_close->setObjectName(u"close"_qs);
    row->addWidget(m_close);
    auto* shortcut = new QShortcut(MenuKeys::key(MenuKeys::Item::close), this);
    MenuKeys::mark(*shortcut, MenuKeys::Item::close);
    // Works wherever the keyboard is within the window, a text field included.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
        if (m_dismiss) m_dismiss();
    });
    return bar;
}

// While a dropped or chosen file is read for import: how far it has come, and Cancel.
QWidget* DataSheetView::makeReadingBar()
{
    m_reading = new QWidget(this);
    m_reading->setFixedHeight(44);
    dataSheetFill(m_reading, Theme::Colour::panel);
    auto* row = new QHBoxLayout(m_reading);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    m_readingProgress = new QProgressBar(m_reading);
    m_readingProgress->setFixedWidth(180);
    m_readingProgress->setTextVisible(false);
    row->addWidget(m_readingProgress);
    m_readingLabel = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkSecondary, m_reading);
    row->addWidget(m_readingLabel);
    row->addStretch(1);
    m_readingCancel = new ChromeButton(u"Cancel"_qs, std::nullopt, false, [this] { m_store.cancelImport(); });
    row->addWidget(m_readingCancel);
    return m_reading;
}

// The bar shows only while the store's work is the reading of an import; other work leaves it
// hidden.
void DataSheetView::refreshReading()
{
    const auto& work = m_store.work();
    const bool reading = work && m_store.isReadingImport();
    m_reading->setVisible(reading);
    if (!reading) return;
    // Nothing counted yet: the bar moves without a measure.
    if (work->total < 1)
        m_readingProgress->setRange(0, 0);
    else {
        // The range is set again each time, since the bar may come from the state without a
        // measure. Progress is in thousandths: 3 of 8 gives 375. The clamp keeps a count beyond
        // the total at 1000.
        m_readingProgress->setRange(0, 1000);
        m_readingProgress->setValue(int(std::clamp(double(work->done) / double(work->total), 0.0, 1.0) * 1000));
    }
    const QString count = WorkProgress::countText(work->done, work->total);
    // Where there is nothing to count, the caption stands without the dash.
    m_readingLabel->setText(count.isEmpty() ? work->caption : work->caption + u" — "_qs + count);
}

QWidget* DataSheetView::makeHeaderRow()
{
    auto* bar = new QWidget(m_page);
    bar->setFixedHeight(40);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    m_nameField = new InspectorCommitField(QString(), [this](const QString& text) {
        // The table is looked up when the name is committed, not when the field is made, as one
        // field serves whichever table is selected.
        if (const auto table = selectedTable()) m_store.renameTable(table->name, text);
    });
    // As wide as the table list, giving way down to 120 where the window is narrow.
    m_nameField->setMinimumWidth(120);
    m_nameField->setMaximumWidth(190);
    m_nameField->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(m_nameField);
    row->addStretch(1);
    m_usage = new UsageLine(m_store, bar);
    row->addWidget(m_usage);
    m_buildButton = new ChromeButton(u"Build Screens"_qs, u"rectangle.stack.badge.plus"_qs, false,
                                     [this] { buildScreens(); });
    row->addWidget(m_buildButton);
    m_pasteButton = new ChromeButton(u"Paste CSV"_qs, u"doc.on.clipboard"_qs, false, [this] { openPasteCSV(); });
    row->addWidget(m_pasteButton);
    row->addWidget(new ChromeButton(u"Column"_qs, u"plus"_qs, false, [this] {
        // The order matters: naming goes to the last head in the band, which must already be the
        // new column's.
        addColumn();
        nameNewColumn();
    }));
    row->addWidget(new ChromeButton(u"Row"_qs, u"plus"_qs, false, [this] { addRow(); }));
    m_header = bar;
    // Installed once the header and its two yielding buttons exist, because fitting the header
    // uses all three.
    bar->installEventFilter(this);
    return bar;
}

void DataSheetView::fitHeader()
{
    // Where the row has no room for every button's words, "Build Screens" and "Paste CSV" show their
    // symbols alone (their words in their tooltips), so no text is cut and nothing overlaps the name.
    const QList<std::pair<ChromeButton*, QString>> giving{{m_buildButton, u"Build Screens"_qs},
                                                          {m_pasteButton, u"Paste CSV"_qs}};
    // The row's least width is the one with those two symbols alone, so that the words never hold
    // the window wider than its own least size.
    for (const auto& [button, title] : giving)
        button->setTitle(QString());
    // Measured while both titles are empty, so it must stand between clearing them and putting
    // them back.
    m_header->setMinimumWidth(m_header->layout()->totalMinimumSize().width());
    for (const auto& [button, title] : giving) {
        button->setTitle(title);
        button->setAccessibleName(title); // the button's name, with or without its words shown
    }
    // Measured again with the words in place. If they fit, they stay; if not, both buttons lose
    // them together.
    if (m_header->layout()->totalMinimumSize().width() <= m_header->width()) return;
    for (const auto& [button, title] : giving) {
        button->setTitle(QString());
        // "Build Screens" keeps the tooltip that a refresh gives it, which names the selected
        // table and says more than the title.
        if (button != m_buildButton) button->setToolTip(title);
    }
}

bool DataSheetView::eventFilter(QObject* watched, QEvent* event)
{
    // The bar is watched because its width, not the view's, decides what fits. The event is still
    // passed on, so the bar handles it as usual.
    if (watched == m_header && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) fitHeader();
    return QWidget::eventFilter(watched, event);
}

// Returns a copy, which callers may change freely; nothing reaches the project until it is handed
// to the store. With no selection, or an id whose table is gone, the first table stands in, so the
// result is empty only when the project has no tables.
std::optional<DatabaseTable> DataSheetView::selectedTable() const
{
    const auto& tables = m_store.project()->schema.tables;
    if (tables.isEmpty()) return std::nullopt;
    if (m_selectedTableID)
        for (const auto& table : tables)
            if (table.id == *m_selectedTableID) return table;
    return tables.first();
}

// An empty id is allowed and leads to the first table. The refresh runs even when the id is
// unchanged.
void DataSheetView::setSelectedTableID(std::optional<QUuid> id)
{
    m_selectedTableID = id;
    refresh();
}

void DataSheetView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later showings keep the table that was selected when the window was hidden.
    if (m_shown) return;
    m_shown = true;
    const auto& tables = m_store.project()->schema.tables;
    // The first table is chosen before any request is looked at, so a table asked for has the last
    // word.
    setSelectedTableID(tables.isEmpty() ? std::nullopt : std::optional<QUuid>(tables.first().id));
    showAskedTable();
}

void DataSheetView::showAskedTable()
{
    const auto asked = m_store.takeDataWindowTable();
    if (!asked) return;
    // The request is by name while the selection is by id. A name that no table bears leaves the
    // selection as it is.
    for (const auto& table : m_store.project()->schema.tables)
        if (table.name == *asked) return setSelectedTableID(table.id);
}

// Brings every part in line with the store. It may run at any time, even in the middle of typing,
// so the parts are updated in place where they can be. The tab order comes last, since setting the
// table may make new fields.
void DataSheetView::refresh()
{
    const auto table = selectedTable();
    m_list->refresh();
    m_stack->setCurrentWidget(table ? m_page : static_cast<QWidget*>(m_noTables));
    // The parts of the table page keep their last contents while hidden; they are filled again
    // once there is a table.
    if (!table) return orderTabs();
    // The name field starts afresh for another table; for the same one it keeps what is being typed.
    if (m_nameFieldTable != table->id) {
        // Noted by id, so renaming the table does not count as a change to another one.
        m_nameFieldTable = table->id;
        m_nameField->edit()->clearFocus();
    }
    m_nameField->setValue(table->name);
    m_usage->setSites(table->name, UsageSite::usesOfTable(*m_store.project(), table->name));
    m_buildButton->setToolTip(u"A list, a detail screen and a form for "_qs + table->name + u", wired up."_qs);
    m_source->setTable(*table);
    m_grid->setTable(*table);
    orderTabs();
}

void DataSheetView::orderTabs()
{
    // The page's fields and the column heads are made and remade as the table changes, after the
    // parts around them: Tab goes through them in the order they stand, top to bottom and left to
    // right, the rows last.
    QList<QWidget*> stops{m_close};
    stops << TabOrder::stopsUnder(m_list);
    // Only the page in front gives its stops, so Tab does not go to fields on the hidden one.
    if (m_stack->currentWidget() == m_page)
        stops << TabOrder::stopsUnder(m_header) << TabOrder::stopsUnder(m_source) << m_grid->tabStops();
    else
        stops << TabOrder::stopsUnder(m_noTables);
    stops << TabOrder::stopsUnder(m_reading);
    TabOrder::chain(stops);
}

void DataSheetView::nameNewColumn()
{
    // The new column's name has the keyboard, its words marked, so typing names it.
    const auto& cells = m_grid->band()->cells();
    if (cells.isEmpty()) return;
    QLineEdit* name = cells.last()->nameField()->edit();
    // The focus comes first and the selection after it, so that taking the focus cannot undo the
    // marking.
    name->setFocus(Qt::OtherFocusReason);
    name->selectAll();
}

void DataSheetView::addColumn()
{
    auto table = selectedTable();
    if (!table) return;
    DatabaseColumn column;
    // Numbered by position: a table with three columns gets "column4".
    column.name = u"column"_qs + QString::number(table->columns.size() + 1);
    column.type = ColumnType::text;
    // Has no bearing on text; it is there for when the type is changed to one that has places.
    column.scale = 2;
    table->columns.append(column);
    // Done after the column is appended, because rows are fitted to the columns the table has at
    // that moment.
    for (auto& row : table->sampleRows)
        row = table->fitRow(row);
    m_store.updateTable(*table);
}

// The new row is made by fitting an empty one to the table's columns, the same way existing rows
// are adjusted when a column is added.
void DataSheetView::addRow()
{
    auto table = selectedTable();
    if (!table) return;
    table->sampleRows.append(table->fitRow({}));
    m_store.updateTable(*table);
}

void DataSheetView::buildScreens()
{
    const auto table = selectedTable();
    if (!table) return;
    m_store.buildScreens(*table);
    // The window goes away once the screens are built, which also happens in the project window's
    // favour.
    if (m_dismiss) m_dismiss();
}

// A fresh sheet is made each time, because a sheet is tied to the table it was given. The text
// from the last paste is cleared before the sheet is made, and the sheet must exist before pasting
// is switched on, which opens it.
void DataSheetView::openPasteCSV()
{
    const auto table = selectedTable();
    if (!table) return;
    m_csvText.clear();
    if (m_pasteSheet) delete m_pasteSheet.data();
    m_pasteSheet = new PasteCsvSheet(*this, *table);
    setPastingCSV(true);
}

void DataSheetView::setPastingCSV(bool pasting)
{
    // The state is recorded even when there is no sheet to open or close.
    m_isPastingCSV = pasting;
    if (!m_pasteSheet) return;
    if (pasting)
        m_pasteSheet->open();
    else if (m_pasteSheet->isVisible())
        m_pasteSheet->close();
}

// Selects one of the imported tables: the first in the project's order, whatever the order of the
// names. If none is found the selection stays.
void DataSheetView::importFinished(const QStringList& names)
{
    for (const auto& table : m_store.project()->schema.tables)
        if (names.contains(table.name)) {
            setSelectedTableID(table.id);
            return;
        }
}

// One file is taken from a drop: the first that is recognised as a table. If none is, the first
// address is returned all the same, so the import is still attempted; only an empty drop gives
// nothing.
std::optional<QString> DataSheetView::pickDroppedFile(const QStringList& addresses)
{
    for (const auto& address : addresses)
        if (TableImport::sniff(address)) return address;
    if (addresses.isEmpty()) return std::nullopt;
    return addresses.first();
}

// True means that reading has begun, not that it worked. The task is let go on purpose: progress
// and the finished import come back through the store's signals.
bool DataSheetView::dropFiles(const QStringList& addresses)
{
    const auto picked = pickDroppedFile(addresses);
    if (!picked) return false;
    const auto selected = selectedTable();
    QCoro::Task<bool> reading =
        m_store.prepareImport(*picked, selected ? std::optional(selected->name) : std::nullopt);
    Q_UNUSED(reading);
    return true;
}

namespace {

QStringList dataSheetDroppedAddresses(const QMimeData* mime)
{
    QStringList addresses;
    if (!mime) return addresses;
    for (const QUrl& url : mime->urls())
        addresses << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    return addresses;
}

} // namespace

void DataSheetView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only the presence of addresses is checked here; what the files hold is looked at when they
    // are dropped. Ignoring the event lets a parent widget have the drag.
    if (dataSheetDroppedAddresses(event->mimeData()).isEmpty()) return event->ignore();
    setDropTarget(true);
    event->acceptProposedAction();
}

void DataSheetView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTarget(false);
    QWidget::dragLeaveEvent(event);
}

void DataSheetView::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the outline has to be hidden here as well.
    setDropTarget(false);
    if (dropFiles(dataSheetDroppedAddresses(event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DataSheetView::setDropTarget(bool target)
{
    m_isDropTarget = target;
    // Fitted and raised each time, because widgets made since the last drag would otherwise lie
    // above the outline.
    m_dropOutline->setGeometry(rect());
    m_dropOutline->setVisible(target);
    m_dropOutline->raise();
}

void DataSheetView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_dropOutline->setGeometry(rect());
}

// Keeps the import sheet in step with the store. No pending import closes the sheet, the same one
// leaves it alone, and another replaces it.
void DataSheetView::pendingImportChanged()
{
    const auto& pending = m_store.pendingImport();
    if (!pending) {
        if (m_importSheet) m_importSheet->close();
        return;
    }
    // The signal may come again for an import already on view; making a new sheet would lose what
    // was set in the open one.
    if (m_importSheet && m_importSheet->pending().id == pending->id) return;
    if (m_importSheet) delete m_importSheet.data();
    // The names of the finished tables come back through this function, which then selects one of
    // them.
    m_importSheet = new ImportSheetView(m_store, *pending, [this](const QStringList& names) { importFinished(names); },
                                        this);
    m_importSheet->open();
}

} // namespace kv

namespace kv {

PasteCsvSheet* DataSheetView::pasteSheet() const
{
    return m_pasteSheet.data();
}

ImportSheetView* DataSheetView::importSheet() const
{
    return m_importSheet.data();
}

} // namespace kv
