/*
 * Shows a table's rows in a grid, either the sample rows, which can be edited, or the rows of a
 * data file, which can only be read and searched. SampleGrid::setTable chooses between two models
 * and puts the matching delegate on the one view. An edit never changes the model's own table: the
 * delegate calls the model, which changes a copy and hands it to the store, and the grid shows the
 * change once setTable brings the table back. A search runs in the background and carries a
 * number, so that a result overtaken by newer typing or a newer search is dropped.
 */
#include "designer/data/SampleRows.h"

#include <QScrollBar>

#include "core/models/rich/CalendarModel.h"
#include "core/values/CellText.h"
#include "designer/data/BandedTable.h"
#include "designer/data/ColumnEditor.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/TabOrder.h"
#include "designer/kit/Theme.h"
#include "platform/LongWork.h"
#include "store/ProjectStore.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kv {

namespace {

constexpr int sampleRowHeight = 30;
constexpr int sampleDeleteWidth = 36;
// One delegate serves all editors, so what belongs to a single editor is kept on that editor as
// dynamic properties: whether it has been filled, the day its cell held, and whether a day was
// picked.
constexpr char sampleStartedProperty[] = "kvStarted";
constexpr char sampleShownDayProperty[] = "kvShownDay";
constexpr char samplePickedProperty[] = "kvPicked";

bool sampleIsNumber(ColumnType type)
{
    return type == ColumnType::integer || type == ColumnType::decimal || type == ColumnType::amount;
}

// Only spaces and tabs are taken off the ends, and case does not count: " Yes" is looked up as
// "yes".
bool sampleIsTruthy(const QString& cell)
{
    QString word = cell;
    while (!word.isEmpty() && (word.front() == u' ' || word.front() == u'\t')) word.remove(0, 1);
    while (!word.isEmpty() && (word.back() == u' ' || word.back() == u'\t')) word.chop(1);
    return cellYesWords().contains(word.toLower());
}

// The day a date cell holds; none for an empty or unreadable cell.
QDate sampleStoredDay(const QString& cell)
{
    if (const auto day = dateFromDayKey(cell)) return day->toLocalTime().date();
    return {};
}

// The day a date picker opens on: the cell's own, else today.
QDate sampleShownDay(const QString& cell)
{
    const QDate day = sampleStoredDay(cell);
    return day.isValid() ? day : QDate::currentDate();
}

} // namespace

// --- Model

SampleRowsModel::SampleRowsModel(ProjectStore& store, QObject* parent) : QAbstractTableModel(parent), m_store(store) {}

