#pragma once

// What belongs to this computer and not to a project: the AI key (kept in the keychain and
// nowhere else), the AI workspace and model, whether a phone run installs the player under the
// project's identity, the designer's own folders and the window layout. Every change is stored
// at once; there is no Cancel.

#include "storage/DesignerSettings.h"

#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QCheckBox;
class QStackedWidget;

namespace kv {

class ChromeButton;
class InspectorTextField;
class PaneLayout;

class SettingsSheet final : public QWidget
{
    Q_OBJECT
public:
    // What the sheet hands to its window.
    struct Actions
    {
        std::function<void()> close;           // the store's sheet becomes none
        std::function<void(QString)> reveal;   // shows a file or folder in the file manager
        std::function<void(QString)> openLink; // opens a web address in the browser
    };

    // How the typed key looks: its symbol, its words and whether it is judged good.
    struct KeyStatus
    {
        enum class Look { none, good, bad };
        QString systemImage;
        QString text;
        Look look = Look::none;
        bool operator==(const KeyStatus&) const = default;
    };

    static constexpr QStringView keyPrefix = u"sk-ant-";
    static constexpr QStringView keysPage = u"https://console.anthropic.com/settings/keys";

    // With no layout the "Reset window layout" button is left out.
    SettingsSheet(DesignerSettings& settings, PaneLayout* layout, Actions actions, QWidget* parent = nullptr);

    static KeyStatus keyStatus(const QString& key);
    // What the sheet says under the key when the keyring would not keep it.
    static QString notKeptText(KeychainFailure::Kind kind);
    static QString modelTitle(DesignerSettings::Model model);
    static QString modelDescription(DesignerSettings::Model model);

    const QString& key() const { return m_key; }
    bool isRevealed() const { return m_isRevealed; }
    bool isSaved() const { return m_saved; }

    // The key as typed or pasted: stored at once.
    void setKey(const QString& key);
    // The "Not saved yet" / "Saved in the Keychain" button: stores the text once more.
    void storeKey();
    void removeKey();
    void toggleRevealed();
    void resetWindowLayout();
    void done();

    QString savedButtonTitle() const;
    ChromeButton* button(const QString& title) const;

private:
    void storeAndShow();
    void refresh();

    DesignerSettings& m_settings;
    PaneLayout* m_layout = nullptr;
    Actions m_actions;
    QString m_key;
    bool m_isRevealed = false;
    bool m_saved = false;
    std::optional<QString> m_refusal;

    QStackedWidget* m_keyFields = nullptr;
    QLineEdit* m_maskedField = nullptr;
    InspectorTextField* m_clearField = nullptr;
    QLabel* m_eye = nullptr;
    ChromeButton* m_savedButton = nullptr;
    QLabel* m_statusSymbol = nullptr;
    QLabel* m_statusText = nullptr;
    QLabel* m_notKept = nullptr;
    QLabel* m_modelDescription = nullptr;
    QComboBox* m_modelPicker = nullptr;
};

} // namespace kv
