#pragma once

// The threads for work that may run for long: reading and copying an imported file, and the like.
// They are the program's own, apart from Qt's shared pool, which Qt's painting also hands its fills
// to and waits for: with that pool's few threads held by a long read (one, on a machine of one
// core), every window would stop painting until the read ended.
//
//     QFuture<Result> reading = QtConcurrent::run(longWork(), read, path);

class QThreadPool;

namespace kv {

QThreadPool* longWork();

} // namespace kv