// Takes the table as the model's new state. This is the only place where m_table changes and where
// the view is told of it, so an edit sent to the store is seen only after this call.
void SampleRowsModel::setTable(const DatabaseTable& table)
{
    // A column renamed or given another type keeps the shape: the view keeps its current cell and
    // opens no editor of its own, as it would after a reset.
    const bool sameShape = table.id == m_table.id && table.sampleRows.size() == m_table.sampleRows.size() &&
                           table.columns.size() == m_table.columns.size();
    if (!sameShape) {
        beginResetModel();
        m_table = table;
        endResetModel();
        return;
    }
    // Compared before the assignment, after which the two would always be equal.
    const bool changed = table.sampleRows != m_table.sampleRows || table.columns != m_table.columns;
    // Taken over even when no cell or column differs. writeCell and deleteRow send the whole table
    // back, so an outdated copy would undo changes made elsewhere in it.
    m_table = table;
    if (changed && rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int SampleRowsModel::rowCount(const QModelIndex& parent) const
{
    // A table has no children, so a valid parent has no rows; columnCount follows the same rule.
    return parent.isValid() ? 0 : int(m_table.sampleRows.size());
}

int SampleRowsModel::columnCount(const QModelIndex& parent) const
{
    // One column more than the table has, for the delete buttons: three columns give four here,
    // and the delete column is number 3.
    return parent.isValid() ? 0 : int(m_table.columns.size()) + 1;
}

// A row may hold fewer cells than the table has columns; the ones that are not there read as
// empty, as does a row out of range.
QString SampleRowsModel::cell(int row, int column) const
{
    if (row < 0 || row >= m_table.sampleRows.size()) return {};
    const auto& cells = m_table.sampleRows[row];
    return column >= 0 && column < cells.size() ? cells[column] : QString();
}

// StoredRole gives the raw text, DisplayRole the text to look at and EditRole what an editor
// starts with, which can be three different things for one cell. An empty date cell is empty in
// the first two, yet gives today in the third.
QVariant SampleRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int c = index.column();
    // Answered before the column is looked up, since the delete column has no entry in
    // m_table.columns.
    if (isDeleteColumn(c)) {
        if (role == Qt::DisplayRole) return Symbol::glyph(u"trash"_qs);
        if (role == Qt::ToolTipRole) return u"Delete this row"_qs;
        return {};
    }
    const auto& column = m_table.columns[c];
    const QString text = cell(index.row(), c);
    switch (role) {
    case StoredRole:
        return text;
    case TypeRole:
        return int(column.type);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(sampleIsNumber(column.type) ? Qt::AlignRight | Qt::AlignVCenter
                                                               : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::CheckStateRole:
        if (column.type != ColumnType::boolean) return {};
        return sampleIsTruthy(text) ? Qt::Checked : Qt::Unchecked;
    case Qt::DisplayRole:
        return shownText(column, text);
    case Qt::EditRole:
        switch (column.type) {
        case ColumnType::integer:
        case ColumnType::decimal:
        case ColumnType::amount:
            return editText(column.type, text, column.scale);
        case ColumnType::date:
            return sampleShownDay(text);
        case ColumnType::time:
        case ColumnType::timestamp:
            return displayText(column.type, text, 2, QString());
        case ColumnType::boolean:
            return QString();
        default:
            return text;
        }
    case Qt::ToolTipRole:
        // The whole text, on its own lines, where the grid's line cannot show them as lines.
        return text.contains(u'\n') ? QVariant(text) : QVariant();
    default:
        return {};
    }
}

// Turns stored text into what the grid draws. A date that cannot be read is shown as it stands, so
// that bad data stays visible, and a boolean gives no text because paint draws a tick box for it.
QString SampleRowsModel::shownText(const DatabaseColumn& column, const QString& text)
{
    switch (column.type) {
    case ColumnType::integer:
    case ColumnType::decimal:
    case ColumnType::amount:
        return text.isEmpty() ? text : editText(column.type, text, column.scale);
    case ColumnType::date:
        // An empty cell reads empty, as lists and papers show it; no day is stored there.
        if (const QDate day = sampleStoredDay(text); day.isValid())
            return QLocale::c().toString(day, u"d MMM yyyy"_qs);
        return text;
    case ColumnType::time:
    case ColumnType::timestamp:
        return text.isEmpty() ? text : displayText(column.type, text, 2, QString());
    case ColumnType::boolean:
        return QString();
    default:
        // A row of the grid is one line high: a cell's lines stand side by side, each line's end
        // marked, rather than its first line alone.
        return text.contains(u'\n') ? linesInOne(text) : text;
    }
}

QString SampleRowsModel::linesInOne(const QString& text)
{
    QString one = text;
    // Pairs are turned into plain line feeds first. Otherwise "a\r\nb" would keep its carriage
    // return in front of the mark.
    one.replace(u"\r\n"_qs, u"\n"_qs);
    one.replace(u'\n', u" \u23CE "_qs);
    return one;
}

// Brings typed text into the form the table stores. Where canonicalText gives no value the text is
// kept as typed, so an entry that is not yet a full number or time is not lost between two
// keystrokes. A column out of range also gives the text back unchanged.
QString SampleRowsModel::storedForm(int column, const QString& typed) const
{
    if (column < 0 || column >= m_table.columns.size()) return typed;
    const auto& c = m_table.columns[column];
    switch (c.type) {
    case ColumnType::integer:
    case ColumnType::decimal:
    case ColumnType::amount:
        return canonicalText(c.type, typed, c.scale).value_or(typed);
    case ColumnType::time:
    case ColumnType::timestamp:
        return canonicalText(c.type, typed, 2).value_or(typed);
    default:
        return typed;
    }
}

// Handles ticks, picked days and text. It does not emit dataChanged itself: writeCell hands the
// table to the store, and setTable tells the view. A tick for a column that is not boolean is
// refused by the role test further down.
bool SampleRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || isDeleteColumn(index.column())) return false;
    const auto type = m_table.columns[index.column()].type;
    if (role == Qt::CheckStateRole && type == ColumnType::boolean) {
        writeCell(index.row(), index.column(),
                  value.value<Qt::CheckState>() == Qt::Checked ? u"yes"_qs : u"no"_qs);
        return true;
    }
    if (role != Qt::EditRole) return false;
    if (type == ColumnType::date) {
        const QDate day = value.toDate();
        // An invalid day is refused, so a date cell cannot be emptied this way.
        if (!day.isValid()) return false;
        // Padded with zeros to a fixed width: 7 March of the year 987 is stored as "0987-03-07".
        writeCell(index.row(), index.column(), QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day()));
        return true;
    }
    writeCell(index.row(), index.column(), storedForm(index.column(), value.toString()));
    return true;
}

