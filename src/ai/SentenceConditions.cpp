// Reading the condition of an "if" sentence: the control it is about and the test.
#include "ai/SentenceParser.h"

#include "core/authoring/SentenceText.h"
#include "core/models/objects/KScrollForm.h"
#include "preview/TestSentenceParser.h"

#include <QRegularExpression>

namespace kv::SentenceParser {

using Test = ActionCondition::Test;

// Finds the control first and gives null without one, since a test needs a subject. The word lists
// are then tried from top to bottom and the first hit decides, so their order is part of the
// result. For emptiness, on and off, selection and equality a negation picks the opposite test:
// "Name is not empty" gives isNotEmpty.
ActionConditionPtr readCondition(const QString& condition, const KScreenPtr& screen,
                                 const KelvasterProject& project)
{
    // Entries with spaces around them are meant as whole words and rely on the spaces added to `t`
    // below.
    static const QStringList negationWords{u" nicht "_qs, u" not "_qs, u"kein "_qs, u"isn't"_qs, u"n't "_qs};
    static const QStringList emptyWords{u"leer"_qs, u"empty"_qs, u"nichts"_qs, u"blank"_qs};
    static const QStringList onWords{u" an "_qs,         u" ein "_qs,         u" on "_qs,
                                     u"angeschaltet"_qs, u"eingeschaltet"_qs, u"aktiv"_qs};
    static const QStringList offWords{u" aus "_qs, u" off "_qs, u"ausgeschaltet"_qs};
    static const QStringList greaterWords{u"größer"_qs,  u"grösser"_qs,   u"mehr als"_qs,
                                          u"greater"_qs, u"more than"_qs, u" > "_qs};
    static const QStringList lessWords{u"kleiner"_qs, u"weniger als"_qs, u"less than"_qs, u" < "_qs};
    static const QStringList selectedWords{u"ausgewählt"_qs, u"gewählt"_qs, u"selected"_qs, u"markiert"_qs};
    static const QRegularExpression number(u"\\d+([.,]\\d+)?"_qs,
                                           QRegularExpression::UseUnicodePropertiesOption);

    KelvasterObjectPtr subject;
    if (const auto found = TestSentenceParser::findAnyControl(condition, screen, project))
        subject = found->object;
    else
        subject = impliedControl(condition, screen);
    if (!subject) return nullptr;

    // The added spaces let " not " or " on " match at the very start or end of the condition too.
    const QString t = u' ' + condition.toLower() + u' ';
    const bool negated = containsAnyWord(negationWords, t);
    // Takes the first number and writes a decimal comma as a point: "more than 2,5" gives "2.5".
    // Without a number the value is empty.
    const auto numberIn = [&] {
        const auto match = number.match(t);
        return match.hasMatch() ? match.captured(0).replace(u',', u'.') : QString();
    };

    Test test = Test::isEmpty;
    QString value;
    if (containsAnyWord(emptyWords, t)) {
        test = negated ? Test::isNotEmpty : Test::isEmpty;
    } else if (containsAnyWord(onWords, t)) {
        test = negated ? Test::isOff : Test::isOn;
    } else if (containsAnyWord(offWords, t)) {
        test = negated ? Test::isOn : Test::isOff;
    } else if (containsAnyWord(greaterWords, t)) {
        test = Test::isGreater;
        value = numberIn();
    } else if (containsAnyWord(lessWords, t)) {
        test = Test::isLess;
        value = numberIn();
    } else if (containsAnyWord(selectedWords, t)) {
        test = negated ? Test::hasNoSelection : Test::hasSelection;
    } else if (const auto quoted = SentenceText::firstQuote(condition)) {
        // The quote is read from the condition as typed, not from `t`, so the compared value keeps
        // its capitals.
        test = negated ? Test::notEquals : Test::equals;
        value = *quoted;
    } else {
        // No test word and no quote: naming the control alone asks whether it holds something.
        test = negated ? Test::isEmpty : Test::isNotEmpty;
    }
    return std::make_shared<ActionCondition>(subject->id, test, value);
}

// Stands in when no control is named. "Field" counts only if the form has exactly one text field,
// as several would be ambiguous; a list or a switch is simply the first of its kind. With several
// text fields the list and switch words still get their turn.
KelvasterObjectPtr impliedControl(const QString& condition, const KScreenPtr& screen)
{
    if (!screen || !screen->scrollForm) return nullptr;
    const auto& fields = screen->scrollForm->fields;
    const QString s = condition.toLower();
    const auto textFields = textFieldObjects(fields);
    if ((s.contains(u"feld"_qs) || s.contains(u"field"_qs)) && textFields.size() == 1)
        return textFields.first();
    if (s.contains(u"liste"_qs) || s.contains(u"list"_qs))
        if (const auto lists = listBoxObjects(fields); !lists.isEmpty()) return lists.first();
    if (s.contains(u"schalter"_qs) || s.contains(u"switch"_qs))
        for (const auto& field : fields)
            if (field->kind() == ObjectKind::switchControl) return field;
    return nullptr;
}

} // namespace kv::SentenceParser
