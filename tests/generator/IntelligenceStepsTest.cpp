// The statements of the verbs of the on-device language services, dictation and speech.

#include "GeneratorSupport.h"

#include "generator/steps/StepEmitters.h"

#include "core/models/objects/KListBox.h"
#include "core/models/objects/KPicker.h"
#include "core/models/objects/KTextArea.h"
#include "core/models/objects/KTextField.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::generatortest;

namespace {

// One screen with its app, from which each test asks for the generated lines of a single step.
// Members are initialised in the order they are declared, so `home` has to stand before the
// objects placed on it, and those before `app`; moved further down, it would be used while still
// unset.
struct Inbox
{
    KScreenPtr home = screen(u"Inbox"_qs);
    std::shared_ptr<KTextField> answer = place<KTextField>(home, u"Answer"_qs);
    std::shared_ptr<KPicker> mood = place<KPicker>(home, u"Mood"_qs, QStringList{u"Happy"_qs, u"Sad"_qs});
    std::shared_ptr<KListBox> notes = place<KListBox>(home, u"Notes"_qs, u"Notes"_qs);
    KelvasterProjectPtr app = project(u"Mail"_qs, {home});

    // The column order matters to the tests: Text comes first, so it is the column a list is
    // ordered by when the step names none.
    explicit Inbox(IntelligenceFallback fallback = IntelligenceFallback::skip)
    {
        app->appSettings.intelligenceFallback = fallback;
        app->schema.tables = {table(u"Notes"_qs, {u"Text"_qs, u"Topic"_qs})};
    }

    // The analysis is built anew on each call, so a change a test makes to the project between two
    // calls, such as unbinding the list or adding a screen, shows in the next lines.
    QStringList code(ActionVerb verb, const std::function<void(ActionRule&)>& setup = {}) const
    {
        const SwiftGenerator analysis(*app);
        return swiftgen::stepCode(analysis, *step(verb, setup), *home, {}).lines;
    }
};

// Gives a setup for `code()` that fills the step's target, text and option; leaving the option out
// keeps it unset, which is how the cases reach each verb's default.
std::function<void(ActionRule&)> on(const KelvasterObject& target, const QString& value,
                                    std::optional<QString> option = {})
{
    // The id is taken out first so that the closure copies just the id; naming `target` inside it
    // would make `[=]` copy the whole object.
    const QUuid id = target.id;
    return [=](ActionRule& r) {
        r.targetObjectID = id;
        r.stringValue = value;
        r.option = option;
    };
}

// The step's text is read when the step runs, before the task that waits for the model.
// The steps after a model verb wait for its answer, as in the preview.
QStringList textTask(const QString& value, const QString& call, const QString& context = {})
{
    // An empty `context` leaves its line out. For Swift's empty string pass the two quote
    // characters, as "ask without a table" does: that is not empty here, so `let context = ""` is
    // expected.
    QStringList read{u"let text = "_qs + value};
    if (!context.isEmpty()) read.append(u"let context = "_qs + context);
    // Text and note are tested apart, so an outcome without text leaves the field as it was and
    // can still show its note. The target is fixed to `inbox.answer`, so these lines fit steps
    // aimed at that field.
    return read + QStringList{u"let outcome = await "_qs + call, u"if let text = outcome.text { inbox.answer = text }"_qs,
                              u"if let note = outcome.note { notice = note }"_qs};
}

} // namespace