// No cell is selectable. A boolean cell is not editable either, so no editor opens on it, and its
// value changes by a click in editorEvent. The delete column is enabled only, which is enough for
// it to be a tab stop.
Qt::ItemFlags SampleRowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    if (isDeleteColumn(index.column())) return Qt::ItemIsEnabled;
    if (m_table.columns[index.column()].type == ColumnType::boolean) return Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// Changes one cell in a copy of the table and gives the copy to the store. The bounds are tested
// again because an editor can outlive the table it was opened on.
void SampleRowsModel::writeCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= m_table.sampleRows.size() || column < 0 || column >= m_table.columns.size()) return;
    DatabaseTable copy = m_table;
    // The row is fitted first, as it may be shorter than the list of columns. If the fitted row
    // still has no such cell, nothing is written.
    QStringList fitted = copy.fitRow(copy.sampleRows[row]);
    if (column >= fitted.size()) return;
    fitted[column] = text;
    copy.sampleRows[row] = fitted;
    m_store.updateTable(copy);
}

void SampleRowsModel::deleteRow(int row)
{
    if (row < 0 || row >= m_table.sampleRows.size()) return;
    DatabaseTable copy = m_table;
    copy.sampleRows.removeAt(row);
    m_store.updateTable(copy);
}

// --- Cell editors

SampleCellDelegate::SampleCellDelegate(ProjectStore& store, SampleRowsModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_store(store), m_model(model)
{
}

// Makes the editor for a cell: a date picker, a text field, or for an identifier a text field with
// a button beside it. Booleans and the delete column get none. Text fields write to the model at
// each keystroke, while the picker waits for setModelData.
QWidget* SampleCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (!index.isValid() || m_model.isDeleteColumn(index.column())) return nullptr;
    const auto type = ColumnType(index.data(SampleRowsModel::TypeRole).toInt());
    // A plain index would go stale while the editor is open. The persistent one follows the cell
    // and turns invalid after a model reset, and the handlers below then write nothing.
    const QPersistentModelIndex place(index);
    SampleRowsModel* model = &m_model;
    if (type == ColumnType::boolean) return nullptr;
    if (type == ColumnType::date) {
        auto* picker = new QDateEdit(parent);
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(u"d MMM yyyy"_qs);
        picker->setFont(Theme::font(Theme::Font::body));
        // Only a day the person picks is written; the day the picker opens on is not.
        QObject::connect(picker, &QDateEdit::dateChanged, picker, [picker] {
            // setEditorData sets the first date before it sets the shown day, so that first change
            // is not taken for a pick.
            if (picker->property(sampleShownDayProperty).isValid()) picker->setProperty(samplePickedProperty, true);
        });
        return picker;
    }
    // Made without a parent, as it depends on the type whether it goes straight into the view or
    // into the box with the button. Both ways set the parent below.
    auto* edit = new QLineEdit;
    edit->setFrame(false);
    edit->setFont(Theme::font(Theme::Font::body));
    if (sampleIsNumber(type)) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // What is typed is written as it is typed.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [model, place](const QString& text) {
        if (place.isValid()) model->writeCell(place.row(), place.column(), model->storedForm(place.column(), text));
    });
    if (type != ColumnType::uuid) {
        edit->setParent(parent);
        return edit;
    }
    auto* box = new QWidget(parent);
    box->setAutoFillBackground(true);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    edit->setParent(box);
    row->addWidget(edit, 1);
    auto* wand = new ChromeButton(QString(), u"wand.and.stars"_qs, false, [model, place, edit] {
        if (!place.isValid()) return;
        const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
        edit->setText(fresh);
        // Written here explicitly, because setText does not emit textEdited and so would not reach
        // the handler above.
        model->writeCell(place.row(), place.column(), fresh);
    });
    wand->setObjectName(u"freshIdentifier"_qs);
    wand->setToolTip(u"A fresh identifier"_qs);
    row->addWidget(wand);
    // The view gives the focus to the editor it was handed, which is the box; the proxy passes it
    // on to the text field.
    box->setFocusProxy(edit);
    return box;
}

