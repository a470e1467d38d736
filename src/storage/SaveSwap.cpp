#include "storage/SaveSwap.h"

#include "platform/PathSafety.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <cerrno>

namespace kv {

using FolderEntries::Failure;
using FolderEntries::Kind;
using FolderEntries::Result;

namespace {

const QString kRecord = u"swap.json"_qs;
const QString kRecordPart = u"swap.json.part"_qs;
const QString kNew = u"new"_qs;
const QString kOld = u"old"_qs;
// Older builds moved the replaced items here and kept no record.
const QString kLegacyPrevious = u"previous"_qs;
// The folders whose entries a save may carry over.
const QStringList kCarryingItems = {u"modules"_qs, u"papers"_qs, u"screens"_qs};

struct Seam
{
    SaveSwap::StepSeam answer;
    int step = 0;
};

Seam& seam()
{
    static Seam current;
    return current;
}

const QString kStopped = u"stopped by the test seam"_qs;

bool isStop(const Failure& failure)
{
    return failure.error == ECANCELED && failure.detail == kStopped;
}

// Asks the test seam about the next step.
Result<> askSeam()
{
    Seam& s = seam();
    if (!s.answer) return {};
    const SaveSwap::StepAnswer answer = s.answer(++s.step);
    switch (answer.action) {
    case SaveSwap::StepAnswer::Action::goOn:
        return {};
    case SaveSwap::StepAnswer::Action::stop:
        return std::unexpected(Failure{ECANCELED, kStopped});
    case SaveSwap::StepAnswer::Action::fail:
        return std::unexpected(Failure{answer.error, {}});
    }
    return {};
}

bool exists(const QString& path)
{
    return FolderEntries::kindOf(path) != Kind::missing;
}

QString itemOf(const QString& relative)
{
    return relative.section(u'/', 0, 0);
}

// The record of one swap: what it moves, and which way it goes.
struct SwapRecord
{
    struct Item
    {
        QString path;
        bool fresh = false; // the save brings a new one
    };
    QList<Item> items;
    QList<std::pair<QString, QString>> carried; // from (in the old item), to (in the new item)
    bool forward = true;

    QByteArray encode() const
    {
        QJsonArray itemList;
        for (const Item& item : items)
            itemList.append(QJsonObject{{u"path"_qs, item.path}, {u"new"_qs, item.fresh}});
        QJsonArray carriedList;
        for (const auto& [from, to] : carried)
            carriedList.append(QJsonObject{{u"from"_qs, from}, {u"to"_qs, to}});
        const QJsonObject record{{u"direction"_qs, forward ? u"forward"_qs : u"back"_qs},
                                 {u"items"_qs, itemList},
                                 {u"carried"_qs, carriedList}};
        return QJsonDocument(record).toJson(QJsonDocument::Indented);
    }

    // Only a record whose every path is a saved item, or lies inside one, is followed.
    static std::optional<SwapRecord> decode(const QByteArray& bytes)
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
        const QJsonObject object = document.object();
        SwapRecord record;
        const QString direction = object.value(u"direction").toString();
        if (direction != u"forward" && direction != u"back") return std::nullopt;
        record.forward = direction == u"forward";
        QSet<QString> seen;
        for (const QJsonValue value : object.value(u"items").toArray()) {
            const QJsonObject item = value.toObject();
            const QString path = item.value(u"path").toString();
            if (!SaveSwap::items().contains(path) || seen.contains(path) || !item.value(u"new").isBool())
                return std::nullopt;
            seen.insert(path);
            record.items.append({path, item.value(u"new").toBool()});
        }
        if (record.items.isEmpty()) return std::nullopt;
        for (const QJsonValue value : object.value(u"carried").toArray()) {
            const QString from = value.toObject().value(u"from").toString();
            const QString to = value.toObject().value(u"to").toString();
            if (!isInsideItem(from) || !isInsideItem(to) || itemOf(from) != itemOf(to)) return std::nullopt;
            const auto item = std::find_if(record.items.begin(), record.items.end(),
                                           [&](const Item& i) { return i.path == itemOf(to); });
            if (item == record.items.end() || !item->fresh) return std::nullopt;
            record.carried.append({from, to});
        }
        return record;
    }

