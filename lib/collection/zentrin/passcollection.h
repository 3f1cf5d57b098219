#ifndef ZENTRIN_PASSCOLLECTION_H
#define ZENTRIN_PASSCOLLECTION_H

#include <zentrin/pass.h>
#include <zentrin/passchange.h>
#include <zentrin/updatepolicy.h>
#include <zentrin/zentrincollection_export.h>

#include <QByteArray>
#include <QGeoCoordinate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QGeoPositionInfoSource;

namespace Zentrin {

class PassCollectionPrivate;
class PassUpdater;

/*!
    The passes kept in one folder: "*.pkpass" files, and "*.pkpasses" bundles whose
    passes count one by one.

    \code
    auto *wallet = new Zentrin::PassCollection(this); // the default folder
    connect(wallet, &Zentrin::PassCollection::passesAdded, this, [](const QList<Zentrin::Pass *> &passes) {
        for (const Zentrin::Pass *pass : passes)
            qDebug() << pass->organizationName() << pass->description();
    });
    wallet->importFile(u"Downloads/ticket.pkpass"_s);
    \endcode

    Listing runs on a thread of the collection, which loads each pass file so that
    the pass keeps its parsed "pass.json", catalog and member names but none of the
    package: its pictures are read from the file when asked for, and nothing once the
    file is no longer the one listed (the collection lists it again, also when a picture
    of PassListModel is the first to find the change). An entry of a bundle is read the
    same way from the bundle file: in place when it is stored without compression, else
    inflated again for each read. No file stays open. Passes arrive in batches through
    passesAdded(), the first ones before the rest are read. Listing starts when the
    folder is set, or at the first turn of the event loop for the default folder.
    The collection follows the folder: files that others add, change or remove show as
    passes added or removed; its own writes do not. A file that does not load is
    reported through fileFailed() and failedFiles() and left where it is. Of several
    files holding the same pass (pass type identifier and serial number), a pass
    file of its own counts before an entry of a bundle, then the first by name; the
    others are reported through duplicateFound() and duplicateFiles(), not as failures.

    The collection owns its passes and lives on one thread with them. A pass that
    leaves the collection is deleted later, after passRemoved().
*/
class ZENTRINCOLLECTION_EXPORT PassCollection : public QObject
{
    Q_OBJECT
    //! The folder property for QML and the meta-object system: folder(), set by setFolder(), notified by
    //! folderChanged().
    Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)
    //! The languages property for QML and the meta-object system: languages(), set by setLanguages(), notified
    //! by languagesChanged().
    Q_PROPERTY(QStringList languages READ languages WRITE setLanguages NOTIFY languagesChanged)
    //! The loading property for QML and the meta-object system: isLoading(), notified by loadingChanged().
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    //! The count property for QML and the meta-object system: count(), notified by countChanged().
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    //! The filesLoaded property for QML and the meta-object system: filesLoaded(), notified by progressChanged().
    Q_PROPERTY(int filesLoaded READ filesLoaded NOTIFY progressChanged)
    //! The filesToLoad property for QML and the meta-object system: filesToLoad(), notified by progressChanged().
    Q_PROPERTY(int filesToLoad READ filesToLoad NOTIFY progressChanged)
    //! The failedFiles property for QML and the meta-object system: failedFiles(), notified by failedFilesChanged().
    Q_PROPERTY(QStringList failedFiles READ failedFiles NOTIFY failedFilesChanged)
    //! The duplicateFiles property for QML and the meta-object system: duplicateFiles(), notified by
    //! duplicatesChanged().
    Q_PROPERTY(QStringList duplicateFiles READ duplicateFiles NOTIFY duplicatesChanged)
    //! The updating property for QML and the meta-object system: isUpdating(), notified by updatingChanged().
    Q_PROPERTY(bool updating READ isUpdating NOTIFY updatingChanged)
    //! The position property for QML and the meta-object system: position(), set by setPosition(), notified by
    //! positionChanged().
    Q_PROPERTY(QGeoCoordinate position READ position WRITE setPosition NOTIFY positionChanged)
    //! The automaticUpdates property for QML and the meta-object system: automaticUpdates(), set by
    //! setAutomaticUpdates(), notified by automaticUpdatesChanged().
    Q_PROPERTY(bool automaticUpdates READ automaticUpdates WRITE setAutomaticUpdates NOTIFY automaticUpdatesChanged)

public:
    //! Files larger than this are reported and not read.
    static constexpr qint64 maximumFileSize = 64 * 1024 * 1024;
    //! Passes that updateAll() asks their services about at the same time.
    static constexpr int maximumConcurrentUpdates = 4;