// An empty list of expected lines means the step writes no code at all: a translation with no
// target, or a classification aimed at a field that has no options to choose from.
TEST(IntelligenceSteps, TextVerbsAndShortVerbs)
{
    Inbox i;
    // With no option set, translate and speak fall back to "device", while rewrite and ask pass an
    // empty string.
    const VerbCase cases[] = {
        {"translate into the phone's language", ActionVerb::translate, on(*i.answer, u"Hallo"_qs),
         textTask(u"\"Hallo\""_qs, u"Intelligence.translate(text, to: \"device\")"_qs)},
        {"translate into French", ActionVerb::translate, on(*i.answer, u"Hallo"_qs, u"fr"_qs),
         textTask(u"\"Hallo\""_qs, u"Intelligence.translate(text, to: \"fr\")"_qs)},
        {"summarise", ActionVerb::summarize, on(*i.answer, u"Long"_qs, u"Short"_qs),
         textTask(u"\"Long\""_qs, u"Intelligence.summarize(text, length: \"Short\")"_qs)},
        {"rewrite without a tone", ActionVerb::rewrite, on(*i.answer, u"Hey"_qs),
         textTask(u"\"Hey\""_qs, u"Intelligence.rewrite(text, tone: \"\")"_qs)},
        {"ask without a table", ActionVerb::ask, on(*i.answer, u"Why?"_qs),
         textTask(u"\"Why?\""_qs, u"Intelligence.ask(text, about: context, form: \"\")"_qs, u"\"\""_qs)},
        {"ask about a table", ActionVerb::ask,
         [&](ActionRule& r) {
             // The table's rows become the context: a heading line, then at most 60 rows, one per
             // line. A row with the text Rain and the topic Weather reads "Rain | Weather".
             on(*i.answer, u"Why?"_qs, u"One word"_qs)(r);
             r.targetTable = u"Notes"_qs;
         },
         textTask(u"\"Why?\""_qs, u"Intelligence.ask(text, about: context, form: \"One word\")"_qs,
                  u"([\"Text | Topic\"] + database.notes.prefix(60).map { [$0.text, $0.topic].joined(separator: "
                  u"\" | \") }).joined(separator: \"\\n\")"_qs)},
        {"sentiment",
         ActionVerb::sentiment,
         on(*i.answer, u"Great"_qs),
         {u"inbox.answer = Intelligence.sentiment(of: \"Great\")"_qs}},
        {"language",
         ActionVerb::detectLanguage,
         on(*i.answer, u"Grüezi"_qs),
         {u"inbox.answer = Intelligence.language(of: \"Grüezi\")"_qs}},
        {"dictate",
         ActionVerb::dictate,
         on(*i.answer, {}, u"de"_qs),
         {u"Intelligence.dictate(language: \"de\") { said in"_qs,
          u"    if let said { self.inbox.answer = said }"_qs, u"}"_qs}},
        {"speak in the phone's language",
         ActionVerb::speak,
         [](ActionRule& r) { r.stringValue = u"Hi"_qs; },
         {u"Intelligence.speak(\"Hi\", language: \"device\")"_qs}},
        {"order a list by likeness",
         ActionVerb::findSimilar,
         [&](ActionRule& r) {
             // The ranking holds positions in `sorting`, not rows: with two rows, [1, 0] puts the
             // second one first, and a position of 5 is dropped by `compactMap` rather than read
             // out of range.
             on(*i.notes, u"rain"_qs)(r);
             r.columnName = u"Topic"_qs;
         },
         {u"let sorting = inbox.notes"_qs,
          u"let ranking = Intelligence.similar(to: \"rain\", among: sorting.map(\\.topic))"_qs,
          u"inbox.notes = ranking.compactMap { sorting.indices.contains($0) ? sorting[$0] : nil }"_qs,
          u"inbox.notesSelection = nil"_qs}},
        {"order by the first column",
         ActionVerb::findSimilar,
         on(*i.notes, u"rain"_qs),
         {u"let sorting = inbox.notes"_qs,
          u"let ranking = Intelligence.similar(to: \"rain\", among: sorting.map(\\.text))"_qs,
          u"inbox.notes = ranking.compactMap { sorting.indices.contains($0) ? sorting[$0] : nil }"_qs,
          u"inbox.notesSelection = nil"_qs}},
        {"translate into nothing", ActionVerb::translate, [](ActionRule& r) { r.stringValue = u"x"_qs; }, {}},
        {"classify into a text field", ActionVerb::classify, on(*i.answer, u"x"_qs), {}},
    };
    expectVerbLines(i, cases);

    // This has to follow the table of cases, whose findSimilar steps need the list still bound.
    // Without a table there is no column to compare by, so no lines are expected.
    i.notes->boundTable.reset();
    EXPECT_TRUE(i.code(ActionVerb::findSimilar, on(*i.notes, u"rain"_qs)).isEmpty()) << "an unbound list";
}

// Under stop, a verb that waits for the model begins with a guard that returns, so neither it nor
// the steps after it run. Sentiment is called without `await` and gets no guard.
TEST(IntelligenceSteps, TheStopFallbackGuardsTheModelVerbsOnly)
{
    const Inbox i(IntelligenceFallback::stop);
    // The verb's title goes through `literal`, which gives the Swift string with its quotes, so a
    // retitled verb does not break this test.
    const QString guard = u"guard Intelligence.ready(for: "_qs +
                          SwiftGenerator::literal(title(ActionVerb::summarize)) +
                          u", alert: { alert = $0 }) else { return }"_qs;
    EXPECT_EQ(i.code(ActionVerb::summarize, on(*i.answer, u"Long"_qs)),
              QStringList{guard} + textTask(u"\"Long\""_qs, u"Intelligence.summarize(text, length: \"\")"_qs));
    EXPECT_EQ(i.code(ActionVerb::sentiment, on(*i.answer, u"Great"_qs)),
              QStringList{u"inbox.answer = Intelligence.sentiment(of: \"Great\")"_qs});
    // `value(0)` gives an empty string for an empty list, so a step that wrote nothing fails the
    // comparison instead of reading past the end.
    for (const auto fallback : {IntelligenceFallback::skip, IntelligenceFallback::simple}) {
        const Inbox other(fallback);
        EXPECT_EQ(other.code(ActionVerb::summarize, on(*other.answer, u"Long"_qs)).value(0), u"let text = \"Long\""_qs);
    }
}

