#pragma once

// The data window of a project window: the data sheet for the store registered under the window
// identifier its target carries, else for the front project's store, else the words "No project is
// open.". It follows the registry: when its project window closes it turns to the front project.

#include <QJsonObject>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <expected>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace kv {

class CredentialStore;
class DataSheetView;
class ProjectSessions;
class ProjectStore;

class DataWindow final : public QWidget
{
    Q_OBJECT
public:
    struct Target
    {
        QUuid sessionID;

        bool operator==(const Target& other) const { return sessionID == other.sessionID; }
        QJsonObject encode() const;
        // Fails with the reason when "sessionID" is missing or is no UUID.
        static std::expected<Target, QString> decode(const QJsonObject& object);
    };

    DataWindow(std::optional<Target> target, ProjectSessions& sessions,
               std::shared_ptr<CredentialStore> keychain = {}, QWidget* parent = nullptr);

    static constexpr QSize defaultSize{1100, 720};

    const std::optional<Target>& target() const { return m_target; }
    // The store shown: the target's, else the front project's; none without a project window.
    ProjectStore* chosenStore() const;
    DataSheetView* sheet() const { return m_sheet; }
    QLabel* noProjectLabel() const { return m_noProject; }

    QSize minimumSizeHint() const override { return {720, 460}; }

private:
    void follow();
    void updateTitle();

    std::optional<Target> m_target;
    ProjectSessions& m_sessions;
    std::shared_ptr<CredentialStore> m_keychain;
    QVBoxLayout* m_column = nullptr;
    QPointer<ProjectStore> m_store;
    DataSheetView* m_sheet = nullptr;
    QLabel* m_noProject = nullptr;
};

size_t qHash(const DataWindow::Target& target, size_t seed = 0);

} // namespace kv
