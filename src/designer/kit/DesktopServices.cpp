#include "designer/kit/DesktopServices.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace kv {

namespace {

// The window a question or a file panel stands over: the one of the same project that has the
// keyboard (its Data window, where Delete was pressed), else the project window itself, so that
// the window the person works in is not sent behind the project window.
QWidget* ownerOf(QWidget* window)
{
    QWidget* active = QApplication::activeWindow();
    if (!window || !active || active == window) return window;
    const QVariant session = window->window()->property(projectSessionProperty);
    if (session.isValid() && active->property(projectSessionProperty) == session) return active;
    return window;
}

} // namespace

std::optional<qsizetype> DialogPrompter::ask(const Question& question)
{
    QMessageBox box(ownerOf(m_window));
    box.setIcon(QMessageBox::Warning);
    box.setText(question.message);
    box.setInformativeText(question.informativeText);
    QList<QAbstractButton*> buttons;
    for (const auto& title : question.buttons)
        buttons << box.addButton(title,
                                 title == u"Cancel"_qs ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    if (!buttons.isEmpty()) box.setDefaultButton(static_cast<QPushButton*>(buttons.first()));
    box.exec();
    const auto index = buttons.indexOf(box.clickedButton());
    if (index < 0) return std::nullopt;
    return index;
}

void DialogFilePicker::prepare(QFileDialog& dialog, const Request& request)
{
    if (!request.prompt.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.startFolder.isEmpty()) dialog.setDirectory(request.startFolder);
    QStringList filters;
    for (const auto& extension : request.extensions)
        filters << u"*."_qs + extension;
    if (!filters.isEmpty()) dialog.setNameFilter(filters.join(u' '));
    switch (request.mode) {
    case FilePicker::Request::Mode::openFile:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FilePicker::Request::Mode::openFolder:
    case FilePicker::Request::Mode::openFileOrFolder:
        dialog.setFileMode(QFileDialog::Directory);
        break;
    case FilePicker::Request::Mode::save:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(request.proposedName);
        break;
    }
    // Set last: the dialog names itself after its mode when the mode is set.
    QString title = request.message.isEmpty() ? request.prompt : request.message;
    if (title.isEmpty()) title = request.mode == Request::Mode::save ? u"Save"_qs : u"Open"_qs;
    dialog.setWindowTitle(title);
}

std::optional<QString> DialogFilePicker::choose(const Request& request)
{
    QFileDialog dialog(ownerOf(m_window));
    prepare(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

namespace {

// Hands the link to the desktop's opener and calls `unanswered` when the opener could not start or
// found no program for it: the desktop's own call answers that it took the link as soon as the
// opener starts, whatever the opener then finds.
bool launchDesktopOpener(const QUrl& url, const DesktopOpener::Unanswered& unanswered)
{
    const QString opener = QStandardPaths::findExecutable(u"xdg-open"_qs);
    if (opener.isEmpty() || !QCoreApplication::instance()) return QDesktopServices::openUrl(url);
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process, [process, unanswered](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        if (unanswered) unanswered();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, unanswered](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::NormalExit && code != 0 && unanswered) unanswered();
                         process->deleteLater();
                     });
    process->start();
    return true;
}

} // namespace

bool SystemDesktopOpener::reveal(const QString& path, const Unanswered& unanswered)
{
    auto call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_qs,
                                               u"/org/freedesktop/FileManager1"_qs,
                                               u"org.freedesktop.FileManager1"_qs, u"ShowItems"_qs);
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    const auto answer = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (answer.type() != QDBusMessage::ErrorMessage) return true;
    const QFileInfo info(path);
    return launchDesktopOpener(QUrl::fromLocalFile(info.isDir() ? info.absoluteFilePath() : info.absolutePath()),
                               unanswered);
}

bool SystemDesktopOpener::open(const QString& path, const Unanswered& unanswered)
{
    const QUrl url = path.contains(u"://"_qs) ? QUrl(path) : QUrl::fromLocalFile(path);
    return launchDesktopOpener(url, unanswered);
}

} // namespace kv
