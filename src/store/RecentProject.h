#pragma once

// The project folder opened or saved to a new place last, kept across launches in the designer's
// settings under "KelvasterRecentProjectBookmark" as the folder's absolute path.

#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

namespace kv {

class RecentProject
{
public:
    static constexpr QStringView key = u"KelvasterRecentProjectBookmark";

    explicit RecentProject(std::shared_ptr<QSettings> settings);

    // Replaces the remembered folder; a folder that does not exist is not remembered.
    void remember(const QString& folder);
    // The remembered folder, whether or not it still exists.
    std::optional<QString> stored() const;
    // The remembered folder while something still exists at its path.
    std::optional<QString> existing() const;
    void forget();

private:
    std::shared_ptr<QSettings> m_settings;
};

} // namespace kv
