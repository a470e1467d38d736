#pragma once

// Where a person decides what a project window holds: a project folder they have, the one they
// had open last, a design made with AI, an app read from a photographed paper form, a new project
// from a starter, or a built-in example. In
// a window that has no project yet the choice goes to the window's own store; in a window with a
// project every choice opens a new project window.

#include "designer/sessions/ProjectSessions.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace kv {

class InspectorTextField;
class OnDeviceModel;
class TextRecognizer;

class NewProjectSheet final : public QWidget
{
    Q_OBJECT
public:
    // What the sheet asks of its window: open a project window for a launch waiting under an id,
    // or open the single window of an identifier ("ai-design").
    struct Windows
    {
        std::function<void(QUuid)> openProjectWindow;
        std::function<void(QString)> openWindow;
    };

    // What reads a photographed form: the text recogniser and the on-device model.
    struct PaperReaders
    {
        std::shared_ptr<TextRecognizer> recognizer;
        std::shared_ptr<OnDeviceModel> model;
        // This system's recogniser; no on-device model, so the paper is read by the rules alone.
        static PaperReaders system();
    };

    NewProjectSheet(ProjectStore& store, Windows windows,
                    ProjectSessions& sessions = ProjectSessions::shared(), QWidget* parent = nullptr);

    // The name a starter gets: the name field without blanks at either end, "My App" when empty.
    static QString chosenName(const QString& typed);
    // The recent card's title and detail for a project folder, with the home folder written "~"
    // where the folder's path begins with it.
    static QString recentTitle(const QString& folder);
    static QString recentDetail(const QString& folder, const QString& home);

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    // Applies a choice (a card's click).
    void launch(const ProjectSessions::Launch& launch);
    void open();
    void cancel();
    void designWithAI();
    // The paper card: asks for a picture and starts reading it; returns at once.
    void photographPaper();
    void setPaperReaders(PaperReaders readers) { m_paperReaders = std::move(readers); }
    bool readingPaper() const { return m_readingPaper; }
    const std::optional<QString>& paperProblem() const { return m_paperProblem; }
    // "Read note.jpg: Delivery note — 6 fields, a table with 4 columns and 3 rows".
    static QString paperSummary(const QString& fileName, const QString& title, qsizetype fields,
                                std::optional<std::pair<qsizetype, qsizetype>> table);
    // The cards by title, in the order shown.
    QStringList cardTitles() const;
    QAbstractButton* card(const QString& title) const;

signals:
    // A paper reading has ended, read or not.
    void paperReadingEnded();

private:
    // Reads the picture off the window's thread, logs what was read and opens the app made of it.
    // The reading outlives the sheet: a sheet closed meanwhile still gets its project opened.
    static QCoro::Task<> readPaper(QPointer<NewProjectSheet> sheet, QPointer<ProjectStore> store,
                                   Windows windows, QPointer<ProjectSessions> sessions, PaperReaders readers,
                                   QString path);
    // A choice applied to the store, or handed to a new project window.
    static void apply(ProjectStore& store, const Windows& windows, ProjectSessions& sessions,
                      const ProjectSessions::Launch& launch);
    void paperReadingEndedWith(std::optional<QString> problem);
    void refreshPaperCard();
    QWidget* makeCard(const QString& symbol, bool isProminent, const QString& title, const QString& detail,
                      std::function<void()> action);
    void closeSheet();

    ProjectStore& m_store;
    Windows m_windows;
    ProjectSessions& m_sessions;
    QString m_name = u"My App"_qs;
    InspectorTextField* m_nameField = nullptr;
    QAbstractButton* m_paperCard = nullptr;
    PaperReaders m_paperReaders = PaperReaders::system();
    bool m_readingPaper = false;
    std::optional<QString> m_paperProblem;
};

} // namespace kv