    static bool isInsideItem(const QString& path)
    {
        const QStringList pieces = path.split(u'/');
        if (pieces.size() < 2 || !kCarryingItems.contains(pieces.first())) return false;
        return std::all_of(pieces.begin(), pieces.end(),
                           [](const QString& piece) { return PathSafety::isSingleComponent(piece); });
    }
};

// The places of one swap's entries.
struct SwapPlaces
{
    QString folder;
    QString staging;
    QString live(const QString& relative) const { return folder + u'/' + relative; }
    QString fresh(const QString& relative) const { return staging + u'/' + kNew + u'/' + relative; }
    QString kept(const QString& relative) const { return staging + u'/' + kOld + u'/' + relative; }

    // No path the record names may lead through a link, in the project folder or the staging folder.
    bool safeFor(const SwapRecord& record) const
    {
        const QString stagingName = QFileInfo(staging).fileName();
        const auto clear = [&](const QString& relative) {
            return FolderEntries::noLinkOnTheWay(folder, relative) &&
                   FolderEntries::noLinkOnTheWay(folder, stagingName + u'/' + kNew + u'/' + relative) &&
                   FolderEntries::noLinkOnTheWay(folder, stagingName + u'/' + kOld + u'/' + relative);
        };
        for (const auto& item : record.items)
            if (!clear(item.path)) return false;
        for (const auto& [from, to] : record.carried)
            if (!clear(from) || !clear(to)) return false;
        return true;
    }

    Result<> move(const QString& from, const QString& to) const
    {
        if (auto ok = askSeam(); !ok) return ok;
        return FolderEntries::move(from, to);
    }

    // Brings the swap to its end. Every rename is made only when the disk shows that it is still to
    // be made, so that going forward again after a second crash is harmless.
    Result<> forward(const SwapRecord& record) const
    {
        for (const auto& item : record.items) {
            const QString& path = item.path;
            const bool newStillStaged = exists(fresh(path));
            if ((newStillStaged || !item.fresh) && exists(live(path)) && !exists(kept(path)))
                if (auto ok = move(live(path), kept(path)); !ok) return ok;
            if (newStillStaged)
                if (auto ok = move(fresh(path), live(path)); !ok) return ok;
            for (const auto& [from, to] : record.carried)
                if (itemOf(to) == path && exists(kept(from)) && !exists(live(to)))
                    if (auto ok = move(kept(from), live(to)); !ok) return ok;
        }
        return {};
    }

    // Takes the swap back to where it began, the same way.
    Result<> back(const SwapRecord& record) const
    {
        for (auto item = record.items.rbegin(); item != record.items.rend(); ++item) {
            const QString& path = item->path;
            for (auto c = record.carried.rbegin(); c != record.carried.rend(); ++c)
                if (itemOf(c->second) == path && exists(kept(path)) && exists(live(c->second)) &&
                    !exists(kept(c->first)))
                    if (auto ok = move(live(c->second), kept(c->first)); !ok) return ok;
            if (item->fresh && !exists(fresh(path)) && exists(live(path)))
                if (auto ok = move(live(path), fresh(path)); !ok) return ok;
            if (exists(kept(path)) && !exists(live(path)))
                if (auto ok = move(kept(path), live(path)); !ok) return ok;
        }
        return {};
    }

    // Every folder an entry of the record leaves or enters when it is renamed, either way.
    QStringList movedThrough(const SwapRecord& record) const
    {
        QStringList folders;
        const auto add = [&folders](const QString& path) {
            const QString parent = path.section(u'/', 0, -2);
            if (!folders.contains(parent)) folders.append(parent);
        };
        for (const auto& item : record.items) {
            add(live(item.path));
            add(kept(item.path));
            add(fresh(item.path));
        }
        for (const auto& [from, to] : record.carried) {
            add(kept(from));
            add(live(to));
        }
        return folders;
    }

    // Puts the renames on the disk: every folder an entry left or entered (those that are gone
    // hold nothing to put there), with one sync of their file system.
    Result<> syncMoves(const SwapRecord& record) const
    {
        if (auto ok = askSeam(); !ok) return ok;
        QStringList folders = movedThrough(record);
        folders.removeIf([](const QString& path) { return FolderEntries::kindOf(path) != Kind::folder; });
        return FolderEntries::syncTogether({}, folders);
    }

