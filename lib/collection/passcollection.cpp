/*
 * Keeps the passes of one folder in memory and in step with its files. startScan() runs one scan
 * at a time, applyBatch() and applyFile() turn its batches into entries, and changes in the folder
 * lead back to a scan after a short pause. Imports, removals and updates change the disk first and
 * then the entries themselves. The stamps tie both ways together: a write by the collection
 * records the new stamp, so that a later scan sees no change. entries owns the records, byPass and
 * byIdentity index them, and an identity has at most one entry.
 */
#include "passcollection_p.h"

#include <zentrin/atomicfile.h>
#include <zentrin/pass.h>
#include <zentrin/passloader.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace Zentrin {

namespace {

// Changes reported by the watcher come in bursts (a copy is several writes); one scan
// after a short pause sees them all.
constexpr int scanDelayMilliseconds = 100;

bool fail(QString *errorString, const QString &reason)
{
    if (errorString)
        *errorString = reason;
    return false;
}

// Emits countChanged() and failedFilesChanged() on leaving a change that altered them.
class ChangeNotifier
{
public:
    // Takes the values to compare with when it is made, so it must be made before the change and
    // live until the change is complete. A change that puts one pass in place of another leaves
    // the count as it was and emits no countChanged().
    explicit ChangeNotifier(PassCollectionPrivate *d)
        : m_d(d)
        , m_count(d->entries.size())
        , m_failed(d->failures.keys())
        , m_duplicates(d->q->duplicateFiles())
    { }
    ~ChangeNotifier()
    {
        if (m_d->entries.size() != m_count)
            Q_EMIT m_d->q->countChanged();
        if (m_d->failures.keys() != m_failed)
            Q_EMIT m_d->q->failedFilesChanged();
        if (m_d->q->duplicateFiles() != m_duplicates)
            Q_EMIT m_d->q->duplicatesChanged();
    }
    ChangeNotifier(const ChangeNotifier &) = delete;
    ChangeNotifier &operator=(const ChangeNotifier &) = delete;

private:
    PassCollectionPrivate *m_d;
    size_t m_count;
    QStringList m_failed;
    QStringList m_duplicates;
};

// The pass loaded again to read the file it was just written to when asked for, rather
// than to hold its bytes; as it was when that fails.
LoadedPass readingItsFile(LoadedPass &&loaded, const QString &fileName, const QStringList &languages)
{
    PassLoader loader;
    loader.setLanguages(languages);
    std::unique_ptr<Pass> pass(loader.fromFileRegion(fileName));
    // The file may have been replaced since it was written: a pass of another identity must not
    // stand in the entry of this one, so the pass with its bytes is kept.
    if (!pass || identityOf(*pass) != identityOf(*loaded.pass))
        return std::move(loaded);
    return { QByteArray(), std::move(pass) };
}

bool isBundleFile(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".pkpasses"), Qt::CaseInsensitive);
}

} // namespace

PassCollectionPrivate::PassCollectionPrivate(PassCollection *collection)
    : q(collection)
    , folder(PassCollection::defaultFolder())
    , scanner(collection)
{
    scanTimer.setSingleShot(true);
    scanTimer.setInterval(scanDelayMilliseconds);
    QObject::connect(&scanTimer, &QTimer::timeout, q, [this] { startScan(Scan::Check); });
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, q, [this] { scheduleScan(); });
    QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, q, [this] { scheduleScan(); });
    // Shared with the sources that pictureSourceOf() gives out, which may outlive the collection;
    // the destructor detaches it because the callback holds this.
    rescan = std::make_shared<RescanRequest>(collection, [this] { scheduleScan(); });
}

PassCollectionPrivate::~PassCollectionPrivate()
{
    rescan->detach();
}

void PassCollectionPrivate::scheduleScan()
{
    // A running timer is not started again, so a steady stream of changes cannot put the scan off:
    // changes at 0, 50 and 90 ms lead to one scan at 100 ms, not at 190.
    if (!scanTimer.isActive())
        scanTimer.start();
}

