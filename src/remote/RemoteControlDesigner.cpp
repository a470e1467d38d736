#include "core/models/objects/KModel.h"
#include "remote/RemoteControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>

namespace kv {

namespace {

QString sheetName(const ProjectStore& store)
{
    const auto sheet = store.activeSheet();
    return sheet ? rawText(*sheet) : u"none"_qs;
}

// A button's title as the person reads it: without the marks of its keyboard shortcut.
QString buttonTitle(const QAbstractButton& button)
{
    static const QRegularExpression mark(u"&(?!&)"_qs);
    return QString(button.text()).remove(mark);
}

} // namespace

void RemoteControl::collectButtons(QWidget* view, QList<QAbstractButton*>& buttons)
{
    if (!view) return;
    if (auto* button = qobject_cast<QAbstractButton*>(view); button && !buttonTitle(*button).isEmpty())
        buttons.append(button);
    for (QObject* child : view->children())
        if (auto* widget = qobject_cast<QWidget*>(child)) collectButtons(widget, buttons);
}

QStringList RemoteControl::buttonTitles(const QList<QAbstractButton*>& buttons)
{
    QStringList titles;
    for (const QAbstractButton* button : buttons)
        titles.append(buttonTitle(*button));
    return titles;
}

QJsonObject RemoteControl::alertCommand(const QJsonObject& command)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return okAnswer(u"no alert is up"_qs);
    const QString word = text(command, u"button"_qs).value_or(QString()).toLower();
    QList<QAbstractButton*> buttons;
    collectButtons(modal, buttons);
    QAbstractButton* pressed = nullptr;
    for (QAbstractButton* button : buttons)
        if (buttonTitle(*button).toLower() == word) {
            pressed = button;
            break;
        }
    if (!pressed && word.isEmpty() && !buttons.isEmpty()) pressed = buttons.first();
    if (!pressed)
        return errorAnswer(u"No button "_qs + word + u" — the alert offers: "_qs +
                           buttonTitles(buttons).join(u", "_qs));
    // The press takes effect through the dialog's own event handling, after the answer.
    QMetaObject::invokeMethod(pressed, &QAbstractButton::click, Qt::QueuedConnection);
    return okAnswer(QJsonObject{{u"pressed"_qs, buttonTitle(*pressed)}});
}

std::optional<QJsonObject> RemoteControl::runExamples(const QString& word, const QJsonObject& command,
                                                      ProjectStore& store)
{
    if (word == u"vidozo"_qs) {
        const bool small = text(command, u"scale"_qs).value_or(QString()).toLower() == u"small"_qs;
        store.openVidozo(small, false);
        return okAnswer(QJsonObject{{u"building"_qs, true}, {u"scale"_qs, small ? u"small"_qs : u"full"_qs}});
    }
    if (word == u"addressbook"_qs) {
        store.openAddressBook(false);
        return okAnswer(QJsonObject{{u"screens"_qs, qint64(store.project()->screens.size())}});
    }
    if (word == u"starter"_qs) {
        const QString wanted = text(command, u"value"_qs).value_or(QString()).toLower().remove(u' ');
        std::optional<ProjectStore::Starter> starter;
        for (const auto candidate : allCases<ProjectStore::Starter>())
            if (rawText(candidate).toLower().remove(u' ') == wanted) {
                starter = candidate;
                break;
            }
        if (!starter) return errorAnswer(u"Unknown starter"_qs);
        store.newProject(*starter, text(command, u"name"_qs).value_or(u"My App"_qs), false);
        return okAnswer(QJsonObject{{u"project"_qs, store.project()->name},
                                    {u"screens"_qs, nameList(*store.project())}});
    }
    if (word == u"activate"_qs) {
        QWidget* front = QApplication::activeWindow();
        if (!front)
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible()) {
                    front = window;
                    break;
                }
        if (front) {
            front->raise();
            front->activateWindow();
        }
        return okAnswer(true);
    }
    if (word == u"alert"_qs) return alertCommand(command);
    return std::nullopt;
}

