/*
 * Matches a free-form sentence against the names and wording of a project's objects, and finds
 * screens and list boxes related to a control or screen. To name a control, sentence and names are
 * both lowered, each possible name found in the sentence is scored, and the best score wins.
 * Searches follow the project's own order, after the given screen where one is preferred. Objects
 * and screens are compared by id rather than by pointer. Nothing here changes the project, and a
 * search that runs out of fallbacks returns null.
 */
#include "core/preview/TestSentenceParser.h"

#include "core/models/objects/KBarButton.h"
#include "core/models/objects/KButton.h"
#include "core/models/objects/KLabel.h"
#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KScrollForm.h"
#include "core/models/objects/KSwitch.h"
#include "core/models/objects/KTabItem.h"
#include "core/models/objects/KTextField.h"
#include "core/models/project/KelvasterProject.h"

namespace kv {

namespace {

// Covers lower case only, with the German umlauts and sharp s, so the text must be lowered first;
// an upper-case letter would count as a word boundary.
bool isWordLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'\u00e4' || c == u'\u00f6' ||
           c == u'\u00fc' || c == u'\u00df';
}

bool containsWholeWord(const QString& text, const QString& word)
{
    // A hit inside a longer word doesn't end the search: in "playlist list" the first "list"
    // follows a y and is passed over, the second counts. Only the neighbours are tested, so a
    // caption of several words matches as a phrase.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        if ((at == 0 || !isWordLetter(text.at(at - 1))) &&
            (end >= text.size() || !isWordLetter(text.at(end))))
            return true;
    }
    return false;
}

// Containers are left out, though the buttons and tab items on them can still be named.
bool isNamedByWords(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::screen:
    case ObjectKind::scrollForm:
    case ObjectKind::navigationBar:
    case ObjectKind::tabBar:
        return false;
    default:
        return true;
    }
}

// The names a person may call the object by.
QStringList candidateNames(const KelvasterObject& object)
{
    QStringList names{object.name};
    switch (object.kind()) {
    case ObjectKind::button:
        names.append(static_cast<const KButton&>(object).caption);
        break;
    case ObjectKind::barButton:
        names.append(static_cast<const KBarButton&>(object).caption);
        break;
    case ObjectKind::textField:
    case ObjectKind::textArea: {
        const auto& field = static_cast<const KTextField&>(object);
        // The placeholder may end up listed twice or be empty. Neither matters: an equal score
        // never replaces the first hit, and controlNamed passes over names shorter than two
        // characters.
        names.append(field.caption.isEmpty() ? field.placeholder : field.caption);
        names.append(field.placeholder);
        break;
    }
    case ObjectKind::label:
        names.append(static_cast<const KLabel&>(object).text);
        break;
    case ObjectKind::switchControl:
        names.append(static_cast<const KSwitch&>(object).caption);
        break;
    case ObjectKind::picker:
        names.append(static_cast<const KPicker&>(object).caption);
        break;
    case ObjectKind::tabItem:
        names.append(static_cast<const KTabItem&>(object).caption);
        break;
    default:
        break;
    }
    const QString kindWord = object.kindName();
    // Offers the name without its kind word if at least three characters remain: for a kind word
    // Button, ButtonSave also gives Save, but Button12 gives nothing extra.
    if (object.name.startsWith(kindWord) && object.name.size() > kindWord.size() + 2)
        names.append(object.name.mid(kindWord.size()));
    return names;
}

bool isFavoured(ObjectKind kind)
{
    return kind == ObjectKind::listBox || kind == ObjectKind::barButton || kind == ObjectKind::button ||
           kind == ObjectKind::textField;
}

bool holds(const KScreen& screen, const KelvasterObject& object)
{
    for (const auto& candidate : screen.allObjects())
        if (candidate->id == object.id) return true;
    return false;
}

std::shared_ptr<KListBox> firstListBox(const KScreen& screen)
{
    if (!screen.scrollForm) return nullptr;
    // Only the form's own list of fields is looked at, and its order decides which list box is
    // first.
    for (const auto& field : screen.scrollForm->fields)
        if (field->kind() == ObjectKind::listBox) return std::static_pointer_cast<KListBox>(field);
    return nullptr;
}

