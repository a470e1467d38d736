/*
 * Hand-written replies go through the stages between a model's answer and a plan: bytes into
 * lines, lines into a Reply, growing text into progress figures, and a finished Reply into a
 * decoded plan or a Failure. The tests call each stage by itself instead of piping one into the
 * next. StreamAccumulator, LineBuffer and GlimpseTracker carry state from call to call, so their
 * tests feed input in several pieces and look at what has built up. Many expectations compare
 * exact wording, so rewording a failure breaks them.
 */
#include "ai/AIDesigner.h"
#include "ai/AIDesignerReply.h"

#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace kv;
using namespace kv::AIDesigner;

namespace {

// Feeds the lines; the types they yielded, "-" for a line that yielded none.
QStringList feed(StreamAccumulator& accumulator, const QStringList& lines)
{
    QStringList types;
    for (const QString& line : lines) {
        // consume gives an error when the stream reported a failure, an empty optional for a line
        // with nothing to report, and otherwise the event's type. An unexpected error fails the
        // test and names its line, but the loop goes on.
        const auto type = accumulator.consume(line);
        EXPECT_TRUE(type.has_value()) << line.toStdString();
        types.append(type && *type ? **type : u"-"_qs);
    }
    return types;
}

QString delta(const QString& text)
{
    // The text lands inside a JSON string as it is, so the caller must already have escaped its
    // quotes.
    return u"data: {\"type\":\"content_block_delta\",\"index\":0,\"delta\":{\"type\":\"text_delta\",\"text\":\""_qs +
           text + u"\"}}"_qs;
}

} // namespace

TEST(AIDesignerStream, EventsGatherTextStopReasonAndUsage)
{
    // The partial_json piece still reports its type, yet its zz must not reach the text. The
    // second text piece has extra blanks around its JSON, which must not matter.
    const QStringList dataLines{
        uR"(data: {"type":"message_start","message":{"usage":{"input_tokens":10,"output_tokens":1,"cache_read_input_tokens":5,"cache_creation_input_tokens":7}}})"_qs,
        uR"(data: {"type":"content_block_start","index":0,"content_block":{"type":"text","text":""}})"_qs,
        delta(u"{\\\"name\\\": "_qs),
        uR"(data: {"type":"content_block_delta","index":0,"delta":{"type":"input_json_delta","partial_json":"zz"}})"_qs,
        uR"(data:    {"type":"content_block_delta","index":0,"delta":{"type":"text_delta","text":"\"Jö\"}"}}   )"_qs,
        uR"(data: {"type":"message_delta","delta":{"stop_reason":"end_turn"},"usage":{"output_tokens":900}})"_qs,
        uR"(data: {"type":"message_stop"})"_qs,
    };
    StreamAccumulator plain;
    EXPECT_EQ(feed(plain, dataLines),
              (QStringList{u"message_start"_qs, u"-"_qs, u"content_block_delta"_qs, u"content_block_delta"_qs,
                           u"content_block_delta"_qs, u"message_delta"_qs, u"-"_qs}));

    // Event names, comments, blank lines and data that is no typed JSON object change nothing.
    StreamAccumulator noisy;
    QStringList withNoise;
    for (const QString& line : dataLines)
        withNoise << u"event: something"_qs << line << u""_qs << u": keep-alive"_qs;
    // The upper-case DATA line carries an error event. Reading it as data would make consume fail,
    // and the check inside feed would catch that.
    withNoise << u"data: not json"_qs << u"data: [1,2]"_qs << u"data: {\"kind\":\"x\"}"_qs
              << u"DATA: {\"type\":\"error\"}"_qs;
    feed(noisy, withNoise);

    for (const StreamAccumulator* accumulator : {&plain, &noisy}) {
        const Reply reply = accumulator->finished();
        EXPECT_EQ(reply.text, u"{\"name\": \"Jö\"}"_qs);
        EXPECT_EQ(reply.raw, u"{\"name\": \"Jö\"}"_qs);
        EXPECT_EQ(reply.stopReason, u"end_turn"_qs);
        EXPECT_EQ(reply.refusalCategory, QString());
        // The figures are input, output, cache read and cache creation. The message_delta event
        // brings only output_tokens, so 900 replaces the 1 from message_start while 10, 5 and 7
        // stay.
        EXPECT_EQ(reply.usage, (Usage{10, 900, 5, 7}));
        // Counted in the decoded text, where ö is one character; the same text takes 15 bytes in
        // UTF-8.
        EXPECT_EQ(accumulator->characters(), 14);
    }
}

