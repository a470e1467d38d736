// Copying a chosen candidate's rows into the project: rows read again from the source, the data
// file of a big table, and the table itself.

#include "import/CsvCopy.h"
#include "core/values/TextRules.h"
#include "import/DelimitedRecords.h"
#include "import/TableImport.h"

#include "core/values/CsvBytes.h"
#include "core/values/CsvText.h"

#include "platform/PathSafety.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace kv::TableImport {

namespace {

QChar delimiterOf(const Reading& reading)
{
    return reading.delimiter.isEmpty() ? QChar(u',') : reading.delimiter.front();
}

QStringList fitted(QStringList row, qsizetype width)
{
    if (row.size() > width) row.resize(width);
    while (row.size() < width)
        row.append(QString());
    return row;
}

Failure fileError(const QString& path, const QString& reason)
{
    return Failure{Failure::FileError{QFileInfo(path).fileName(), reason}};
}

} // namespace

QString csvCell(const QString& cell, qint64& flattened)
{
    QString text = cell;
    if (text.contains(u'\n') || text.contains(u'\r')) {
        text.replace(u"\r\n"_qs, u" "_qs);
        text.replace(u'\n', u' ');
        text.replace(u'\r', u' ');
        ++flattened;
    }
    const bool padded = !text.isEmpty() && (text.front() == u' ' || text.front() == u'\t' ||
                                            text.back() == u' ' || text.back() == u'\t');
    if (text.contains(u',') || text.contains(u'"') || padded) {
        text.replace(u"\""_qs, u"\"\""_qs);
        return u'"' + text + u'"';
    }
    return text;
}

QString csvLine(const QStringList& cells, qint64& flattened)
{
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0) line += u',';
        line += csvCell(cells[i], flattened);
    }
    line += u'\n';
    return line;
}

QString csvText(const QStringList& header, const QList<QStringList>& rows, qint64& flattened)
{
    QString text = csvLine(header, flattened);
    for (const auto& row : rows)
        text += csvLine(row, flattened);
    return text;
}

namespace {

// The rows of the candidate's sheet, streamed, each told whether it is the header row.
Result<void> forEachSheetRow(const QString& path, const Candidate& candidate,
                             const std::function<bool(const QStringList&, bool isHeader)>& each)
{
    auto bytes = wholeFile(path);
    if (!bytes) return std::unexpected(bytes.error());
    const auto workbook = XlsxReader::open(std::move(*bytes));
    if (!workbook) return std::unexpected(Failure{workbook.error()});
    const auto& sheets = workbook->sheets;
    auto sheet = std::ranges::find(sheets, candidate.sheetPath, &XlsxReader::Sheet::path);
    if (candidate.sheetPath.isEmpty() || sheet == sheets.end())
        sheet =
            std::ranges::find_if(sheets, [&](const auto& s) { return tableName(s.name) == candidate.name; });
    if (sheet == sheets.end()) sheet = sheets.begin();
    bool header = candidate.hasHeader;
    qint64 titles = candidate.titleRows;
    auto done = XlsxReader::forEachRow(sheet->path, *workbook, [&](const QStringList& row) {
        // The title rows above the header are no rows of the table.
        if (titles > 0) {
            --titles;
            return true;
        }
        const bool isHeader = header;
        header = false;
        return each(row, isHeader);
    });
    if (!done) return std::unexpected(Failure{done.error()});
    return {};
}

} // namespace

