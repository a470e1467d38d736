/*
 * Compares the JSON array built from phone reports with a literal one, so a key added, dropped or
 * renamed in the answer fails here.
 */
#include "remote/RemoteAnswers.h"
#include "support/QStringPrinting.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace kv;

TEST(RemoteReportsTest, ReportsAreListedWithTheirNoteScreenTraceAndPicture)
{
    // The second report leaves its optional fields empty: its missing picture must come out as "",
    // not as null or an absent key. "Card declined" and "Saved" have no counterpart in the
    // expected JSON.
    const QList<PhoneReport> reports = {
        {u"report-1"_qs,
         u"Total is wrong"_qs,
         u"Cart"_qs,
         {u"Tap Pay"_qs, u"Show total"_qs},
         u"Card declined"_qs,
         u"Saved"_qs,
         u"/reports/20261212T143005-report-1.png"_qs},
        {u"report-2"_qs, QString(), u"Home"_qs, {}, QString(), QString(), std::nullopt},
    };
    const QJsonArray expected = QJsonDocument::fromJson(R"([
        {"name": "report-1", "note": "Total is wrong", "screen": "Cart", "trace": ["Tap Pay", "Show total"],
         "picture": "/reports/20261212T143005-report-1.png"},
        {"name": "report-2", "note": "", "screen": "Home", "trace": [], "picture": ""}
    ])")
                                    .array();
    EXPECT_EQ(remote::reportList(reports), expected);
    EXPECT_EQ(remote::reportList({}), QJsonArray());
}
