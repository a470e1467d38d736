/*
 * Opens a stored project folder, saves it once into a new folder and once into the folder it was
 * opened from, and expects the same files both times. The work is done on a temporary copy, so the
 * stored folder stays unchanged for later runs. File names are compared first and then the parsed
 * JSON of each file, so spacing and the order of keys do not count.
 */
#include "storage/ProjectIO.h"
#include "storage/FolderEntries.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using namespace kv;

namespace {

const QString kFixture = kv::test::fixtures(u"/storage/Shop.kelvaster");

QStringList projectFiles(const QString& folder)
{
    // The replaced files a save handed over for removal are gone first.
    FolderEntries::waitForRemovals();
    // Assets are left out and checked separately in the test. The list is sorted because the
    // iterator promises no order, and empty folders do not appear in it.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = QDir(folder).relativeFilePath(it.next());
        if (!relative.startsWith(u"assets/"_qs)) files << relative;
    }
    files.sort();
    return files;
}

QJsonValue jsonOf(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // object() on a document that holds an array returns an empty object, so arrays need their own
    // branch.
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

bool copyFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        // The parent folder is made first because QFile::copy does not create it. Copying also
        // fails when the target exists, so the destination has to be new.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target)) return false;
    }
    return true;
}

} // namespace

TEST(ProjectFolderFixture, OpensAndSavesBackToTheSameFiles)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(u"Shop.kelvaster"_qs);
    ASSERT_TRUE(copyFolder(kFixture, copy));

    auto loaded = ProjectIO::load(copy);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().sentence().toStdString();
    EXPECT_TRUE(loaded->notes.isEmpty()) << loaded->notes.join(u'\n').toStdString();
    const KelvasterProject& project = *loaded->project;
    ASSERT_EQ(project.screens.size(), 2);
    // The start screen is the second one, so simply taking the first would be noticed.
    EXPECT_EQ(project.startScreenID, project.screens[1]->id);
    EXPECT_EQ(project.modules.at(0)->name, u"Totals"_qs);
    EXPECT_EQ(project.app->id, QUuid::fromString(u"6B1C0D55-2A11-4E3B-9F21-0A00000000FF"_qs));
    EXPECT_EQ(project.screens[1]->handlers.size(), 2);
    EXPECT_EQ(project.screens[0]->scrollForm->fields[1]->handlers.at(0)->notes.size(), 1);
    EXPECT_EQ(project.tests.size(), 1);
    EXPECT_EQ(project.papers.size(), 1);

    const QString saved = dir.filePath(u"Again.kelvaster"_qs);
    // The last argument is the folder the assets are carried over from; the new folder has no
    // other source for logo.txt.
    ASSERT_TRUE(ProjectIO::saveProject(project, saved, copy));
    // Equal lists of names make the loop over the stored files cover the saved ones as well.
    EXPECT_EQ(projectFiles(saved), projectFiles(kFixture));
    for (const QString& file : projectFiles(kFixture))
        EXPECT_EQ(jsonOf(QDir(saved).filePath(file)), jsonOf(QDir(kFixture).filePath(file)))
            << file.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(saved).filePath(u"assets/logo.txt"_qs)));

    // Saving into the folder it came from leaves the same files too.
    ASSERT_TRUE(ProjectIO::save(project, copy));
    EXPECT_EQ(projectFiles(copy), projectFiles(kFixture));
    for (const QString& file : projectFiles(kFixture))
        EXPECT_EQ(jsonOf(QDir(copy).filePath(file)), jsonOf(QDir(kFixture).filePath(file)))
            << file.toStdString();
}
