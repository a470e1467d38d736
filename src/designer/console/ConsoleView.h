#pragma once

// The console under the canvas: the window's activity log newest first, and "Ask the app", a
// question box whose questions and answers go into the same log.

#include "store/ProjectStore.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kv {

class ChromeButton;

class ConsoleView final : public QWidget
{
    Q_OBJECT
public:
    // Works out the answer to a question about the running app and hands it back once.
    using Answerer = std::function<void(const QString& question, std::function<void(QString)> answered)>;
    // Opens an attached file with the program the desktop assigns to it.
    using Opener = std::function<void(const QString& path)>;

    // No answerer: the store's play answers (runningAppAnswerer).
    ConsoleView(ProjectStore& store, Answerer answerer, Opener opener, QWidget* parent = nullptr);

    // Answers from the store's play: its rules first, then the on-device model with the facts.
    static Answerer runningAppAnswerer(ProjectStore& store);

    // The question field's prompt in the store's mode.
    static QString prompt(DesignerMode mode);

    QLineEdit* questionField() const { return m_question; }
    bool isThinking() const { return m_thinking; }
    const std::optional<QString>& problem() const { return m_problem; }

    void ask();
    void dictate();
    void followJump(const ActivityLog::Entry& entry);
    void clearLog();

private:
    void refreshLog();
    void refreshBox();
    QWidget* row(const ActivityLog::Entry& entry);

    ProjectStore& m_store;
    Answerer m_answerer;
    Opener m_opener;
    bool m_thinking = false;
    std::optional<QString> m_problem;
    QLineEdit* m_question = nullptr;
    ChromeButton* m_clear = nullptr;
    ChromeButton* m_ask = nullptr;
    QLabel* m_problemLine = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_rows = nullptr;
    // The entries the rows show, in the rows' order: a refresh makes rows only for new entries.
    QList<ActivityLog::Entry> m_shown;
    QWidget* m_scroll = nullptr;
};

} // namespace kv
