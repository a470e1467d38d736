/*
 * Shows a fixed-size sheet of cards for opening a project or starting a new one, and turns the
 * clicked card into a launch. Most cards go through launch() to the static apply(), which loads
 * into this window's store while it is still a placeholder and otherwise queues the launch for
 * another project window. The AI card only opens a window, and the folder card runs the open panel
 * itself when the store is a placeholder. The paper card starts a coroutine that reads a picture,
 * makes a project from its lines and ends in the same apply(). That coroutine may outlive the
 * sheet, so it works on copies and guarded pointers.
 */
#include "designer/newproject/NewProjectSheet.h"

#include "ai/PaperToApp.h"
#include "core/values/JsonTextBounds.h"
#include "core/values/TextRules.h"
#include "designer/kit/ChromeButton.h"
#include "designer/kit/FieldKit.h"
#include "designer/kit/FocusRing.h"
#include "designer/kit/Hairline.h"
#include "designer/kit/SheetFrame.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "platform/FilePicker.h"
#include "platform/LaterResult.h"
#include "platform/LongWork.h"

#include <QAbstractButton>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace kv {

namespace {

// One choice: a symbol, a title over a detail, on a rounded card that takes the click anywhere.
class Card final : public QAbstractButton
{
public:
    // The labels are children in a layout and draw themselves; paintEvent() supplies only the card
    // behind them. A prominent card differs in its looks alone: accent ink for the glyph here, and
    // an accent edge when painted.
    Card(const QString& symbol, bool isProminent, const QString& title, const QString& detail,
         QWidget* parent)
        : QAbstractButton(parent), m_isProminent(isProminent)
    {
        // A button's labels would otherwise draw in the button-text colour, not in their own.
        setBackgroundRole(QPalette::Window);
        // The button's own text is not painted by paintEvent(). It holds the title so that
        // cardTitles() and card() can find the card by it.
        setText(title);
        setProperty("systemImage", symbol);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(12);
        auto* glyph = Theme::label(Symbol::glyph(symbol), Theme::Font::title,
                                   isProminent ? Theme::Colour::ink : Theme::Colour::inkSecondary, this);
        if (isProminent) {
            Theme::setInk(glyph, Theme::accent());
        }
        glyph->setFixedSize(26, 26);
        glyph->setAlignment(Qt::AlignCenter);
        row->addWidget(glyph, 0, Qt::AlignTop);
        auto* words = new QVBoxLayout;
        words->setSpacing(3);
        m_title = Theme::label(title, Theme::Font::strong, Theme::Colour::ink, this);
        words->addWidget(m_title);
        m_detail = Theme::wrappedLabel(detail, Theme::Font::note, Theme::Colour::inkTertiary, this);
        m_detail->setObjectName(u"detail"_qs);
        words->addWidget(m_detail);
        row->addLayout(words, 1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // The button text and the visible label must change together, since lookups go by the first
    // and the user reads the second.
    void setTexts(const QString& title, const QString& detail)
    {
        setText(title);
        m_title->setText(title);
        m_detail->setText(detail);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // A one-pixel pen is centred on its path, so the half-pixel inset makes the edge fill
        // whole pixels: on the left the path runs at 0.5 and the line covers 0 to 1. Without it
        // the antialiased edge would smear over two pixels and lose its outer half to the clip.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(shape, Theme::colour(Theme::Colour::panel, this));
        QColor edge = m_isProminent ? Theme::accent() : Theme::colour(Theme::Colour::stroke, this);
        if (m_isProminent) edge.setAlphaF(0.4f);
        painter.setPen(QPen(edge, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPath(shape);
        // The grey wash for a disabled card lies over the panel and its edge but under the labels,
        // because child widgets paint after their parent.
        if (!isEnabled()) painter.fillPath(shape, QColor(128, 128, 128, 60));
        if (hasFocus()) FocusRing::paint(painter, rect(), 8);
    }
    // Return opens the card that has the keyboard, as Space does.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!FocusRing::clickOnPress(*this, *event)) QAbstractButton::keyPressEvent(event);
    }

private:
    bool m_isProminent = false;
    QLabel* m_title = nullptr;
    QLabel* m_detail = nullptr;
};

// Shared by the constructor and refreshPaperCard(), so that the card returns to exactly these
// words once a reading has ended.
const QString paperCardTitle = u"Photograph a paper form"_qs;
const QString paperCardDetail =
    u"A picture of a delivery note, a timesheet, an order form: this computer reads it, the fields become a "
    u"form with Save and Cancel, the table becomes a table. Offline, on this computer, nothing leaves it."_qs;

// The header's buttons are buttons too; only the cards are choices.
QList<Card*> cardsUnder(const QObject& sheet)
{
    // Card has no Q_OBJECT of its own, so Qt's type search cannot tell it from other buttons. All
    // buttons are collected first and the C++ cast then keeps the cards.
    QList<Card*> found;
    for (auto* button : sheet.findChildren<QAbstractButton*>())
        if (auto* card = dynamic_cast<Card*>(button)) found << card;
    return found;
}

} // namespace

// Only blanks around the name are dropped; a name that is nothing but blanks, or empty, becomes
// "My App". The trimmed view points into the typed text, so it is copied into a string before
// returning.
QString NewProjectSheet::chosenName(const QString& typed)
{
    const QStringView trimmed = trimBlanks(typed);
    return trimmed.isEmpty() ? u"My App"_qs : trimmed.toString();
}

// Only the last suffix goes: "/work/Shop.v2.kelvaster" gives "Shop.v2".
QString NewProjectSheet::recentTitle(const QString& folder)
{
    return QFileInfo(folder).completeBaseName();
}

// Shows the folder that holds the project, not the project folder itself, since recentTitle()
// already names that one.
QString NewProjectSheet::recentDetail(const QString& folder, const QString& home)
{
    QString parent = QFileInfo(folder).absolutePath();
    // Only a leading home folder is shortened: the same text further on is part of another path.
    const QString homePath = QDir::cleanPath(home);
    // With the home "/home/me", a parent of "/home/me/Apps" becomes "~/Apps", while
    // "/home/me2/Apps" stays whole because the comparison includes the slash. An empty home must
    // be ruled out, or the lone slash would match every absolute path; a home of "/" is left out
    // so that the root is not shown as "~".
    if (!homePath.isEmpty() && homePath != u"/"_qs &&
        (parent == homePath || parent.startsWith(homePath + u'/')))
        parent = u"~"_qs + parent.mid(homePath.size());
    return u"What you had open last — "_qs + parent;
}

NewProjectSheet::NewProjectSheet(ProjectStore& store, Windows windows, ProjectSessions& sessions,
                                 QWidget* parent)
    : QWidget(parent), m_store(store), m_windows(std::move(windows)), m_sessions(sessions)
{
    setObjectName(u"newProjectSheet"_qs);
    setFixedSize(620, 620);
    Theme::paintAsWindow(this);
    SheetFrame frame(this, u"plus.rectangle.on.folder"_qs, u"New Project"_qs,
                     u"Open one, or pick what a new one starts out as"_qs,
                     new ChromeButton(
                         u"Cancel"_qs, u"xmark"_qs, false, [this] { cancel(); }, nullptr),
                     22);
    QWidget* body = frame.body();
    QVBoxLayout* items = frame.items();

    QList<QWidget*> openCards;
    // The card is there only when the store knows a recent project. Its texts are fixed now, but
    // the launch carries no path: the store looks the project up again when the card is clicked.
    if (const auto recent = m_store.recentProjectURL())
        openCards << makeCard(u"clock.arrow.circlepath"_qs, true, recentTitle(*recent),
                              recentDetail(*recent, QDir::homePath()),
                              [this] { launch({ProjectSessions::Launch::Recent{}}); });
    openCards << makeCard(u"folder"_qs, false, u"Open…"_qs, u"Pick a .kelvaster folder."_qs,
                          [this] { open(); });
    frame.addSection(u"Open"_qs, u"A project folder you already have."_qs, openCards);

    m_nameField = new InspectorTextField(u"My App"_qs, false, body);
    m_nameField->setObjectName(u"name"_qs);
    // The field holds no more than a project file keeps of a name.
    m_nameField->edit()->setMaxLength(int(JsonTextBounds::longestName));
    m_nameField->setText(m_name);
    // The text is kept as typed, blanks included. chosenName() cleans it only when a starter card
    // is clicked, so the field does not change under the user's hands.
    connect(m_nameField, &InspectorTextField::textEdited, this,
            [this](const QString& typed) { m_name = typed; });
    items->addWidget(new InspectorRow(u"Name"_qs, m_nameField, body));

    // Made in the order they stand, which is the order Tab takes them in.
    auto* ai = makeCard(u"sparkles"_qs, true, u"Design with AI"_qs,
                        u"Opens the design window. Needs your own Anthropic key; the rounds are yours to look "
                        u"at before anything is made."_qs,
                        [this] { designWithAI(); });
    auto* paper =
        makeCard(u"doc.viewfinder"_qs, false, paperCardTitle, paperCardDetail, [this] { photographPaper(); });
    // Kept because this card's texts and enabled state change while a paper is read. The cast
    // holds because makeCard() makes nothing but Card objects.
    m_paperCard = static_cast<Card*>(paper);
    frame.addSection(
        u"Design it with AI"_qs,
        u"Describe what the app is for, in a window of its own: it asks back, shows the screens as they "
        u"form, "
        u"and hands you an ordinary project — screens, tables and steps you can see and change, not code you "
        u"cannot read."_qs,
        {ai, paper});

    // The starter is captured by value, as the lambda outlives this call. The name is read at the
    // click, not here, so a starter gets what the field holds by then.
    auto starterCard = [this](ProjectStarter starter) {
        const auto& row = enumRow(starter);
        return makeCard(staticText(row.symbol), false, staticText(row.raw), staticText(row.detail),
                        [this, starter] {
                            launch({ProjectSessions::Launch::Starter{starter, chosenName(m_name)}});
                        });
    };
    frame.addSection(u"Start from nothing"_qs,
                     u"One screen, named, and set as the start screen — it builds and runs before you "
                     u"have added anything."_qs,
                     {starterCard(ProjectStarter::empty)});
    frame.addSection(u"Start from something"_qs, u"A working skeleton, wired up. Yours to change."_qs,
                     {starterCard(ProjectStarter::form), starterCard(ProjectStarter::listAndDetail),
                      starterCard(ProjectStarter::tabApp)});
    frame.addSection(
        u"Examples"_qs,
        u"Two, and no more: the whole thing and the small one. Each opens the example itself, so what you "
        u"change stays changed."_qs,
        {makeCard(
             u"building.2"_qs, true, u"Vidozo"_qs,
             u"A whole business, and every part of this program in the place it belongs: quotes and orders "
             u"with the customers on a map, delivery notes with the warehouse floor as a plan, invoices, "
             u"service tickets with a calendar of what is due, an inbox that reads and translates by itself, "
             u"a parts catalogue in 3D, travel expenses with a camera for the receipts, payroll — and a "
             u"schedule of jobs you drag. Written to disk the first time, which takes a minute."_qs,
             [this] { launch({ProjectSessions::Launch::Vidozo{}}); }),
         makeCard(
             u"person.crop.circle"_qs, false, u"Address Book"_qs,
             u"The small one, to build something from rather than look at: contacts with a photo you pick, "
             u"each one's own pictures as a grid, meetings with a calendar over them, the address on a map "
             u"with directions from where you stand. Seven screens."_qs,
             [this] { launch({ProjectSessions::Launch::AddressBook{}}); })});
    frame.finish();
}

// The sheet is both the card's parent and the context of the connection, so the action cannot run
// once the sheet is gone. An empty action gives a card that does nothing.
QWidget* NewProjectSheet::makeCard(const QString& symbol, bool isProminent, const QString& title,
                                   const QString& detail, std::function<void()> action)
{
    auto* card = new Card(symbol, isProminent, title, detail, this);
    connect(card, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    return card;
}

// Sets the member as well as the field, because the starter cards read the member.
void NewProjectSheet::setName(const QString& name)
{
    m_name = name;
    m_nameField->setText(name);
}

// These are the titles as they stand now: while a paper is read, its card is listed as "Reading
// the paper…".
QStringList NewProjectSheet::cardTitles() const
{
    QStringList titles;
    for (auto* card : cardsUnder(*this))
        titles << card->text();
    return titles;
}

// Returns the first card with exactly this title, or null when there is none. The paper card is
// not found under its usual title while a reading runs.
QAbstractButton* NewProjectSheet::card(const QString& title) const
{
    for (auto* card : cardsUnder(*this))
        if (card->text() == title) return card;
    return nullptr;
}

void NewProjectSheet::closeSheet()
{
    if (m_store.activeSheet()) m_store.setActiveSheet(std::nullopt);
}

void NewProjectSheet::cancel()
{
    closeSheet();
}

// The store's placeholder flag is left alone, since no project has been chosen for this window
// yet.
void NewProjectSheet::designWithAI()
{
    if (m_windows.openWindow) m_windows.openWindow(u"ai-design"_qs);
    closeSheet();
}

void NewProjectSheet::launch(const ProjectSessions::Launch& launch)
{
    apply(m_store, m_windows, m_sessions, launch);
}

// Static, and given everything it needs, so that readPaper() can call it after the sheet has gone.
// OpenFile has no branch below: open() sends it here only when the store is no placeholder, and
// then it is queued like any other launch.
void NewProjectSheet::apply(ProjectStore& store, const Windows& windows, ProjectSessions& sessions,
                            const ProjectSessions::Launch& launch)
{
    using L = ProjectSessions::Launch;
    const auto closeSheet = [&store] {
        if (store.activeSheet()) store.setActiveSheet(std::nullopt);
    };
    // A window that already has a project keeps it. The launch is queued first because the id that
    // comes back is what the new window is opened with.
    if (!store.isPlaceholder()) {
        const QUuid id = sessions.enqueue(launch);
        if (windows.openProjectWindow) windows.openProjectWindow(id);
        closeSheet();
        return;
    }
    // From here on this window counts as taken, before any project is loaded. Only the recent
    // project can fail below in a way that gives the flag back.
    store.setIsPlaceholder(false);
    if (const auto* starter = std::get_if<L::Starter>(&launch.value)) {
        store.newProject(storeStarter(starter->starter), starter->name, true);
    } else if (const auto* project = std::get_if<L::Project>(&launch.value)) {
        project->takeInto(store);
    } else if (std::holds_alternative<L::Example>(launch.value)) {
        store.openExample();
    } else if (std::holds_alternative<L::Vidozo>(launch.value)) {
        store.openVidozo(false, true);
    } else if (std::holds_alternative<L::Recent>(launch.value)) {
        store.openRecentProject();
        // The document URL tells whether the recent project opened. Without one the window becomes
        // a placeholder again, and the early return leaves the sheet up so that another card can
        // be picked.
        if (!store.documentURL()) {
            store.setIsPlaceholder(true);
            return;
        }
    } else if (std::holds_alternative<L::AddressBook>(launch.value)) {
        store.openAddressBook(true);
    }
    closeSheet();
}

// readPaper() uses the recognizer on the picture and hands the model to makeApp().
NewProjectSheet::PaperReaders NewProjectSheet::PaperReaders::system()
{
    return {TextRecognizer::system(), std::make_shared<NoOnDeviceModel>()};
}

// One field on a paper titled "Order" in slip.jpg gives "Read slip.jpg: Order — 1 field". The
// table pair is columns first, then rows, so {4, 12} means 4 columns and 12 rows; without a pair
// the sentence ends after the fields.
QString NewProjectSheet::paperSummary(const QString& fileName, const QString& title, qsizetype fields,
                                      std::optional<std::pair<qsizetype, qsizetype>> table)
{
    QString summary = u"Read "_qs + fileName + u": "_qs + title + u" — "_qs + QString::number(fields) +
                      (fields == 1 ? u" field"_qs : u" fields"_qs);
    if (table)
        summary += u", a table with "_qs + countedNoun(table->first, u"column", u"columns") + u" and "_qs +
                   countedNoun(table->second, u"row", u"rows");
    return summary;
}

void NewProjectSheet::photographPaper()
{
    // One reading at a time. The card is disabled meanwhile, but this also stops a call that does
    // not come from a click.
    if (m_readingPaper) return;
    FilePicker::Request request;
    request.mode = FilePicker::Request::Mode::openFile;
    request.prompt = u"Read"_qs;
    request.kind = u"photo"_qs;
    request.message = u"A picture of the paper form"_qs;
    request.extensions = {u"png"_qs, u"jpg"_qs, u"jpeg"_qs, u"heic"_qs, u"tif"_qs, u"tiff"_qs, u"pdf"_qs};
    const auto path = m_store.choose(request);
    // Leaving the picker without a file changes nothing, so a problem from an earlier reading
    // stays on the card.
    if (!path) return;
    // The state is set before the coroutine starts, because it runs straight away up to its first
    // wait.
    m_readingPaper = true;
    m_paperProblem.reset();
    refreshPaperCard();
    // Dropping the task does not stop the reading: a QCoro coroutine starts at once and runs on
    // without its task object. It reports back through paperReadingEndedWith().
    QCoro::Task<> reading =
        readPaper(QPointer<NewProjectSheet>(this), QPointer<ProjectStore>(&m_store), m_windows,
                  QPointer<ProjectSessions>(&m_sessions), m_paperReaders, *path);
    Q_UNUSED(reading);
}

// The parameters are by value because the coroutine goes on after photographPaper() has returned.
// Sheet, store and sessions may each be destroyed during a wait, so their guarded pointers are
// checked again before use.
QCoro::Task<> NewProjectSheet::readPaper(QPointer<NewProjectSheet> sheet, QPointer<ProjectStore> store,
                                         Windows windows, QPointer<ProjectSessions> sessions,
                                         PaperReaders readers, QString path)
{
    // Recognising the text takes seconds: a worker thread waits for tesseract, never the window.
    QFuture<std::expected<QStringList, PaperToApp::PictureFailure>> recognising =
        QtConcurrent::run(longWork(), [path, recognizer = readers.recognizer] {
            return PaperToApp::readPicture(path, *recognizer);
        });
    // Taken up in a later turn, also when the file could not be read at once: the card says
    // "Reading the paper…" until the click that started the reading has been handled.
    const auto lines = co_await resultInALaterTurn(std::move(recognising));
    // A picture that was read but held no lines counts as a failure too, so makeApp() is never
    // given an empty list.
    std::optional<QString> problem;
    if (!lines)
        problem = PaperToApp::description(lines.error());
    else if (lines->isEmpty())
        problem = PaperToApp::Failure::nothingFound().description();
    if (problem) {
        if (sheet) sheet->paperReadingEndedWith(problem);
        co_return;
    }
    auto making = PaperToApp::makeApp(*lines, true, readers.model);
    const auto made = co_await making;
    if (!made) {
        if (sheet) sheet->paperReadingEndedWith(PaperToApp::description(made.error()));
        co_return;
    }
    // The sheet is not needed here: if it was closed during the reading, the app is still opened.
    // Whether it goes into this window is decided by apply() now, so a project begun in the
    // meantime is kept and the paper gets another window. Without a store or sessions the result
    // is dropped.
    if (store) {
        const PaperToApp::Paper& paper = made->paper;
        std::optional<std::pair<qsizetype, qsizetype>> table;
        // The columns decide whether there is a table to speak of; rows without columns are not
        // mentioned.
        if (!paper.tableColumns.isEmpty()) table = {{paper.tableColumns.size(), paper.tableRows.size()}};
        // What was read goes with the design, to the console of the window that shows it.
        ProjectSessions::Launch::Project launch{made->result.project, {}};
        const auto note = [&](ActivityLog::Kind kind, const QString& message, qint64 indent) {
            ActivityLog::Entry entry;
            entry.time = store->clock()->now();
            entry.kind = kind;
            entry.message = message;
            entry.indent = indent;
            launch.notes << entry;
        };
        // The summary comes first at indent 0, and the notes from making the app follow one step
        // in, beneath it.
        note(ActivityLog::Kind::success, paperSummary(QFileInfo(path).fileName(), paper.title, paper.fields.size(), table),
             0);
        for (const QString& line : made->result.notes) note(ActivityLog::Kind::info, line, 1);
        if (sessions) apply(*store, windows, *sessions, {launch});
    }
    // apply() may have closed the sheet just before this, so its pointer is checked once more.
    if (sheet) sheet->paperReadingEndedWith(std::nullopt);
}

// Each way out of readPaper() that still has a sheet ends here; otherwise the card would stay
// disabled. No problem means success and brings the usual detail back. The signal comes last, so a
// listener finds the card already usable.
void NewProjectSheet::paperReadingEndedWith(std::optional<QString> problem)
{
    m_readingPaper = false;
    m_paperProblem = std::move(problem);
    refreshPaperCard();
    emit paperReadingEnded();
}

// A problem takes the place of the detail, while the title goes back to the usual one so the card
// invites another try. During a reading the usual detail shows, as photographPaper() has cleared
// the old problem.
void NewProjectSheet::refreshPaperCard()
{
    auto* card = static_cast<Card*>(m_paperCard);
    card->setTexts(m_readingPaper ? u"Reading the paper…"_qs : paperCardTitle,
                   m_paperProblem.value_or(paperCardDetail));
    card->setEnabled(!m_readingPaper);
}

// In a window that already has a project the choice of folder is left to the queued launch.
// Otherwise the panel runs on this store, with the flag cleared beforehand.
void NewProjectSheet::open()
{
    if (!m_store.isPlaceholder()) return launch({ProjectSessions::Launch::OpenFile{}});
    m_store.setIsPlaceholder(false);
    // When the panel opens nothing, both the flag and the active sheet are put back, so the user
    // is at the cards again.
    if (!m_store.showOpenPanel()) {
        m_store.setIsPlaceholder(true);
        m_store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
    }
}

} // namespace kv