// Catches Tab before the base class does and hands it to the function given to setTab. All other
// keys, Return and Escape among them, go to the base class. Without such a function Tab is the
// base class's as well.
bool SampleCellDelegate::eventFilter(QObject* editor, QEvent* event)
{
    // Tab goes on through the rows rather than round them (the item view's own Tab would go from
    // the last cell back to the first for ever), and with Ctrl out of the rows.
    if (event->type() == QEvent::KeyPress && m_tab) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            // Backtab, or Tab with Shift, goes backwards; the second argument is true with Ctrl.
            m_tab(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier),
                  key->modifiers() & Qt::ControlModifier);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
}

void SampleCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // An editor opens with the cell; later changes of the table leave what is being typed alone.
    if (editor->property(sampleStartedProperty).toBool()) return;
    // Every keystroke changes the table, and the dataChanged that follows makes the view call this
    // again for the open editor. Without the mark the stored form would replace the text under the
    // person's hands.
    editor->setProperty(sampleStartedProperty, true);
    if (auto* picker = qobject_cast<QDateEdit*>(editor)) {
        // The date goes in before the shown day is set, an order the dateChanged handler relies
        // on. For a cell without a day the property holds an invalid date, which still counts as a
        // set property.
        picker->setDate(index.data(Qt::EditRole).toDate());
        // A cell without a day takes any day picked, today's among them.
        picker->setProperty(sampleShownDayProperty,
                            sampleStoredDay(index.data(SampleRowsModel::StoredRole).toString()));
        return;
    }
    auto* edit = qobject_cast<QLineEdit*>(editor);
    // The editor of an identifier is the box, so the text field has to be looked for inside it.
    if (!edit) edit = editor->findChild<QLineEdit*>();
    if (edit) edit->setText(index.data(Qt::EditRole).toString());
}

void SampleCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    // Text editors have written every change as it was typed; the date picker writes a picked day only.
    if (auto* picker = qobject_cast<QDateEdit*>(editor)) {
        // Two conditions have to hold. Closing an untouched picker writes nothing, though on an
        // empty cell it shows today; moving to another day and back to the cell's own writes
        // nothing either.
        if (picker->property(samplePickedProperty).toBool() &&
            picker->date() != picker->property(sampleShownDayProperty).toDate())
            m_model.setData(index, picker->date(), Qt::EditRole);
    }
}

void SampleCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const
{
    // The same insets as in paint, so the editor covers exactly the field drawn there.
    editor->setGeometry(option.rect.adjusted(4, 3, -4, -3));
}

QSize SampleCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return {m_model.isDeleteColumn(index.column()) ? sampleDeleteWidth : dataColumnWidth(), sampleRowHeight};
}

// Draws the small picture of an image cell: the image the store finds for the cell, cut to a
// rounded square, or else a symbol. The symbol is the one the cell names, if there is one, and a
// photo sign otherwise.
QPixmap SampleCellDelegate::thumbnail(const QString& cell) const
{
    // The pixmap has 48 by 48 pixels but is drawn on in units of 24 by 24, which keeps it sharp on
    // dense screens. The 48 in the source rectangle below is this size in pixels and has to change
    // with the ratio.
    const qreal ratio = 2;
    QPixmap picture(QSize(24, 24) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, 24, 24), 5, 5);
    painter.setClipPath(clip);
    painter.fillRect(QRectF(0, 0, 24, 24), QColor(0xE9, 0xE9, 0xEB));
    QImage image;
    if (!cell.isEmpty())
        if (const auto file = m_store.assetURL(cell)) image.load(*file);
    if (!image.isNull()) {
        // The image is scaled until it covers the square, then its middle is taken. One of 200 by
        // 100 becomes 96 by 48, and the cut starts at x = (96 - 48) / 2 = 24 and y = 0.
        const QImage filled = image.scaled(QSize(24, 24) * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QRectF source((filled.width() - 48) / 2.0, (filled.height() - 48) / 2.0, 48, 48);
        painter.drawImage(QRectF(0, 0, 24, 24), filled, source);
    } else {
        QFont font = Theme::font(Theme::Font::body);
        font.setPixelSize(15);
        painter.setFont(font);
        painter.setPen(Theme::accent());
        painter.drawText(QRectF(3, 3, 18, 18), Qt::AlignCenter, Symbol::glyph(Symbol::has(cell) ? cell : u"photo"_qs));
    }
    return picture;
}

