// The undo snapshot and the saved files are written straight as text: the bytes must be those
// QJsonDocument writes for the same records built as QJson values, for a project with every
// nesting the writer meets and texts and numbers that need care.
#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KTabBar.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextField.h"
#include "core/models/papers/KelvasterPaper.h"
#include "core/models/project/KelvaModule.h"
#include "storage/ProjectArchive.h"
#include "storage/ProjectIO.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cmath>

using namespace kv;

namespace {

QString tricky(int n)
{
    static const QString texts[] = {
        u"plain"_qs,
        u"quote \" backslash \\ slash / tab \t newline \n"_qs,
        u"\u00e9\u00df\u20ac\u4e2d \U0001F600 end"_qs,
        QString(QChar(0x1)) + QChar(0x1f) + QChar(0x7f) + QChar(0xd83d) + u"x"_qs, // a lone half too
        QString(),
    };
    return texts[n % std::size(texts)];
}

KelvasterProjectPtr trickyProject(int screenCount)
{
    KelvasterProject::Parts parts;
    const QList<double> numbers = {0.1, -0.0, 1e20, 2.5e-8, 3.0, -7.25, 9007199254740993.0};
    for (int s = 0; s < screenCount; ++s) {
        auto screen = KScreen::make(u"Screen %1"_qs.arg(s), tricky(s) + u" title"_qs);
        screen->folder = s % 2 ? tricky(s + 1) : QString();
        auto list = std::make_shared<KListBox>(u"List%1"_qs.arg(s), u"Orders"_qs);
        list->rows = {{tricky(s), u"1"_qs}, {}, {tricky(s + 2)}};
        screen->scrollForm->append(list);
        auto field = std::make_shared<KTextField>(u"Field%1"_qs.arg(s), tricky(s + 3));
        field->scale = s;
        screen->scrollForm->append(field);
        screen->scrollForm->append(std::make_shared<KLabel>(u"Label%1"_qs.arg(s), tricky(s + 1)));
        auto button = std::make_shared<KButton>(u"Save%1"_qs.arg(s), u"Save"_qs);
        QList<ActionRulePtr> steps;
        for (int k = 0; k < 4; ++k) {
            auto step = ActionRule::make(k % 2 ? ActionVerb::saveRecord : ActionVerb::showAlert);
            step->stringValue = tricky(k + s);
            step->numberValue = numbers[(k + s) % numbers.size()];
            step->targetTable = u"Orders"_qs;
            if (k == 2) {
                auto inner = ActionRule::make(ActionVerb::goBack);
                inner->thenSteps.append(ActionRule::make(ActionVerb::showAlert));
                step->thenSteps.append(inner);
            }
            steps.append(step);
        }
        auto handler = EventHandler::make(ActionTrigger::tapped, steps);
        if (s % 3 == 0)
            handler->unreadSteps.append({QJsonObject{{u"verb"_qs, u"fromLater"_qs}, {u"n"_qs, 1.5}}, JsonError{}});
        button->setHandler(handler);
        screen->scrollForm->append(button);
        if (s % 2) {
            screen->navigationBar->rightButtons.append(std::make_shared<KBarButton>(u"Done%1"_qs.arg(s), tricky(s)));
            screen->tabBar = std::make_shared<KTabBar>(
                u"Tabs"_qs, 1, QList<std::shared_ptr<KTabItem>>{std::make_shared<KTabItem>(u"One"_qs, tricky(s)),
                                                                 std::make_shared<KTabItem>(u"Two"_qs, u"2"_qs)});
            screen->showTabBar = true;
        }
        parts.screens.append(screen);
    }
    DatabaseTable orders;
    orders.name = u"Orders"_qs;
    for (int c = 0; c < 3; ++c)
        orders.columns.append(DatabaseColumn{QUuid::createUuid(), tricky(c) + u"column"_qs});
    for (int r = 0; r < 400; ++r)
        orders.sampleRows.append(r % 50 ? QStringList{tricky(r), QString::number(r * 3.25)} : QStringList());
    parts.schema.tables.append(orders);
    DatabaseTable empty;
    empty.name = u"Empty"_qs;
    parts.schema.tables.append(empty);
    parts.schema.unreadTables.append({QJsonObject{{u"name"_qs, 5}}, JsonError{}});
    auto module = KelvaModule::make(u"Greet"_qs);
    module->steps.append(ActionRule::make(ActionVerb::goBack));
    parts.modules = {module};
    parts.papers = {std::make_shared<KelvasterPaper>(u"Invoice"_qs, u"Orders"_qs, PaperLook::classic)};
    parts.screenFolders = {tricky(1), tricky(2)};
    auto project = KelvasterProject::make(tricky(2), u"com.example.tricky"_qs, parts);
    project->app->setHandler(EventHandler::make(ActionTrigger::launched, {ActionRule::make(ActionVerb::goBack)}));
    return project;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(ProjectText, SnapshotIsTheTextOfTheEncodedArchive)
{
    auto project = trickyProject(12);
    const ProjectArchive archive =
        ProjectArchive::make(*project, project->screens[1]->id, project->screens[1]->scrollForm->fields[0]->id);
    const QByteArray expected = QJsonDocument(archive.encode()).toJson(QJsonDocument::Indented);
    EXPECT_EQ(archive.snapshot(), expected);
    // Joined from each screen's share, as the undo history joins them.
    EXPECT_EQ(archive.snapshot([](const KScreenPtr& s) { return ProjectArchive::screenText(*s); }), expected);
    // And it reads back to the same archive.
    auto back = ProjectArchive::fromSnapshot(archive.snapshot());
    ASSERT_TRUE(back.has_value()) << back.error().sentence().toStdString();
    EXPECT_EQ(QJsonDocument(back->encode()).toJson(QJsonDocument::Indented), expected);
}

TEST(ProjectText, SavedFilesAreTheTextOfTheEncodedRecords)
{
    auto project = trickyProject(6);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Tricky.kelvaster"_qs);
    ASSERT_TRUE(ProjectIO::save(*project, folder));
    const auto text = [](const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Indented); };
    EXPECT_EQ(fileBytes(folder + u"/data/schema.json"_qs), text(ProjectIO::storedSchema(project->schema)));
    for (const auto& screen : project->screens) {
        const QString screenFolder = folder + u"/screens/"_qs + screen->name;
        EXPECT_EQ(fileBytes(screenFolder + u"/screen.json"_qs), text(screen->encode())) << screen->name.toStdString();
        const auto& button = screen->scrollForm->fields.last();
        QJsonArray records;
        for (const auto& h : button->handlers)
            records.append(ProjectIO::HandlerRecord::from(*h).encode());
        EXPECT_EQ(fileBytes(screenFolder + u'/' + ProjectIO::handlerFileName(button->name) + u".action.json"_qs),
                  text(QJsonObject{{u"handlers"_qs, records}}))
            << screen->name.toStdString();
    }
}

} // namespace
