/*
 * Runs the language tasks of the preview against a fake model that records its prompt and
 * instructions and returns a set reply, and against a fake translation session. The tests follow a
 * task from the wording sent to the model, through the reading of its reply, to the result the
 * caller gets, including the results for a missing model. Simple word rules are checked both
 * directly and as the way out when a reply cannot be read. Translations go to a hosted session if
 * it can serve the language, otherwise to the model.
 */
#include "PreviewSupport.h"
#include "support/FakeOnDeviceModel.h"

#include "preview/DeviceIntelligence.h"
#include "preview/LanguageRules.h"
#include "preview/TranslationBroker.h"

#include <gtest/gtest.h>

using namespace kv;
using namespace kv::test;

namespace {

// Its answer carries the language in brackets, as in "[en] Hallo", so a test can tell a
// translation by the session from one by the model. Both coroutines return without waiting for
// anything.
class FakeSession final : public TranslationBroker::Session
{
public:
    QString language;
    bool supports = true;
    QStringList translated;
    QString target() const override { return language; }
    QCoro::Task<std::optional<QString>> translate(QString text) override
    {
        translated.append(text);
        co_return u"["_qs + language + u"] "_qs + text;
    }
    QCoro::Task<bool> canTranslate(QString, QString wanted) override
    {
        // Only the wanted language is compared, with the session's own; the text plays no part.
        co_return supports&& wanted == language;
    }
};

// Members are built in the order they are declared and destroyed in reverse. The model and the
// broker therefore have to stand before the intelligence that is constructed from them.
struct Service
{
    std::shared_ptr<FakeModel> model = std::make_shared<FakeModel>();
    TranslationBroker broker;
    DeviceIntelligence intelligence{model, broker, nullptr};
};

} // namespace

TEST(DeviceIntelligence, TheModelIsToldWhatToDoWordForWord)
{
    Service s;
    // The blanks around the reply are there to show that the result is trimmed to "Fine."
    s.model->reply = u"  Fine.  "_qs;
    struct Case
    {
        IntelligenceResult result;
        QString prompt;
        QString instructions;
    };
    // The argument is evaluated before the body runs, so the task has finished by the time the
    // prompt and instructions are copied from the model.
    const auto asked = [&](IntelligenceResult result) {
        return Case{std::move(result), s.model->prompt, s.model->instructions};
    };
    // A braced list is evaluated from first to last, so each entry keeps its own prompt before the
    // next task overwrites it. No host has appeared at the broker, which is why both translations
    // reach the model.
    const Case cases[] = {
        asked(finish(s.intelligence.translate(u"Hallo"_qs, u"de"_qs))),
        asked(finish(s.intelligence.translate(u"Hallo"_qs, u"xx"_qs))),
        asked(finish(s.intelligence.summarize(u"T"_qs, SummaryLength::threePoints))),
        asked(finish(s.intelligence.rewrite(u"T"_qs, RewriteTone::brief))),
        asked(finish(s.intelligence.ask(u"How many?"_qs, QString(), AnswerShape::number))),
        asked(finish(s.intelligence.ask(u"How many?"_qs, u"A | B"_qs, AnswerShape::yesOrNo))),
    };
    // A known language code is spelled out as "German", an unknown one is passed on as "xx". A
    // question without context is sent bare; with context, both parts are labelled.
    const Case expected[] = {
        {IntelligenceResult::answer(u"Fine."_qs), u"Hallo"_qs,
         u"Translate the user's text into German. Answer with the translation only, keeping the tone and the formatting."_qs},
        {IntelligenceResult::answer(u"Fine."_qs), u"Hallo"_qs,
         u"Translate the user's text into xx. Answer with the translation only, keeping the tone and the formatting."_qs},
        {IntelligenceResult::answer(u"Fine."_qs), u"T"_qs,
         u"Summarize the user's text as three short bullet points, in the language of the text. Answer with the summary only."_qs},
        {IntelligenceResult::answer(u"Fine."_qs), u"T"_qs,
         u"Rewrite the user's text so it is as short as possible without losing facts, in the same language. Answer with the rewritten text only."_qs},
        {IntelligenceResult::answer(u"Fine."_qs), u"How many?"_qs,
         u"Answer the question. Answer with a number only."_qs},
        {IntelligenceResult::answer(u"Fine."_qs), u"Question: How many?\n\nContext:\nA | B"_qs,
         u"Answer the question from the context only. If the context does not say, say so. Answer with yes or no, then one short reason."_qs},
    };
    // The bound is the length of both arrays and has to change together with them.
    for (qsizetype i = 0; i < 6; ++i) {
        // Only the kind of the result is compared here; the next test compares the answer's text.
        EXPECT_EQ(cases[i].result.kind, expected[i].result.kind) << i;
        EXPECT_EQ(cases[i].prompt, expected[i].prompt) << i;
        EXPECT_EQ(cases[i].instructions, expected[i].instructions) << i;
    }
}

