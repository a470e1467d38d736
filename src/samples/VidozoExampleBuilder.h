#pragma once

// The trading-business example as a whole project: its papers, the list, detail and new-record
// screens of its record tables with the adjustments that make them work together, the camera that
// reads receipts, the home screen with its areas, and the copy of it kept in the samples folder.

#include "core/models/objects/KScreen.h"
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