    // The swap is over and on the disk: the record goes first, then the staging folder, which holds
    // only the replaced items now and is removed on a thread of its own, so that no one waits for
    // its hundreds of removals. Neither can fail the save any more; what is left is finished and
    // tidied up by the next open or save. Only a stop of the test seam is passed on.
    Result<> tidy() const
    {
        auto ok = askSeam();
        if (!ok) return isStop(ok.error()) ? ok : Result<>();
        if (!FolderEntries::removeTree(staging + u'/' + kRecord)) return {};
        (void)FolderEntries::syncFolder(staging);
        ok = askSeam();
        if (!ok) return isStop(ok.error()) ? ok : Result<>();
        FolderEntries::removeTreeLater(staging);
        return {};
    }
};

// An older build's interrupted swap: it kept no record, so put back whatever is missing.
void putBackLegacy(const QString& folder, const QString& staging)
{
    const QString previous = staging + u'/' + kLegacyPrevious;
    if (FolderEntries::kindOf(previous) != Kind::folder) return;
    for (const QString& item : SaveSwap::items()) {
        const QString kept = previous + u'/' + QString(item).replace(u'/', u'_');
        const QString live = folder + u'/' + item;
        if (exists(kept) && !exists(live) && FolderEntries::noLinkOnTheWay(folder, item))
            (void)FolderEntries::move(kept, live);
    }
}

} // namespace

const QStringList& SaveSwap::items()
{
    static const QStringList list = {u"data/schema.json"_qs, u"tests.json"_qs, u"modules"_qs,
                                     u"papers"_qs,           u"screens"_qs,    u"project.json"_qs};
    return list;
}

QString SaveSwap::stagingPrefix()
{
    return u".kelvaster-saving-"_qs;
}

void SaveSwap::setStepSeam(StepSeam answer)
{
    seam() = Seam{std::move(answer), 0};
}

Result<> SaveSwap::recover(const QString& folder)
{
    auto names = FolderEntries::list(folder);
    if (!names) return std::unexpected(names.error());
    for (const QString& name : *names) {
        if (!name.startsWith(stagingPrefix())) continue;
        const SwapPlaces places{folder, folder + u'/' + name};
        // A link or a file of that name is not a staging folder of ours: it is left alone; one
        // that an ended save of this process is removing already is left to that removal.
        if (FolderEntries::kindOf(places.staging) != Kind::folder) continue;
        if (FolderEntries::isBeingRemoved(places.staging)) continue;
        auto bytes = FolderEntries::read(places.staging, kRecord);
        if (!bytes && bytes.error().isMissing()) {
            // The swap had not begun, or had ended: nothing in here belongs to the project.
            putBackLegacy(folder, places.staging);
            if (auto ok = askSeam(); !ok) return ok;
            (void)FolderEntries::removeTree(places.staging);
            continue;
        }
        const std::optional<SwapRecord> record =
            bytes ? SwapRecord::decode(*bytes) : std::optional<SwapRecord>();
        if (!record || !places.safeFor(*record))
            return std::unexpected(Failure{
                EINVAL,
                u"an interrupted save left a record in its hidden folder “%1” that cannot be followed"_qs.arg(
                    name)});
        if (auto ok = record->forward ? places.forward(*record) : places.back(*record); !ok) return ok;
        if (auto ok = places.syncMoves(*record); !ok) return ok;
        if (auto ok = places.tidy(); !ok) return ok;
    }
    return {};
}

SaveSwap::SaveSwap(QString folder) : m_folder(std::move(folder)) {}

SaveSwap::~SaveSwap()
{
    if (m_begun && !m_recorded && !m_stopped) abandon();
}

void SaveSwap::abandon()
{
    (void)FolderEntries::removeTree(m_staging);
    m_begun = false;
}

Result<> SaveSwap::ask()
{
    auto ok = askSeam();
    if (!ok && isStop(ok.error())) m_stopped = true;
    return ok;
}

Result<> SaveSwap::begin()
{
    m_staging =
        m_folder + u'/' + stagingPrefix() + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (auto ok = ask(); !ok) return ok;
    if (auto ok = FolderEntries::makeFolder(m_staging); !ok) return ok;
    m_begun = true;
    for (const QString& sub : {kNew, kOld, kOld + u"/data"_qs}) {
        if (auto ok = FolderEntries::makeFolder(m_staging + u'/' + sub); !ok) return ok;
    }
    return {};
}