TEST(DeviceIntelligence, TheModelsAnswerReachesTheCaller)
{
    Service s;
    s.model->reply = u"  Fine.  "_qs;
    EXPECT_EQ(finish(s.intelligence.summarize(u"T"_qs, SummaryLength::oneSentence)),
              IntelligenceResult::answer(u"Fine."_qs));
}

TEST(DeviceIntelligence, AnswersAreReadAsTheTasksSay)
{
    Service s;
    // The JSON object is picked out of the words around it. The number 3 becomes the text "3",
    // null becomes an empty text, and "City", which the reply leaves out, gets no entry at all.
    s.model->reply = uR"(Sure: {"Name": "Ann", "Count": 3, "Note": null} - done)"_qs;
    const auto fields =
        finish(s.intelligence.extract(u"text"_qs, {u"Name"_qs, u"Count"_qs, u"Note"_qs, u"City"_qs}));
    EXPECT_EQ(fields.kind, IntelligenceResult::Kind::fields);
    EXPECT_EQ(fields.fields, (QHash<QString, QString>{
                                 {u"Name"_qs, u"Ann"_qs}, {u"Count"_qs, u"3"_qs}, {u"Note"_qs, QString()}}));
    EXPECT_EQ(s.model->instructions, u"Read the user's text and fill a JSON object with exactly these keys: "
                                     u"\"Name\", \"Count\", \"Note\", "
                                     u"\"City\". Use an empty string for a field the text does not say. "
                                     u"Answer with the JSON object only, no "
                                     u"words around it."_qs);

    // Without a JSON object in the reply the fields are found by simple rules in the user's text,
    // and the kind tells the caller so.
    s.model->reply = u"no braces at all"_qs;
    const auto simple = finish(s.intelligence.extract(u"Call +49 89 1234567"_qs, {u"Phone"_qs}));
    EXPECT_EQ(simple.kind, IntelligenceResult::Kind::simpleFields);
    EXPECT_EQ(simple.fields.value(u"Phone"_qs), u"+49 89 1234567"_qs);

    // A label is recognised inside a sentence and returned without the words around it. "NONE" is
    // an answer too, with an empty text, and not a failure.
    for (const auto& [reply, chosen] :
         {std::pair{u"I would say Urgent."_qs, u"Urgent"_qs}, std::pair{u"NONE"_qs, QString()}}) {
        s.model->reply = reply;
        EXPECT_EQ(finish(s.intelligence.classify(u"t"_qs, {u"Normal"_qs, u"Urgent"_qs})),
                  IntelligenceResult::answer(chosen));
    }
    // With "no" among the labels the same reply gives that label instead of the empty choice.
    s.model->reply = u"NONE"_qs;
    EXPECT_EQ(finish(s.intelligence.classify(u"t"_qs, {u"no"_qs})), IntelligenceResult::answer(u"no"_qs));
}

