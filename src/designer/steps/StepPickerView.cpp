/*
 * Builds a searchable list of steps and hands the chosen ones to a callback. The constructor sets
 * up the search bar and an empty scroll area; refresh() then fills it, and runs again when the
 * search text, the store's revision or project, or the open family changes. It never patches rows:
 * it builds a new content widget from the store's current project and swaps it in. Clicks on steps
 * end in pick(), those on family headers in toggleFamily(). The store must hold a project before
 * the view is constructed, because refresh() dereferences it at once.
 */
#include "designer/steps/StepPickerView.h"

#include "core/authoring/NewStep.h"
#include "core/authoring/StepSearch.h"
#include "core/authoring/StepsByKind.h"
#include "core/authoring/TriggerPhrase.h"
#include "core/authoring/suggestions/StepRecipes.h"
#include "core/authoring/suggestions/StepSuggestions.h"
#include "core/models/project/KelvasterProject.h"
#include "designer/kit/Symbol.h"
#include "designer/kit/Theme.h"
#include "designer/steps/StepPickerRow.h"
#include "store/ProjectStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kv {

namespace {

constexpr int pickerFoundLimit = 8;
constexpr int pickerTileMinimum = 104;
constexpr int pickerTileSpacing = 6;

// The recipe tiles in adaptive columns of at least 104 points, 6 apart.
class StepPickerTileGrid : public QWidget
{
public:
    // The tiles arrive without a parent; adopting them here makes the grid own them. They sit in
    // no layout, which is why resizeEvent() has to place them.
    explicit StepPickerTileGrid(QList<StepPickerRow*> tiles) : m_tiles(std::move(tiles))
    {
        for (auto* tile : m_tiles) tile->setParent(this);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        if (m_tiles.isEmpty()) return 0;
        // Rounds up to whole rows: 7 tiles at width 330 stand in 3 columns, and (7 + 3 - 1) / 3
        // gives 3 rows, with two gaps between them.
        const int rows = (int(m_tiles.size()) + columns(width) - 1) / columns(width);
        return rows * tileHeight() + (rows - 1) * pickerTileSpacing;
    }
    QSize sizeHint() const override { return {3 * pickerTileMinimum + 2 * pickerTileSpacing, heightForWidth(330)}; }
    QSize minimumSizeHint() const override { return {pickerTileMinimum, heightForWidth(pickerTileMinimum)}; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const int count = columns(width());
        // The gaps are taken off first and the rest is shared evenly. At width 330 that is (330 -
        // 12) / 3 = 106 a tile, so the tile at index 4 lands in column 1 of row 1, at x = 112.
        const int tileWidth = (width() - (count - 1) * pickerTileSpacing) / count;
        for (int index = 0; index < m_tiles.size(); ++index)
            m_tiles.at(index)->setGeometry((index % count) * (tileWidth + pickerTileSpacing),
                                           (index / count) * (tileHeight() + pickerTileSpacing), tileWidth,
                                           tileHeight());
    }

private:
    static int columns(int width)
    {
        // The last column needs no gap after it, so one gap is added to the width before dividing:
        // 324 holds three columns, 323 only two. The lower bound of 1 keeps a very narrow width
        // from causing a division by zero in the callers.
        return std::max(1, (width + pickerTileSpacing) / (pickerTileMinimum + pickerTileSpacing));
    }
    int tileHeight() const { return m_tiles.isEmpty() ? 0 : m_tiles.first()->sizeHint().height(); }

    QList<StepPickerRow*> m_tiles;
};

} // namespace