// Draws a cell without the style's help: the delete sign, a tick box, or a field with its text and
// perhaps a picture or sign. The painter is shared with the other cells, so each way out has to
// restore what was saved at the top.
void SampleCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QWidget* widget = option.widget;
    const QRect box = option.rect.adjusted(4, 3, -4, -3);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_model.isDeleteColumn(index.column())) {
        painter->setFont(Theme::font(Theme::Font::body));
        painter->setPen(Theme::colour(Theme::Colour::inkSecondary, widget));
        painter->drawText(option.rect, Qt::AlignCenter, Symbol::glyph(u"trash"_qs));
        painter->restore();
        return;
    }
    const auto type = ColumnType(index.data(SampleRowsModel::TypeRole).toInt());
    // Starts as the whole field and is narrowed below by whatever stands beside the text. In an
    // image cell 200 wide the field is 192, the text box 162 and the text itself at most 152.
    QRect textBox = box;
    if (type == ColumnType::boolean) {
        const bool on = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
        const QRectF square(box.left(), box.center().y() - 7.5, 15, 15);
        QPainterPath path;
        path.addRoundedRect(square, 4, 4);
        painter->fillPath(path, on ? Theme::accent() : Theme::colour(Theme::Colour::field, widget));
        if (on) {
            painter->setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->drawPolyline(QPolygonF({square.topLeft() + QPointF(3.5, 7.8), square.topLeft() + QPointF(6.5, 10.8),
                                             square.topLeft() + QPointF(11.5, 4.5)}));
        }
        painter->restore();
        return;
    }
    // The field look of a cell: the field colour under its text.
    QPainterPath field;
    field.addRoundedRect(QRectF(box), 5, 5);
    painter->fillPath(field, Theme::colour(Theme::Colour::field, widget));
    if (type == ColumnType::image) {
        // The picture is found by the stored text, not by the text shown.
        painter->drawPixmap(QPoint(box.left(), box.center().y() - 11), thumbnail(index.data(SampleRowsModel::StoredRole).toString()));
        textBox.setLeft(box.left() + 30);
    } else if (type == ColumnType::file) {
        painter->setFont(Theme::font(Theme::Font::body));
        painter->setPen(Theme::colour(Theme::Colour::inkTertiary, widget));
        painter->drawText(QRect(box.left() + 4, box.top(), 14, box.height()), Qt::AlignCenter, Symbol::glyph(u"doc"_qs));
        textBox.setLeft(box.left() + 20);
    } else if (type == ColumnType::uuid) {
        painter->setFont(Theme::font(Theme::Font::body));
        painter->setPen(Theme::colour(Theme::Colour::inkSecondary, widget));
        // Only a drawing of the button: the one that can be pressed belongs to the editor made in
        // createEditor.
        painter->drawText(QRect(box.right() - 18, box.top(), 18, box.height()), Qt::AlignCenter,
                          Symbol::glyph(u"wand.and.stars"_qs));
        textBox.setRight(box.right() - 22);
    }
    painter->setFont(Theme::font(Theme::Font::body));
    painter->setPen(Theme::colour(Theme::Colour::ink, widget));
    const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const QRect inner = textBox.adjusted(5, 0, -5, 0);
    // Cut to the inner width, so a long text ends in an ellipsis instead of running into the next
    // cell.
    painter->drawText(inner, int(alignment),
                      painter->fontMetrics().elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                        inner.width()));
    painter->restore();
}

// Acts on the release of the left button, for the two kinds of cell that have no editor: the
// delete column and booleans. False for all the rest leaves the event to the view.
bool SampleCellDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem&,
                                     const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease) return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
    if (m_model.isDeleteColumn(index.column())) {
        // The index is not used after this call, since a row less means a model reset once the
        // table comes back.
        m_model.deleteRow(index.row());
        return true;
    }
    if (ColumnType(index.data(SampleRowsModel::TypeRole).toInt()) == ColumnType::boolean) {
        const bool on = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
        // Turns round the state that is shown. A cell with a word that does not count as yes, or
        // an empty one, therefore becomes "yes" at the first click.
        m_model.setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return true;
    }
    return false;
}

// --- The grid

