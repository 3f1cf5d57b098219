#ifndef ZENTRIN_QML_QUICKPASSUPDATE_H
#define ZENTRIN_QML_QUICKPASSUPDATE_H

#include <zentrin/pass.h>
#include <zentrin/passupdater.h>

#include <QDateTime>
#include <QFutureWatcher>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <memory>

//! Zentrin::PassUpdater for documents, over the engine's network access manager and
//! the default TLS configuration:
//!
//!     PassUpdate {
//!         id: update
//!         source: "file:///home/me/passes/ticket.pkpass"
//!         onFinished: if (status === PassUpdate.Updated) apply()
//!     }
//!     Timer { interval: 3600000; running: true; repeat: true; onTriggered: update.check() }
//!
//! An application finds updates by polling check(): with no lastModified given, the
//! file's modification time is sent as If-Modified-Since, and apply() gives the
//! replaced file the server's Last-Modified, so an unchanged pass costs a 304. The QML
//! type PassUpdate of the module ambrel.pkpass.update 1.0; used from the thread of its
//! engine. The pass's authentication token is never logged nor put in errorString.
class QuickPassUpdate : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PassUpdate)
    //! A local pass package file; checked and replaced by apply().
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    //! Sent as If-Modified-Since; invalid (the default) for the file's modification time.
    Q_PROPERTY(QDateTime lastModified READ lastModified WRITE setLastModified NOTIFY lastModifiedChanged)
    //! For development servers only; off by default.
    Q_PROPERTY(bool plainHttpAllowed READ isPlainHttpAllowed WRITE setPlainHttpAllowed NOTIFY plainHttpAllowedChanged)
    //! Milliseconds for one check.
    Q_PROPERTY(int timeout READ timeout WRITE setTimeout NOTIFY timeoutChanged)
    //! The running property for QML and the meta-object system: isRunning(), notified by runningChanged().
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    //! Of the last check; NotChecked before the first one ends.
    Q_PROPERTY(Status status READ status NOTIFY finished)
    //! Why the last check or apply() failed; empty after an update or a 304.
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)
    //! Each change as an object with kind (a PassChange kind name such as
    //! "FieldChanged"), key, label, oldText, newText and message, all strings.
    Q_PROPERTY(QVariantList changes READ changes NOTIFY finished)
    //! The updated pass, owned by this object until the next check; null unless Updated.
    Q_PROPERTY(Zentrin::Pass *updatedPass READ updatedPass NOTIFY finished)
    //! The server's Last-Modified of the last check.
    Q_PROPERTY(QDateTime serverLastModified READ serverLastModified NOTIFY finished)

public:
    //! How the last check ended; the values after NotChecked are those of
    //! Zentrin::UpdateResult::Status.
    enum Status {
        NotChecked, //!< no check has ended yet
        Updated, //!< the server sent a new version: changes, updatedPass
        NotModified, //!< the pass has not changed
        NoService, //!< the pass names no web service or token; nothing was sent
        Unauthorized, //!< the server does not accept the pass's token
        Gone, //!< the server no longer knows the pass
        Failed, //!< see errorString
    };
    Q_ENUM(Status)

    //! An update of no source; owned by \a parent when one is given (in QML, the engine's).
    explicit QuickPassUpdate(QObject *parent = nullptr);
    //! Destroys the object and what it owns.
    ~QuickPassUpdate() override;

    //! See the source property.
    QUrl source() const;
    //! Sets the source property.
    void setSource(const QUrl &source);
    //! See the lastModified property.
    QDateTime lastModified() const;
    //! Sets the lastModified property.
    void setLastModified(const QDateTime &time);
    //! See the plainHttpAllowed property.
    bool isPlainHttpAllowed() const;
    //! Sets the plainHttpAllowed property.
    void setPlainHttpAllowed(bool allowed);
    //! See the timeout property.
    int timeout() const;
    //! Sets the timeout property, for the checks that start afterwards.
    void setTimeout(int milliseconds);
    //! True while a check runs.
    bool isRunning() const;
    //! See the status property.
    Status status() const;
    //! See the errorString property.
    QString errorString() const;
    //! See the changes property.
    QVariantList changes() const;
    //! See the updatedPass property.
    Zentrin::Pass *updatedPass() const;
    //! See the serverLastModified property; invalid when the server sent none.
    QDateTime serverLastModified() const;

    //! Starts a check (a running one is cancelled); finished() follows.
    Q_INVOKABLE void check();
    //! Cancels a running check; its result is not reported.
    Q_INVOKABLE void cancel();
    //! Replaces the source file with the update of the last check, atomically; false
    //! with errorString set when there is no update, the source is no longer the file
    //! checked, or the file cannot be written.
    Q_INVOKABLE bool apply();
    //! Updates must then verify against the PEM certificates of the file; returns how many were read.
    Q_INVOKABLE int addTrustAnchorsFromFile(const QUrl &file);

Q_SIGNALS:
    //! source() changed.
    void sourceChanged();
    //! lastModified() changed.
    void lastModifiedChanged();
    //! isPlainHttpAllowed() changed.
    void plainHttpAllowedChanged();
    //! timeout() changed.
    void timeoutChanged();
    //! isRunning() changed.
    void runningChanged();
    //! A check ended: status(), changes(), updatedPass() and serverLastModified() are its.
    void finished();
    //! errorString() changed.
    void errorStringChanged();

private:
    Zentrin::PassUpdater *updater();
    void setResult(const Zentrin::UpdateResult &result, const QString &localError = QString());
    void setError(const QString &error);
    void failLater(const QString &reason);

    QUrl m_source;
    //! The source of the last check, so that apply() never writes its update over another file.
    QUrl m_checkedSource;
    QDateTime m_lastModified;
    bool m_plainHttpAllowed = false;
    int m_timeout = Zentrin::PassUpdater::defaultTimeout;
    std::unique_ptr<Zentrin::PassUpdater> m_updater;
    //! Kept for an updater made anew for another network access manager.
    QList<QByteArray> m_anchors;
    QFutureWatcher<Zentrin::UpdateResult> m_watcher;
    Zentrin::UpdateResult m_result;
    QString m_error;
    bool m_checked = false;
};

#endif
