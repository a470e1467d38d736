/*
 * Builds a column of clickable cards and turns a click into a change of the window's store or a
 * request for another window. The constructor binds cards to closures through makeCard. Those that
 * start a project call launch, which either queues the choice for a new window or fills this one,
 * depending on the store's placeholder flag. The sheet leaves the screen by way of the store's
 * active sheet, and the typed name waits in m_name until a starter card is clicked.
 */
#include "designer/NewProjectSheet.h"

#include "core/values/TextRules.h"
#include "designer/ChromeButton.h"
#include "designer/FieldKit.h"
#include "designer/Hairline.h"
#include "designer/SheetFrame.h"
#include "designer/StoreLaunches.h"
#include "designer/Symbol.h"
#include "designer/Theme.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kv {

namespace {

// One choice: a symbol, a title over a detail, on a rounded card that takes the click anywhere.
class Card final : public QAbstractButton
{
public:
    // The title is held twice: as the button's own text, by which the sheet finds the card, and in
    // a label, which is what a person sees.
    Card(const QString& symbol, bool isProminent, const QString& title, const QString& detail,
         QWidget* parent)
        : QAbstractButton(parent), m_isProminent(isProminent)
    {
        // A button's labels would otherwise draw in the button-text colour, not in their own.
        setBackgroundRole(QPalette::Window);
        // This text is not drawn, since paintEvent replaces the button's painting; cardTitles()
        // and card() read it.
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
        // The fixed box gives the words of every card the same left edge, whatever the glyph's
        // width: 12 of margin, 26 of glyph and 12 of spacing put it at 50.
        glyph->setFixedSize(26, 26);
        glyph->setAlignment(Qt::AlignCenter);
        row->addWidget(glyph, 0, Qt::AlignTop);
        auto* words = new QVBoxLayout;
        words->setSpacing(3);
        m_title = Theme::label(title, Theme::Font::strong, Theme::Colour::ink, this);
        words->addWidget(m_title);
        m_detail = Theme::label(detail, Theme::Font::note, Theme::Colour::inkTertiary, this);
        m_detail->setObjectName(u"detail"_qs);
        m_detail->setWordWrap(true);
        words->addWidget(m_detail);
        row->addLayout(words, 1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // Changes the button text together with the visible title, so from then on card() finds this
    // card only under the new title.
    void setTexts(const QString& title, const QString& detail)
    {
        setText(title);
        m_title->setText(title);
        m_detail->setText(detail);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // Draws the fill, the edge and, when disabled, a veil. Qt paints the child labels afterwards,
    // on top of all three.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // Half a unit in on each side puts the 1-wide edge inside the widget and on pixel centres:
        // a card 100 wide gets an outline from 0.5 to 99.5, neither cut off nor blurred.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(shape, Theme::colour(Theme::Colour::panel, this));
        QColor edge = m_isProminent ? Theme::accent() : Theme::colour(Theme::Colour::stroke, this);
        if (m_isProminent) edge.setAlphaF(0.4f);
        painter.setPen(QPen(edge, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPath(shape);
        // A grey at 60 of 255, about 24 percent, dims the fill and the edge; the labels keep their
        // strength.
        if (!isEnabled()) painter.fillPath(shape, QColor(128, 128, 128, 60));
    }

private:
    // Fixed at construction; it picks the accent colour for the glyph and, at 40 percent, for the
    // edge.
    bool m_isProminent = false;
    // Both labels are children of the card and deleted with it; the pointers are kept for
    // setTexts.
    QLabel* m_title = nullptr;
    QLabel* m_detail = nullptr;
};

// The header's buttons are buttons too; only the cards are choices.
QList<Card*> cardsUnder(const QObject& sheet)
{
    // Card has no Q_OBJECT macro, so findChildren cannot tell it from other buttons. The search
    // takes every button at any depth, and the dynamic_cast picks out the cards.
    QList<Card*> found;
    for (auto* button : sheet.findChildren<QAbstractButton*>())
        if (auto* card = dynamic_cast<Card*>(button)) found << card;
    return found;
}

} // namespace

// The fallback is the same text as the field's placeholder, so an emptied field shows the very
// name it will give.
QString NewProjectSheet::chosenName(const QString& typed)
{
    // The view points into typed, which is why the result is turned into a string of its own.
    const QStringView trimmed = trimBlanks(typed);
    return trimmed.isEmpty() ? u"My App"_qs : trimmed.toString();
}

// Drops only the last suffix: "/work/My.Shop.kelvaster" gives "My.Shop". The path must not end in
// a slash, as it would then have no file name to take.
QString NewProjectSheet::recentTitle(const QString& folder)
{
    return QFileInfo(folder).completeBaseName();
}

// With the home folder /home/me, a project /home/me/work/Shop.kelvaster reads "~/work", while
// /home/me2/Shop.kelvaster keeps its full "/home/me2".
QString NewProjectSheet::recentDetail(const QString& folder, const QString& home)
{
    QString parent = QFileInfo(folder).absolutePath();
    // Only a leading home folder is shortened: the same text further on is part of another path.
    const QString homePath = QDir::cleanPath(home);
    // cleanPath has dropped a trailing slash, so the one added here is the only one, and it makes
    // the home folder match as a whole name. A home of "/" is passed over, so that a project right
    // under the root is not shown as "~".
    if (!homePath.isEmpty() && homePath != u"/"_qs &&
        (parent == homePath || parent.startsWith(homePath + u'/')))
        parent = u"~"_qs + parent.mid(homePath.size());
    return u"What you had open last — "_qs + parent;
}

// The store and the sessions are held by reference and have to outlive the sheet. The sections are
// added from top to bottom as they are shown, and the frame is finished last.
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
    // Without a recent project this card is left out and "Open…" comes first. The folder only
    // supplies the card's words: the launch carries no path.
    if (const auto recent = m_store.recentProjectURL())
        openCards << makeCard(u"clock.arrow.circlepath"_qs, true, recentTitle(*recent),
                              recentDetail(*recent, QDir::homePath()),
                              [this] { launch({ProjectSessions::Launch::Recent{}}); });
    openCards << makeCard(u"folder"_qs, false, u"Open…"_qs, u"Pick a .kelvaster folder."_qs,
                          [this] { open(); });
    frame.addSection(u"Open"_qs, u"A project folder you already have."_qs, openCards);

    m_nameField = new InspectorTextField(u"My App"_qs, false, body);
    m_nameField->setObjectName(u"name"_qs);
    // Text set from code raises no textEdited, so m_name is not written back here.
    m_nameField->setText(m_name);
    // The text is kept as typed, blanks included. Trimming it at each key would lose the blank
    // between two words while the second is still to come.
    connect(m_nameField, &InspectorTextField::textEdited, this,
            [this](const QString& typed) { m_name = typed; });
    items->addWidget(new InspectorRow(u"Name"_qs, m_nameField, body));

    auto* paper =
        makeCard(u"doc.viewfinder"_qs, false, u"Photograph a paper form"_qs,
                 u"A picture of a delivery note, a timesheet, an order form: the Mac reads it, the "
                 u"fields become a form with Save and Cancel, the table becomes a table. Offline, on "
                 u"this Mac, nothing leaves it."_qs,
                 {});
    // Reading a photographed form needs the text recogniser, which this build does not have yet; the
    // card says so where its reading problems are shown.
    connect(static_cast<Card*>(paper), &QAbstractButton::clicked, this, [paper] {
        static_cast<Card*>(paper)->setTexts(u"Photograph a paper form"_qs,
                                            u"Reading paper forms is not part of this build yet."_qs);
    });
    frame.addSection(
        u"Design it with AI"_qs,
        u"Describe what the app is for, in a window of its own: it asks back, shows the screens as they "
        u"form, "
        u"and hands you an ordinary project — screens, tables and steps you can see and change, not code you "
        u"cannot read."_qs,
        {makeCard(
             u"sparkles"_qs, true, u"Design with AI"_qs,
             u"Opens the design window. Needs your own Anthropic key; the rounds are yours to look at before "
             u"anything is made."_qs,
             [this] { designWithAI(); }),
         paper});

    // The starter is captured by value because the closure outlives this call. The name is read at
    // the click, so what counts is the text in the field then, not when the card was made.
    auto starterCard = [this](ProjectStarter starter) {
        // The card's words come from the starter's table row, so its title, by which card() finds
        // it, is the starter's raw text.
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

// The card is made as a child of the sheet. An empty action is allowed: the click then does
// nothing here, and the caller can connect a handler of its own to the returned card.
QWidget* NewProjectSheet::makeCard(const QString& symbol, bool isProminent, const QString& title,
                                   const QString& detail, std::function<void()> action)
{
    auto* card = new Card(symbol, isProminent, title, detail, this);
    // The action moves into the connection and lives as long as that does; with the sheet as
    // context, it cannot run once the sheet is gone.
    connect(card, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    return card;
}

// Both are set by hand, because the field's signal follows typing only.
void NewProjectSheet::setName(const QString& name)
{
    m_name = name;
    m_nameField->setText(name);
}

QStringList NewProjectSheet::cardTitles() const
{
    QStringList titles;
    for (auto* card : cardsUnder(*this))
        titles << card->text();
    return titles;
}

// Titles are compared exactly, so "Open…" needs the single ellipsis character, not three dots. The
// first match wins, and an unknown title gives null.
QAbstractButton* NewProjectSheet::card(const QString& title) const
{
    for (auto* card : cardsUnder(*this))
        if (card->text() == title) return card;
    return nullptr;
}

// Nothing is hidden or deleted here: the store's active sheet is set to none, and a store that has
// none is left alone.
void NewProjectSheet::closeSheet()
{
    if (m_store.activeSheet()) m_store.setActiveSheet(std::nullopt);
}

// The placeholder flag stays as it was, so a window without a project still counts as one after
// the sheet is gone.
void NewProjectSheet::cancel()
{
    closeSheet();
}

void NewProjectSheet::designWithAI()
{
    // A callback that was not given is skipped, and the sheet closes all the same.
    if (m_windows.openWindow) m_windows.openWindow(u"ai-design"_qs);
    closeSheet();
}

void NewProjectSheet::launch(const ProjectSessions::Launch& launch)
{
    using L = ProjectSessions::Launch;
    if (!m_store.isPlaceholder()) {
        // The launch is queued before the window is asked for, since the window is told only the
        // id. This window's own project is not touched.
        const QUuid id = m_sessions.enqueue(launch);
        if (m_windows.openProjectWindow) m_windows.openProjectWindow(id);
        closeSheet();
        return;
    }
    m_store.setIsPlaceholder(false);
    if (const auto* starter = std::get_if<L::Starter>(&launch.value)) {
        StoreLaunches::newProject(m_store, starter->starter, starter->name);
    } else if (const auto* project = std::get_if<L::Project>(&launch.value)) {
        StoreLaunches::useDesign(m_store, project->project);
    } else if (std::holds_alternative<L::Example>(launch.value)) {
        StoreLaunches::openExample(m_store);
    } else if (std::holds_alternative<L::Vidozo>(launch.value)) {
        StoreLaunches::openVidozo(m_store);
    } else if (std::holds_alternative<L::Recent>(launch.value)) {
        m_store.openRecentProject();
        // Whether the recent project opened is judged by the document folder. With none, the
        // window becomes a placeholder again and the early return keeps the sheet up for another
        // choice.
        if (!m_store.documentURL()) {
            m_store.setIsPlaceholder(true);
            return;
        }
    } else if (std::holds_alternative<L::AddressBook>(launch.value)) {
        StoreLaunches::openAddressBook(m_store);
    }
    closeSheet();
}

void NewProjectSheet::open()
{
    // A window that has a project shows no panel of its own; it passes the choice on as a launch.
    if (!m_store.isPlaceholder()) return launch({ProjectSessions::Launch::OpenFile{}});
    m_store.setIsPlaceholder(false);
    if (!m_store.showOpenPanel()) {
        // When the panel yields nothing, the flag and the sheet both come back, so the person can
        // choose again.
        m_store.setIsPlaceholder(true);
        m_store.setActiveSheet(ProjectStore::ActiveSheet::newProject);
    }
}

} // namespace kv
