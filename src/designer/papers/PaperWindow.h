#pragma once

// The window of a project's sheets: the paper editor of the store registered under the target's
// session, else of the front project, else the words "No project is open.".

#include <QJsonObject>
#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;

namespace kv {

class PaperEditor;
class ProjectSessions;
class ProjectStore;

class PaperWindow final : public QWidget
{
    Q_OBJECT
public:
    // What the window was opened for: the project window's session.
    struct Target
    {
        QUuid sessionID;
        bool operator==(const Target&) const = default;
        QJsonObject encode() const;
        // None when "sessionID" is missing or no UUID.
        static std::optional<Target> decode(const QJsonObject& json);
    };

    PaperWindow(ProjectSessions& sessions, std::optional<Target> target, QWidget* parent = nullptr);

    static constexpr QSize defaultSize{1040, 720};

    // The store the window shows now; none when no project is open.
    ProjectStore* store() const;
    PaperEditor* editor() const { return m_editor; }
    QLabel* noProject() const { return m_noProject; }
    // Chooses the store again and shows its editor, or the words without one.
    void refresh();

private:
    ProjectSessions& m_sessions;
    std::optional<Target> m_target;
    QStackedLayout* m_stack = nullptr;
    QLabel* m_noProject = nullptr;
    PaperEditor* m_editor = nullptr;
    ProjectStore* m_editorStore = nullptr;
};

} // namespace kv
