/*
 * Matches the words of a sentence against the names in a project and hands back the control, tile,
 * screen, list box or table they point to. The finders lowercase the sentence, try each candidate
 * name as a whole word and keep the longest. findSubject first blanks out the design's own names,
 * so that "list" or "table" counts only as the person's word, and then chooses between list, table
 * and control. openerOf and screenAfterTap read no text but follow the steps of handlers. The
 * state shared between calls is a chain of held design texts per thread; the design must not
 * change while one is held.
 */
#include "preview/TestSentenceParser.h"

#include "core/values/TextRules.h"
#include "core/models/objects/KAreaGrid.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/AppArea.h"
#include "core/models/project/KelvasterProject.h"
#include "preview/AppTestRunner.h"
#include "core/models/project/ProjectWalk.h"

namespace kv {

namespace {

// Expects lowercased text, since capitals do not count as letters here. Because umlauts do count,
// "men" is not found as a whole word in "menü".
bool isControlWordLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'\u00e4' || c == u'\u00f6' ||
           c == u'\u00fc' || c == u'\u00df';
}

// Narrower than the set for controls: in a search for a screen, umlauts and ß count as word
// boundaries.
bool isScreenWordLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// Whether the word stands in the text with no word letter right before or after it.
template <typename IsWordLetter>
bool containsWholeWord(const QString& text, const QString& word, IsWordLetter isWordLetter)
{
    // A find inside a longer word does not end the search: in "table tab" the word "tab" fails at
    // 0, where "l" follows, and is accepted at 6. An empty word would count as found, so callers
    // drop names that are too short first.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        if ((at == 0 || !isWordLetter(text.at(at - 1))) &&
            (end >= text.size() || !isWordLetter(text.at(end))))
            return true;
    }
    return false;
}

bool isNamedByWords(ObjectKind kind)
{
    return !isScreenFrame(kind);
}

// The texts a person may call the object by, in the order they are tried.
QStringList candidateNames(const KelvasterObject& object)
{
    // Entries may be empty or repeat each other; callers filter by length. The cast below relies
    // on each kind that isTextEntry accepts being a KTextField.
    QStringList names{object.name, AppTestRunner::visibleLabel(object)};
    if (isTextEntry(object.kind())) names.append(static_cast<const KTextField&>(object).placeholder);
    // The name without its kind word counts only when at least three characters remain: with the
    // kind word "Label", "LabelTotal" also answers to "Total", but "LabelNr" gives nothing more.
    const QString kindWord = object.kindName();
    if (object.name.startsWith(kindWord) && object.name.size() > kindWord.size() + 2)
        names.append(object.name.mid(kindWord.size()));
    return names;
}

// In a strict search this decides whether a control is considered at all, otherwise it is worth
// one point in findControl's score. A new preference without a case here favours no control.
bool isPreferred(ObjectKind kind, TestSentenceParser::Preference preference)
{
    using P = TestSentenceParser::Preference;
    using K = ObjectKind;
    switch (preference) {
    case P::tapPreferred:
        return kind == K::button || kind == K::tabItem || kind == K::barButton || kind == K::listBox;
    case P::typePreferred:
        return isTextEntry(kind);
    case P::switchPreferred:
        return kind == K::switchControl;
    case P::choicePreferred:
        return kind == K::picker || kind == K::listBox;
    case P::tabPreferred:
        return kind == K::tabItem;
    case P::anyControl:
        return true;
    case P::listPreferred:
        return kind == K::listBox;
    case P::valuePreferred:
        return kind == K::listBox || kind == K::label || kind == K::photoGrid || isTextEntry(kind) ||
               kind == K::picker || kind == K::switchControl || kind == K::calendar;
    case P::askPreferred:
        return kind == K::button || kind == K::listBox || kind == K::barButton || isTextEntry(kind);
    }
    return false;
}

KScreenPtr screenWithID(const KelvasterProject& project, const std::optional<QUuid>& id)
{
    if (!id) return nullptr;
    for (const auto& screen : project.screens)
        if (screen->id == *id) return screen;
    return nullptr;
}

bool returns(const ActionRule& step)
{
    return step.verb == ActionVerb::goBack || step.verb == ActionVerb::dismissModal;
}

