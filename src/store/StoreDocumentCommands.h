#pragma once

// The document: saving, opening, the file panels, the unsaved-changes guard.
// One family of ProjectStore's commands: the store inherits it, so callers call these on the store.

#include "store/StoreCommandFamily.h"

namespace kv {

struct FilePickerRequest; // platform/FilePicker.h

class StoreDocumentCommands : public StoreCommandFamily<StoreDocumentCommands>
{
public:
    bool save();
    bool saveAs();
    bool showOpenPanel();
    // The open or save panel of the store's picker; none when cancelled or when there is no picker.
    std::optional<QString> choose(const FilePickerRequest& request) const;
    void revealInFinder();
    // Shows the file or folder in the desktop's file manager; says so in the status line when none
    // answers.
    void showInFileManager(const QString& path);
    // Opens the file, folder or link with the desktop's program for it; says so in the status
    // line, naming the folder, file or link, when none answers.
    void openOnDesktop(const QString& pathOrLink);
    // The status line's sentence for a file, folder or link no program answered.
    static QString unansweredSentence(const QString& pathOrLink);
    void reloadSample(bool ask);
    bool confirmDiscardingChanges(const QString& reason);
    static QStringList countPhrases(const QList<std::pair<qint64, QString>>& counts);
    // The path of a file of the project's assets; a PDF the played app made is found among the
    // tried papers too. None when it is in neither.
    std::optional<QString> assetURL(const QString& fileName) const;
    void chooseAppIcon();
    // Sets one of the project's own settings through its row of the settings table
    // (SettingsProperties), one undo step naming the key; false, with the row's sentence in the
    // status line, when the row refuses the value or there is no row of that key.
    bool setSettingsProperty(QStringView key, const PropertyValue& value);

    // Opening projects

    bool openProject(const QString& folder, bool remember);
    void openBuiltProject(KelvasterProjectPtr project, const QString& folder, const QString& title);
    std::optional<QString> recentProjectURL() const;
    void rememberRecentProject(const QString& folder);
    bool openRecentProject();
    void markSaved();
    // Reads the project afresh from its folder, keeping the undo history: the reload is one undo
    // step, and the opening screen is current and selected. False, changing nothing, when the
    // project was never saved or could not be read; `why` then gets the reader's sentence.
    bool reloadDocument(QString* why = nullptr);

    // Puts the sentence into the status line as a warning, if the store is still there when it
    // is called.
    std::function<void()> sayUnanswered(const QString& sentence); // a DesktopOpener::Unanswered

private:
    // True, saying so in the status line, when the store holds the start window's untouched project.
    bool holdsNothingToSave();
    // Saves the project into the folder; false, with the failure on the status line, when it could not.
    bool saveInto(const QString& folder);
};

} // namespace kv
