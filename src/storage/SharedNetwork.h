#pragma once

// The one network access manager of the application, for requests whose caller brings none of
// its own (web tables, write-back, the Messages API). Made on first use; lives as long as the
// application object.

class QNetworkAccessManager;

namespace kv {

QNetworkAccessManager& sharedNetwork();

} // namespace kv
