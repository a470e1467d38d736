#pragma once

// A language model for the tests: it answers with a canned text and keeps what it was asked and
// told.

#include "preview/OnDeviceModel.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kv::test {

class FakeModel final : public OnDeviceModel
{
public:
    Availability state = Availability::available;
    std::optional<QString> reply;
    // The last prompt and instructions, and every prompt in the order asked.
    QString prompt;
    QString instructions;
    QStringList prompts;

    Availability availability() const override { return state; }
    QCoro::Task<std::optional<QString>> respond(QString asked, QString told) override
    {
        prompt = asked;
        prompts.append(asked);
        instructions = told;
        co_return reply;
    }
};

} // namespace kv::test
