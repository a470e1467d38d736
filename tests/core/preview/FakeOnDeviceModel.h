#pragma once

// A language model for the preview tests: it answers with a canned text and keeps what it was
// asked and told.

#include "core/preview/OnDeviceModel.h"

#include <QString>

#include <optional>

namespace kv::test {

class FakeModel final : public OnDeviceModel
{
public:
    Availability state = Availability::available;
    std::optional<QString> reply;
    QString prompt;
    QString instructions;

    Availability availability() const override { return state; }
    QCoro::Task<std::optional<QString>> respond(QString asked, QString told) override
    {
        prompt = asked;
        instructions = told;
        co_return reply;
    }
};

} // namespace kv::test
