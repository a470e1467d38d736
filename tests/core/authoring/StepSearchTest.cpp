/*
 * Checks the search that finds step verbs from typed words. Each verb has a list of search words,
 * and a query is tried on the verbs one by one. The tests pin some of those lists and the verbs
 * that chosen queries find.
 */
#include "core/authoring/StepSearch.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

using V = ActionVerb;

// Keeps the order in which allCases gives the verbs. The lists are compared in order, so expected
// verbs must be written in that order too.
QList<ActionVerb> found(const QString& query)
{
    QList<ActionVerb> verbs;
    for (const ActionVerb verb : allCases<ActionVerb>())
        if (matches(verb, query)) verbs.append(verb);
    return verbs;
}

TEST(StepSearch, SearchWordsStartWithTheTitle)
{
    EXPECT_EQ(searchWords(V::goBack), (QStringList{u"go back"_qs, u"zurück"_qs, u"back"_qs, u"return"_qs}));
    EXPECT_EQ(searchWords(V::branch).first(), u"if … otherwise"_qs);
    // The exact count and the last word fix the end of the list, so adding a search word for this
    // verb means changing this test.
    EXPECT_EQ(searchWords(V::addUp).size(), 14);
    EXPECT_EQ(searchWords(V::addUp).last(), u"add up"_qs);
    EXPECT_EQ(searchWords(V::makeDocument).last(), u"rechnung drucken"_qs);
    for (const ActionVerb verb : allCases<ActionVerb>())
        EXPECT_GE(searchWords(verb).size(), 4) << rawText(verb).toStdString();
}

TEST(StepSearch, TypedWordsFindVerbs)
{
    QList<ActionVerb> everyVerb;
    for (const ActionVerb verb : allCases<ActionVerb>())
        everyVerb.append(verb);
    // One expected list serves five spellings of the same word, since case and the diaeresis,
    // composed or not, make no difference.
    const QList<ActionVerb> back = {V::goBack, V::leaveArea, V::clearForm, V::resetTimer};

    const std::pair<QString, QList<ActionVerb>> cases[] = {
        {u""_qs, everyVerb},
        {u"   \t "_qs, everyVerb},
        {u"ZURÜCK"_qs, back},
        {u"zurück"_qs, back},
        {u"zuruck"_qs, back},
        // Decomposed: u followed by a combining diaeresis.
        {u"zuru\u0308ck"_qs, back},
        {u"timenow"_qs, {V::putTheTimeIn}},
        {u"TimeNow"_qs, {V::putTheTimeIn}},
        {u"kopieren"_qs, {V::fillFormFromRow, V::copyValue, V::copyToClipboard}},
        {u"Karte"_qs, {V::openDirections, V::centerMap, V::addPin}},
        {u"pdf"_qs, {V::showDocument, V::makeDocument, V::shareFile}},
        {u"  Löschen\t"_qs,
         {V::deleteSelectedRow, V::deleteRecord, V::clearText, V::clearCaptures, V::cancelReminders,
          V::removePins}},
        {u"öffnen"_qs,
         {V::openScreen, V::presentModal, V::openArea, V::fillFormFromRow, V::openURL, V::showDocument,
          V::showModel}},
        {u"If … Otherwise"_qs, {V::branch}},
        {u"sort by likeness"_qs, {}}, // the short title is no search word
        {u"\nback"_qs, {}},           // line breaks are not trimmed
        {u"xyz"_qs, {}},
    };
    for (const auto& [query, verbs] : cases)
        EXPECT_EQ(found(query), verbs) << query.toStdString();
}

} // namespace