// The first screen shown by one of the steps.
KScreenPtr firstShown(const QList<ActionRulePtr>& steps, const KelvasterProject& project)
{
    // A step whose target is not set or not in the project is passed over and the search goes on.
    // Calls to modules are not followed here; screenAfterTap does that itself.
    for (const auto& step : steps)
        if (opensScreen(step->verb))
            if (auto screen = screenWithID(project, step->targetObjectID)) return screen;
    return nullptr;
}

// Looks only at the form's own fields, in their order, and not at anything nested inside them.
// Null when the screen has no form.
std::shared_ptr<KListBox> firstListBox(const KScreen& screen)
{
    if (!screen.scrollForm) return nullptr;
    for (const auto& field : screen.scrollForm->fields)
        if (field->kind() == ObjectKind::listBox) return std::static_pointer_cast<KListBox>(field);
    return nullptr;
}

} // namespace

bool containsAnyWord(const QStringList& words, const QString& text)
{
    // Case counts, so text and words must be lowercased alike beforehand. An empty list of words
    // gives false.
    for (const QString& word : words)
        if (text.contains(word)) return true;
    return false;
}

QString appSentence(const KelvasterProject& project)
{
    QString out = u"The app is \""_qs + project.appSettings.shownName(project.name) + u'"';
    QStringList tables;
    for (const auto& table : project.schema.tables)
        tables.append(table.name);
    if (!tables.isEmpty()) out += u", about "_qs + tables.join(u", "_qs);
    if (!project.areas.isEmpty()) {
        QStringList areas;
        for (const auto& area : project.areas)
            areas.append(area->name);
        out += u"; its areas are "_qs + areas.join(u", "_qs);
    } else {
        // Tabs are named only for a project without areas. The first screen with a tab bar speaks
        // for the whole app, and the search ends there even when that bar has no items.
        for (const auto& screen : project.screens) {
            if (!screen->tabBar) continue;
            QStringList captions;
            for (const auto& item : screen->tabBar->items)
                captions.append(item->caption);
            if (!captions.isEmpty()) out += u"; its tabs are "_qs + captions.join(u", "_qs);
            break;
        }
    }
    return out + u"; it has "_qs + countedNoun(project.screens.size(), u"screen", u"screens") + u'.';
}