// Starts a scan or, while one runs, remembers that another is wanted; applyBatch() starts it after
// the last batch. Several requests in that time become one.
void PassCollectionPrivate::startScan(Scan kind)
{
    started = true;
    // Set even when the listing has to wait for a running check, so that isLoading() holds from
    // the request until the listing ends.
    if (kind == Scan::Listing && !loading) {
        loading = true;
        Q_EMIT q->loadingChanged();
    }
    if (running != Scan::None) {
        // The greater kind stays, so a check asked for later does not push out a listing; this
        // rests on the order of Scan's values.
        pending = std::max(pending, kind);
        return;
    }
    running = kind;
    pending = Scan::None;
    scanner.scan(folder, stamps, languages, [this](const std::shared_ptr<ScanBatch> &batch) { applyBatch(batch); });
}

// Watches start with the first rows of the first listing rather than before it: the
// first watch of a process can wait for the kernel to finish tearing down an earlier
// one. What changed before the watch began, a check finds.
void PassCollectionPrivate::watchFolder()
{
    // A folder that does not exist yet leaves watching false, and the next batch or import tries
    // again.
    if (watching || !QFileInfo(folder).isDir())
        return;
    watching = true;
    watcher.addPath(folder);
    const QStringList files = stamps.keys();
    if (!files.isEmpty())
        watcher.addPaths(files);
    // Called from applyBatch() this only becomes pending, as the scan is still running; it then
    // follows the last batch.
    startScan(Scan::Check);
}

void PassCollectionPrivate::applyBatch(const std::shared_ptr<ScanBatch> &batch)
{
    const ChangeNotifier notifier(this);
    QList<Pass *> added;
    QStringList watched;
    for (ScannedFile &file : batch->files) {
        applyFile(file, &added);
        if (file.stamp.isValid())
            watched.append(file.fileName);
    }
    const bool listing = running == Scan::Listing;
    if (listing) {
        filesLoaded = batch->filesRead;
        filesToLoad = batch->filesToRead;
        Q_EMIT q->progressChanged();
    }
    if (!added.isEmpty())
        Q_EMIT q->passesAdded(added);
    if (batch->unsettled)
        scheduleScan();
    // Changes made in place show only on the file itself.
    if (!watching)
        watchFolder();
    else if (!watched.isEmpty())
        watcher.addPaths(watched);
    if (batch->last) {
        // Reset before loaded() is emitted, so that a slot calling reload() starts its listing at
        // once; startScan() then clears pending and the test below starts nothing more.
        running = Scan::None;
        // With another listing pending, loading stays true and loaded() is left to that one.
        if (listing && pending != Scan::Listing) {
            loading = false;
            Q_EMIT q->loadingChanged();
            Q_EMIT q->loaded();
        }
        if (pending != Scan::None)
            startScan(pending);
    }
}

