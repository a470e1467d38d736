#pragma once

// The trading-business example as a whole project: its papers, the list, detail and new-record
// screens of its record tables with the adjustments that make them work together (line lists,
// totals, worked-out figures and documents), the camera that reads receipts, the hand-made screens
// (overview, rates, schedule, map, due days, parts, hall, inbox, letters, time clock) with the
// nightly module, the home screen with its areas, and the copy of it kept in the samples folder.

#include "core/models/behaviour/AddUpMode.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KModel.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScreen.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/project/KelvasterProject.h"
#include "samples/VidozoData.h"

#include <QHash>
#include <QList>
#include <QString>

#include <expected>
#include <functional>
#include <optional>
#include <utility>

namespace kv::VidozoExample {

// The screens made for one table: list, detail and new record, and the list screen again.
struct GeneratedEntry
{
    QList<KScreenPtr> screens;
    KScreenPtr list;
};
using GeneratedScreens = QHash<QString, GeneratedEntry>;

// Table name → (list title, record title), and table name → the column its list's search filters.
const QHash<QString, std::pair<QString, QString>>& screenTitles();
const QHash<QString, QString>& searchColumns();

// The example project; `small` only sizes the known row counts of the file tables.
KelvasterProjectPtr build(bool small);

// The tables of the generation order that the schema has, each with its three screens adjusted
// and appended to the project.
GeneratedScreens addGeneratedScreens(KelvasterProject& project);
// Country pickers, rate lookups and sums of the new expense line and claim.
void addExpenseEntry(const GeneratedScreens& generated);
// A button that sorts the invoices list with the biggest gross first.
void addBiggestInvoicesButton(const GeneratedScreens& generated, const KelvasterProject& project);
// Headings above fields of a detail screen, bottom pair first so each stands above its field.
void addFieldHeadings(const GeneratedScreens& generated, const QString& table, const QString& singular,
                      const QList<std::pair<QString, QString>>& pairs);
// A big total of a line list's column under it, worked out when the detail screen opens.
void addListTotal(const GeneratedScreens& generated, const QString& table, const QString& singular,
                  const QString& listBox, const QString& column, const QString& caption, ColumnType type);
// The camera capability, and the new receipt screen as a receipt scanner.
void addReceiptScanning(const GeneratedScreens& generated, KelvasterProject& project);

// The first form field of the screen with exactly that name.
KelvasterObjectPtr formField(const KScreen& screen, const QString& name);
// The first of the table's generated screens with exactly that name.
KScreenPtr generatedScreen(const GeneratedScreens& generated, const QString& table, const QString& name);
// The first screen named "Screen" + singular + "Detail".
KScreenPtr detailScreen(const QList<KScreenPtr>& screens, const QString& singular);
// The first control whose class is exactly a label, not a kind of label.
KelvasterObjectPtr firstLabel(const QList<KelvasterObjectPtr>& controls);

// Small makers the screens share.
ValueRef reference(const QUuid& object, ValueRef::Property property, std::optional<QString> column = {});
ActionRulePtr calculation(const QUuid& target, const QString& formula);
std::shared_ptr<KLabel> label(const QString& name, const QString& text,
                              KLabel::Style style = KLabel::Style::body, ColumnType type = ColumnType::text);
// Fill `detail` from the selected row of `control`, then open it.
QList<ActionRulePtr> openRecordSteps(const KelvasterObject& control, const KScreen& detail);
// A `setText` into the target of `text` with the source's selected cell of `column`.
ActionRulePtr cellTextStep(const KelvasterObject& target, const KelvasterObject& source, const QString& text,
                           const QString& column);
// A step of `verb` into the target with the source's `property`.
ActionRulePtr valueStep(const KelvasterObject& target, const KelvasterObject& source, ActionVerb verb,
                        ValueRef::Property property);
// A step of `verb` into the target with the source's text, `option` set to the text given.
ActionRulePtr textOptionStep(const KelvasterObject& target, const KelvasterObject& source, ActionVerb verb,
                             const QString& option);

// A big "—" that a step fills ("Label" + name) with a quiet caption under it, both appended to
// the form; returns the big one.
std::shared_ptr<KLabel> addComputedLabel(KScreen& screen, const QString& name, const QString& caption,
                                         ColumnType type);
// The object's opening steps, then these, under a new opening handler.
void addOpeningSteps(KelvasterObject& object, const QList<ActionRulePtr>& steps);

// A heading and a list of the child rows at the end of the parent's detail screen, loaded when it
// opens with the rows whose link column holds the parent's number; a tapped row opens the child.
struct LineList
{
    QString parentTable, parentSingular, childTable, childSingular, linkColumn, keyColumn, heading;
    qsizetype columnCount = 0;
    QString nameSuffix; // empty: child singular + "s"
};
void addLineList(const KelvasterProject& project, const GeneratedScreens& generated, const LineList& list);
// The receipts of an expense claim as photos on its detail screen.
void addClaimReceipts(const GeneratedScreens& generated);
// Worked-out figures, send and print buttons and the document as it goes out, on the detail
// screens of invoices, delivery notes, payslips and expense claims.
void addDocuments(const GeneratedScreens& generated);

// Hand-made screens.
KScreenPtr overviewScreen();
void addFigure(const QString& name, const QString& caption, const QString& table, const QString& column,
               AddUpMode mode, ColumnType type, QList<KelvasterObjectPtr>& controls,
               QList<ActionRulePtr>& steps);
KScreenPtr rateScreen(const QString& screenName, const QString& title,
                      const QList<std::pair<QString, QString>>& sections,
                      const QList<QStringList>& columnHeadings, const QString& note);
KScreenPtr scheduleScreen(const KScreenPtr& jobDetail);
KScreenPtr mapScreen(const KScreenPtr& customerDetail);
KScreenPtr dueScreen(const KScreenPtr& ticketDetail);
KScreenPtr partScreen();
KScreenPtr partsScreen(const KScreenPtr& part);
ActionRulePtr partFilterStep(const KModel& model, const KTextField& tagField);
KScreenPtr hallScreen();
KScreenPtr inboxScreen(const KScreenPtr& newTicket);
// "ScreenRecipients" and "ScreenLetter".
QList<KScreenPtr> letterScreens();
QList<ActionRulePtr> templateSteps(const KTextField& subject, const KPicker& picker, const KTextArea& body);
// A `setText` into the letter screen's form field `target` with the text of the customer detail
// screen's form field `source`; none when either is missing.
ActionRulePtr copyTextStep(const KScreen& customerDetail, const KScreen& letter, const QString& source,
                           const QString& target);
// A "Write to them" button under the customer detail screen's form that copies the customer's
// number, name, address and city into the letter screen and opens it. Added only when the letter
// screen has all four fields to copy into, which the example's own letter screen has not.
void addLetterLink(const GeneratedScreens& generated, const QList<KScreenPtr>& letters);

// The time clock: "ScreenStamp" with its work day section and "ScreenBalances"; the nightly
// module that tallies the balances and its variable are added to the project.
QList<KScreenPtr> timeClock(KelvasterProject& project);
using TimerAction = std::pair<ActionVerb, KelvasterObjectPtr>;
struct StampFields
{
    KelvasterObjectPtr kind, employee, picker, at, day, dayList;
};
std::shared_ptr<KButton> stampButton(const QString& caption, const QString& suffix, const QString& kindText,
                                     ButtonStyle style, const QList<TimerAction>& timers,
                                     const StampFields& fields);
// The first of the controls named "TextFieldNewExpenseClaim" + part.
KelvasterObjectPtr claimField(const QList<KelvasterObjectPtr>& controls, const QString& part);

// A `loadRecords` step at the front of the screen's opening handler for each control bound to a
// table whose rows live outside the project, unless the opening steps already fill it.
void addLoadSteps(KScreen& screen, const KelvasterProject& project);

// Home screen and areas.
KScreenPtr homeScreen();
AreaTab areaTab(const QString& caption, const QString& icon, const QString& screenName,
                const KelvasterProject& project);
QStringList areaNames(const QList<AppAreaPtr>& areas);
std::optional<GeneratedEntry> generatedEntry(const GeneratedScreens& generated, const KScreen& screen);
// The ten areas, the screen folders named after them, and each reached screen filed in its area.
void addAreas(KelvasterProject& project, const GeneratedScreens& generated);

// The copy in the samples folder: reused while it is complete, current and big enough for the
// scale, else built, saved, given its data files and read back. The progress is reported on the
// calling thread; a failure is one sentence.
using Progress = VidozoData::Progress;
std::expected<KelvasterProjectPtr, QString> openOrBuild(bool small, const Progress& progress = {});
// The same against another samples folder and program date, for the tests.
std::expected<KelvasterProjectPtr, QString> openOrBuildIn(const QString& samplesFolder, bool small,
                                                          const Progress& progress,
                                                          const QDateTime& programDate);

} // namespace kv::VidozoExample