StepPickerView::StepPickerView(ProjectStore& store, StepOwner owner, KScreenPtr screen, ObjectKind verbKind,
                               Picked onPicked, bool embedded, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_owner(owner),
      m_screen(std::move(screen)),
      m_verbKind(verbKind),
      m_onPicked(std::move(onPicked)),
      m_embedded(embedded)
{
    setObjectName(QStringLiteral("stepPicker"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::colour(Theme::Colour::panel, this));
    setPalette(colours);

    auto* bar = new QWidget(this);
    bar->setAutoFillBackground(true);
    QPalette barColours = bar->palette();
    barColours.setColor(QPalette::Window, Theme::colour(Theme::Colour::field, this));
    bar->setPalette(barColours);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 9, 12, 9);
    barLayout->setSpacing(8);
    auto* glass = Theme::label(Symbol::glyph(QStringLiteral("magnifyingglass")), Theme::Font::body,
                               Theme::Colour::inkSecondary, bar);
    glass->setProperty("systemImage", QStringLiteral("magnifyingglass"));
    m_search = new QLineEdit(bar);
    m_search->setObjectName(QStringLiteral("stepPickerSearch"));
    // The interface speaks English; that German words find steps too is said beside it, not mixed
    // into the hint, which the field's width cut after "f" besides.
    m_search->setPlaceholderText(QStringLiteral("In your own words: save, photo, go back …"));
    m_search->setToolTip(QStringLiteral("English or German words find a step: save or speichern, photo or foto."));
    m_search->setFrame(false);
    QFont searchFont = m_search->font();
    searchFont.setPointSizeF(12);
    m_search->setFont(searchFont);
    barLayout->addWidget(glass);
    barLayout->addWidget(m_search, 1);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes from the search field straight to the first row it found.
    m_scroll->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);
    // On its own, the catalogue is as wide as its tiles need; it is as tall as a screen lets it be,
    // up to its usual height, and its rows scroll in what is left.
    if (!m_embedded) {
        setFixedWidth(420);
        setMinimumHeight(leastHeight);
        setMaximumHeight(usualHeight);
        resize(420, usualHeight);
    }

    // All three signals rebuild the whole list. The first refresh() has to stay after the widgets
    // are made, since it reads m_search and m_scroll.
    connect(m_search, &QLineEdit::textChanged, this, &StepPickerView::refresh);
    connect(&m_store, &ProjectStore::revisionChanged, this, &StepPickerView::refresh);
    connect(&m_store, &ProjectStore::projectChanged, this, &StepPickerView::refresh);
    refresh();
}

StepPickerView::~StepPickerView() = default;

QSize StepPickerView::sizeHint() const
{
    return m_embedded ? QWidget::sizeHint() : QSize(420, usualHeight);
}

QList<StepOffer> StepPickerView::recipes(const StepOwner& owner, const KScreenPtr& screen,
                                         const KelvasterProject& project)
{
    return StepRecipes::recipes(owner, screen, project);
}

// The whole typed text is looked for inside a search word or the verb's raw name, not word by
// word: "pho" is found in "photo", "a photo" is not. An empty text hits every candidate. Search
// words are compared as they stand, so one with capitals would not match the lower-cased text.
QList<ActionVerb> StepPickerView::foundVerbs(const QString& query, ObjectKind verbKind)
{
    const QString text = query.toLower().trimmed();
    const auto candidates = otherVerbs(verbKind);
    QList<ActionVerb> found;
    for (const auto verb : allCases<ActionVerb>()) {
        if (!candidates.contains(verb)) continue;
        bool hit = text.isEmpty();
        for (const auto& word : searchWords(verb))
            if (!hit && word.contains(text)) hit = true;
        if (!hit && rawText(verb).toLower().contains(text)) hit = true;
        if (hit) found.append(verb);
    }
    return found;
}

// The object is looked up by its id each time, so a new name shows at the next refresh. A module,
// or an object no longer in the project, gets the plain heading.
QString StepPickerView::likelyTitle() const
{
    if (!m_owner.isModule())
        if (const auto object = m_store.project()->object(m_owner.id))
            return QStringLiteral("Likely when ") + object->name + u' ' + phrase(m_owner.trigger, object->kind());
    return QStringLiteral("Likely here");
}

void StepPickerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first showing of a standalone picker moves the keyboard to the search field; a
    // later one leaves the focus where it is, and an embedded picker never takes it here.
    if (!m_embedded && !m_focusedOnce) {
        m_focusedOnce = true;
        m_search->setFocus(Qt::OtherFocusReason);
    }
}

void StepPickerView::toggleFamily(ActionVerbGroup group)
{
    // At most one family is open: choosing another closes the one before, and choosing the open
    // one closes it.
    m_openFamily = m_openFamily == group ? std::nullopt : std::optional(group);
    refresh();
}

void StepPickerView::pick(const QList<ActionRulePtr>& steps)
{
    if (m_onPicked) m_onPicked(steps);
}

// The heading does two jobs: as given, it names the section widget so that row() can find it; in
// upper case it is the label that sectionTitles() collects. The section gets no parent here, but
// adding it to the column makes it a direct child of the content, which row() relies on.
void StepPickerView::addSection(QVBoxLayout* column, const QString& heading, QWidget* body)
{
    auto* section = new QWidget;
    section->setObjectName(heading);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* title = new QLabel(heading.toUpper(), section);
    title->setObjectName(QStringLiteral("sectionHeading"));
    title->setFont(Theme::trackedFont());
    Theme::setInk(title, Theme::colour(Theme::Colour::inkSecondary, this));
    layout->addWidget(title);
    if (body) layout->addWidget(body);
    column->addWidget(section);
}