// One matching step in any handler of any object is enough, whether it opens the target or
// presents it as a modal.
bool opens(const KScreen& opener, const KScreen& target)
{
    for (const auto& object : opener.allObjects())
        for (const auto& handler : object->handlers)
            for (const auto& step : handler->steps)
                if ((step->verb == ActionVerb::openScreen || step->verb == ActionVerb::presentModal) &&
                    step->targetObjectID == target.id)
                    return true;
    return false;
}

} // namespace

// Case counts, and parts of words match too: "art" is found in "start".
bool containsAnyWord(const QStringList& words, const QString& text)
{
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
    // Areas take the place of tabs. Without areas, only the first screen that has a tab bar is
    // used, even if that bar has no items.
    if (!project.areas.isEmpty()) {
        QStringList areas;
        for (const auto& area : project.areas)
            areas.append(area->name);
        out += u"; its areas are "_qs + areas.join(u", "_qs);
    } else {
        for (const auto& screen : project.screens) {
            if (!screen->tabBar) continue;
            QStringList captions;
            for (const auto& item : screen->tabBar->items)
                captions.append(item->caption);
            if (!captions.isEmpty()) out += u"; its tabs are "_qs + captions.join(u", "_qs);
            break;
        }
    }
    return out + u"; it has "_qs + QString::number(project.screens.size()) + u" screens."_qs;
}

KelvasterObjectPtr TestSentenceParser::controlNamed(const QString& sentence, const KScreenPtr& screen,
                                                    const KelvasterProject& project)
{
    const QString lowered = sentence.toLower();
    QList<KScreenPtr> order;
    if (screen) order.append(screen);
    // Comparing ids keeps the given screen from being searched twice when the project lists it
    // too.
    for (const auto& other : project.screens)
        if (!screen || other->id != screen->id) order.append(other);

    KelvasterObjectPtr best;
    qsizetype bestScore = -1;
    for (const auto& place : order) {
        const bool onGivenScreen = screen && place->id == screen->id;
        for (const auto& object : place->allObjects()) {
            if (!isNamedByWords(object->kind())) continue;
            for (const QString& name : candidateNames(*object)) {
                if (name.size() < 2 || !containsWholeWord(lowered, name.toLower())) continue;
                // Each character is worth two points and each bonus one. On the given screen a
                // button called Save scores 8 + 1 + 1 = 10, the same as a five-letter label
                // elsewhere, and the tie goes to the one found first, on the given screen. One
                // bonus alone can't outweigh an extra character.
                const qsizetype score =
                    2 * name.size() + (isFavoured(object->kind()) ? 1 : 0) + (onGivenScreen ? 1 : 0);
                if (score > bestScore) {
                    best = object;
                    bestScore = score;
                }
            }
        }
    }
    return best;
}

KScreenPtr TestSentenceParser::screenOfControl(const KelvasterObject& control,
                                               const KelvasterProject& project, const KScreenPtr& screen)
{
    // The given screen is only a fallback: a project screen that holds the control wins over it.
    for (const auto& candidate : project.screens)
        if (holds(*candidate, control)) return candidate;
    if (screen) return screen;
    return project.screens.isEmpty() ? nullptr : project.screens.first();
}

std::shared_ptr<KListBox> TestSentenceParser::likelyListBox(const KScreenPtr& screen,
                                                            const KelvasterProject& project)
{
    if (screen) {
        if (auto list = firstListBox(*screen)) return list;
        for (const auto& opener : project.screens)
            if (opens(*opener, *screen)) {
                if (auto list = firstListBox(*opener)) return list;
                // Only the first opener gets this preference; if it has no list box, the search
                // starts over with all project screens in their order.
                break;
            }
    }
    for (const auto& candidate : project.screens)
        if (auto list = firstListBox(*candidate)) return list;
    return nullptr;
}

} // namespace kv
