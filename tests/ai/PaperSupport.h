#pragma once

// What the tests of the paper road share: papers printed readably and a recogniser that answers
// with pieces given beforehand.

#include "ai/PaperToApp.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace kv::PaperToApp {
void PrintTo(const Paper& paper, std::ostream* out);
} // namespace kv::PaperToApp

namespace kv::test {

class CannedRecognizer final : public TextRecognizer
{
public:
    QList<RecognizedText> pieces;
    std::optional<Failure> failure;
    QList<Settings> asked;

    std::expected<QList<RecognizedText>, Failure> recognize(const QImage& picture,
                                                            const Settings& settings) override;
};

// Each case's text, given to the rule, gives the case's answer (a text or a flag).
template <class Cases, class Rule> void expectEach(const Cases& cases, Rule rule)
{
    for (const auto& [text, answer] : cases) {
        const QString given = QString::fromUtf16(text);
        if constexpr (std::is_same_v<std::decay_t<decltype(answer)>, bool>)
            EXPECT_EQ(rule(given), answer) << given.toStdString();
        else
            EXPECT_EQ(rule(given), QString::fromUtf16(answer)) << given.toStdString();
    }
}

} // namespace kv::test