TEST(AIDesignerStream, RefusalsAndEmptyStreams)
{
    StreamAccumulator refused;
    feed(
        refused,
        {uR"(data: {"type":"message_delta","delta":{"stop_reason":"refusal","stop_details":{"category":"cyber"}}})"_qs});
    EXPECT_EQ(refused.finished().stopReason, u"refusal"_qs);
    EXPECT_EQ(refused.finished().refusalCategory, u"cyber"_qs);
    // A later delta without a stop reason clears it again.
    feed(refused, {uR"(data: {"type":"message_delta","delta":{}})"_qs});
    EXPECT_EQ(refused.finished().stopReason, std::nullopt);
    EXPECT_EQ(refused.finished().refusalCategory, QString());

    const Reply empty = StreamAccumulator().finished();
    // With nothing consumed, the text is absent rather than empty, while raw is a plain empty
    // string.
    EXPECT_EQ(empty.text, std::nullopt);
    EXPECT_EQ(empty.raw, QString());
    EXPECT_EQ(empty.usage, Usage{});
}

TEST(AIDesignerStream, ErrorEventsFailWithAStatus)
{
    // One error event and what it must turn into: a status, a JSON body rebuilt around the message
    // alone, and the sentence that message() makes of the two.
    struct Case
    {
        QString line;
        int status;
        QString body;
        QString sentence;
    };
    // The first event has no message, so its type takes that place. The last has no error object
    // at all and gives 500 with an empty message. In the middle one the quotes and the line break
    // are escaped again in the body but plain in the sentence.
    const Case cases[] = {
        {uR"(data: {"type":"error","error":{"type":"overloaded_error"}})"_qs, 529,
         uR"({"error":{"message":"overloaded_error"}})"_qs,
         u"Anthropic is overloaded right now. Try again in a moment."_qs},
        {uR"(data: {"type":"error","error":{"type":"api_error","message":"Internal \"oops\"\n"}})"_qs, 500,
         uR"({"error":{"message":"Internal \"oops\"\n"}})"_qs,
         u"Anthropic answered 500: Internal \"oops\"\n"_qs},
        {uR"(data: {"type":"error"})"_qs, 500, uR"({"error":{"message":""}})"_qs,
         u"Anthropic answered 500: "_qs},
    };
    for (const auto& c : cases) {
        StreamAccumulator accumulator;
        const auto result = accumulator.consume(c.line);
        ASSERT_FALSE(result.has_value()) << c.line.toStdString();
        EXPECT_EQ(result.error(), Failure::http(c.status, c.body));
        EXPECT_EQ(result.error().message(), c.sentence);
    }
}

TEST(AIDesignerStream, PlainBodiesTakeTheFirstTextBlock)
{
    // The tool_use block ahead of the text is passed over, and later text blocks are not joined to
    // the first.
    const auto read = readPlainBody(
        R"({"content":[{"type":"tool_use","id":"t"},{"type":"text","text":"first"},{"type":"text","text":"second"}],
            "stop_reason":"max_tokens","usage":{"input_tokens":3,"output_tokens":4.5,"cache_read_input_tokens":"9"}})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, u"first"_qs);
    EXPECT_EQ(read->stopReason, u"max_tokens"_qs);
    // Only whole JSON numbers count: 4.5 and the string "9" become 0, as does the absent cache
    // creation figure, and none of them fails the read.
    EXPECT_EQ(read->usage, (Usage{3, 0, 0, 0}));

    const auto refusal =
        readPlainBody(R"({"stop_reason":"refusal","stop_details":{"category":"bio"},"content":"x"})");
    ASSERT_TRUE(refusal);
    // The content is a string instead of an array. The body is still read, only without text, so
    // the refusal and its category are not lost.
    EXPECT_EQ(refusal->text, std::nullopt);
    EXPECT_EQ(refusal->refusalCategory, u"bio"_qs);

    // A body whose top level is not an object fails, whether or not it is valid JSON, and the
    // failure carries the body along as text.
    for (const QByteArray& body : {QByteArray("[1]"), QByteArray("oops"), QByteArray("")}) {
        const auto failed = readPlainBody(body);
        ASSERT_FALSE(failed);
        EXPECT_EQ(failed.error(), Failure::notJSON(QString::fromUtf8(body)));
    }
}

