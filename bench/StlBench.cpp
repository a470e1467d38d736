// Reading and centring a binary STL file at the size a 3D board admits at most.
#include "import/PartMeshBudget.h"
#include "import/STLReader.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <bit>
#include <cstring>

namespace {

// Follows the binary STL layout: an 80-byte header, a 4-byte count, then 50 bytes a triangle, so
// two triangles take 184 bytes. What isn't written below stays zero, the normals included.
QByteArray generatedStl(quint32 triangles)
{
    QByteArray bytes(84 + qsizetype(triangles) * 50, '\0');
    char* data = bytes.data();
    std::memcpy(data + 80, &triangles, 4);
    for (quint32 t = 0; t < triangles; ++t) {
        float corners[9];
        // Repeatable values from 0 to 99.9: triangle 1, value 2 gives (7 + 26) % 1000 = 33, so
        // 3.3.
        for (int i = 0; i < 9; ++i)
            corners[i] = float((t * 7 + quint32(i) * 13) % 1000) * 0.1f;
        // Skips the 12 bytes of the normal; the 36 bytes of corners leave the record's last two
        // for the attribute count.
        std::memcpy(data + 84 + std::size_t(t) * 50 + 12, corners, sizeof corners);
    }
    return bytes;
}

const QByteArray& fullBoard()
{
    // Built once, since the library may call a benchmark function several times while it settles
    // the iteration count.
    static const QByteArray bytes = generatedStl(quint32(kv::PartMeshBudget::limit));
    return bytes;
}

void readInMemory(benchmark::State& state)
{
    const QByteArray& bytes = fullBoard();
    for (auto _ : state) {
        kv::ModelMesh mesh = kv::STLReader::read(bytes);
        benchmark::DoNotOptimize(mesh.extent);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["triangles"] = double(kv::PartMeshBudget::limit);
}

void readFromFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"board.stl"_qs);
    {
        // The block closes the file, which flushes it before the timed reads.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the file");
            return;
        }
        file.write(fullBoard());
    }
    for (auto _ : state) {
        auto mesh = kv::STLReader::readFile(path, kv::PartMeshBudget::limit);
        benchmark::DoNotOptimize(mesh);
    }
    state.SetBytesProcessed(state.iterations() * fullBoard().size());
}

} // namespace

BENCHMARK(readInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(readFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