Result<QList<QStringList>> readRows(const QString& path, const Candidate& candidate, const Reading& reading,
                                    qint64 limit, const SqliteReader::Budget& budget)
{
    QList<QStringList> rows;
    if (limit <= 0) return rows;
    switch (reading.kind) {
    case Kind::delimited: {
        // The header line is skipped because the file has one, not because its cells happen to
        // equal the (cleaned) column names.
        bool skipHeader = reading.hasHeader;
        const qsizetype width = candidate.columns.size();
        auto done = DelimitedRecords::forEach(path, delimiterOf(reading), [&](const QStringList& cells) {
            if (skipHeader) {
                skipHeader = false;
                return true;
            }
            rows.append(fitted(cells, width));
            return rows.size() < limit;
        });
        if (!done) return std::unexpected(done.error());
        return rows;
    }
    case Kind::json: {
        const auto records = jsonRecords(path);
        if (!records) return std::unexpected(records.error());
        for (qsizetype i = 0; i < records->size() && rows.size() < limit; ++i) {
            const QJsonValue record = records->at(i);
            QStringList row;
            if (record.isObject()) {
                const QJsonObject object = record.toObject();
                for (const auto& column : candidate.columns)
                    row.append(jsonText(object.value(column.name)));
            } else if (record.isArray()) {
                for (const auto& element : record.toArray())
                    row.append(jsonText(element));
            } else {
                row.append(jsonText(record));
            }
            rows.append(std::move(row));
        }
        return rows;
    }
    case Kind::sqlite: {
        auto db = SqliteReader::open(path);
        if (!db) return std::unexpected(Failure{db.error()});
        auto read = SqliteReader::query(
            u"SELECT * FROM %1 LIMIT %2 OFFSET 0"_qs.arg(SqliteReader::quoted(candidate.name)).arg(limit),
            db->get(), budget, candidate.name);
        if (!read) return std::unexpected(Failure{read.error()});
        return std::move(*read);
    }
    case Kind::excel: {
        qsizetype width = 0;
        auto done = forEachSheetRow(path, candidate, [&](const QStringList& row, bool isHeader) {
            width = std::max(width, row.size());
            if (isHeader) return true;
            rows.append(row);
            return rows.size() < limit;
        });
        if (!done) return std::unexpected(done.error());
        // Rows of one width, the header row's counted too, as the sheet's rows come.
        for (auto& row : rows)
            while (row.size() < width)
                row.append(QString());
        return rows;
    }
    }
    return rows;
}

namespace {

// The destination's text, written out whenever it holds more than a chunk.
class CsvSink
{
public:
    explicit CsvSink(QSaveFile& file) : m_file(file) {}

    void append(const QString& text)
    {
        const QByteArray bytes = text.toUtf8();
        m_buffer.append(bytes.constData(), size_t(bytes.size()));
    }
    std::string& bytes() { return m_buffer; }

    Result<void> flushIfFull(bool force = false)
    {
        if (!force && m_buffer.size() <= size_t(chunkSize)) return {};
        if (m_file.write(m_buffer.data(), qint64(m_buffer.size())) != qint64(m_buffer.size()))
            return std::unexpected(fileError(m_file.fileName(), m_file.errorString()));
        m_buffer.clear();
        return {};
    }

private:
    QSaveFile& m_file;
    std::string m_buffer;
};


// Records of a delimited file, gathered into batches that helper threads turn into the data file's
// lines while this thread reads on. The lines are written in the file's order; only a few batches
// are held at a time. Each slot has one helper thread for the whole import, started with the slot's
// first batch: a file of a gigabyte is four thousand batches, and a thread started for each cost
// more than a batch's own work on a busy machine.
class RecordBatches
{
public:
    RecordBatches(const Candidate& candidate, int delimiterByte)
        : m_delimiterByte(delimiterByte),
          m_slots(std::size_t(std::clamp(QThread::idealThreadCount() - 1, 1, 3)) + 1)
    {
        for (Slot& slot : m_slots)
            slot.seen.resize(std::size_t(candidate.columns.size()));
        for (const auto& column : candidate.columns)
            m_plans.emplace_back(column.guess);
    }
    RecordBatches(const RecordBatches&) = delete;
    RecordBatches& operator=(const RecordBatches&) = delete;
    ~RecordBatches() { waitForAll(); }

    static constexpr qsizetype batchBytes = 256 * 1024;

    // Adds a record; true when the batch is full and should be handed on.
    bool add(QByteArrayView record)
    {
        m_filling.records.append(record.data(), std::size_t(record.size()));
        m_filling.ends.push_back(m_filling.records.size());
        return qsizetype(m_filling.records.size()) >= batchBytes;
    }