TEST(AIDesignerStream, LinesBreakAtEitherBreakWhateverThePieces)
{
    struct Case
    {
        QList<QByteArray> pieces;
        QList<QByteArray> lines;
    };
    // In the second case a break is split: \r ends one piece and \n starts the next. They must
    // count as one break, or an empty line would appear between a and b. Two \n in a row do give
    // an empty line, but a break at the very end adds none after it.
    const Case cases[] = {
        {{"a\nb\r\nc\rd"}, {"a", "b", "c", "d"}},
        {{"a\r", "\nb\r", "c"}, {"a", "b", "c"}},
        {{"da", "ta: x", "\n\n"}, {"data: x", ""}},
        {{"a\r"}, {"a"}},
        {{"", ""}, {}},
    };
    for (const auto& c : cases) {
        LineBuffer buffer;
        QList<QByteArray> lines;
        for (qsizetype i = 0; i < c.pieces.size(); ++i) {
            buffer.append(c.pieces[i]);
            // Only the last piece is marked as the end, which lets an unterminated rest, such as
            // the d of the first case, come out as a line. The buffer is drained after each piece
            // because one piece can hold several lines.
            const bool atEnd = i + 1 == c.pieces.size();
            while (auto line = buffer.next(atEnd))
                lines.append(*line);
        }
        EXPECT_EQ(lines, c.lines) << c.pieces.join('|').toStdString();
    }
}

