#pragma once

// What turns a sentence about the app into test steps, and the parts of it it could not read.

#include "core/models/project/AppTest.h"
#include "core/models/project/KelvasterProject.h"

#include <qcoro/qcorotask.h>

#include <expected>

namespace kv {

class TestSentenceReader
{
public:
    struct Reading
    {
        QList<TestStep> steps;
        QStringList unclear;
    };
    virtual ~TestSentenceReader() = default;
    // Fails with a sentence for the person.
    virtual QCoro::Task<std::expected<Reading, QString>> read(QString sentence,
                                                              KelvasterProjectPtr project) = 0;
};

} // namespace kv
