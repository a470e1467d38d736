#pragma once

// The "Design with AI" window: on the left the conversation with the one shared design session
// (the key hint or the description, the rounds, the open questions, the change request, a failure,
// and the footer that takes the design); on the right the design pane. The window keeps no design
// state of its own: closing it neither stops a round nor forgets the design.

#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace kv {

class AIDesignSession;
class ChromeButton;
class DesignPane;
class DesignerSettings;
class InspectorTextField;
class ProjectSessions;

class AIDesignWindow final : public QWidget
{
    Q_OBJECT
public:
    // What the window does outside itself.
    struct Actions
    {
        std::function<void(const QUuid& launchID)> openProjectWindow;
        std::function<void(const QUrl&)> openLink; // none: the desktop's browser
    };

    AIDesignWindow(AIDesignSession& session, DesignerSettings& settings, ProjectSessions& sessions,
                   Actions actions, QWidget* parent = nullptr);

    static constexpr QSize defaultSize{1080, 700};

    // What the left column shows.
    enum class Column { keyHint, description, rounds };
    Column column() const { return m_column; }

    void stop();
    void useDesign();
    void openSettings();
    void toggleAnswer(const QString& question, const QString& option);
    void clearAnswers();

    DesignPane* pane() const { return m_pane; }
    QPlainTextEdit* descriptionEditor() const { return m_editor; }
    InspectorTextField* requestField() const { return m_request; }
    // The visible texts of the left column, in reading order (for tests and the remote control).
    QStringList columnTexts() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makeKeyHint();
    QWidget* makeDescriptionBox();
    QWidget* makeChangeBlock();
    QWidget* makeFooter();
    void rebuildRounds();
    void rebuildQuestions();
    void rebuildFailure();
    void refresh();
    void readKeyAndRefresh();
    void openLink(const QString& address);

    AIDesignSession& m_session;
    DesignerSettings& m_settings;
    ProjectSessions& m_sessions;
    Actions m_actions;
    Column m_column = Column::keyHint;
    bool m_hasKey = false;

    QLabel* m_modelName = nullptr;
    QWidget* m_keyHint = nullptr;
    QWidget* m_descriptionBox = nullptr;
    QPlainTextEdit* m_editor = nullptr;
    ChromeButton* m_design = nullptr;
    QWidget* m_designHint = nullptr;
    ChromeButton* m_stopFirst = nullptr;
    QLabel* m_elapsed = nullptr;
    QWidget* m_rounds = nullptr;
    QVBoxLayout* m_roundsLayout = nullptr;
    QWidget* m_workingLine = nullptr;
    QLabel* m_workingPhrase = nullptr;
    QWidget* m_questions = nullptr;
    QVBoxLayout* m_questionsLayout = nullptr;
    bool m_questionsOpen = false;
    QWidget* m_changeBlock = nullptr;
    ChromeButton* m_ask = nullptr;
    QLabel* m_problemHint = nullptr;
    InspectorTextField* m_request = nullptr;
    QWidget* m_failure = nullptr;
    QVBoxLayout* m_failureLayout = nullptr;
    QWidget* m_footer = nullptr;
    QWidget* m_readiness = nullptr;
    QLabel* m_readinessSymbol = nullptr;
    QLabel* m_readinessText = nullptr;
    ChromeButton* m_use = nullptr;
    QLabel* m_usage = nullptr;
    DesignPane* m_pane = nullptr;
};

} // namespace kv