SampleGrid::SampleGrid(ProjectStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_view = new BandedTable(this);
    m_model = new SampleRowsModel(store, this);
    m_fileModel = new DataFileRowsModel(this);
    m_view->setModel(m_model);
    m_sampleDelegate = new SampleCellDelegate(store, *m_model, m_view);
    m_fileDelegate = new DataFileCellDelegate(sampleRowHeight, m_view);
    // The grid starts with the sample rows; setTable exchanges model and delegate together, as
    // each delegate belongs to one of the models.
    m_view->setItemDelegate(m_sampleDelegate);
    static_cast<SampleCellDelegate*>(m_sampleDelegate)->setTab([this](bool forward, bool leave) {
        m_view->tabOn(forward, leave);
    });
    // Tab stops at every cell of the sample rows, the row's delete button among them, and at no
    // row of a data file, which can hold far too many to go through.
    m_view->setStopsAt([this](const QModelIndex& index) {
        return m_view->model() == m_model && index.flags() != Qt::NoItemFlags;
    });
    m_view->setPress([this](const QModelIndex& index) {
        if (m_view->model() != m_model || !m_model->isDeleteColumn(index.column())) return false;
        // Both numbers are read out before the deletion, because the index may no longer hold
        // after it. Afterwards the row is limited to those left: deleting row 4 of rows 0 to 4
        // puts the keyboard on row 3.
        const int row = index.row();
        const int column = index.column();
        m_model->deleteRow(row);
        // The keyboard stays where the row was: on the delete button of the row that moved up.
        if (const int rows = m_model->rowCount(); rows > 0)
            m_view->setCurrentIndex(m_model->index(std::min(row, rows - 1), column));
        return true;
    });
    m_view->verticalHeader()->setDefaultSectionSize(sampleRowHeight);
    m_band = new ColumnBand(store);
    m_view->setBand(m_band);
    // A child of the viewport, so it lies over the empty rows without a place in the layout.
    m_note = Theme::label(u"No sample rows yet. Add one, or paste a CSV."_qs, Theme::Font::body,
                          Theme::Colour::inkTertiary, m_view->viewport());
    m_note->move(16, 16);
    m_note->adjustSize();
    // Find, for the rows of a data file, which can be far too many to read through.
    m_findBar = new QWidget(this);
    auto* findRow = new QHBoxLayout(m_findBar);
    findRow->setContentsMargins(12, 6, 12, 6);
    findRow->setSpacing(8);
    m_find = new QLineEdit(m_findBar);
    m_find->setObjectName(u"findInRows"_qs);
    m_find->setPlaceholderText(u"Find in the rows"_qs);
    m_find->setClearButtonEnabled(true);
    m_find->setMaximumWidth(260);
    m_found = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkSecondary, m_findBar);
    m_count = Theme::label(QString(), Theme::Font::note, Theme::Colour::inkTertiary, m_findBar);
    findRow->addWidget(m_find);
    findRow->addWidget(m_found, 1);
    findRow->addWidget(m_count);
    m_findBar->hide();
    m_readOnly = Theme::label(QString(), Theme::Font::note, Theme::Colour::ink, m_view->viewport());
    m_readOnly->setObjectName(u"readOnlyNote"_qs);
    m_readOnly->setAutoFillBackground(true);
    m_readOnly->setContentsMargins(8, 4, 8, 4);
    m_readOnly->setFrameShape(QFrame::Box);
    m_readOnly->hide();
    // Keys arrive at the view and mouse events at its viewport, so the filter has to sit on both.
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    // The note is placed beside a cell once and does not move with it, so scrolling takes it away.
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_readOnly, &QWidget::hide);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_readOnly, &QWidget::hide);
    // Until the file is indexed the grid holds its first rows only: the line says so, and then
    // how many there are, so a scroll bar that grows once is no surprise.
    connect(m_fileModel, &DataFileRowsModel::whole, this, [this] { showCount(); });
    connect(m_find, &QLineEdit::returnPressed, this, [this] { find(); });
    connect(m_find, &QLineEdit::textEdited, this, [this] {
        // A new number makes takeFound drop the result of a search still running for the earlier
        // text. With the found rows cleared as well, the next Return searches afresh.
        ++m_findGeneration;
        m_foundRows.clear();
        m_foundText.clear();
        m_found->clear();
    });
    column->addWidget(m_findBar);
    column->addWidget(m_view);
}

// Called when a table is set and again when the file is fully indexed; before that the model's row
// count would be too low to show.
void SampleGrid::showCount()
{
    if (!m_fileModel->isWhole()) {
        m_count->setText(u"Counting the rows\u2026"_qs);
        return;
    }
    const int rows = m_fileModel->rowCount();
    m_count->setText(QLocale().toString(rows) + (rows == 1 ? u" row"_qs : u" rows"_qs));
}

