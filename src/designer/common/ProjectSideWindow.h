#pragma once

// A window of its own beside a project window: it shows the store registered under its target's
// session identifier, else the front project's store, else "No project is open.", and follows the
// registry as project windows come and go. Its title is its name, an em dash and the project's name.

#include <QByteArray>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace kv {

class ProjectSessions;
class ProjectStore;

// What a side window is opened with: the identifier of the project window that asked.
struct SideWindowTarget
{
    QUuid sessionID;

    bool operator==(const SideWindowTarget&) const = default;
    // {"sessionID": "<36-character identifier>"}.
    QByteArray toJSON() const;
    // None when the key is missing or holds no identifier.
    static std::optional<SideWindowTarget> fromJSON(const QByteArray& bytes);
};

size_t qHash(const SideWindowTarget& target, size_t seed = 0);

class ProjectSideWindow : public QWidget
{
    Q_OBJECT
public:
    const std::optional<SideWindowTarget>& target() const { return m_target; }
    // The store shown: the target's, else the front one; none without a project window.
    ProjectStore* store() const;
    ProjectStore* shownStore() const { return m_shown; }
    QLabel* noProjectText() const { return m_noProject; }
    QWidget* content() const { return m_content; }

protected:
    ProjectSideWindow(QString name, std::optional<SideWindowTarget> target, ProjectSessions& sessions,
                      QSize minimum, QWidget* parent);
    // The content for a store; the window takes it over.
    virtual QWidget* makeContent(ProjectStore& store) = 0;
    // Builds the content for the store now in sight; call once from the subclass's constructor.
    void follow();
    // Ends the window with a row holding its "Close", for windows whose content has none.
    void addCloseRow();

private:
    void refreshTitle();

    QString m_name;
    std::optional<SideWindowTarget> m_target;
    ProjectSessions& m_sessions;
    QPointer<ProjectStore> m_shown;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    QLabel* m_noProject = nullptr;
};

} // namespace kv
