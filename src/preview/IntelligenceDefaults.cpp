// What a language service answers for the tasks it does not do itself: the model gave nothing,
// likeness by shared words, no dictation and no voice.

#include "preview/Intelligence.h"
#include "preview/LanguageRules.h"

namespace kv {

QCoro::Task<IntelligenceResult> Intelligence::extract(QString, QStringList)
{
    co_return IntelligenceResult::unavailable(modelUnavailableReason().value_or(QString()));
}

QCoro::Task<IntelligenceResult> Intelligence::classify(QString, QStringList)
{
    co_return IntelligenceResult::unavailable(modelUnavailableReason().value_or(QString()));
}

QList<qsizetype> Intelligence::rank(const QString& query, const QStringList& candidates) const
{
    return LanguageRules::orderBySharedWords(query, candidates);
}

void Intelligence::dictate(QString, std::function<void(IntelligenceResult)> completion)
{
    completion(IntelligenceResult::unavailable(u"Speech recognition is not available right now."_qs));
}

void Intelligence::speak(const QString&, const QString&) {}

} // namespace kv
