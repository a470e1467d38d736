#include "core/authoring/StepSearch.h"

#include <gtest/gtest.h>

using namespace kv;

namespace {

using V = ActionVerb;

QList<ActionVerb> found(const QString& query)
{
    QList<ActionVerb> verbs;
    for (const ActionVerb verb : allCases<ActionVerb>())
        if (matches(verb, query)) verbs.append(verb);
    return verbs;
}

TEST(StepSearch, SearchWordsStartWithTheTitle)
{
    EXPECT_EQ(searchWords(V::goBack), (QStringList{QStringLiteral("go back"), QStringLiteral("zurück"),
                                                   QStringLiteral("back"), QStringLiteral("return")}));
    EXPECT_EQ(searchWords(V::branch).first(), QStringLiteral("if … otherwise"));
    EXPECT_EQ(searchWords(V::addUp).size(), 14);
    EXPECT_EQ(searchWords(V::addUp).last(), QStringLiteral("add up"));
    EXPECT_EQ(searchWords(V::makeDocument).last(), QStringLiteral("rechnung drucken"));
    for (const ActionVerb verb : allCases<ActionVerb>())
        EXPECT_GE(searchWords(verb).size(), 4) << rawText(verb).toStdString();
}

TEST(StepSearch, TypedWordsFindVerbs)
{
    QList<ActionVerb> everyVerb;
    for (const ActionVerb verb : allCases<ActionVerb>())
        everyVerb.append(verb);
    const QList<ActionVerb> back = {V::goBack, V::leaveArea, V::clearForm, V::resetTimer};

    const std::pair<QString, QList<ActionVerb>> cases[] = {
        {QStringLiteral(""), everyVerb},
        {QStringLiteral("   \t "), everyVerb},
        {QStringLiteral("ZURÜCK"), back},
        {QStringLiteral("zurück"), back},
        {QStringLiteral("zuruck"), back},
        // Decomposed: u followed by a combining diaeresis.
        {QStringLiteral("zuru\u0308ck"), back},
        {QStringLiteral("timenow"), {V::putTheTimeIn}},
        {QStringLiteral("TimeNow"), {V::putTheTimeIn}},
        {QStringLiteral("kopieren"), {V::fillFormFromRow, V::copyValue, V::copyToClipboard}},
        {QStringLiteral("Karte"), {V::openDirections, V::centerMap, V::addPin}},
        {QStringLiteral("pdf"), {V::showDocument, V::makeDocument, V::shareFile}},
        {QStringLiteral("  Löschen\t"),
         {V::deleteSelectedRow, V::deleteRecord, V::clearText, V::clearCaptures, V::cancelReminders,
          V::removePins}},
        {QStringLiteral("öffnen"),
         {V::openScreen, V::presentModal, V::openArea, V::fillFormFromRow, V::openURL, V::showDocument,
          V::showModel}},
        {QStringLiteral("If … Otherwise"), {V::branch}},
        {QStringLiteral("sort by likeness"), {}}, // the short title is no search word
        {QStringLiteral("\nback"), {}},           // line breaks are not trimmed
        {QStringLiteral("xyz"), {}},
    };
    for (const auto& [query, verbs] : cases)
        EXPECT_EQ(found(query), verbs) << query.toStdString();
}

} // namespace