// Return in the find field comes here. The text just searched for, when it was found, goes on to
// its next row; a new text, or one that no row held, starts a search.
void SampleGrid::find()
{
    const QString text = m_find->text().trimmed();
    if (text.isEmpty() || !showsDataFile()) return;
    if (text == m_foundText && !m_foundRows.isEmpty()) return goToNextFound();
    const quint64 generation = ++m_findGeneration;
    m_found->setText(u"Finding \u201C"_qs + text + u"\u201D\u2026"_qs);
    // Dropping the task does not stop the work: a QCoro coroutine starts at once and runs on after
    // its task object is gone.
    QCoro::Task<void> task = findRows(QPointer<SampleGrid>(this), m_fileModel->path(), m_fileModel->table(), text,
                                      generation);
    Q_UNUSED(task);
}

namespace {

// The places of the rows holding the text in any column, in file order.
std::vector<BulkRows::Hits::Place> rowsHolding(const QString& path, const DatabaseTable& table, const QString& text)
{
    // Each column is searched by itself, so a row holding the text in two columns comes up twice,
    // and the places are in file order only within a column. Offsets 40, 120 and again 40 are
    // sorted to 40, 40, 120, and the repeat is then removed. A column whose search gives no result
    // is passed over.
    std::vector<BulkRows::Hits::Place> places;
    for (const QString& column : table.columnNames())
        if (auto hits = BulkRows::findContaining(path, table, column, text))
            places.insert(places.end(), hits->places.begin(), hits->places.end());
    std::ranges::sort(places, {}, &BulkRows::Hits::Place::offset);
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

} // namespace

// Everything is taken by value, because the coroutine outlives the call in find, and references to
// that call's values would dangle after the wait.
QCoro::Task<void> SampleGrid::findRows(QPointer<SampleGrid> self, QString path, DatabaseTable table, QString text,
                                       quint64 generation)
{
    // The grid may be closed while the search runs; the guarded pointer is then null and the
    // result is dropped.
    const auto places = co_await QtConcurrent::run(longWork(), rowsHolding, path, table, text);
    if (self) self->takeFound(places, text, generation);
}

void SampleGrid::takeFound(const std::vector<BulkRows::Hits::Place>& places, const QString& text, quint64 generation)
{
    // If search 4 is running and the person types on, the number becomes 5 and the result of 4
    // ends here.
    if (generation != m_findGeneration) return;
    m_foundText = text;
    m_foundRows = m_fileModel->rowsAt(places);
    // Without a last row, goToNextFound begins at the first one found.
    m_foundRow.reset();
    if (m_foundRows.isEmpty()) {
        m_found->setText(u"No row holds \u201C"_qs + text + u"\u201D."_qs);
        return;
    }
    goToNextFound();
}

// Needs at least one found row, in ascending order; both callers see to the first, and the order
// comes from the sorted places. With rows 3, 8 and 20 found and 8 the last, upper_bound gives 20
// and the line reads "Row 21 — 3 of 3". The next step finds nothing beyond 20 and returns to row
// 3.
void SampleGrid::goToNextFound()
{
    // The next row after the one gone to last, round to the first.
    qsizetype at = 0;
    if (m_foundRow)
        if (const auto next = std::ranges::upper_bound(m_foundRows, *m_foundRow); next != m_foundRows.end())
            at = next - m_foundRows.begin();
    m_foundRow = m_foundRows.at(at);
    const QModelIndex row = m_fileModel->index(int(*m_foundRow), 0);
    // Comes before the selection below, as setting the current cell can change the selection
    // itself.
    m_view->setCurrentIndex(row);
    // The row found is marked, not only scrolled to.
    m_view->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(row, QAbstractItemView::PositionAtCenter);
    const QLocale locale;
    m_found->setText(u"Row "_qs + locale.toString(*m_foundRow + 1) + u" \u2014 "_qs + locale.toString(at + 1) +
                     u" of "_qs + locale.toString(m_foundRows.size()));
}

// Shows a table, from its data file if the store names one and from its sample rows otherwise. The
// models are filled first, then the view is switched, and widths and band come last, as they
// depend on the columns of the model in view. It also runs after each edit, so it has to leave the
// person's place in the same table alone.
void SampleGrid::setTable(const DatabaseTable& table)
{
    m_model->setTable(table);
    const auto file = m_store.tableDataFile(table);
    if (file)
        m_fileModel->setSource(table, *file);
    else
        m_fileModel->clear();
    QAbstractItemModel* shown = file ? static_cast<QAbstractItemModel*>(m_fileModel) : m_model;
    // Only on a real change, because setModel gives the view a new selection model and loses the
    // current cell.
    if (m_view->model() != shown) {
        m_view->setModel(shown);
        m_view->setItemDelegate(file ? m_fileDelegate : m_sampleDelegate);
    }
    // A file's rows are numbered down the side and can be searched.
    m_view->verticalHeader()->setVisible(file.has_value());
    m_findBar->setVisible(file.has_value());
    if (file) showCount();
    for (int c = 0; c < table.columns.size(); ++c)
        m_view->setColumnWidth(c, dataColumnWidth());
    // Only the sample rows have the extra column for deleting.
    if (!file) m_view->setColumnWidth(int(table.columns.size()), sampleDeleteWidth);
    m_band->setTable(table);
    m_view->placeBand();
    m_note->setVisible(!file && table.sampleRows.isEmpty());
    if (!file) m_readOnly->hide();
    // Another table starts at its top left corner; the same table, set again after an edit, keeps
    // its scroll position.
    if (m_shownTable != table.id) {
        m_readOnly->hide();
        m_shownTable = table.id;
        m_view->scrollToTop();
        m_view->horizontalScrollBar()->setValue(0);
    }
}

// The order of Tab through the grid: the find field, what can be reached in each column's head,
// the button that removes, then the rows. It is read from the band at each call, so a list asked
// for earlier does not know of columns added since.
QList<QWidget*> SampleGrid::tabStops() const
{
    QList<QWidget*> stops{m_find};
    for (ColumnCell* cell : m_band->cells()) stops << TabOrder::stopsUnder(cell);
    stops << m_band->removeButton() << m_view;
    return stops;
}

// For a data file only, answers attempts to edit with a note that the rows are read-only. Sample
// rows pass straight through to their editors.
bool SampleGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (!showsDataFile()) return QWidget::eventFilter(watched, event);
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* click = static_cast<QMouseEvent*>(event);
        if (const QModelIndex at = m_view->indexAt(click->position().toPoint()); at.isValid()) {
            sayReadOnly(at);
            return true;
        }
    }
    // The second click of a double click comes as an event of its own, not as a press, so it does
    // not hide the note just shown.
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress) m_readOnly->hide();
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shortcuts are not typing: a letter with Ctrl, Alt or Meta goes on to the view.
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const bool typed = !command && !key->text().isEmpty() && key->text().at(0).isPrint();
        // Typing would otherwise jump to a row whose cell begins with what was typed, which looks
        // like an edit put into the wrong row; F2 and Return would open no editor.
        if (typed || key->key() == Qt::Key_F2 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            sayReadOnly(m_view->currentIndex());
            return true;
        }
        // Asked before the note is hidden, since Escape is swallowed only if there was a note to
        // take away.
        const bool said = m_readOnly->isVisible();
        m_readOnly->hide();
        // Escape first takes the note away, then is the window's.
        if (key->key() == Qt::Key_Escape && said) return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Puts the note under the given cell, or above it where there is no room below. Without a valid