// Applies one file of a batch, comparing three stamps: the one now in stamps, the one the scan
// started from (seen) and the one it read (stamp). Say a file was seen with 500 bytes and an
// import made it 700 during the scan. If the scan read the 500, its passes are ignored and a check
// is made pending; if it read the 700, they are ignored and nothing more is needed, as the import
// has already added them.
void PassCollectionPrivate::applyFile(ScannedFile &file, QList<Pass *> *added)
{
    const FileStamp current = stamps.value(file.fileName);
    if (current != file.seen) {
        // The collection has written or removed the file since the scan began: what
        // the scan read is either that very write, or the next scan sorts it out.
        if (current != file.stamp)
            pending = std::max(pending, Scan::Check);
        return;
    }
    // What the file gave before goes first, whether it is gone, no longer loads or holds new
    // passes, so the loop below meets no entry left from its earlier content.
    dropFile(file.fileName);
    if (!file.stamp.isValid()) {
        stamps.remove(file.fileName);
        return;
    }
    // Kept for a file that fails to load too, so that it is not read again until it changes.
    stamps.insert(file.fileName, file.stamp);
    if (file.passes.empty()) {
        setFailure(file.fileName, file.error);
        return;
    }
    const bool inBundle = file.passes.size() > 1 || isBundleFile(file.fileName);
    for (LoadedPass &loaded : file.passes) {
        const QString identity = identityOf(*loaded.pass);
        if (CollectionEntry *holder = byIdentity.value(identity)) {
            // A bundle that holds a pass twice holds it once.
            if (holder->fileName == file.fileName)
                continue;
            // A file of its own beats an entry of a bundle, then the first by name.
            const bool takesOver = holder->inBundle != inBundle ? !inBundle : file.fileName < holder->fileName;
            // With a.pkpass read after b.pkpass, each a file of its own, a takes the pass over, as
            // it sorts first. A bundle's entry gives way to either, whatever the names.
            if (!takesOver) {
                addDuplicate(file.fileName, holder->fileName, identity);
                continue;
            }
            const QString previousHolder = holder->fileName;
            // detachEntry() rather than dropEntry(), which would have the duplicates read again:
            // here they get the new holder instead.
            const std::unique_ptr<CollectionEntry> owned = detachEntry(holder);
            // A pass of this batch leaves before anyone heard of it.
            if (!added->removeOne(owned->pass))
                Q_EMIT q->passRemoved(owned->pass);
            owned->pass->deleteLater();
            moveDuplicates(previousHolder, file.fileName, identity);
            addDuplicate(previousHolder, file.fileName, identity);
        }
        added->append(addEntry(std::move(loaded), file.fileName, identity, inBundle)->pass);
    }
}

void PassCollectionPrivate::addDuplicate(const QString &fileName, const QString &holderFileName,
                                         const QString &identity)
{
    duplicates.push_back({ fileName, holderFileName, identity });
    Q_EMIT q->duplicateFound(fileName, holderFileName);
}

// Matches the identity as well, because a bundle can hold other passes whose duplicates stay with
// it.
void PassCollectionPrivate::moveDuplicates(const QString &from, const QString &to, const QString &identity)
{
    for (Duplicate &duplicate : duplicates) {
        if (duplicate.holderFileName == from && duplicate.identity == identity)
            duplicate.holderFileName = to;
    }
}

// Takes the pass over as a child of the collection and indexes it. The identity must be free,
// since byIdentity keeps one entry for each; the raw pointers stay good when entries grows, as
// only the unique_ptrs move.
CollectionEntry *PassCollectionPrivate::addEntry(LoadedPass &&loaded, const QString &fileName, const QString &identity,
                                                 bool inBundle)
{
    auto entry = std::make_unique<CollectionEntry>();
    entry->pass = loaded.pass.release();
    entry->pass->setParent(q);
    entry->bytes = std::move(loaded.bytes);
    entry->fileName = fileName;
    entry->place = std::move(loaded.place);
    entry->identity = identity;
    entry->inBundle = inBundle;
    CollectionEntry *raw = entry.get();
    byPass.insert(raw->pass, raw);
    byIdentity.insert(identity, raw);
    entries.push_back(std::move(entry));
    return raw;
}

// Takes an entry out of the list and both indexes without emitting anything or deleting the pass,
// which the caller must see to. Gives null for a pointer that is not in entries.
std::unique_ptr<CollectionEntry> PassCollectionPrivate::detachEntry(CollectionEntry *entry)
{
    const auto it = std::find_if(entries.begin(), entries.end(), [entry](const auto &e) { return e.get() == entry; });
    if (it == entries.end())
        return {};
    std::unique_ptr<CollectionEntry> owned = std::move(*it);
    entries.erase(it);
    byPass.remove(owned->pass);
    byIdentity.remove(owned->identity);
    return owned;
}