Result<> SaveSwap::makeFolder(const QString& relative)
{
    QString path;
    for (const QString& piece : relative.split(u'/', Qt::SkipEmptyParts)) {
        path = path.isEmpty() ? piece : path + u'/' + piece;
        if (m_held.contains(path)) continue;
        if (auto ok = ask(); !ok) return ok;
        if (auto ok = FolderEntries::makeFolder(m_staging + u'/' + kNew + u'/' + path); !ok) return ok;
        m_held.insert(path);
        m_madeFolders.append(path);
    }
    return {};
}

Result<> SaveSwap::write(const QString& relative, const QByteArray& bytes)
{
    if (const QString parent = relative.section(u'/', 0, -2); !parent.isEmpty())
        if (auto ok = makeFolder(parent); !ok) return ok;
    if (auto ok = ask(); !ok) return ok;
    const QString path = m_staging + u'/' + kNew + u'/' + relative;
    if (auto ok = FolderEntries::writeNew(path, bytes); !ok) return ok;
    m_held.insert(relative);
    m_written.append(path);
    return {};
}

bool SaveSwap::holds(const QString& relative) const
{
    return m_held.contains(relative);
}

Result<> SaveSwap::carry(const QString& from, const QString& to)
{
    if (const QString parent = to.section(u'/', 0, -2); !parent.isEmpty())
        if (auto ok = makeFolder(parent); !ok) return ok;
    m_held.insert(to);
    m_carried.append({from, to});
    return {};
}

namespace {

SwapRecord recordOf(const QSet<QString>& held, const QList<std::pair<QString, QString>>& carried,
                    bool forward)
{
    SwapRecord record;
    for (const QString& item : SaveSwap::items())
        record.items.append({item, held.contains(item)});
    record.carried = carried;
    record.forward = forward;
    return record;
}

} // namespace

// Every new file with the record to be (under the name of a part, which no recovery reads), every
// folder of the staging folder, the project folder, which now holds the staging folder's entry,
// and the folder that holds the project folder (which a first save made): one sync of the file
// system they lie on puts them all on the disk.
Result<> SaveSwap::syncStaged()
{
    if (auto ok = ask(); !ok) return ok;
    const QString part = m_staging + u'/' + kRecordPart;
    if (auto ok = FolderEntries::writeNew(part, recordOf(m_held, m_carried, true).encode()); !ok) return ok;
    QStringList folders;
    for (auto made = m_madeFolders.crbegin(); made != m_madeFolders.crend(); ++made)
        folders.append(m_staging + u'/' + kNew + u'/' + *made);
    for (const QString& sub : {kOld + u"/data"_qs, kOld, kNew})
        folders.append(m_staging + u'/' + sub);
    folders << m_staging << m_folder << QFileInfo(QDir::cleanPath(m_folder)).absolutePath();
    // Everything below the staging folder was made by this save: no look at each entry is needed.
    return FolderEntries::syncTogether(m_written + QStringList{part}, folders, m_staging);
}

// Forward, the record written and synced with the new items becomes the record; back, it is
// written anew in its place.
Result<> SaveSwap::writeRecord(bool forward)
{
    if (auto ok = ask(); !ok) return ok;
    const QString record = m_staging + u'/' + kRecord;
    if (!forward) return FolderEntries::replaceDurably(record, recordOf(m_held, m_carried, false).encode());
    if (auto ok = FolderEntries::move(m_staging + u'/' + kRecordPart, record); !ok) return ok;
    return FolderEntries::syncFolder(m_staging);
}

Result<> SaveSwap::commit()
{
    if (auto ok = syncStaged(); !ok) {
        if (!m_stopped) abandon();
        return ok;
    }
    if (auto ok = writeRecord(true); !ok) {
        if (!m_stopped) abandon();
        return ok;
    }
    m_recorded = true;

    const SwapRecord record = recordOf(m_held, m_carried, true);
    const SwapPlaces places{m_folder, m_staging};
    auto swapped = places.forward(record);
    if (swapped) swapped = places.syncMoves(record);
    if (swapped) return places.tidy();
    if (isStop(swapped.error())) return swapped;
    // Undo what was done. The record says so first; if it cannot, going forward from any point is as
    // sound as going back, so a crash in between still leaves one whole project.
    if (auto ok = writeRecord(false); !ok && isStop(ok.error())) return ok;
    auto undone = places.back(record);
    if (undone) undone = places.syncMoves(record);
    if (!undone) return isStop(undone.error()) ? undone : swapped;
    if (auto ok = places.tidy(); !ok) return ok;
    return swapped;
}

} // namespace kv