    bool hasFilling() const { return !m_filling.ends.empty(); }

    // Hands the batch being filled to a helper. When every slot is taken, the oldest batch is
    // finished first and given to `written`.
    template <class Written>
    bool handOn(const Written& written)
    {
        if (m_handed - m_finished == qint64(m_slots.size()))
            if (!finishOldest(written)) return false;
        Slot& slot = m_slots[std::size_t(m_handed % qint64(m_slots.size()))];
        // The slot is idle: its helper touches its batch only while it is queued.
        std::swap(slot.records, m_filling.records);
        std::swap(slot.ends, m_filling.ends);
        m_filling.records.clear();
        m_filling.ends.clear();
        ++m_handed;
        if (!slot.helper.joinable()) slot.helper = std::thread([this, &slot] { work(slot); });
        {
            const std::lock_guard lock(slot.mutex);
            slot.state = Slot::State::queued;
        }
        slot.changed.notify_all();
        return true;
    }

    template <class Written>
    bool finishAll(const Written& written)
    {
        while (m_finished < m_handed)
            if (!finishOldest(written)) return false;
        return true;
    }

    // Lets every helper finish the batch it holds and end.
    void waitForAll()
    {
        for (Slot& slot : m_slots) {
            if (!slot.helper.joinable()) continue;
            {
                const std::lock_guard lock(slot.mutex);
                slot.ending = true;
            }
            slot.changed.notify_all();
            slot.helper.join();
        }
    }

private:
    struct Filling
    {
        std::string records;
        std::vector<std::size_t> ends;
    };
    struct Slot : Filling
    {
        enum class State { idle, queued, done };
        std::string lines;
        qint64 flattened = 0;
        // What the careful reading made of each column's cells, kept from batch to batch of this
        // slot (each slot takes every fourth batch, so each keeps its own).
        std::vector<CsvCopy::CarefulCells> seen;
        std::exception_ptr thrown;
        std::thread helper;
        std::mutex mutex;
        std::condition_variable changed;
        State state = State::idle;
        bool ending = false;
    };

    void work(Slot& slot) const
    {
        for (;;) {
            {
                std::unique_lock lock(slot.mutex);
                slot.changed.wait(lock, [&] { return slot.state == Slot::State::queued || slot.ending; });
                if (slot.state != Slot::State::queued) return;
            }
            try {
                convert(slot);
            } catch (...) {
                slot.thrown = std::current_exception();
            }
            {
                const std::lock_guard lock(slot.mutex);
                slot.state = Slot::State::done;
            }
            slot.changed.notify_all();
        }
    }

    void convert(Slot& slot) const
    {
        CsvBytes::LineCells cells;
        slot.lines.clear();
        slot.flattened = 0;
        const qsizetype columns = qsizetype(m_plans.size());
        std::size_t start = 0;
        for (const std::size_t end : slot.ends) {
            cells.split(QByteArrayView(slot.records.data() + start, qsizetype(end - start)), m_delimiterByte);
            start = end;
            for (qsizetype i = 0; i < columns; ++i) {
                if (i > 0) slot.lines += ',';
                CsvCopy::appendCell(slot.lines, i < cells.size() ? cells.cell(i) : QByteArrayView(),
                                    m_plans[std::size_t(i)], slot.flattened, &slot.seen[std::size_t(i)]);
            }
            slot.lines += '\n';
        }
    }

    template <class Written>
    bool finishOldest(const Written& written)
    {
        Slot& slot = m_slots[std::size_t(m_finished % qint64(m_slots.size()))];
        {
            std::unique_lock lock(slot.mutex);
            slot.changed.wait(lock, [&] { return slot.state == Slot::State::done; });
            slot.state = Slot::State::idle;
        }
        ++m_finished;
        if (slot.thrown) std::rethrow_exception(std::exchange(slot.thrown, nullptr));
        return written(slot.lines, qint64(slot.ends.size()), slot.flattened);
    }