QWidget* StepPickerView::offerRows(const QList<StepOffer>& offers)
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (const auto& offer : offers) {
        auto* row = new StepPickerRow(StepPickerRow::Style::offer, offer.group, offer.title, offer.why, body);
        // The handler copies make, because the list of offers is a local of refresh() and gone by
        // the time of a click. make() is called only then, not while the rows are built.
        connect(row, &StepPickerRow::clicked, this, [this, make = offer.make] { pick(make()); });
        layout->addWidget(row);
    }
    return body;
}

QWidget* StepPickerView::recipeGrid(const QList<StepOffer>& offers)
{
    QList<StepPickerRow*> tiles;
    for (const auto& offer : offers) {
        auto* tile = new StepPickerRow(StepPickerRow::Style::tile, offer.group, offer.title, offer.why);
        connect(tile, &StepPickerRow::clicked, this, [this, make = offer.make] { pick(make()); });
        tiles.append(tile);
    }
    return new StepPickerTileGrid(tiles);
}

// When prefilled is given, a click hands over that step, made while the row was built. When it is
// null, catalogueStep() makes one at the click, from the project as it is then.
StepPickerRow* StepPickerView::verbRow(ActionVerb verb, const QString& title, ActionRulePtr prefilled, int indent)
{
    auto* row = new StepPickerRow(StepPickerRow::Style::verb, groupOf(verb), title, explanation(verb));
    row->setIndent(indent);
    row->setProperty("verb", rawText(verb));
    // The note appears only while the project lacks the capability. The click is connected all the
    // same, and nothing is added to the project here.
    if (const auto needed = neededCapability(verb); needed && !m_store.project()->hasCapability(*needed))
        row->setNote(QStringLiteral("asks for ") + kv::title(*needed).toLower());
    connect(row, &StepPickerRow::clicked, this, [this, verb, prefilled] {
        pick({prefilled ? prefilled : catalogueStep(verb)});
    });
    return row;
}

ActionRulePtr StepPickerView::catalogueStep(ActionVerb verb) const
{
    // A step taken from the catalogue works on the table its owner's form most likely writes, as
    // one offered for the object does; what it points at is left for the person to choose.
    auto step = ActionRule::make(verb);
    const auto& project = *m_store.project();
    // A module has no object to look up, so the app stands in for it. An object that is gone gives
    // null, and the step then keeps the table ActionRule::make() left it with.
    const KelvasterObjectPtr object = m_owner.isModule() ? project.app : project.object(m_owner.id);
    if (object) step->targetTable = freshStep(verb, *object, m_screen, project)->targetTable;
    return step;
}

QWidget* StepPickerView::everyStep(const KelvasterProject& project)
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const auto verbs = otherVerbs(m_verbKind);
    for (const auto group : allCases<ActionVerbGroup>()) {
        QList<ActionVerb> members;
        for (const auto verb : verbs)
            if (groupOf(verb) == group) members.append(verb);
        if (members.isEmpty()) continue;
        const bool open = m_openFamily == group;
        auto* header = new StepPickerRow(StepPickerRow::Style::familyHeader, group, staticText(enumRow(group).title),
                                         QString(), body);
        // The header gets the number of verbs even when closed, but the rows of a closed family
        // are not built at all, so rows() and row() do not find them.
        header->setFamilyState(int(members.size()), open);
        connect(header, &StepPickerRow::clicked, this, [this, group] { toggleFamily(group); });
        layout->addWidget(header);
        if (open)
            for (const auto verb : members) layout->addWidget(verbRow(verb, title(verb), nullptr, 28));
    }
    for (const auto& module : project.modules) layout->addWidget(moduleRow(*module, body));
    return body;
}

StepPickerRow* StepPickerView::moduleRow(const KelvaModule& module, QWidget* parent)
{
    auto* row = new StepPickerRow(StepPickerRow::Style::module, ActionVerbGroup::modules,
                                  QStringLiteral("Run ") + module.name, QString(), parent);
    // The module reference is only sure to hold during this call, so the handler keeps a copy of
    // the id.
    connect(row, &StepPickerRow::clicked, this, [this, id = module.id] {
        auto step = ActionRule::make(ActionVerb::callModule);
        step->moduleID = id;
        pick({step});
    });
    return row;
}

QList<KelvaModulePtr> StepPickerView::foundModules(const QString& query, const KelvasterProject& project)
{
    const QString text = query.trimmed();
    QList<KelvaModulePtr> found;
    // Unlike foundVerbs(), an empty text finds nothing here rather than everything.
    if (text.isEmpty()) return found;
    for (const auto& module : project.modules)
        if (module->name.contains(text, Qt::CaseInsensitive)) found.append(module);
    return found;
}