// Removes an entry for good; the entry is freed on return, so callers must copy what they need of
// it before. When a.pkpass held a pass that b.pkpass holds too, dropping a's entry forgets b's
// stamp, and the next scan reads b as a new file and can add the pass from it.
void PassCollectionPrivate::dropEntry(CollectionEntry *entry)
{
    const std::unique_ptr<CollectionEntry> owned = detachEntry(entry);
    if (!owned)
        return;
    // Files left out as duplicates of this pass may hold it now: read them again.
    bool reread = false;
    for (auto it = duplicates.begin(); it != duplicates.end();) {
        if (it->holderFileName == owned->fileName && it->identity == owned->identity) {
            stamps.remove(it->fileName);
            it = duplicates.erase(it);
            reread = true;
        } else {
            ++it;
        }
    }
    if (reread)
        scheduleScan();
    // The entry has left the indexes by now, so find() in a slot no longer gives the pass, while
    // the pass itself lives until deleteLater() is carried out.
    Q_EMIT q->passRemoved(owned->pass);
    owned->pass->deleteLater();
}

// Forgets all that came from a file except its stamp, which callers set or remove themselves.
void PassCollectionPrivate::dropFile(const QString &fileName)
{
    // Collected first, because dropEntry() erases from entries and would break the loop over it.
    std::vector<CollectionEntry *> held;
    for (const auto &entry : entries) {
        if (entry->fileName == fileName)
            held.push_back(entry.get());
    }
    for (CollectionEntry *entry : held)
        dropEntry(entry);
    failures.remove(fileName);
    duplicates.erase(std::remove_if(duplicates.begin(), duplicates.end(),
                                    [&](const Duplicate &duplicate) { return duplicate.fileName == fileName; }),
                     duplicates.end());
}

void PassCollectionPrivate::setFailure(const QString &fileName, const QString &reason)
{
    failures.insert(fileName, reason);
    Q_EMIT q->fileFailed(fileName, reason);
}

// Empties the collection before it lists anew; folder and languages are the caller's to change.
// Fetches already running go on, and finishUpdate() looks their identities up again when they end.
void PassCollectionPrivate::clear()
{
    scanner.cancel();
    scanTimer.stop();
    while (!entries.empty())
        dropEntry(entries.back().get());
    stamps.clear();
    failures.clear();
    duplicates.clear();
    const QStringList watchedPaths = watcher.files() + watcher.directories();
    if (!watchedPaths.isEmpty())
        watcher.removePaths(watchedPaths);
    watching = false;
    // The cancelled scan sends no last batch that would reset running, and without this
    // startScan() would only ever set pending.
    running = pending = Scan::None;
    updateQueue.clear();
    filesLoaded = filesToLoad = 0;
    if (loading) {
        loading = false;
        Q_EMIT q->loadingChanged();
    }
}

QString PassCollection::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/passes");
}

