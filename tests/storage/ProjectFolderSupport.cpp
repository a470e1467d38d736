/*
 * Supplies the projects and folder helpers that storage tests share. Two projects with the same
 * name and identifier differ in their contents, so a test can tell which one a folder holds. A
 * folder's whole state is flattened into one map from relative path to contents, which lets a test
 * compare it before and after an operation. Other helpers copy a folder and add entries that do
 * not come from the project itself.
 */
#include "storage/ProjectFolderSupport.h"
#include "storage/FolderEntries.h"

#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

namespace kv::test {

namespace {

// The alert text is part of the button's steps, which are saved in a file of their own beside
// screen.json. Different texts therefore make both files differ between versions. The heading is
// added first, so the button is the second field.
KScreenPtr screenWithButton(const QString& name, const QString& title, const QString& alertText)
{
    auto screen = KScreen::make(name, title);
    auto button = std::make_shared<KButton>(u"SaveButton"_qs, u"Save"_qs);
    auto alert = ActionRule::make(ActionVerb::showAlert);
    alert->stringValue = alertText;
    button->setHandler(EventHandler::make(ActionTrigger::tapped, {alert}));
    screen->scrollForm->append(std::make_shared<KLabel>(u"Heading"_qs, title));
    screen->scrollForm->append(button);
    return screen;
}

DatabaseTable customers(int rows)
{
    DatabaseTable table;
    table.name = u"Customers"_qs;
    // The column gets a new identifier in each call, so tables from two calls are not equal even
    // with the same rows.
    table.columns = {DatabaseColumn{QUuid::createUuid(), u"Name"_qs}};
    for (int i = 0; i < rows; ++i)
        table.sampleRows.append({u"Customer %1"_qs.arg(i)});
    return table;
}

} // namespace

KelvasterProjectPtr shopVersionA()
{
    KelvasterProject::Parts parts;
    parts.screens = {screenWithButton(u"Home"_qs, u"Home"_qs, u"Saved A"_qs),
                     screenWithButton(u"Details"_qs, u"Details"_qs, u"Details A"_qs)};
    parts.schema.tables = {customers(3)};
    auto greet = KelvaModule::make(u"Greet"_qs);
    greet->steps.append(ActionRule::make(ActionVerb::goBack));
    parts.modules = {greet};
    parts.papers = {std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Customers"_qs, PaperLook::classic)};
    auto project = KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
    // The fixed time in UTC keeps the saved test independent of the clock and time zone of the
    // machine.
    project->tests.append(AppTest{QUuid::createUuid(),
                                  u"Tap Save and see Saved A"_qs,
                                  QDateTime(QDate(2026, 3, 5), QTime(9, 7), QTimeZone::utc()),
                                  false,
                                  {},
                                  {}});
    return project;
}

// Compared with version A, Home has new texts, Details is gone, and Orders and Extra are new. The
// module and the test are missing, Customers has 4 rows instead of 3, and there is a second paper.
// Saving this over version A therefore has to change, add and remove files.
KelvasterProjectPtr shopVersionB()
{
    KelvasterProject::Parts parts;
    parts.screens = {screenWithButton(u"Home"_qs, u"Home B"_qs, u"Saved B"_qs),
                     screenWithButton(u"Orders"_qs, u"Orders"_qs, u"Orders B"_qs),
                     screenWithButton(u"Extra"_qs, u"Extra"_qs, u"Extra B"_qs)};
    DatabaseTable orders;
    orders.name = u"Orders"_qs;
    orders.columns = {DatabaseColumn{QUuid::createUuid(), u"Number"_qs}};
    // Big enough that the table file takes more than a few blocks.
    for (int i = 0; i < 2000; ++i)
        orders.sampleRows.append({u"Order %1 with a note long enough to fill the file"_qs.arg(i)});
    parts.schema.tables = {customers(4), orders};
    parts.papers = {std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Customers"_qs, PaperLook::modern),
                    std::make_shared<KelvasterPaper>(u"Letter"_qs, u"Customers"_qs, PaperLook::classic)};
    return KelvasterProject::make(u"Shop"_qs, u"com.example.shop"_qs, parts);
}

FolderState folderState(const QString& folder)
{
    // What a save handed over for removal is gone first, as it is once the save's removals end.
    FolderEntries::waitForRemovals();
    FolderState state;
    const QDir dir(folder);
    const auto entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // Links are tested first because isDir() answers for the target of a link. In the other
        // order the walk would leave the folder, and a link to a parent could send it round in
        // circles.
        if (entry.isSymLink()) {
            state.insert(name, "<link to " + QFile::encodeName(entry.symLinkTarget()) + ">");
        } else if (entry.isDir()) {
            state.insert(name, "<folder>");
            // Inner paths get the folder's name in front, so a module appears as
            // “modules/Greet.module.json” after the entry “modules” itself.
            const FolderState inner = folderState(entry.filePath());
            for (auto it = inner.begin(); it != inner.end(); ++it)
                state.insert(name + u'/' + it.key(), it.value());
        } else {
            QFile file(entry.filePath());
            // A file that cannot be opened still gets an entry, so it is not mistaken for a
            // missing one.
            state.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        }
    }
    return state;
}

// Stops at the first link or failed copy and leaves what was copied until then. Existing files are
// not replaced, so the target should be new or empty.
bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to)) return false;
    const QDir dir(from);
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isSymLink()) return false;
        if (entry.isDir() ? !copyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// Adds a module and steps set aside earlier, a screen folder without its screen.json, an asset and
// a data file. The texts of the two damaged files are broken JSON on purpose.
void addKeptEntries(const QString& folder)
{
    writeFile(folder + u"/modules/Old.module.json.damaged"_qs, "{ kept module");
    writeFile(folder + u"/screens/Home/old.action.json.damaged"_qs, "{ kept steps");
    writeFile(folder + u"/screens/Lost/saveButton.action.json"_qs, R"({"handlers":[]})");
    writeFile(folder + u"/assets/logo.txt"_qs, "logo");
    writeFile(folder + u"/data/orders.csv"_qs, "Number\n1\n");
}

} // namespace kv::test