// cell it goes to the first row in sight, and in an empty file to the top left corner.
void SampleGrid::sayReadOnly(const QModelIndex& at)
{
    const QModelIndex cell = at.isValid() ? at : m_fileModel->index(m_view->rowAt(0) < 0 ? 0 : m_view->rowAt(0), 0);
    m_readOnly->setText(DataFileRowsModel::readOnlySentence(m_fileModel->table()));
    // The size has to fit the new sentence before the places below are worked out from it.
    m_readOnly->adjustSize();
    const QRect viewport = m_view->viewport()->rect();
    const QRect rect = cell.isValid() ? m_view->visualRect(cell) : QRect(viewport.topLeft(), QSize(0, 0));
    QPoint place(rect.left(), rect.bottom() + 2);
    // In a viewport 300 high, a cell from 270 to 299 would put the note at 301. With a height of
    // 26 it goes to 270 - 26 - 2 = 242 instead.
    if (place.y() + m_readOnly->height() > viewport.bottom()) place.setY(rect.top() - m_readOnly->height() - 2);
    // A note wider than the viewport starts at the left edge; the inner maximum keeps the upper
    // limit from falling below 0, which std::clamp does not allow.
    place.setX(std::clamp(place.x(), 0, std::max(0, viewport.width() - m_readOnly->width())));
    place.setY(std::max(place.y(), 0));
    m_readOnly->move(place);
    m_readOnly->show();
    m_readOnly->raise();
}

bool SampleGrid::showsDataFile() const
{
    // The model in the view is the one record of which kind of rows is shown, so no separate flag
    // has to be kept in step.
    return m_view->model() == m_fileModel;
}

QRect SampleGrid::cellRect(int row, int column) const
{
    // In the coordinates of the viewport, for whichever model is shown.
    return m_view->visualRect(m_view->model()->index(row, column));
}

} // namespace kv