namespace TestSentenceParser {

bool containsAny(const QString& text, const QStringList& words)
{
    return containsAnyWord(words, text);
}

namespace {
// The innermost holder on this thread; the others are reached through m_outer. Each thread has its
// own chain, so no lock is needed.
thread_local HeldDesignTexts* heldTexts = nullptr;
}

// The texts are gathered before this holder joins the chain, so an outer holder of the same
// project supplies them without a new walk. Only the project's address is kept and compared, so a
// holder must not outlast its project.
HeldDesignTexts::HeldDesignTexts(const KelvasterProject& project)
    : m_project(&project), m_texts(designTexts(project)), m_outer(heldTexts)
{
    heldTexts = this;
}

HeldDesignTexts::~HeldDesignTexts()
{
    // Holders must end in the reverse order of their making and on the same thread, as local
    // variables do; otherwise the chain would point to a holder that is gone.
    heldTexts = m_outer;
}

// Hands over each text untouched, including empty and repeated ones; trimming, lowercasing and
// dropping repeats are left to the receiver.
void eachDesignText(const KelvasterProject& project, bool pickerOptions, const std::function<void(const QString&)>& take)
{
    for (const auto& screen : project.screens) {
        take(screen->name);
        take(screen->title);
        for (const auto& object : screen->allObjects()) {
            take(object->name);
            take(AppTestRunner::visibleLabel(*object));
            if (isTextEntry(object->kind())) take(static_cast<const KTextField&>(*object).placeholder);
            if (pickerOptions && object->kind() == ObjectKind::picker)
                for (const QString& option : static_cast<const KPicker&>(*object).options)
                    take(option);
        }
    }
    for (const auto& area : project.areas)
        take(area->name);
    for (const auto& table : project.schema.tables) {
        take(table.name);
        for (const QString& column : table.columnNames())
            take(column);
    }
}

QStringList designTexts(const KelvasterProject& project)
{
    // The whole chain is searched, so a holder for another project made in between does not hide
    // an outer one for this project.
    for (const HeldDesignTexts* held = heldTexts; held; held = held->m_outer)
        if (held->m_project == &project) return held->m_texts;
    QStringList texts;
    eachDesignText(project, false, [&](const QString& text) {
        if (text.size() >= 2) texts.append(text.trimmed().toLower());
    });
    // The longest first, each once: gathered by length, which a sort of thousands of texts at
    // every sentence would cost more than the reading itself.
    QSet<QString> seen;
    QList<QStringList> byLength;
    for (QString& text : texts) {
        // The length is tested again because trimming can shorten a text: " a" has two characters
        // when gathered but only one here.
        if (text.size() < 2 || seen.contains(text)) continue;
        seen.insert(text);
        // The index is the length itself: a first text of five characters grows the list to six
        // buckets, 0 to 5. The text is moved into its bucket only after the set has taken its own
        // copy.
        if (byLength.size() <= text.size()) byLength.resize(text.size() + 1);
        byLength[text.size()].append(std::move(text));
    }
    QStringList longestFirst;
    for (auto length = byLength.rbegin(); length != byLength.rend(); ++length)
        longestFirst.append(*length);
    return longestFirst;
}

QString withoutDesignTexts(const QString& lowered, const KelvasterProject& project, const QSet<QString>& keep)
{
    QString out = lowered;
    // The order from longest to shortest matters: if "open" were blanked first, "open tickets"
    // would no longer be found and "tickets" would stay behind as if the person had written it.
    // Entries of keep must be lowercase to match.
    for (const QString& text : designTexts(project)) {
        if (keep.contains(text)) continue;
        for (qsizetype at = out.indexOf(text); at >= 0; at = out.indexOf(text, at + 1)) {
            const qsizetype end = at + text.size();
            if ((at > 0 && isControlWordLetter(out.at(at - 1))) || (end < out.size() && isControlWordLetter(out.at(end))))
                continue;
            // As many blanks as characters keep the length and every position unchanged, so the
            // search can go on from at + 1 and the words around the gap do not run together.
            out.replace(at, text.size(), QString(text.size(), u' '));
        }
    }
    return out;
}

std::optional<ControlMatch> findControl(const QString& text, const KScreenPtr& screen,
                                        const KelvasterProject& project, bool strict, Preference preference)
{
    // The added blanks let a name that itself ends in a space, such as "Save ", match at the very
    // end of the sentence.
    const QString haystack = u' ' + text.toLower() + u' ';
    QList<KScreenPtr> order;
    // The current screen goes first because place 0 earns a point below and earlier finds keep
    // ties; the id check stops it from being searched twice.
    if (screen) order.append(screen);
    for (const auto& other : project.screens)
        if (!screen || other->id != screen->id) order.append(other);

    std::optional<ControlMatch> best;
    qsizetype bestScore = -1;
    for (qsizetype place = 0; place < order.size(); ++place) {
        for (const auto& object : order.at(place)->allObjects()) {
            if (!isNamedByWords(object->kind())) continue;
            const bool preferred = isPreferred(object->kind(), preference);
            for (const QString& name : candidateNames(*object)) {
                if (name.size() < 2) continue;
                const QString words = name.toLower();
                if (!containsWholeWord(haystack, words, isControlWordLetter)) continue;
                if (strict && !preferred) continue;
                // Each character counts two, each bonus one. A favoured control with a four-letter
                // name at place 0 scores 8 + 1 + 1 = 10, the same as a five-letter name with
                // neither bonus, and keeps the tie as the earlier find. A lead of two characters
                // outweighs both bonuses.
                const qsizetype score = 2 * words.size() + (preferred ? 1 : 0) + (place == 0 ? 1 : 0);
                if (score > bestScore) {
                    best = ControlMatch{object, words};
                    bestScore = score;
                }
            }
        }
    }
    return best;
}

QStringList namesOf(const KelvasterObject& object)
{
    QStringList names;
    // The same minimum of two characters as in findControl. A name may appear twice, for instance
    // when name and label agree.
    for (const QString& name : candidateNames(object))
        if (name.size() >= 2) names.append(name.toLower());
    return names;
}

std::optional<ControlMatch> findAnyControl(const QString& text, const KScreenPtr& screen,
                                           const KelvasterProject& project)
{
    // With anyControl each control gets the same bonus, so only the length of the name and the
    // place of the screen decide.
    return findControl(text, screen, project, false, Preference::anyControl);
}

std::optional<TapTarget> findTapTarget(const QString& text, const KScreenPtr& screen,
                                       const KelvasterProject& project)
{
    const QString haystack = u' ' + text.toLower() + u' ';
    QList<KScreenPtr> order;
    if (screen) order.append(screen);
    for (const auto& other : project.screens)
        if (!screen || other->id != screen->id) order.append(other);
    for (const auto& place : order) {
        std::optional<TapTarget> best;
        // Starting at 1 means a name needs at least two characters, and it keeps empty names away
        // from the word search. A later name of equal length does not replace an earlier one.
        qsizetype bestLength = 1;
        const auto consider = [&](const QString& name, TapTarget target) {
            const QString words = name.toLower();
            if (words.size() <= bestLength || !containsWholeWord(haystack, words, isControlWordLetter)) return;
            best = std::move(target);
            bestLength = words.size();
        };
        for (const auto& object : place->allObjects()) {
            // A grid is reached only through the areas it shows; the continue keeps its own name
            // and label from being matched.
            if (object->kind() == ObjectKind::areaGrid) {
                for (const auto& area : static_cast<const KAreaGrid&>(*object).shownAreas(project.areas))
                    consider(area->name, TapTarget{object, place, area});
                continue;
            }
            if (!isPreferred(object->kind(), Preference::tapPreferred)) continue;
            for (const QString& name : candidateNames(*object))
                consider(name, TapTarget{object, place, nullptr});
        }
        // Returning after each screen, not at the end, lets a short name on the current screen win
        // over a longer one elsewhere, unlike in findControl.
        if (best) return best;
    }
    return std::nullopt;
}

KScreenPtr findScreen(const QString& text, const KelvasterProject& project)
{
    const QString haystack = u' ' + text.toLower() + u' ';
    KScreenPtr best;
    qsizetype bestLength = -1;
    for (const auto& screen : project.screens) {
        // Six is the length of "Screen": "ScreenOrders" also answers to "Orders". The prefix is
        // compared with its capital, and without it the rest stays empty.
        const QString rest = screen->name.startsWith(u"Screen"_qs) ? screen->name.mid(6) : QString();
        for (const QString& name : {screen->name, screen->title, rest}) {
            // Also drops the empty rest and empty titles. Screen names need three characters, one
            // more than control names.
            if (name.size() < 3) continue;
            const QString words = name.toLower();
            if (!containsWholeWord(haystack, words, isScreenWordLetter)) continue;
            if (words.size() > bestLength) {
                best = screen;
                bestLength = words.size();
            }
        }
    }
    return best;
}

KScreenPtr openerOf(const QUuid& screenID, const KelvasterProject& project)
{
    KScreenPtr opener;
    const bool opened = walkScreenHandlers(project.screens, [&](const KScreenPtr& screen, const KelvasterObjectPtr&, const EventHandlerPtr& handler) {
        // Set for each handler visited, so after a walk without a match it still holds the last
        // screen seen; only the walk's result tells whether it counts. A step without a target
        // never equals the id.
        opener = screen;
        return std::ranges::any_of(handler->steps, [&](const ActionRulePtr& step) {
            return opensScreen(step->verb) && step->targetObjectID == screenID;
        });
    });
    return opened ? opener : nullptr;
}

KelvaModulePtr moduleWithID(const KelvasterProject& project, const std::optional<QUuid>& id)
{
    if (!id) return nullptr;
    for (const auto& module : project.modules)
        if (module->id == *id) return module;
    return nullptr;
}

KScreenPtr screenOf(const KelvasterObject& object, const KelvasterProject& project,
                    const KScreenPtr& fallback)
{
    if (auto screen = project.screenContaining(object.id)) return screen;
    if (fallback) return fallback;
    // Null only when there is neither a fallback nor a single screen in the project.
    return project.screens.isEmpty() ? nullptr : project.screens.first();
}

std::shared_ptr<KListBox> listToCheck(const KScreenPtr& screen, const KelvasterProject& project)
{
    if (screen) {
        if (auto list = firstListBox(*screen)) return list;
        // Goes back one screen only; the opener's own opener is not asked before the search turns
        // to the whole project.
        if (auto opener = openerOf(screen->id, project))
            if (auto list = firstListBox(*opener)) return list;
    }
    for (const auto& candidate : project.screens)
        if (auto list = firstListBox(*candidate)) return list;
    return nullptr;
}

std::optional<Subject> findSubject(const QString& clause, const KScreenPtr& screen,
                                   const KelvasterProject& project)
{
    const QString lowered = clause.toLower();
    // "List" and "table" are the person's words, not parts of a name ("LabelListBoxInvoices").
    // A control called "List" is still the person's word.
    static const QSet<QString> kept{u"list"_qs, u"liste"_qs, u"lists"_qs, u"table"_qs, u"tabelle"_qs};
    const QString ownWords = withoutDesignTexts(lowered, project, kept);
    const bool speaksOfList = ownWords.contains(u"list"_qs);
    if (speaksOfList) {
        if (auto list = listToCheck(screen, project)) {
            // The word "list" alone stands for the most likely list box. If the clause names a
            // list box itself, this is skipped and the named one is found further down.
            if (!findControl(clause, screen, project, true, Preference::listPreferred))
                return Subject{list, std::nullopt, ownWords.contains(u"liste"_qs) ? u"liste"_qs : u"list"_qs};
        }
    }

    const DatabaseTable* named = nullptr;
    // A plain substring is enough here, and the longest name wins: "itemprice" holds both "item"
    // and "itemprice", and the second is taken. The pointer refers into the project's own list and
    // is copied into the result.
    for (const auto& table : project.schema.tables)
        if (lowered.contains(table.name.toLower()) &&
            (!named || table.name.toLower().size() > named->name.toLower().size()))
            named = &table;

    // The person's word "table" puts the table ahead of a control of the same name. Both words are
    // tested because "tabelle" does not contain "table".
    if (named && (ownWords.contains(u"tabelle"_qs) || ownWords.contains(u"table"_qs)))
        return Subject{nullptr, *named, named->name.toLower()};

    std::optional<ControlMatch> found;
    if (speaksOfList) found = findControl(clause, screen, project, true, Preference::listPreferred);
    // Without the word "table", a control that shows a value goes before a table: if a label and a
    // table are both called "Orders", the label is the subject. The table is the last resort.
    if (!found) found = findControl(clause, screen, project, true, Preference::valuePreferred);
    if (found) return Subject{found->object, std::nullopt, found->words};
    if (named) return Subject{nullptr, *named, named->name.toLower()};
    return std::nullopt;
}

// Each write to screen is followed at once by a return, so current and screen may be the same
// variable.
void screenAfterTap(const KelvasterObject& tapped, const KScreenPtr& current, const KelvasterProject& project,
                    KScreenPtr& screen)
{
    // A tab's linked screen goes before its handlers; a link that is not set or not in the project
    // falls through to them.
    if (tapped.kind() == ObjectKind::tabItem)
        if (auto linked = screenWithID(project, static_cast<const KTabItem&>(tapped).linkedScreenID)) {
            screen = linked;
            return;
        }
    // Handlers are tried in order, and the first that leads somewhere decides. Within one, its own
    // opening steps come first, then those of the modules it calls, then a step back.
    for (const auto& handler : tapped.handlers) {
        if (auto shown = firstShown(handler->steps, project)) {
            screen = shown;
            return;
        }
        QList<KelvaModulePtr> called;
        for (const auto& step : handler->steps)
            if (auto module = moduleWithID(project, step->moduleID)) called.append(module);
        for (const auto& step : handler->steps) {
            if (step->verb != ActionVerb::callModule) continue;
            // Modules are entered one level deep: a module called from within this one is not
            // followed.
            if (auto module = moduleWithID(project, step->moduleID))
                if (auto shown = firstShown(module->steps, project)) {
                    screen = shown;
                    return;
                }
        }
        bool goesBack = std::any_of(handler->steps.begin(), handler->steps.end(),
                                    [](const ActionRulePtr& step) { return returns(*step); });
        for (const auto& module : called)
            goesBack = goesBack || std::any_of(module->steps.begin(), module->steps.end(),
                                               [](const ActionRulePtr& step) { return returns(*step); });
        // A step back counts only when nothing was opened, and it names no target. The first
        // screen found to open the current one stands in for it; without such a screen the next
        // handler is tried.
        if (goesBack && current)
            if (auto opener = openerOf(current->id, project)) {
                screen = opener;
                return;
            }
    }
}

} // namespace TestSentenceParser

} // namespace kv