QStringList PassCollection::passFiles(const QString &folder)
{
    QStringList names;
    QDirIterator it(QDir(folder).absolutePath(), QDir::Files);
    while (it.hasNext()) {
        const QString name = it.next();
        if (name.endsWith(QLatin1String(".pkpass"), Qt::CaseInsensitive)
            || name.endsWith(QLatin1String(".pkpasses"), Qt::CaseInsensitive))
            names.append(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

PassCollection::PassCollection(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<PassCollectionPrivate>(this))
{
    // The default folder is listed once the event loop runs, unless another is set first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!d->started)
                d->startScan(PassCollectionPrivate::Scan::Listing);
        },
        Qt::QueuedConnection);
}

PassCollection::~PassCollection() = default;

QString PassCollection::folder() const
{
    return d->folder;
}

void PassCollection::setFolder(const QString &folder)
{
    const QString absolute = QDir(folder).absolutePath();
    if (absolute == d->folder && d->started)
        return;
    {
        // The scope ends before the folder changes, so the signals for the emptied collection come
        // before folderChanged().
        const ChangeNotifier notifier(d.get());
        d->clear();
    }
    const bool changed = absolute != d->folder;
    d->folder = absolute;
    if (changed)
        Q_EMIT folderChanged();
    d->startScan(PassCollectionPrivate::Scan::Listing);
}

QStringList PassCollection::languages() const
{
    return d->languages;
}

void PassCollection::setLanguages(const QStringList &languages)
{
    if (languages == d->languages)
        return;
    d->languages = languages;
    Q_EMIT languagesChanged();
    if (!d->started)
        return;
    // Every pass is read again: its texts and pictures come from another catalog now.
    {
        const ChangeNotifier notifier(d.get());
        d->clear();
    }
    d->startScan(PassCollectionPrivate::Scan::Listing);
}

// Clears nothing: the scan compares with the stamps, so only new, changed and gone files are
// applied.
void PassCollection::reload()
{
    d->startScan(PassCollectionPrivate::Scan::Listing);
}

bool PassCollection::isLoading() const
{
    return d->loading;
}

int PassCollection::filesLoaded() const
{
    return d->filesLoaded;
}

int PassCollection::filesToLoad() const
{
    return d->filesToLoad;
}

int PassCollection::count() const
{
    return int(d->entries.size());
}

QList<Pass *> PassCollection::passes() const
{
    QList<Pass *> passes;
    passes.reserve(qsizetype(d->entries.size()));
    for (const auto &entry : d->entries)
        passes.append(entry->pass);
    return passes;
}

Pass *PassCollection::find(const QString &passTypeIdentifier, const QString &serialNumber) const
{
    const CollectionEntry *entry = d->byIdentity.value(identityKey(passTypeIdentifier, serialNumber));
    return entry ? entry->pass : nullptr;
}

QString PassCollection::fileName(const Pass *pass) const
{
    const CollectionEntry *entry = d->byPass.value(pass);
    return entry ? entry->fileName : QString();
}

QByteArray PassCollection::packageData(const Pass *pass) const
{
    const CollectionEntry *entry = d->byPass.value(pass);
    if (!entry)
        return {};
    // A pass that reads its file (or its region of a bundle) reads it again: empty once
    // the file is another.
    return entry->bytes.isNull() ? entry->pass->rawData() : entry->bytes;
}

PictureSource pictureSourceOf(const PassCollection &collection, const Pass *pass)
{
    const PassCollectionPrivate *d = PassCollectionPrivate::get(collection);
    const CollectionEntry *entry = d->byPass.value(pass);
    if (!entry)
        return {};
    PictureSource source;
    source.languages = d->languages;
    if (!entry->bytes.isNull()) {
        source.package = entry->bytes;
        return source;
    }
    source.fileName = entry->fileName;
    source.place = entry->place;
    source.stamp = d->stamps.value(entry->fileName);
    source.rescan = d->rescan;
    return source;
}

QStringList PassCollection::failedFiles() const
{
    return d->failures.keys();
}

QString PassCollection::failureReason(const QString &fileName) const
{
    return d->failures.value(fileName);
}

QStringList PassCollection::duplicateFiles() const
{
    QStringList files;
    for (const Duplicate &duplicate : d->duplicates)
        files.append(duplicate.fileName);
    files.sort();
    files.removeDuplicates();
    return files;
}

QStringList PassCollection::duplicateHolders(const QString &fileName) const
{
    QStringList holders;
    for (const Duplicate &duplicate : d->duplicates) {
        if (duplicate.fileName == fileName && !holders.contains(duplicate.holderFileName))
            holders.append(duplicate.holderFileName);
    }
    return holders;
}

// Once the verifier holds an anchor, importData() verifies each replacement and finishUpdate()
// each update; before that neither does.
int PassCollection::addTrustAnchors(const QByteArray &pem)
{
    return d->verifier.addTrustAnchors(pem);
}

bool PassCollection::importFile(const QString &fileName, QString *errorString)
{
    QByteArray bytes;
    QString reason;
    if (!readPackageFile(fileName, &bytes, &reason))
        return fail(errorString, QStringLiteral("cannot read %1: %2").arg(fileName, reason));
    return importData(bytes, errorString);
}

QString PassCollection::importUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return QStringLiteral("not a local file: %1").arg(url.toDisplayString());
    QString error;
    return importFile(url.toLocalFile(), &error) ? QString() : error;
}