TEST(DeviceIntelligence, WithoutTheModelEveryTaskSaysWhy)
{
    Service s;
    struct Case
    {
        OnDeviceModel::Availability state;
        QString message;
    };
    const Case cases[] = {
        {OnDeviceModel::Availability::notEligible, u"This device does not have Apple Intelligence."_qs},
        {OnDeviceModel::Availability::notReady, u"The model is still downloading."_qs},
        {OnDeviceModel::Availability::turnedOff, u"Apple Intelligence is turned off in Settings."_qs},
    };
    // Extracting has no way out here: the simple rules step in for an unreadable reply, not for a
    // model that is unavailable.
    for (const Case& c : cases) {
        s.model->state = c.state;
        EXPECT_EQ(finish(s.intelligence.summarize(u"t"_qs, SummaryLength::oneSentence)),
                  IntelligenceResult::unavailable(c.message));
        EXPECT_EQ(finish(s.intelligence.extract(u"t"_qs, {u"a"_qs})),
                  IntelligenceResult::unavailable(c.message));
    }
    // The model is available but gives no reply: the result is still unavailable, with an empty
    // message because no state explains it.
    s.model->state = OnDeviceModel::Availability::available;
    s.model->reply = std::nullopt;
    EXPECT_EQ(finish(s.intelligence.rewrite(u"t"_qs, RewriteTone::formal)),
              IntelligenceResult::unavailable(QString()));

    // Dictation reports through a callback. The result is read directly after the call, so the
    // callback has to run before dictate returns.
    std::optional<IntelligenceResult> heard;
    s.intelligence.dictate(u"en"_qs, [&](IntelligenceResult result) { heard = result; });
    EXPECT_EQ(heard, IntelligenceResult::unavailable(
                         u"Dictate listens on the phone \u2014 this computer stages nothing here."_qs));
    // Once dictation is allowed, the unknown language "xx" is what stops it, with a different
    // message.
    s.intelligence.allowsDictation = true;
    s.intelligence.dictate(u"xx"_qs, [&](IntelligenceResult result) { heard = result; });
    EXPECT_EQ(heard, IntelligenceResult::unavailable(u"Speech recognition is not available right now."_qs));
}

TEST(DeviceIntelligence, LanguageSentimentAndLikeness)
{
    Service s;
    EXPECT_EQ(
        s.intelligence.dominantLanguage(u"Das ist ein kleiner Test mit deutschen Wörtern und Sätzen."_qs),
        u"de"_qs);
    EXPECT_EQ(s.intelligence.dominantLanguage(u"This is a small test written in plain English words."_qs),
              u"en"_qs);
    // An empty text has no language at all, while its sentiment is still a number, 0.00.
    EXPECT_EQ(s.intelligence.dominantLanguage(QString()), std::nullopt);
    EXPECT_EQ(s.intelligence.sentimentScoreText(QString()), u"0.00"_qs);
    // Ranking returns indexes into the candidates, best first: "red apple pie" holds both words,
    // "green apple" one, "pear" none.
    EXPECT_EQ(s.intelligence.rank(u"red apple"_qs, {u"green apple"_qs, u"red apple pie"_qs, u"pear"_qs}),
              (QList<qsizetype>{1, 0, 2}));
    // The comma stays part of the word, so "apple," does not match "apple" and comes second
    // although it was listed first.
    EXPECT_EQ(LanguageRules::orderBySharedWords(u"apple"_qs, {u"apple,"_qs, u"apple"_qs}),
              (QList<qsizetype>{1, 0}));
}

