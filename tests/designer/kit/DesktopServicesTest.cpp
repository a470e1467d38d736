#include "designer/kit/DesktopServices.h"

#include "support/Eventually.h"
#include "support/ScopedEnv.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QUuid>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace kv;

// The file dialog is titled by what it is for, never by the toolkit's "Find Directory".
TEST(DesktopServicesTest, TheFileDialogIsTitledByItsPurpose)
{
    using Mode = FilePicker::Request::Mode;
    struct Case
    {
        Mode mode;
        QString prompt, message, title;
    };
    const Case cases[] = {{Mode::openFolder, u"Open"_qs, {}, u"Open"_qs},
                          {Mode::openFileOrFolder, u"Import"_qs, {}, u"Import"_qs},
                          {Mode::openFile, u"Choose"_qs, u"Pick a photo for the contact"_qs,
                           u"Pick a photo for the contact"_qs},
                          {Mode::openFolder, {}, {}, u"Open"_qs},
                          {Mode::save, {}, {}, u"Save"_qs}};
    for (const auto& c : cases) {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        FilePicker::Request request;
        request.mode = c.mode;
        request.prompt = c.prompt;
        request.message = c.message;
        DialogFilePicker::prepare(dialog, request);
        EXPECT_EQ(dialog.windowTitle(), c.title) << c.title.toStdString();
        if (!c.prompt.isEmpty()) {
            EXPECT_EQ(dialog.labelText(QFileDialog::Accept), c.prompt);
        }
    }
}

// The desktop's opener starts for any link, so its own answer says nothing; where it then finds no
// program, the opener's failure is reported, and only there.
TEST(DesktopServicesTest, AnOpenerThatFindsNoProgramIsReportedOnceItEnds)
{
    QTemporaryDir bin;
    QFile script(bin.filePath(u"xdg-open"_qs));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\ncase \"$1\" in *none*) exit 3;; esac\nexit 0\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    test::ScopedEnv path("PATH", bin.path().toUtf8() + ':' + qgetenv("PATH"));
    SystemDesktopOpener opener;
    int answeredLate = 0, unansweredLate = 0;
    EXPECT_TRUE(opener.open(u"https://example.com/page"_qs, [&] { ++answeredLate; }));
    EXPECT_TRUE(opener.open(u"/tmp/none.pages"_qs, [&] { ++unansweredLate; }));
    ASSERT_TRUE(test::eventually([&] {
        const auto running = QCoreApplication::instance()->findChildren<QProcess*>();
        return unansweredLate == 1 && std::ranges::all_of(running, [](const QProcess* process) {
                   return process->state() == QProcess::NotRunning;
               });
    }));
    EXPECT_EQ(answeredLate, 0);
    EXPECT_EQ(unansweredLate, 1);
}

// A question the project asks stands over the window of that project that has the keyboard (its
// Data window), not over the project window it would bring in front of it; a window of another
// project keeps the question over its own project window.
TEST(DesktopServicesTest, AQuestionStandsOverTheProjectsWindowThatHasTheKeyboard)
{
    const QUuid session = QUuid::createUuid();
    QWidget project;
    project.setProperty(projectSessionProperty, session);
    QWidget data;
    data.setProperty(projectSessionProperty, session);
    QWidget other;
    other.setProperty(projectSessionProperty, QUuid::createUuid());
    for (QWidget* window : {&project, &data, &other}) {
        window->resize(300, 200);
        window->show();
    }
    DialogPrompter prompter(&project);
    const auto askedOver = [&](QWidget* active) {
        QApplication::setActiveWindow(active);
        QWidget* parent = nullptr;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                parent = box->parentWidget();
                box->reject();
            }
        });
        prompter.ask({u"Delete the table Big?"_qs, QString(), {u"Cancel"_qs, u"Delete"_qs}});
        return parent;
    };
    EXPECT_EQ(askedOver(&data), &data);
    EXPECT_EQ(askedOver(&project), &project);
    EXPECT_EQ(askedOver(&other), &project);
}