    const int m_delimiterByte;
    std::vector<CsvCopy::CellPlan> m_plans;
    std::vector<Slot> m_slots;
    Filling m_filling;
    qint64 m_handed = 0;
    qint64 m_finished = 0;
};

template <class Stopped>
Result<void> copyRecords(const QString& path, const Reading& reading, const Candidate& candidate, CsvSink& sink,
                         qint64& count, qint64& flattened, const Stopped& stopped,
                         const std::function<void(qint64)>& progress)
{
    const QChar delimiter = delimiterOf(reading);
    RecordBatches batches(candidate, CsvBytes::delimiterByte(delimiter));
    std::optional<Failure> failure;
    const auto written = [&](const std::string& lines, qint64 rows, qint64 flattenedCells) {
        sink.bytes() += lines;
        count += rows;
        flattened += flattenedCells;
        if (progress) progress(count);
        if (auto flushed = sink.flushIfFull(); !flushed) {
            failure = flushed.error();
            return false;
        }
        return true;
    };
    bool skipHeader = reading.hasHeader;
    bool halted = false;
    qint64 sinceLook = 0;
    auto done = DelimitedRecords::forEachRecord(path, delimiter, [&](QByteArrayView record) {
        if (skipHeader) {
            skipHeader = false;
            return true;
        }
        if (++sinceLook >= 1000) {
            sinceLook = 0;
            if (stopped()) {
                halted = true;
                return false;
            }
        }
        return !batches.add(record) || batches.handOn(written);
    });
    if (!done) return std::unexpected(done.error()); // the helpers are waited for as the batches go
    if (!failure && !halted && batches.hasFilling()) (void)batches.handOn(written);
    if (!failure && !halted) (void)batches.finishAll(written);
    batches.waitForAll();
    if (failure) return std::unexpected(*failure);
    return {};
}

} // namespace

Result<qint64> writeCSV(const QString& path, const Candidate& candidate, const Reading& reading,
                        const QString& destination, qint64* flattened,
                        const std::function<void(qint64)>& progress, const SqliteReader::Budget& budget)
{
    // The old data file stays in place until the new one is complete.
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly))
        return std::unexpected(Failure{DataSourceError::missingFile(QFileInfo(destination).fileName())});
    CsvSink sink(file);
    qint64 headerFlattened = 0;
    sink.append(csvLine(candidate.columnNames(), headerFlattened));

    qint64 flattenedCells = 0;
    qint64 count = 0;
    std::optional<Failure> failure;
    QList<QStringList> batch;
    const auto stopped = [&]() -> bool {
        if (!budget.cancelled || !budget.cancelled->load(std::memory_order_relaxed)) return false;
        failure = Failure{Failure::Stopped{}};
        return true;
    };
    const auto writeBatch = [&]() -> bool {
        if (stopped()) return false;
        for (const auto& row : conformRows(batch, candidate))
            sink.append(csvLine(row, flattenedCells));
        count += batch.size();
        batch.clear();
        if (progress) progress(count);
        if (auto flushed = sink.flushIfFull(); !flushed) {
            failure = flushed.error();
            return false;
        }
        return true;
    };

    switch (reading.kind) {
    case Kind::delimited: {
        // Cells go from the source's bytes to the data file's bytes; only the cells of types that
        // need reading (dates, times, …) become texts on the way.
        const QChar delimiter = delimiterOf(reading);
        if (CsvBytes::canSplit(delimiter)) {
            auto done = copyRecords(path, reading, candidate, sink, count, flattenedCells, stopped, progress);
            if (!done) failure = done.error();
            break;
        }
        bool skipHeader = reading.hasHeader;
        qint64 inBatch = 0;
        auto done = DelimitedRecords::forEachRecord(path, delimiter, [&](QByteArrayView record) {
            if (skipHeader) {
                skipHeader = false;
                return true;
            }
            const QList<QStringList> one{splitCSVLine(utf8Text(record), delimiter)};
            sink.append(csvLine(conformRows(one, candidate).first(), flattenedCells));
            ++count;
            if (++inBatch < 1000) return true;
            inBatch = 0;
            if (stopped()) return false;
            if (progress) progress(count);
            if (auto flushed = sink.flushIfFull(); !flushed) {
                failure = flushed.error();
                return false;
            }
            return true;
        });
        if (failure) break;
        if (!done)
            failure = done.error();
        else if (!failure && inBatch > 0 && progress)
            progress(count);
        break;
    }
    case Kind::sqlite: {
        // One statement stepped to its end: no page is read twice and none is skipped.
        auto db = SqliteReader::open(path);
        if (!db) {
            failure = Failure{db.error()};
            break;
        }
        auto done = SqliteReader::forEachRow(
            u"SELECT * FROM %1"_qs.arg(SqliteReader::quoted(candidate.name)), db->get(),
            [&](const QStringList& row) {
                batch.append(row);
                return batch.size() < 2000 || writeBatch();
            },
            budget, candidate.name);
        if (!done)
            failure = Failure{done.error()};
        else if (!failure && !batch.isEmpty())
            writeBatch();
        break;
    }
    case Kind::excel: {
        // A sheet is streamed into the file; only a batch of rows is held at a time.
        auto done = forEachSheetRow(path, candidate, [&](const QStringList& row, bool isHeader) {
            if (isHeader) return true;
            batch.append(row);
            return batch.size() < 1000 || writeBatch();
        });
        if (!done)
            failure = done.error();
        else if (!failure && !batch.isEmpty())
            writeBatch();
        break;
    }
    case Kind::json: {
        auto rows = readRows(path, candidate, reading, allRows, budget);
        if (!rows) {
            failure = rows.error();
            break;
        }
        batch = std::move(*rows);
        writeBatch();
        break;
    }
    }
    if (flattened) *flattened = flattenedCells;
    // A stop asked for after the last batch still keeps the file from being put in place, and a
    // reader that noticed the stop itself (a database's statement) is reported as stopped too.
    stopped();
    if (failure) return std::unexpected(*failure);
    if (auto flushed = sink.flushIfFull(true); !flushed) return std::unexpected(flushed.error());
    if (!file.commit()) return std::unexpected(fileError(destination, file.errorString()));
    return count;
}

