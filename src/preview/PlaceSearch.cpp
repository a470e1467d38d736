/*
 * Ends each search without suspending, returning `nullopt` rather than an empty list.
 */
#include "preview/PlaceSearch.h"

namespace kv {

QCoro::Task<std::optional<QList<PlaceSearch::Place>>> OfflinePlaceSearch::search(QString, Region)
{
    co_return std::nullopt;
}

} // namespace kv
