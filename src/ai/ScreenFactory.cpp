/*
 * Builds the three screens that a database table needs: a list, a detail screen and a new-record
 * screen. make() derives all names from one singular and its plural, fills the two forms with
 * controls chosen by column type, and at the end joins the screens with handlers. The handlers
 * come last because they point at lists and screens by id, so those objects must exist first. They
 * hold ids rather than pointers, which keeps the shared pointers free of cycles.
 */
#include "ai/ScreenFactory.h"

#include "analysis/SwiftGenerator.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KDatePicker.h"
#include "core/models/objects/KImageView.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KSpacer.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTextField.h"

#include <QTextBoundaryFinder>

namespace kv::ScreenFactory {

namespace {

bool isLetterOrNumber(QStringView grapheme)
{
    // The first code point decides for the whole grapheme, so a letter with a combining accent
    // counts as a letter. An empty grapheme gives 0, a control character, and is refused.
    const char32_t first = grapheme.toUcs4().value(0);
    switch (QChar::category(first)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// Arguments left out stay unset in the rule. The order is target, table, source, so a step that
// needs only a table passes nullopt for the target.
ActionRulePtr step(ActionVerb verb, std::optional<QUuid> target = std::nullopt,
                   std::optional<QString> table = std::nullopt, std::optional<QUuid> source = std::nullopt)
{
    auto rule = ActionRule::make(verb);
    rule->targetObjectID = target;
    rule->targetTable = table;
    rule->sourceObjectID = source;
    return rule;
}

std::shared_ptr<KNavigationBar> bar(const QString& name, const QString& title)
{
    auto navigationBar = std::make_shared<KNavigationBar>(name, title);
    navigationBar->tintColor = u"007AFF"_qs;
    navigationBar->showsBackButton = true;
    return navigationBar;
}

std::shared_ptr<KScrollForm> form(const QString& name, QList<KelvasterObjectPtr> fields)
{
    auto scrollForm = std::make_shared<KScrollForm>(name);
    scrollForm->spacing = 14;
    scrollForm->fields = std::move(fields);
    return scrollForm;
}

// The bar and the form are moved into the screen, which holds them from then on. The tab bar is
// the caller's choice: make() shows it on the list screen only.
KScreenPtr screen(const QString& name, const QString& title, std::shared_ptr<KNavigationBar> navigationBar,
                  std::shared_ptr<KScrollForm> scrollForm, bool showTabBar)
{
    auto made = std::make_shared<KScreen>(name, title, std::move(navigationBar), std::move(scrollForm));
    made->showNavigationBar = true;
    made->showTabBar = showTabBar;
    made->folder.clear();
    return made;
}

} // namespace

// "unit-price (net)" becomes "UnitPriceNet". Characters that are neither letters nor numbers
// vanish and start a new word, while capitals inside a word stay. A text with nothing usable gives
// "Item", so the result is never empty.
QString identifier(const QString& text)
{
    QString result;
    bool startsWord = true;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The finder returns -1 once the text is used up; start trails one boundary behind, so that
    // each pass sees exactly one grapheme.
    for (qsizetype end = graphemes.toNextBoundary(); end != -1; end = graphemes.toNextBoundary()) {
        const QString grapheme = text.mid(start, end - start);
        start = end;
        if (!isLetterOrNumber(grapheme)) {
            startsWord = true;
            continue;
        }
        result += startsWord ? grapheme.toUpper() : grapheme;
        startsWord = false;
    }
    return result.isEmpty() ? u"Item"_qs : result;
}

QString singular(const QString& tableName)
{
    // The name is turned into an identifier first, so the word rule gets a single run of letters
    // and digits.
    return SwiftGenerator::singularWord(identifier(tableName));
}

QString plural(const QString& singular)
{
    return SwiftGenerator::pluralWord(singular);
}

KelvasterObjectPtr control(const QString& columnName, const DatabaseTable& table, const QString& suffix,
                           bool isRequired)
{
    // Stays null when the table has no such column; the control is then a plain text field with a
    // scale of 2. The pointer leads into the caller's table and is used only within this call.
    const DatabaseColumn* column = nullptr;
    for (const auto& c : table.columns)
        if (c.name == columnName) {
            column = &c;
            break;
        }
    const ColumnType type = column ? column->type : ColumnType::text;
    // Only the text controls of the default case take isRequired; for dates, images and switches
    // the argument has no effect.
    switch (type) {
    case ColumnType::date:
    case ColumnType::time:
    case ColumnType::timestamp: {
        const auto mode = type == ColumnType::date   ? KDatePicker::Mode::date
                          : type == ColumnType::time ? KDatePicker::Mode::time
                                                     : KDatePicker::Mode::dateAndTime;
        return std::make_shared<KDatePicker>(u"DatePicker"_qs + suffix, columnName,
                                             KDatePicker::defaultDate(), mode);
    }
    case ColumnType::image: {
        auto image =
            std::make_shared<KImageView>(u"Image"_qs + suffix, u"photo"_qs, 160, ImageShape::rounded);
        image->symbolColor = u"8A8A8E"_qs;
        image->backgroundColor = u"E9E9EB"_qs;
        return image;
    }
    case ColumnType::boolean:
        return std::make_shared<KSwitch>(u"Switch"_qs + suffix, columnName, false);
    default: {
        // A text whose rows hold lines of their own (an address, a note) is shown on lines of its
        // own: a one-line field would show the first of them alone.
        const qsizetype at = table.columnNames().indexOf(columnName);
        // One sample row with a line break in this column is enough for a text area. Rows may be
        // shorter than the column list, so the index is checked before the cell is read.
        const bool lines = type == ColumnType::text && at >= 0 &&
                           std::ranges::any_of(table.sampleRows, [at](const QStringList& row) {
                               return at < row.size() && row[at].contains(u'\n');
                           });
        // Both branches must share one pointer type for this to compile, so the two text controls
        // have to stay convertible one to the other. The settings below then apply to both.
        auto field = lines ? std::make_shared<KTextArea>(u"TextArea"_qs + suffix, columnName, columnName)
                           : std::make_shared<KTextField>(u"TextField"_qs + suffix, columnName, columnName);
        field->isRequired = isRequired;
        field->isSearch = false;
        // Number columns end up here too, so the field is told the column's type and scale instead
        // of being treated as text.
        field->type = type;
        field->scale = column ? column->scale : 2;
        return field;
    }
    }
}

Result make(const DatabaseTable& table, const std::optional<QString>& wanted)
{
    // A wanted name is used exactly as given, without passing through identifier(). With n "Order"
    // and ns "Orders" the screens are ScreenOrders, ScreenOrderDetail and ScreenNewOrder; the
    // "Detail" and "New" parts keep them apart even when singular and plural are the same word.
    const QString n = wanted ? *wanted : singular(table.name);
    // The list's names are the records' plural, made by the same rule the export names by.
    const QString ns = plural(n);
    const QStringList names = table.columnNames();
    // The list shows at most the first three columns; the detail and new-record screens go through
    // all of them.
    const QStringList headings = names.size() <= 3 ? names : names.mid(0, 3);
    // Stands in the heading of the detail screen; a table without columns falls back to "Name".
    const QString firstName = names.isEmpty() ? u"Name"_qs : names.first();

    // The list screen.
    auto list = std::make_shared<KListBox>(u"ListBox"_qs + ns, table.name);
    list->columnHeadings = headings;
    list->rows.clear();
    list->height = 380;
    list->showsHeader = true;
    // The widths add up to 100 and fit exactly three headings; with fewer, none are set, as three
    // widths would not match the columns.
    list->columnWidths = headings.size() == 3 ? QList<double>{44, 32, 24} : QList<double>();
    list->groupByColumn.reset();
    list->sortsOnHeaderTap = true;
    list->fillsHeight = true;
    auto add = std::make_shared<KBarButton>(u"BarButtonAdd"_qs + n, u"Add"_qs);
    add->icon = u"plus"_qs;
    add->style = BarButtonStyle::done;
    auto listBar = bar(u"NavigationBar"_qs + ns, table.name);
    listBar->rightButtons = {add};
    auto listScreen =
        screen(u"Screen"_qs + ns, table.name, listBar, form(u"ScrollForm"_qs + ns, {list}), true);

    // The detail screen.
    QList<KelvasterObjectPtr> detailFields{std::make_shared<KLabel>(
        u"Label"_qs + n + u"Name"_qs, firstName, KLabel::Style::heading, ColumnType::text, 2)};
    // Starts at 1 because the first column is already the heading label above. Nothing on the
    // detail screen is marked as required.
    for (qsizetype i = 1; i < names.size(); ++i)
        detailFields.append(control(names[i], table, n + identifier(names[i]), false));
    auto detail = screen(u"Screen"_qs + n + u"Detail"_qs, n, bar(u"NavigationBar"_qs + n + u"Detail"_qs, n),
                         form(u"ScrollForm"_qs + n + u"Detail"_qs, detailFields), false);

    // The new-record screen.
    QList<KelvasterObjectPtr> newFields;
    for (qsizetype i = 0; i < names.size(); ++i)
        newFields.append(control(names[i], table, u"New"_qs + n + identifier(names[i]), i == 0));
    auto save = std::make_shared<KButton>(u"ButtonSave"_qs + n, u"Save "_qs + n, ButtonStyle::filled);
    auto cancel = std::make_shared<KBarButton>(u"BarButtonCancel"_qs + n, u"Cancel"_qs);
    cancel->icon.reset();
    cancel->style = BarButtonStyle::plain;
    auto newBar = bar(u"NavigationBarNew"_qs + n, u"New "_qs + n);
    newBar->leftButtons = {cancel};
    // Must go in before the save button, so that the space lies between the last input and the
    // button.
    newFields.append(std::make_shared<KSpacer>(u"SpacerNew"_qs + n));
    newFields.append(save);
    auto newRecord =
        screen(u"ScreenNew"_qs + n, u"New "_qs + n, newBar, form(u"ScrollFormNew"_qs + n, newFields), false);

    // The handlers that lead from one screen to the next.
    list->setHandler(EventHandler::make(
        ActionTrigger::rowSelected, {step(ActionVerb::fillFormFromRow, list->id, std::nullopt, detail->id),
                                     step(ActionVerb::openScreen, detail->id)}));
    // A local table gets no load on opening. Pulling the list down and saving a record load it for
    // every kind of source.
    if (table.source.kind != TableSource::Kind::local)
        listScreen->setHandler(EventHandler::make(ActionTrigger::opening,
                                                  {step(ActionVerb::loadRecords, list->id, table.name)}));
    list->setHandler(EventHandler::make(ActionTrigger::pulledToRefresh,
                                        {step(ActionVerb::loadRecords, list->id, table.name)}));
    add->setHandler(
        EventHandler::make(ActionTrigger::tapped, {step(ActionVerb::presentModal, newRecord->id)}));
    // Saving comes first, while the form still holds the entries; the reload after it can then
    // bring the new record into the list. Clearing and closing follow, so the next new record
    // starts with an empty form.
    save->setHandler(EventHandler::make(ActionTrigger::tapped,
                                        {step(ActionVerb::saveRecord, std::nullopt, table.name),
                                         step(ActionVerb::loadRecords, list->id, table.name),
                                         step(ActionVerb::clearForm), step(ActionVerb::dismissModal)}));
    // Clears the form as well as closing it, so abandoned entries do not turn up the next time the
    // screen is opened.
    cancel->setHandler(EventHandler::make(ActionTrigger::tapped,
                                          {step(ActionVerb::clearForm), step(ActionVerb::dismissModal)}));

    // The list screen appears twice: as the first of the three screens and again on its own as the
    // second member of the result.
    return Result{{listScreen, detail, newRecord}, listScreen};
}

} // namespace kv::ScreenFactory
