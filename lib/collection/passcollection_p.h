#ifndef ZENTRIN_COLLECTION_PASSCOLLECTION_P_H
#define ZENTRIN_COLLECTION_PASSCOLLECTION_P_H

#include <zentrin/passcollection.h>
#include <zentrin/passverifier.h>

#include "collectionposition_p.h"
#include "folderscanner_p.h"
#include "packagefile_p.h"
#include "picturestore_p.h"
#include "updateschedule_p.h"

#include <zentrin/passupdater.h>

#include <QFileSystemWatcher>
#include <QHash>
#include <QMap>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

namespace Zentrin {

// A pass the collection holds, and where it came from.
struct CollectionEntry
{
    // A child of the collection.
    Pass *pass = nullptr;
    // The package of a pass that does not read its file (none yet); null for the others.
    QByteArray bytes;
    QString fileName;
    // Where in the file the package is, as LoadedPass has it.
    PackagePlace place;
    QString identity;
    // One of several passes of a bundle file.
    bool inBundle = false;
};

// A pass of `fileName` left out because `holderFileName` holds the same pass.
struct Duplicate
{
    QString fileName;
    QString holderFileName;
    QString identity;
};

class PassCollectionPrivate
{
public:
    explicit PassCollectionPrivate(PassCollection *collection);
    ~PassCollectionPrivate();
    static const PassCollectionPrivate *get(const PassCollection &collection) { return collection.d.get(); }

    // A listing reports progress and loading(); a check, after a change the watcher
    // saw, runs quietly.
    enum class Scan { None, Check, Listing };
    void startScan(Scan kind);
    void scheduleScan();
    void watchFolder();
    void applyBatch(const std::shared_ptr<ScanBatch> &batch);
    void applyFile(ScannedFile &file, QList<Pass *> *added);

    CollectionEntry *addEntry(LoadedPass &&loaded, const QString &fileName, const QString &identity, bool inBundle);
    // Takes the entry out of the collection, without a word to anyone.
    std::unique_ptr<CollectionEntry> detachEntry(CollectionEntry *entry);
    void dropEntry(CollectionEntry *entry);
    void addDuplicate(const QString &fileName, const QString &holderFileName, const QString &identity);
    // Duplicates of a pass whose holder changed follow it.
    void moveDuplicates(const QString &from, const QString &to, const QString &identity);
    // Drops every pass of the file and the failure noted for it.
    void dropFile(const QString &fileName);
    void setFailure(const QString &fileName, const QString &reason);
    void clear();

    PassUpdater *updaterInUse();
    void startUpdates();
    void finishUpdate(const QString &identity, const UpdateResult &result);
    // The schedule of the current folder, with its Last-Modified times in lastModified.
    void useSchedule();
    void recordCheck(const QString &identity, const UpdateResult &result);
    // With automatic updates, the timer set for the next pass due.
    void planAutomaticCheck();

    PassCollection *q;
    QString folder;
    // What every load is given; empty for the default locale's.
    QStringList languages;
    bool started = false;
    bool loading = false;
    bool watching = false;
    Scan running = Scan::None;
    Scan pending = Scan::None;
    int filesLoaded = 0;
    int filesToLoad = 0;
    std::vector<std::unique_ptr<CollectionEntry>> entries;
    QHash<const Pass *, CollectionEntry *> byPass;
    QHash<QString, CollectionEntry *> byIdentity;
    // Every file of the folder the collection has looked at, held or not.
    QHash<QString, FileStamp> stamps;
    QMap<QString, QString> failures;
    std::vector<Duplicate> duplicates;
    PassVerifier verifier;
    QPointer<PassUpdater> updater;
    std::unique_ptr<QNetworkAccessManager> ownNetwork;
    std::unique_ptr<PassUpdater> ownUpdater;
    // The context of the exchanges' continuations; it goes before the updater, whose
    // end cancels them, so that none runs into a collection being destroyed.
    std::unique_ptr<QObject> updateContext = std::make_unique<QObject>();
    // Identities still to ask about in this round, and the exchanges running.
    QStringList updateQueue;
    int updatesRunning = 0;
    // Of each pass's last applied update, by identity.
    QHash<QString, QDateTime> lastModified;
    QFileSystemWatcher watcher;
    QTimer scanTimer;
    // Pictures that find their file changed or gone ask for a check through it.
    std::shared_ptr<RescanRequest> rescan;
    FolderScanner scanner;
    CollectionPosition position;
    UpdatePolicy updatePolicy;
    UpdateSchedule schedule;
    bool automaticUpdates = false;
    QTimer automaticTimer;
    QList<QMetaObject::Connection> automaticConnections;
};

} // namespace Zentrin

#endif