namespace {

// One file written or removed by an import, and how to undo it.
struct Undo
{
    QString fileName;
    // False for a file the import made: undoing then removes it instead of writing previous back.
    bool existed;
    QByteArray previous;
};

// Puts the files back. A file written back holds what the collection read from it
// before, so its new stamp is no change.
void undoAll(const std::vector<Undo> &undo, QHash<QString, FileStamp> *stamps)
{
    QString ignored;
    // Last change first. The stamp is renewed only when the write succeeded and the collection
    // knew the file, so a file that could not be put back still shows as changed.
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        if (!it->existed) {
            QFile::remove(it->fileName);
        } else if (writeFileAtomically(it->fileName, it->previous, &ignored) && stamps->contains(it->fileName)) {
            stamps->insert(it->fileName, FileStamp::of(it->fileName));
        }
    }
}

} // namespace

// Works in three stages: every pass is loaded and checked before anything is written, then files
// are written and removed with an undo record for each, and only when the disk is done do entries
// change and signals go out. A failure in the first two leaves the entries untouched.
bool PassCollection::importData(const QByteArray &data, QString *errorString)
{
    QString reason;
    std::vector<LoadedPass> loaded = loadPackage(data, d->languages, &reason);
    if (loaded.empty())
        return fail(errorString, reason);

    struct Step
    {
        LoadedPass loaded;
        QString identity;
        QString target;
        CollectionEntry *replaced;
    };
    std::vector<Step> steps;
    const QDir dir(d->folder);
    for (LoadedPass &pass : loaded) {
        const QString identity = identityOf(*pass.pass);
        // Within a bundle, a later entry of the same identity wins.
        steps.erase(std::remove_if(steps.begin(), steps.end(), [&](const Step &s) { return s.identity == identity; }),
                    steps.end());
        CollectionEntry *replaced = d->byIdentity.value(identity);
        if (replaced && replaced->inBundle)
            return fail(errorString,
                        QStringLiteral("the pass it replaces is one of the bundle %1")
                            .arg(QFileInfo(replaced->fileName).fileName()));
        // Type identifier and serial number are anyone's to write; the team is the one the
        // held pass came from, and a signed replacement must be of it too.
        if (replaced && replaced->pass->teamIdentifier() != pass.pass->teamIdentifier())
            return fail(errorString, QStringLiteral("the pass it replaces is of another team identifier"));
        if (replaced && d->verifier.trustAnchorCount() > 0) {
            const VerificationResult result = d->verifier.verify(pass.bytes);
            if (!result.isVerified())
                return fail(errorString, QStringLiteral("the replacement does not verify: %1").arg(result.reason()));
        }
        const QString target = dir.absoluteFilePath(fileNameForIdentity(identity));
        steps.push_back({ std::move(pass), identity, target, replaced });
    }
    const bool folderExisted = QFileInfo(d->folder).isDir();
    if (!QDir().mkpath(d->folder))
        return fail(errorString, QStringLiteral("cannot make the folder %1").arg(d->folder));

    std::vector<Undo> undo;
    // Puts back what was written, and the folder made for it, and fails.
    const auto abandon = [&](const QString &why) {
        undoAll(undo, &d->stamps);
        if (!folderExisted)
            QDir().rmdir(d->folder);
        return fail(errorString, why);
    };
    for (const Step &step : steps) {
        const QFileInfo info(step.target);
        Undo undoStep { step.target, info.exists(), {} };
        // The old content is read before the write, and the undo record is kept only after it: a
        // failed write has nothing to undo.
        if (info.isFile() && !readPackageFile(step.target, &undoStep.previous, &reason))
            return abandon(QStringLiteral("cannot read %1 before replacing it: %2").arg(step.target, reason));
        if (!writeFileAtomically(step.target, step.loaded.bytes, &reason))
            return abandon(QStringLiteral("cannot write %1: %2").arg(step.target, reason));
        undo.push_back(std::move(undoStep));
    }
    // One file per identity: a replaced pass that another file held leaves with it.
    for (const Step &step : steps) {
        if (!step.replaced || step.replaced->fileName == step.target)
            continue;
        QFile file(step.replaced->fileName);
        // Asked of the pass rather than read from the file: packageData() is empty when the file
        // is no longer the one that was read, and the import then stops before removing it.
        Undo undoStep { step.replaced->fileName, true, packageData(step.replaced->pass) };
        if (undoStep.previous.isEmpty())
            return abandon(QStringLiteral("cannot read %1 before removing it").arg(step.replaced->fileName));
        if (!file.remove())
            return abandon(QStringLiteral("cannot remove %1: %2").arg(step.replaced->fileName, file.errorString()));
        undo.push_back(std::move(undoStep));
    }

    const ChangeNotifier notifier(d.get());
    QList<Pass *> added;
    QStringList written;
    for (Step &step : steps) {
        if (step.replaced) {
            // Before dropEntry(), which frees the entry and its file name.
            d->stamps.remove(step.replaced->fileName);
            d->dropEntry(step.replaced);
        }
        // The target may also be known as a failed file or a duplicate, or hold a pass of another
        // identity; all of that is out of date now.
        d->dropFile(step.target);
        // Set after both drops, since dropEntry() can remove the stamp of a target that was a
        // duplicate. With it the scan that the watcher sets off finds no change here.
        d->stamps.insert(step.target, FileStamp::of(step.target));
        added.append(d->addEntry(readingItsFile(std::move(step.loaded), step.target, d->languages), step.target,
                                 step.identity, false)
                         ->pass);
        written.append(step.target);
    }
    if (d->watching)
        d->watcher.addPaths(written);
    else
        d->watchFolder();
    Q_EMIT passesAdded(added);
    return true;
}