std::optional<QJsonObject> RemoteControl::runDesignerState(const QString& word, const QJsonObject& command,
                                                           ProjectStore& store)
{
    if (word == u"ping"_qs) {
        const auto modal = m_host.modalTitle ? m_host.modalTitle() : std::nullopt;
        return okAnswer(
            QJsonObject{{u"app"_qs, u"Kelvaster Zoruri"_qs},
                        {u"commands"_qs, m_commandCount},
                        {u"modal"_qs, modal ? (modal->isEmpty() ? u"an alert"_qs : *modal) : QString()}});
    }
    if (word == u"tab"_qs) return okAnswer(u"Console"_qs);
    if (word == u"sheet"_qs) {
        const QString sheet = text(command, u"value"_qs).value_or(QString()).toLower();
        if (sheet == u"app"_qs) {
            store.setShowsAppSheet(true);
            if (const auto tab = text(command, u"tab"_qs)) store.setAppSheetTab(*tab);
        } else if (sheet == u"data"_qs) {
            store.setWantsDataWindow(true);
        } else if (sheet == u"variable"_qs) {
            store.setWantsVariableWindow(true);
        } else if (sheet == u"modules"_qs) {
            store.setWantsModuleWindow(true);
        } else if (sheet == u"sheets"_qs || sheet == u"papers"_qs) {
            store.setWantsPaperWindow(true);
        } else if (sheet == u"new"_qs || sheet == u"newproject"_qs) {
            store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
        } else if (sheet == u"settings"_qs) {
            store.setActiveSheet(ProjectStore::ActiveSheet::settings);
        } else if (sheet == u"classes"_qs) {
            store.setActiveSheet(ProjectStore::ActiveSheet::classes);
        } else if (sheet == u"ai"_qs || sheet == u"design"_qs) {
            if (!m_host.openDesignWindow) return notAvailable(word + u" ai"_qs);
            store.setActiveSheet(std::nullopt);
            m_host.openDesignWindow();
            return okAnswer(u"ai"_qs);
        } else if (sheet == u"none"_qs || sheet.isEmpty()) {
            store.setActiveSheet(std::nullopt);
        } else {
            return errorAnswer(u"No sheet called that"_qs);
        }
        return okAnswer(sheetName(store));
    }
    if (word == u"sidebar"_qs) {
        const auto tab = sidebarTabNamed(text(command, u"value"_qs).value_or(QString()).toLower());
        if (!tab) return errorAnswer(u"value is Inspector or Palette"_qs);
        store.setSidebarTab(*tab);
        return okAnswer(rawText(*tab));
    }
    if (word == u"navigator"_qs) return okAnswer(folderList(store.project()->screenGroups()));
    if (word == u"areas"_qs) {
        QJsonArray areas;
        for (const auto& area : store.project()->areas)
            areas.append(areaEntry(*area, store));
        return okAnswer(areas);
    }
    if (word == u"modules"_qs) {
        QJsonArray modules;
        for (const auto& module : store.project()->modules)
            modules.append(moduleEntry(*module, store));
        return okAnswer(modules);
    }
    if (word == u"openmodules"_qs) {
        store.setWantsModuleWindow(flag(command, u"value"_qs).value_or(true));
        if (const auto name = text(command, u"name"_qs)) {
            const auto module = store.project()->moduleNamed(*name);
            store.setEditingModuleID(module ? std::optional<QUuid>(module->id) : std::nullopt);
        }
        return okAnswer(store.wantsModuleWindow());
    }
    if (word == u"datasheet"_qs) {
        store.setWantsDataWindow(flag(command, u"value"_qs).value_or(true));
        return okAnswer(store.wantsDataWindow());
    }
    if (word == u"reloadsample"_qs) {
        store.reloadSample(false);
        return okAnswer(nameList(*store.project()));
    }
    if (word == u"importparts"_qs) {
        const auto name = text(command, u"name"_qs);
        const auto object = objectNamed(command.value(u"name"_qs), store);
        if (!object || object->kind() != ObjectKind::model)
            return errorAnswer(u"No model called "_qs + name.value_or(u"—"_qs));
        const auto folder = text(command, u"folder"_qs);
        if (!folder) return errorAnswer(u"No folder given"_qs);
        const auto model = std::static_pointer_cast<KModel>(object);
        const auto files = store.importParts(model, *folder);
        if (!files) return errorAnswer(store.statusMessage().value_or(u"No parts were read"_qs));
        return okAnswer(
            QJsonObject{{u"files"_qs, *files}, {u"table"_qs, model->boundTable.value_or(QString())}});
    }
    return std::nullopt;
}

} // namespace kv