    //! "passes" in the application's writable data location.
    static QString defaultFolder();
    //! The files of a folder that a collection reads ("*.pkpass", "*.pkpasses", not
    //! hidden), as absolute paths sorted by name.
    static QStringList passFiles(const QString &folder);

    //! An empty collection of the default folder (defaultFolder()); it lists the folder
    //! when the event loop runs. Owned by \a parent when one is given.
    explicit PassCollection(QObject *parent = nullptr);
    //! Destroys the object and what it owns.
    ~PassCollection() override;

    //! The folder whose passes the collection holds, as an absolute path.
    QString folder() const;
    //! Drops the passes held and lists the new folder.
    void setFolder(const QString &folder);
    //! Lists the folder afresh.
    Q_INVOKABLE void reload();

    /*!
        The languages whose catalogs and localized pictures the passes are read with, best
        first, as PassLoader::setLanguages() takes them ("de-CH", "fr"); empty, the default,
        for the default locale's interface languages at each load.
    */
    QStringList languages() const;
    //! Sets languages(); a collection that has begun listing drops its passes and lists
    //! the folder again, so that every pass reads the new catalog.
    void setLanguages(const QStringList &languages);

    //! True while a listing reads the folder's files.
    bool isLoading() const;
    //! Files read so far in the current listing, and files to read in it.
    int filesLoaded() const;
    //! Files the current listing reads in all; see filesLoaded().
    int filesToLoad() const;

    //! The number of passes held.
    int count() const;
    //! In the order they arrived.
    QList<Pass *> passes() const;
    //! The pass with that pass type identifier and serial number, or null.
    Q_INVOKABLE Zentrin::Pass *find(const QString &passTypeIdentifier, const QString &serialNumber) const;
    //! The file that holds a pass of the collection; empty for other passes.
    Q_INVOKABLE QString fileName(const Zentrin::Pass *pass) const;
    //! The bytes the pass was loaded from (its package, also when its file is a bundle),
    //! read again from its file: empty once that file is no longer the one listed.
    QByteArray packageData(const Pass *pass) const;

    //! Files of the folder that hold no pass of the collection, and why, in English.
    QStringList failedFiles() const;
    //! Why \a fileName holds no pass of the collection, in English; empty for any other file.
    QString failureReason(const QString &fileName) const;

    /**
        Files of the folder with a pass that another file holds, sorted by name: no
        failure, and left where they are. A bundle file whose other passes are held is
        listed too. Of two files with the same pass, a pass file of its own wins over an
        entry of a bundle, then the first by name.
    */
    QStringList duplicateFiles() const;
    //! The files that hold the passes of a duplicate file; empty for other files.
    QStringList duplicateHolders(const QString &fileName) const;

    //! With trust anchors, an import that replaces a held pass must verify against them
    //! (see PassVerifier::addTrustAnchors); returns how many certificates were added.
    int addTrustAnchors(const QByteArray &pem);

    //! Adds the pass, or every pass of the bundle, that the bytes or the file hold, each
    //! in a file of the folder named by the collection; a pass with a held identity
    //! replaces it when both have the same team identifier (else the import fails with
    //! that reason). All or nothing: on failure (false, and the reason in errorString)
    //! folder and collection are as they were.
    bool importData(const QByteArray &data, QString *errorString = nullptr);
    //! importData() for the bytes of a file; a file that cannot be read fails with that reason.
    bool importFile(const QString &fileName, QString *errorString = nullptr);
    //! importFile() for a local file URL, as dropped on a window; the reason, or empty
    //! when the import succeeded.
    Q_INVOKABLE QString importUrl(const QUrl &url);
    //! Removes the pass and its file. Fails for a pass that is one of a bundle file's.
    bool remove(Pass *pass, QString *errorString = nullptr);