bool PassCollection::remove(Pass *pass, QString *errorString)
{
    CollectionEntry *entry = d->byPass.value(pass);
    if (!entry)
        return fail(errorString, QStringLiteral("not a pass of the collection"));
    if (entry->inBundle)
        return fail(errorString,
                    QStringLiteral("the pass is one of the bundle %1; remove the bundle's file")
                        .arg(QFileInfo(entry->fileName).fileName()));
    QFile file(entry->fileName);
    // The file goes first: if that fails, the collection still holds the pass and its stamp.
    if (!file.remove())
        return fail(errorString, QStringLiteral("cannot remove %1: %2").arg(entry->fileName, file.errorString()));
    const ChangeNotifier notifier(d.get());
    d->stamps.remove(entry->fileName);
    d->dropEntry(entry);
    return true;
}

PassUpdater *PassCollectionPrivate::updaterInUse()
{
    if (updater)
        return updater;
    if (!ownUpdater) {
        ownNetwork = std::make_unique<QNetworkAccessManager>();
        ownUpdater = std::make_unique<PassUpdater>(ownNetwork.get());
    }
    return ownUpdater.get();
}

// Fills the free places up to maximumConcurrentUpdates from the queue. It runs again each time a
// fetch ends, so the queue drains by itself, and the call that finds nothing running or queued
// tells the end and plans the next automatic check.
void PassCollectionPrivate::startUpdates()
{
    while (updatesRunning < PassCollection::maximumConcurrentUpdates && !updateQueue.isEmpty()) {
        const QString identity = updateQueue.takeFirst();
        const CollectionEntry *entry = byIdentity.value(identity);
        if (!entry)
            continue;
        ++updatesRunning;
        // From the bytes: the updater then touches no pass of this thread.
        updaterInUse()
            ->fetchUpdate(q->packageData(entry->pass), lastModified.value(identity))
            .then(updateContext.get(),
                  [this, identity](const UpdateResult &result) {
                      // The order matters: the place is freed first, the result is applied, and
                      // recordCheck() then finds the updated pass under the identity;
                      // startUpdates() comes last, so that planning sees the new record.
                      --updatesRunning;
                      finishUpdate(identity, result);
                      recordCheck(identity, result);
                      startUpdates();
                  })
            .onCanceled(updateContext.get(), [this] {
                // A cancelled fetch is not recorded as a check; its place is freed all the same.
                --updatesRunning;
                startUpdates();
            });
    }
    if (updatesRunning == 0 && updateQueue.isEmpty()) {
        Q_EMIT q->updatingChanged();
        planAutomaticCheck();
    }
}