TEST(IntelligenceSteps, ClassifyPicksTheMatchingOption)
{
    // The picker is taken from the same Inbox that generates the code, because the step finds its
    // target by id.
    const auto lines = [](IntelligenceFallback fallback, std::optional<QString> option) {
        const Inbox i(fallback);
        return i.code(ActionVerb::classify, on(*i.mood, u"I love it"_qs, option));
    };
    // The picker's state is a position, not a text: the answer "sad" matches Sad regardless of
    // case and sets `mood` to 1. The `if` is left open here, as each case below closes it in its
    // own way.
    const QStringList head = {
        u"let text = \"I love it\""_qs, u"let options = inbox.moodOptions"_qs,
        u"let outcome = await Intelligence.classify(text, into: options)"_qs,
        u"if let answer = outcome.text, let index = options.firstIndex(where: "
        u"{ $0.compare(answer, options: .caseInsensitive) == .orderedSame }) {"_qs,
        u"    inbox.mood = index"_qs};
    const QStringList tail = {u"if let note = outcome.note { notice = note }"_qs};
    EXPECT_EQ(lines(IntelligenceFallback::skip, std::nullopt), head + QStringList{u"}"_qs} + tail);
    // The added branch covers both no answer and an answer that matches no option. It asks for a
    // non-empty list first, since position 0 would point at nothing in an empty one.
    EXPECT_EQ(lines(IntelligenceFallback::skip, u"First option"_qs),
              (head + QStringList{u"} else if !options.isEmpty {"_qs, u"    inbox.mood = 0"_qs, u"}"_qs} + tail));
    EXPECT_EQ(lines(IntelligenceFallback::stop, std::nullopt).value(0),
              u"guard Intelligence.ready(for: \"Classify\", alert: { alert = $0 }) else { return }"_qs);
}

TEST(IntelligenceSteps, ExtractFillsTheFormsTextFields)
{
    // The form is a second screen, added to the project before `code()` analyses it. The step runs
    // on the Inbox screen but writes into the form's state, `contact`.
    const auto lines = [](IntelligenceFallback fallback) {
        Inbox i(fallback);
        const auto form = screen(u"Contact Screen"_qs);
        // Name and label differ on purpose: the property comes from the name, `contact.phone`,
        // while the simple way looks for the label, "Telephone". Street Address has no label, so
        // its name serves for both.
        place<KTextField>(form, u"Phone"_qs, QString(), u"Telephone"_qs);
        place<KTextArea>(form, u"Street Address"_qs);
        // A picker is no text field, so no expected line below mentions Kind.
        place<KPicker>(form, u"Kind"_qs);
        i.app->screens.append(form);
        return i.code(ActionVerb::extract, [&](ActionRule& r) {
            r.sourceObjectID = form->id;
            r.stringValue = u"Call 555"_qs;
        });
    };
    // A value the model leaves out or returns empty does not overwrite what the form already
    // holds.
    const QStringList model = {
        u"let text = \"Call 555\""_qs,
        u"if let filled = await Intelligence.extract(text, as: ContactScreenExtraction.self) {"_qs,
        u"    if let value = filled.phone, !value.isEmpty { contact.phone = value }"_qs,
        u"    if let value = filled.streetAddress, !value.isEmpty { contact.streetAddress = value }"_qs};
    const QStringList skipped = {u"} else if Intelligence.fallback == .skip {"_qs,
                                 u"    notice = \"Extract skipped — the device's model is not available.\""_qs,
                                 u"}"_qs};
    EXPECT_EQ(lines(IntelligenceFallback::skip), model + skipped);
    // Stop puts its guard in front and keeps the remaining lines the same as under skip, including
    // the branch that tests the fallback at run time.
    EXPECT_EQ(
        lines(IntelligenceFallback::stop),
        QStringList{u"guard Intelligence.ready(for: \"Extract\", alert: { alert = $0 }) else { return }"_qs} +
            model + skipped);
    // The results are looked up by the very strings passed in `wanted`, so both places must spell
    // a label alike. The notice stands outside the lookups and is set even when no field was
    // found.
    EXPECT_EQ(lines(IntelligenceFallback::simple),
              (model +
               QStringList{
                   u"} else {"_qs,
                   u"    let simple = Intelligence.simpleFields(in: text, wanted: "
                   u"[\"Telephone\", \"Street Address\"])"_qs,
                   u"    if let value = simple[\"Telephone\"] { contact.phone = value }"_qs,
                   u"    if let value = simple[\"Street Address\"] { contact.streetAddress = value }"_qs,
                   u"    notice = \"Extract ran the simple way — phone, e-mail, date and address "
                   u"only.\""_qs,
                   u"}"_qs}));
}