    //! The updater updateAll() uses, not owned; without one the collection makes its own
    //! (https only) on first use.
    void setUpdater(PassUpdater *updater);
    //! The updater updateAll() uses: the one set, else the collection's own once made;
    //! null before.
    PassUpdater *updater() const;
    //! Asks the service of every pass that names one for its latest version, at most
    //! maximumConcurrentUpdates at a time, with the Last-Modified of the pass's previous
    //! update. An update replaces the pass's file atomically (with trust anchors set,
    //! only when it verifies) and its pass, as an import does; passes of bundle files are
    //! left alone. Does nothing while a round is running.
    Q_INVOKABLE void updateAll();
    //! True while a round of updates (updateAll() or a scheduled check) is running.
    bool isUpdating() const;

    /** Whether the collection checks its passes' services on the schedule of
        updatePolicy() by itself; off by default. Each check's result, Last-Modified and
        next time are kept in the hidden file ".zentrin-updates.json" of the folder,
        written atomically, so that a restart keeps conditional requests and back-off; a
        damaged file is ignored and written anew. Updates are applied as updateAll()
        applies them, with passUpdated() and changeMessage(). */
    bool automaticUpdates() const;
    //! Sets automaticUpdates().
    void setAutomaticUpdates(bool automatic);
    //! The schedule of automatic updates (and its clock).
    UpdatePolicy updatePolicy() const;
    //! Sets updatePolicy(); the next check is planned anew.
    void setUpdatePolicy(const UpdatePolicy &policy);
    //! When the pass's service is next asked, by the policy's clock: its time, now for a
    //! pass never asked, invalid for one that is not asked (no service, void, expired,
    //! gone, of a bundle file, or not of the collection).
    Q_INVOKABLE QDateTime nextUpdateCheck(const Zentrin::Pass *pass) const;
    //! Asks the services of the passes whose next check has come, as automatic updates
    //! do when it comes; nothing while a round is running.
    Q_INVOKABLE void checkDueUpdates();

    //! Where the user is, for the passes near it (see RelevanceRules); invalid, the
    //! default, while unknown. A list model of the collection puts the passes that are
    //! relevant by a near place first. An invalid coordinate stands for unknown.
    QGeoCoordinate position() const;
    //! Sets position(); set while a position source is followed, it holds until the
    //! source's next update.
    void setPosition(const QGeoCoordinate &position);
    //! Follows the source's position updates (it is not started here, nor owned); null
    //! stops following. The source must live on the collection's thread.
    void setPositionSource(QGeoPositionInfoSource *source);
    //! The source followed, or null.
    QGeoPositionInfoSource *positionSource() const;

Q_SIGNALS:
    //! folder() changed.
    void folderChanged();
    //! isLoading() changed.
    void loadingChanged();
    //! count() changed.
    void countChanged();
    //! filesLoaded() or filesToLoad() changed.
    void progressChanged();
    //! failedFiles() changed.
    void failedFilesChanged();
    //! A listing has read every file.
    void loaded();
    //! The passes joined the collection, which owns them.
    void passesAdded(const QList<Zentrin::Pass *> &passes);
    //! The pass has left the collection (removed, replaced, or its file changed).
    void passRemoved(Zentrin::Pass *pass);
    //! \a fileName holds no pass of the collection, for \a reason (in English).
    void fileFailed(const QString &fileName, const QString &reason);
    //! A pass of `fileName` is left out: `holderFileName` holds the same pass.
    void duplicateFound(const QString &fileName, const QString &holderFileName);
    //! duplicateFiles() changed.
    void duplicatesChanged();
    //! isUpdating() changed.
    void updatingChanged();
    //! position() changed.
    void positionChanged();
    //! languages() changed.
    void languagesChanged();
    //! automaticUpdates() changed.
    void automaticUpdatesChanged();
    //! An update was applied: `pass` is the new pass, which replaced the old one.
    void passUpdated(Zentrin::Pass *pass, const QList<Zentrin::PassChange> &changes);
    //! For each change of an applied update that has a change message.
    void changeMessage(Zentrin::Pass *pass, const QString &message);
    //! The service could not be asked or its update not applied.
    void updateFailed(Zentrin::Pass *pass, const QString &reason);

private:
    friend class PassCollectionPrivate;
    std::unique_ptr<PassCollectionPrivate> d;
};

} // namespace Zentrin

#endif
