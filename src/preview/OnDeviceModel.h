#pragma once

// The on-device language model the preview's language steps and the questions about the running
// app use. Linux has none: the stand-in says why, and every task takes its no-model path.

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace kv {

class OnDeviceModel
{
public:
    // Why the model cannot be used now; none when it can.
    enum class Availability { available, notEligible, turnedOff, notReady, otherReason };

    virtual ~OnDeviceModel() = default;
    virtual Availability availability() const = 0;
    // One answer to the prompt under the instructions, or none when the model failed.
    virtual QCoro::Task<std::optional<QString>> respond(QString prompt, QString instructions) = 0;
};

// The model of a system that has none.
class NoOnDeviceModel final : public OnDeviceModel
{
public:
    Availability availability() const override { return Availability::notEligible; }
    QCoro::Task<std::optional<QString>> respond(QString, QString) override { co_return std::nullopt; }
};

} // namespace kv