TEST(AIDesignerStream, GlimpsesCountWhatHasAppeared)
{
    // The text stops inside its last title, so it is not valid JSON, and the figures have to come
    // from an unfinished reply.
    const QString text = uR"({"name":"Jobs","tables":[{"name":"Jobs","columns":[{"name":"Title"}]},
        {"columns":[{"name":"A"}],"name":"Parts"},{"name" : "Notes" , "columns": ["x"]}],
        "screens":[{"title":"Say \"hi\"","subtitle":"no","fields":[{"steps":[{"verb":"OpenScreen"},{"verb" :"GoBack"}]}]},
        {"title":"Open)"_qs;
    const Glimpse g = glimpse(text, 42);
    EXPECT_EQ(g.characters, text.size());
    EXPECT_EQ(g.outputTokens, 42);
    // Escapes stay as written, backslashes included. Open has no closing quote yet and is left
    // out, and a subtitle is not taken for a title.
    EXPECT_EQ(g.screens, QStringList{uR"(Say \"hi\")"_qs});
    // Parts is missing because its columns come before its name. The app's own name is not counted
    // as a table either, since tables follows it and not columns.
    EXPECT_EQ(g.tables, (QStringList{u"Jobs"_qs, u"Notes"_qs}));
    EXPECT_EQ(g.tableCount, 2);
    EXPECT_EQ(g.steps, 2);
    EXPECT_FALSE(g.isDone);

    const Glimpse q = glimpse(
        uR"({"questions":[{"question":"A?","options":[]},{"question":"B?"}],"areas":[{"tabs":[]}]})"_qs, 0);
    EXPECT_EQ(q.questions, 2);
    EXPECT_EQ(q.areas, 1);
    EXPECT_EQ(q.tableCount, 0);
    EXPECT_TRUE(glimpse(uR"({"subtitle":"x"})"_qs, 0).screens.isEmpty());
    // Three names, no column list opened yet: the larger figure counts.
    EXPECT_EQ(glimpse(uR"("name":"A","columns" "name":"B" , "columns")"_qs, 0).tableCount, 2);
}

TEST(AIDesignerStream, ATrackedGlimpseMatchesTheWholeTextWhateverThePieces)
{
    const QString text = uR"({"name":"Jobs","tables":[{"name":"Jobs","columns":[{"name":"Title"}]},
        {"columns":[{"name":"A"}],"name":"Parts"},{"name" : "Notes" , "columns": ["x"]}],
        "questions":[{"question":"A?"}],"areas":[{"tabs":[]}],
        "screens":[{"title":"Say \"hi\"","subtitle":"no","fields":[{"steps":[{"verb":"OpenScreen"},{"verb" :"GoBack"}]}]},
        {"title":"Open"}]})"_qs;
    // Pieces of one character cut through every key and escape, while 1000 is longer than the text
    // and hands it over in a single update.
    for (const qsizetype size : {1, 3, 7, 40, 1000}) {
        GlimpseTracker tracker;
        Glimpse tracked;
        for (qsizetype end = 0; end < text.size();) {
            end = std::min(end + size, text.size());
            // The tracker gets the whole text so far, not just the new piece, along with its
            // length. Comparing after each step shows that nothing is counted early, late or
            // twice.
            tracked = tracker.update(text.first(end), end, 5);
            EXPECT_EQ(tracked, glimpse(text.first(end), 5)) << size << " at " << end;
        }
        EXPECT_EQ(tracked.screens, (QStringList{uR"(Say \"hi\")"_qs, u"Open"_qs})) << size;
        EXPECT_EQ(tracked.steps, 2) << size;
    }
}

TEST(AIDesignerStream, ALongTitleWrittenMostlyBeforeAPieceEndsIsStillGlimpsed)
{
    const QString title(600, u'a');
    const QString text = u"{\"screens\":[{\"title\":\""_qs + title + u"\"}],\"tables\":[{\"name\":\""_qs +
                         QString(400, u'b') + u"\",\"columns\":[]}]}"_qs;
    // The cuts fall at three awkward places. 20 ends just before the colon after title, and 550
    // ends 528 characters into the title. For the third, the first b is the one in tables, at 629,
    // so the cut at 1019 ends 374 characters into the table's name.
    for (const qsizetype first : {qsizetype(20), qsizetype(550), qsizetype(text.indexOf(u'b') + 390)}) {
        GlimpseTracker tracker;
        Glimpse tracked = tracker.update(text.first(first), first, 1);
        EXPECT_EQ(tracked, glimpse(text.first(first), 1)) << first;
        for (qsizetype end = first; end < text.size();) {
            end = std::min(end + 30, text.size());
            tracked = tracker.update(text.first(end), end, 1);
        }
        EXPECT_EQ(tracked, glimpse(text, 1)) << first;
        EXPECT_EQ(tracked.screens, QStringList{title}) << first;
        EXPECT_EQ(tracked.tables, QStringList{QString(400, u'b')}) << first;
    }
}

