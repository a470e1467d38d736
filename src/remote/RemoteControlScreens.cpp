// Pictures of what the designer shows: one of its own windows, or the booted simulator's screen,
// written as PNG files into the folder's "out" beside the answers.

#include "designer/shell/DesignerWindow.h"
#include "devices/DeviceRunner.h"
#include "devices/DeviceTooling.h"
#include "platform/PathSafety.h"
#include "remote/RemoteAnswers.h"
#include "remote/RemoteCommands.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QWidget>

#include <cmath>

namespace kv {

namespace {

constexpr double defaultSettle = 0.35;
// The simulator's screenshot tool answers in a second or two; the designer does not wait for a
// tool that has hung.
constexpr std::chrono::seconds phonePictureLimit{30};

// A dialog that holds its window, or the sheet a project window shows (the app settings stand
// beside their window without holding it, and are still its sheet).
bool isSheet(const QWidget* window)
{
    if (!qobject_cast<const QDialog*>(window)) return false;
    if (window->windowModality() == Qt::WindowModal) return true;
    const auto* designer = qobject_cast<const DesignerWindow*>(window->parentWidget());
    return designer && designer->sheet() == window;
}

QList<QWidget*> windows()
{
    QList<QWidget*> list;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isWindow() && widget->windowType() != Qt::Popup) list.append(widget);
    return list;
}

// The application's main window, else the first visible window.
QWidget* frontWindow()
{
    QWidget* active = QApplication::activeWindow();
    if (active && !isSheet(active)) return active;
    for (QWidget* window : windows())
        if (window->isVisible() && !isSheet(window)) return window;
    return nullptr;
}

// The sheet shown on the front window, else the first sheet of the application.
QWidget* sheetWindow(QWidget* front)
{
    if (front)
        for (QWidget* window : windows())
            if (window->parentWidget() == front && isSheet(window) && window->isVisible()) return window;
    for (QWidget* window : windows())
        if (isSheet(window)) return window;
    return nullptr;
}

QWidget* visibleWindow(const std::function<bool(const QString&)>& titleFits)
{
    for (QWidget* window : windows())
        if (window->isVisible() && titleFits(window->windowTitle())) return window;
    return nullptr;
}

QWidget* chosenWindow(const QString& which)
{
    QWidget* front = frontWindow();
    QWidget* sheet = sheetWindow(front);
    const auto automatic = [&]() -> QWidget* {
        if (sheet) return sheet;
        if (QWidget* key = QApplication::activeWindow()) return key;
        return front;
    };
    const auto prefixed = [](const QString& prefix) {
        return visibleWindow([prefix](const QString& title) { return title.startsWith(prefix); });
    };
    if (which == u"main"_qs) return front;
    if (which == u"sheet"_qs) return sheet;
    if (which == u"ai"_qs)
        return visibleWindow([](const QString& title) { return title == u"Design with AI"_qs; });
    if (which == u"wire"_qs) return prefixed(u"Wire"_qs);
    if (which == u"data"_qs) return prefixed(u"Data"_qs);
    if (which == u"modules"_qs) return prefixed(u"Modules"_qs);
    if (which == u"variables"_qs) return prefixed(u"Variables"_qs);
    if (which == u"sheets"_qs || which == u"papers"_qs) return prefixed(u"Sheets"_qs);
    if (which == u"auto"_qs || which.isEmpty()) return automatic();
    if (QWidget* named =
            visibleWindow([&](const QString& title) { return title.toLower().startsWith(which); }))
        return named;
    return automatic();
}

} // namespace

std::optional<QByteArray> remote::snapshotWindow(QWidget* window)
{
    // A window that was never put on screen has nothing to photograph.
    if (!window || !window->isVisible() || window->isMinimized()) return std::nullopt;
    const QPixmap picture = window->grab();
    if (picture.width() < 2 || picture.height() < 2) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return std::nullopt;
    return bytes;
}

QJsonObject RemoteControl::Commands::screenshot(RemoteControl& remote, const QJsonObject& command,
                                                ProjectStore& store)
{
    const double settle = decimal(command, u"settle"_qs).value_or(defaultSettle);
    QCoreApplication::processEvents(QEventLoop::AllEvents, int(std::clamp(settle, 0.0, 60.0) * 1000));
    if (text(command, u"target"_qs).value_or(QString()).toLower() == u"phone"_qs)
        return remote.photographPhone(command, *store.devices().tooling());

    QWidget* window = chosenWindow(text(command, u"window"_qs).value_or(u"auto"_qs).toLower());
    if (!window) return errorAnswer(u"No window on screen"_qs);
    const auto picture = snapshotWindow(window);
    if (!picture) return errorAnswer(u"Could not snapshot the window"_qs);
    const auto path = remote.outFile(text(command, u"name"_qs).value_or(u"screenshot.png"_qs));
    if (!path) return errorAnswer(path.error());
    QFile file(*path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*picture) != picture->size())
        return errorAnswer(file.errorString());
    file.close();
    return okAnswer(QJsonObject{{u"path"_qs, *path},
                                {u"width"_qs, window->width()},
                                {u"height"_qs, window->height()},
                                {u"window"_qs, window->windowTitle()},
                                {u"isSheet"_qs, isSheet(window)}});
}

QJsonObject RemoteControl::photographPhone(const QJsonObject& command, DeviceTooling& tooling) const
{
    const auto path = outFile(text(command, u"name"_qs).value_or(u"phone.png"_qs));
    if (!path) return errorAnswer(path.error());
    // An older picture of that name is never reported as new.
    QFile::remove(*path);
    const ProcessRunner::Result taken =
        tooling.runTool(u"/usr/bin/xcrun"_qs, {u"simctl"_qs, u"io"_qs, u"booted"_qs, u"screenshot"_qs, *path},
                        phonePictureLimit);
    if (taken.timedOut) {
        QFile::remove(*path);
        return errorAnswer(u"Could not photograph the phone — the simulator gave no picture within "_qs +
                           QString::number(phonePictureLimit.count()) + u" seconds."_qs);
    }
    if (taken.status == 0 && QFile::exists(*path)) return okAnswer(QJsonObject{{u"file"_qs, *path}});
    return errorAnswer(u"Could not photograph the phone — is a simulator booted? "_qs + taken.errorText);
}

std::expected<QString, QString> RemoteControl::outFile(const QString& name) const
{
    // A name may address a folder below "out", never a place outside it.
    const auto path = PathSafety::resolveInside(QDir(m_folder).filePath(u"out"_qs), name, u"The picture"_qs);
    if (!path) return std::unexpected(path.error().description());
    return *path;
}

} // namespace kv