void PassCollectionPrivate::finishUpdate(const QString &identity, const UpdateResult &result)
{
    CollectionEntry *entry = byIdentity.value(identity);
    if (!entry)
        return;
    switch (result.status()) {
    case UpdateResult::NotModified:
    case UpdateResult::NoService:
        return;
    case UpdateResult::Updated:
        break;
    default:
        Q_EMIT q->updateFailed(entry->pass, result.errorString());
        return;
    }

    QString reason;
    const QByteArray package = result.newPackage();
    std::vector<LoadedPass> loaded = loadPackage(package, languages, &reason);
    // The size is tested first, as front() needs a pass: a package that does not load gives none
    // and is reported here too.
    if (loaded.size() != 1 || identityOf(*loaded.front().pass) != identity) {
        Q_EMIT q->updateFailed(entry->pass, QStringLiteral("the update is not one pass of the same identity"));
        return;
    }
    if (verifier.trustAnchorCount() > 0) {
        const VerificationResult verification = verifier.verify(package);
        if (!verification.isVerified()) {
            Q_EMIT q->updateFailed(entry->pass,
                                   QStringLiteral("the update does not verify: %1").arg(verification.reason()));
            return;
        }
    }
    const QString fileName = entry->fileName;
    if (!writeFileAtomically(fileName, package, result.lastModified(), &reason)) {
        Q_EMIT q->updateFailed(entry->pass, QStringLiteral("cannot write %1: %2").arg(fileName, reason));
        return;
    }
    dropEntry(entry);
    // The stamp of the file just written keeps the next scan from reading it again.
    stamps.insert(fileName, FileStamp::of(fileName));
    Pass *updated
        = addEntry(readingItsFile(std::move(loaded.front()), fileName, languages), fileName, identity, false)->pass;
    lastModified.insert(identity, result.lastModified());
    // Receivers hear of the old pass leaving in dropEntry(), then of the new one, then of the
    // update, so that passUpdated() names a pass they already know.
    Q_EMIT q->passesAdded({ updated });
    const QList<PassChange> changes = result.changes();
    Q_EMIT q->passUpdated(updated, changes);
    for (const PassChange &change : changes) {
        if (!change.message().isEmpty())
            Q_EMIT q->changeMessage(updated, change.message());
    }
}

void PassCollection::setUpdater(PassUpdater *updater)
{
    d->updater = updater;
}

PassUpdater *PassCollection::updater() const
{
    return d->updaterInUse();
}

// Asks for every pass outside a bundle that has a valid web service address, whether or not the
// schedule calls it due.
void PassCollection::updateAll()
{
    if (isUpdating())
        return;
    d->useSchedule();
    for (const auto &entry : d->entries) {
        if (!entry->inBundle && entry->pass->webServiceUrl().isValid())
            d->updateQueue.append(entry->identity);
    }
    if (d->updateQueue.isEmpty())
        return;
    Q_EMIT updatingChanged();
    d->startUpdates();
}

bool PassCollection::isUpdating() const
{
    return d->updatesRunning > 0 || !d->updateQueue.isEmpty();
}

} // namespace Zentrin
