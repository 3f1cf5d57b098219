#ifndef ZENTRIN_QML_COLLECTION_PASSLOADERITEM_H
#define ZENTRIN_QML_COLLECTION_PASSLOADERITEM_H

#include <zentrin/pass.h>

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqml.h>

#include <memory>

// "PassLoader": loads the pass of a local file URL and owns it, so that a document
// can show a pass without C++. The pass is replaced, and the old one deleted, when the
// source changes.
class PassLoaderItem : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PassLoader)
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY statusChanged)
    Q_PROPERTY(Zentrin::Pass *pass READ pass NOTIFY statusChanged)
    /**
        The languages whose catalog and localized pictures the pass uses, best first,
        as BCP 47 tags ("de-CH", "pt-BR"; see Zentrin::PassLoader::setLanguages());
        empty (the default) for the system's. A change loads the source again.
    */
    Q_PROPERTY(QStringList languages READ languages WRITE setLanguages NOTIFY languagesChanged)

public:
    enum Status { Null, Ready, Error };
    Q_ENUM(Status)

    explicit PassLoaderItem(QObject *parent = nullptr);
    ~PassLoaderItem() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    Status status() const { return m_status; }
    QString errorString() const { return m_error; }
    Zentrin::Pass *pass() const { return m_pass.get(); }
    QStringList languages() const { return m_languages; }
    void setLanguages(const QStringList &languages);

Q_SIGNALS:
    void sourceChanged();
    void statusChanged();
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