DatabaseTable makeTable(const Candidate& candidate, const QString& name, const QList<QStringList>& rows)
{
    DatabaseTable table;
    table.name = name;
    for (const auto& column : candidate.columns) {
        DatabaseColumn made;
        made.name = column.name;
        made.type = column.guess.type;
        made.pointsAt = column.pointsAt;
        made.scale = column.guess.scale;
        table.columns.append(made);
    }
    table.sampleRows = conformRows(rows, candidate);
    return table;
}

Result<QString> dataFilePath(const QString& projectFolder, const QString& tableName)
{
    const QString what = u"The data file of the table “%1”"_qs.arg(tableName);
    // A table or sheet name may hold anything; only its safe characters make the file's name.
    QString stem = tableName;
    for (QChar& c : stem)
        if (c == u'/' || c == u'\\' || c.unicode() == 0 || c.category() == QChar::Other_Control) c = u'_';
    if (stem.trimmed().isEmpty() || stem.startsWith(u'.')) stem.prepend(u"Imported");
    const QDir data(QDir(projectFolder).filePath(u"data"_qs));
    if (!data.exists() && !QDir().mkpath(data.path()))
        return std::unexpected(Failure{Failure::FileError{u"data"_qs, u"the folder could not be made"_qs}});
    QString fileName;
    for (int n = 1;; ++n) {
        const QString numbered = n == 1 ? stem : u"%1 %2"_qs.arg(stem).arg(n);
        const auto component = PathSafety::component(numbered + u".csv"_qs, what);
        if (!component) return std::unexpected(Failure{Failure::UnsafeName{component.error().description()}});
        if (!QFileInfo::exists(data.filePath(*component))) {
            fileName = *component;
            break;
        }
    }
    const auto resolved = PathSafety::resolveInside(projectFolder, u"data/"_qs + fileName, what);
    if (!resolved) return std::unexpected(Failure{Failure::UnsafeName{resolved.error().description()}});
    return *resolved;
}

} // namespace kv::TableImport