void StepPickerView::refresh()
{
    const auto& project = *m_store.project();
    // Undo brings back a project read from its snapshot: follow the screen of the same id.
    if (m_screen)
        if (const auto current = project.screen(m_screen->id)) m_screen = current;
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("stepPickerContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);

    const QString typed = m_search->text().trimmed();
    if (!typed.isEmpty()) {
        const auto found = foundVerbs(m_search->text(), m_verbKind);
        const auto modules = foundModules(m_search->text(), project);
        if (found.isEmpty() && modules.isEmpty()) {
            auto* none = new QLabel(QStringLiteral("Nothing by that word — the families below have everything."));
            QFont font = none->font();
            font.setPointSizeF(11);
            none->setFont(font);
            none->setWordWrap(true);
            Theme::setInk(none, Theme::colour(Theme::Colour::inkSecondary, this));
            addSection(column, QStringLiteral("Found"), none);
        } else {
            auto* body = new QWidget;
            auto* layout = new QVBoxLayout(body);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(2);
            // The limit is for verbs alone: with 11 verbs and 2 modules found, 8 verbs and both
            // modules are shown, 10 rows in all.
            for (const auto verb : found.mid(0, pickerFoundLimit))
                layout->addWidget(verbRow(verb, title(verb), nullptr, 0));
            // A module is found by its name, after the steps the words find.
            for (const auto& module : modules) layout->addWidget(moduleRow(*module, body));
            addSection(column, QStringLiteral("Found"), body);
        }
    } else {
        const auto offers = StepSuggestions::offers(m_owner, m_screen, project);
        if (!offers.isEmpty()) addSection(column, likelyTitle(), offerRows(offers));
        if (!m_owner.isModule())
            if (const auto object = project.object(m_owner.id)) {
                const auto suited = suitedVerbs(object->kind());
                if (!suited.isEmpty()) {
                    auto* body = new QWidget;
                    auto* layout = new QVBoxLayout(body);
                    layout->setContentsMargins(0, 0, 0, 0);
                    layout->setSpacing(2);
                    // These rows use the short title, as the heading already names the object, and
                    // carry a step prefilled for it, while the rows of the families leave that to
                    // catalogueStep().
                    for (const auto verb : suited)
                        layout->addWidget(verbRow(verb, shortTitle(verb), freshStep(verb, *object, m_screen, project), 0));
                    addSection(column, QStringLiteral("Everything ") + object->name + QStringLiteral(" can do"), body);
                }
            }
        addSection(column, QStringLiteral("Recipes"), recipeGrid(recipes(m_owner, m_screen, project)));
        auto* app = new QWidget;
        auto* appLayout = new QVBoxLayout(app);
        appLayout->setContentsMargins(0, 0, 0, 0);
        appLayout->setSpacing(2);
        const auto verbs = otherVerbs(m_verbKind);
        // Only app-wide verbs that this kind offers are kept, so the same verb can appear again
        // under its open family below with the same title; row() without a section returns the
        // earlier one.
        for (const auto verb : appWide())
            if (verbs.contains(verb)) appLayout->addWidget(verbRow(verb, title(verb), nullptr, 0));
        addSection(column, QStringLiteral("The app"), app);
        addSection(column, QStringLiteral("Every step"), everyStep(project));
    }
    column->addStretch(1);

    // setWidget() deletes the content it replaces at once, yet refresh() can be running inside a
    // click on one of its rows, such as a family header. Taking the old content out and deleting
    // it from the event loop lets that click finish. On the first call there is none.
    if (auto* old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(content);
    m_content = content;
    // The bar clamps the value to its range, so a list that became shorter stops at its own end.
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

QStringList StepPickerView::sectionTitles() const
{
    QStringList titles;
    if (!m_content) return titles;
    for (auto* label : m_content->findChildren<QLabel*>(QStringLiteral("sectionHeading"))) titles.append(label->text());
    return titles;
}

QList<StepPickerRow*> StepPickerView::rows() const
{
    if (!m_content) return {};
    return m_content->findChildren<StepPickerRow*>();
}

// The section is the heading as passed to addSection(), such as "Recipes", not the upper-case form
// sectionTitles() gives. A heading that is not shown yields null instead of a search through
// everything; without a heading, the first row with that title wins.
StepPickerRow* StepPickerView::row(const QString& title, const QString& section) const
{
    if (!m_content) return nullptr;
    QWidget* scope = m_content;
    if (!section.isEmpty()) {
        scope = m_content->findChild<QWidget*>(section, Qt::FindDirectChildrenOnly);
        if (!scope) return nullptr;
    }
    for (auto* row : scope->findChildren<StepPickerRow*>())
        if (row->title() == title) return row;
    return nullptr;
}

} // namespace kv
