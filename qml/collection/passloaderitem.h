#ifndef ZENTRIN_QML_COLLECTION_PASSLOADERITEM_H
#define ZENTRIN_QML_COLLECTION_PASSLOADERITEM_H

#include <zentrin/pass.h>

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqml.h>

#include <memory>

//! "PassLoader": loads the pass of a local file URL and owns it, so that a document
//! can show a pass without C++. The pass is replaced, and the old one deleted, when the
//! source changes. The QML type PassLoader of the module ambrel.pkpass.collection 1.0;
//! like every QML object, used from the thread of its engine.
class PassLoaderItem : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PassLoader)
    //! The source property for QML and the meta-object system: source(), set by setSource(), notified by
    //! sourceChanged().
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    //! The status property for QML and the meta-object system: status(), notified by statusChanged().
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    //! The errorString property for QML and the meta-object system: errorString(), notified by statusChanged().
    Q_PROPERTY(QString errorString READ errorString NOTIFY statusChanged)
    //! The pass property for QML and the meta-object system: pass(), notified by statusChanged().
    Q_PROPERTY(Zentrin::Pass *pass READ pass NOTIFY statusChanged)
    /**
        The languages whose catalog and localized pictures the pass uses, best first,
        as BCP 47 tags ("de-CH", "pt-BR"; see Zentrin::PassLoader::setLanguages());
        empty (the default) for the system's. A change loads the source again.
    */
    Q_PROPERTY(QStringList languages READ languages WRITE setLanguages NOTIFY languagesChanged)

public:
    //! Where the loading stands.
    enum Status {
        Null, //!< no source
        Ready, //!< the pass is loaded
        Error, //!< the source is no readable pass: see errorString()
    };
    Q_ENUM(Status)

    //! A loader with no source; owned by \a parent when one is given (in QML, the engine's).
    explicit PassLoaderItem(QObject *parent = nullptr);
    //! Destroys the object and what it owns.
    ~PassLoaderItem() override;

    //! The local file URL of the pass; empty for none.
    QUrl source() const { return m_source; }
    //! Loads the pass of \a source at once, deleting the old one; a URL that is no local
    //! file, or a file that is no pass, gives Error and a null pass.
    void setSource(const QUrl &source);
    //! Where the loading stands.
    Status status() const { return m_status; }
    //! Why the load failed, in English; empty unless status() is Error.
    QString errorString() const { return m_error; }
    //! The pass, owned by the loader and deleted when the source changes or the loader
    //! goes; null unless status() is Ready.
    Zentrin::Pass *pass() const { return m_pass.get(); }
    //! See the languages property.
    QStringList languages() const { return m_languages; }
    //! Sets the languages property and loads the source again.
    void setLanguages(const QStringList &languages);

Q_SIGNALS:
    //! source() changed.
    void sourceChanged();
    //! status(), errorString() or pass() changed.
    void statusChanged();
    //! languages() changed.
    void languagesChanged();

private:
    void load();

    QUrl m_source;
    QStringList m_languages;
    Status m_status = Null;
    QString m_error;
    std::unique_ptr<Zentrin::Pass> m_pass;
};

#endif
