#pragma once

// The desktop's side of the seams a project window's store uses: alerts, file dialogs and the
// file manager.

#include "platform/DesktopOpener.h"
#include "platform/FilePicker.h"
#include "platform/Prompter.h"

class QWidget;

class QFileDialog;

namespace kv {

// Asks with a modal message box over the window.
// The property a project's windows carry with their project window's session: a question asked
// for the project stands over whichever of them has the keyboard.
inline constexpr const char* projectSessionProperty = "projectSession";

class DialogPrompter final : public Prompter
{
public:
    explicit DialogPrompter(QWidget* window) : m_window(window) {}
    std::optional<qsizetype> ask(const Question& question) override;

private:
    QWidget* m_window;
};

// Picks with the desktop's file dialogs.
class DialogFilePicker final : public FilePicker
{
public:
    explicit DialogFilePicker(QWidget* window) : m_window(window) {}
    std::optional<QString> choose(const Request& request) override;
    // Sets the dialog up for the request: its title (the message, else the confirming button's
    // text, never the toolkit's own "Find Directory"), mode, filters and proposed name.
    static void prepare(QFileDialog& dialog, const Request& request);

private:
    QWidget* m_window;
};

// Opens files and links with their programs; shows a file selected in the file manager through
// its D-Bus service, or opens the folder that holds it when there is none. Where the desktop's
// opener starts but finds no program, `unanswered` is called once it has ended.
class SystemDesktopOpener final : public DesktopOpener
{
public:
    bool reveal(const QString& path, const Unanswered& unanswered) override;
    bool open(const QString& path, const Unanswered& unanswered) override;
};

} // namespace kv