TEST(DeviceIntelligence, TheSimpleRules)
{
    // The text holds two phone numbers, and they are handed out in the order of the keys: the
    // first to "Zoruri", the second to "Phone". The address keeps its inner comma but loses the
    // closing full stop.
    const auto fields = LanguageRules::extractByRules(
        u"Call 030 1234567 or +44 20 7946 0958, write to ann@example.org, due 2025-03-18, "
        u"visit Hauptstraße 5, 80331 München."_qs,
        {u"Zoruri"_qs, u"Phone"_qs, u"Mailbox"_qs, u"Due date"_qs, u"Adresse"_qs});
    EXPECT_EQ(fields.value(u"Zoruri"_qs), u"030 1234567"_qs);
    EXPECT_EQ(fields.value(u"Phone"_qs), u"+44 20 7946 0958"_qs);
    EXPECT_EQ(fields.value(u"Mailbox"_qs), u"ann@example.org"_qs);
    EXPECT_EQ(fields.value(u"Due date"_qs), u"2025-03-18"_qs);
    EXPECT_EQ(fields.value(u"Adresse"_qs), u"Hauptstraße 5, 80331 München"_qs);
    // Both labels occur in this text, so neither is chosen; the longer one does not win. Without
    // "wine" only "Red" is left.
    EXPECT_EQ(LanguageRules::classifyByWords(u"A glass of red wine"_qs, {u"Red"_qs, u"Red wine"_qs}),
              QString());
    EXPECT_EQ(LanguageRules::classifyByWords(u"A glass of red"_qs, {u"Red"_qs, u"Red wine"_qs}), u"Red"_qs);
}

TEST(TranslationBroker, JobsAreQueuedTakenByTheirLanguageAndAnsweredOnce)
{
    TranslationBroker broker;
    // Without a host nothing is queued and nothing translates.
    EXPECT_EQ(finish(broker.translate(u"Hallo"_qs, u"en"_qs)), std::nullopt);
    EXPECT_FALSE(finish(broker.canTranslate(u"Hallo"_qs, u"en"_qs)));
    EXPECT_TRUE(broker.jobs().isEmpty());

    // Two windows show a host; one closing leaves the other serving.
    auto session = std::make_shared<FakeSession>();
    session->language = u"en"_qs;
    // Hosts are counted: two appear and one leaves, so one still serves.
    broker.hostAppeared(session);
    broker.hostAppeared(session);
    broker.hostDisappeared();
    EXPECT_TRUE(broker.hasHost());
    EXPECT_TRUE(finish(broker.canTranslate(u"Hallo"_qs, u"en"_qs)));
    EXPECT_EQ(finish(broker.translate(u"Hallo"_qs, u"en"_qs)), u"[en] Hallo"_qs);
    EXPECT_EQ(broker.configuredTarget(), u"en"_qs);
    EXPECT_TRUE(broker.jobs().isEmpty());

    // A job of another language waits for its guard, which answers it with nothing.
    std::optional<std::optional<QString>> answered;
    // The session serves "en" and this job wants "de", so it is still queued after everything has
    // settled.
    broker.enqueue({u"Bonjour"_qs, u"de"_qs, [&](std::optional<QString> text) { answered = text; }});
    settle();
    EXPECT_EQ(broker.jobs().size(), 1);
    broker.expire(u"Bonjour"_qs);
    // The outer optional tells whether the callback ran, the inner one what it was given. It has
    // to be checked before it is dereferenced.
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ(*answered, std::nullopt);
    broker.expire(u"Bonjour"_qs);
    EXPECT_TRUE(broker.jobs().isEmpty());

    Service s;
    // This service has a broker of its own, so the session must be announced there as well.
    s.broker.hostAppeared(session);
    s.model->reply = u"from the model"_qs;
    // The session takes "en" although the model has a reply ready; "fr" is not its language and
    // goes to the model.
    EXPECT_EQ(finish(s.intelligence.translate(u"Hallo"_qs, u"en"_qs)),
              IntelligenceResult::answer(u"[en] Hallo"_qs));
    EXPECT_EQ(finish(s.intelligence.translate(u"Hallo"_qs, u"fr"_qs)),
              IntelligenceResult::answer(u"from the model"_qs));
}