TEST(AIDesignerAnswer, PlansAreCutOutOfTheReplyText)
{
    // The replace takes the braces off {it} before decodePlan sees the text, so the plan's own
    // closing brace is the last one in it.
    const auto fenced = decodePlan(
        u"Here is your app:\n```json\n{\"name\":\"Job Book\",\"screens\":[{\"name\":\"A\"}]}\n```\nEnjoy {it}!"_qs
            .replace(u"{it}"_qs, u"it"_qs));
    ASSERT_TRUE(fenced) << fenced.error().message().toStdString();
    EXPECT_EQ(fenced->name, u"Job Book"_qs);
    EXPECT_EQ(fenced->screens.size(), 1);

    struct Case
    {
        QString text;
        QString payloadStart; // what the failure's payload begins with
    };
    const QString wrongType = uR"({"name":"X","screens":"all of them"})"_qs;
    const Case cases[] = {
        {wrongType, u".screens is not a "_qs},
        {u"  no plan at all  "_qs, u"the top level is not readable JSON — "_qs},
        {u"} backwards {"_qs, u"the top level is not readable JSON — "_qs},
    };
    for (const auto& c : cases) {
        const auto failed = decodePlan(c.text);
        ASSERT_FALSE(failed) << c.text.toStdString();
        EXPECT_EQ(failed.error().kind, Failure::Kind::notJSON);
        EXPECT_TRUE(failed.error().text.startsWith(c.payloadStart)) << failed.error().text.toStdString();
        EXPECT_TRUE(failed.error().text.endsWith(u" — "_qs + c.text.trimmed()))
            << failed.error().text.toStdString();
        EXPECT_TRUE(failed.error().message().startsWith(
            u"The model answered with something that is not a plan: "_qs + c.payloadStart));
    }
    // The payload keeps the first 300 characters of the cut text; the sentence shows 200 of the payload.
    const QString big = u"{\"name\":1,\"summary\":\""_qs + QString(400, u'z') + u"\"}"_qs;
    // A number as the name makes decoding fail. There are 21 characters before the run of z, so
    // the 300 kept hold 279 of its 400 and no closing brace.
    const Failure failure = decodePlan(big).error();
    EXPECT_TRUE(failure.text.endsWith(u" — "_qs + big.left(300))) << failure.text.toStdString();
    EXPECT_EQ(failure.message(),
              u"The model answered with something that is not a plan: "_qs + failure.text.left(200));
    EXPECT_EQ(diagnose({DecodingError::Kind::valueNotFound, u".tables[0].rows[1]"_qs, u"Array"_qs, {}}),
              u".tables[0].rows[1] has no Array"_qs);
}

TEST(AIDesignerAnswer, RepliesAreJudgedBeforeTheirPlan)
{
    QFile::remove(lastReplyPath());
    const QString plan = uR"({"name":"Kept"})"_qs;
    struct Case
    {
        Reply reply;
        // Empty both for a reply that succeeds and for one whose text fails to decode; the loop
        // tells these apart by the text.
        std::optional<Failure> failure;
        // Whether the reply's text must be found at lastReplyPath() afterwards.
        bool kept;
    };
    // The first two replies carry a good plan and still fail, because the stop reason is judged
    // before the text. The fourth is no plan but is kept all the same, so keeping does not depend
    // on decoding.
    const Case cases[] = {
        {Reply{plan, u"refusal"_qs, u"cyber"_qs, {}, {}}, Failure::refused(u"cyber"_qs), false},
        {Reply{plan, u"max_tokens"_qs, {}, {}, {}}, Failure::truncated(), false},
        {Reply{std::nullopt, u"end_turn"_qs, {}, {}, u"{\"content\":[]}"_qs},
         Failure::notJSON(u"{\"content\":[]}"_qs), false},
        {Reply{u"not a plan"_qs, u"stop_sequence"_qs, {}, {}, {}}, std::nullopt, true},
        {Reply{plan, std::nullopt, {}, Usage{1, 2, 3, 4}, {}}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        // The cases share one file, so a copy left by an earlier case would spoil the exists()
        // check.
        QFile::remove(lastReplyPath());
        const auto answered = answer(c.reply);
        if (c.failure) {
            EXPECT_EQ(answered, std::unexpected(*c.failure));
        } else if (c.reply.text == plan) {
            ASSERT_TRUE(answered);
            EXPECT_EQ(answered->plan.name, u"Kept"_qs);
            EXPECT_EQ(answered->usage, (Usage{1, 2, 3, 4}));
        } else {
            EXPECT_EQ(answered.error().kind, Failure::Kind::notJSON);
        }
        QFile kept(lastReplyPath());
        EXPECT_EQ(kept.exists(), c.kept);
        if (c.kept && kept.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(QString::fromUtf8(kept.readAll()), *c.reply.text);
        }
    }
}
