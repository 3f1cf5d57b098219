#include "passloaderitem.h"

#include <zentrin/passcollection.h>
#include <zentrin/passloader.h>
#include <zentrin/regularfile.h>

#include <QQmlEngine>

PassLoaderItem::PassLoaderItem(QObject *parent)
    : QObject(parent)
{ }

PassLoaderItem::~PassLoaderItem() = default;

void PassLoaderItem::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    load();
}

void PassLoaderItem::setLanguages(const QStringList &languages)
{
    if (languages == m_languages)
        return;
    m_languages = languages;
    Q_EMIT languagesChanged();
    if (!m_source.isEmpty())
        load();
}

void PassLoaderItem::load()
{
    const QUrl &source = m_source;
    // The old pass goes after the new status is out, so that bindings let go of it first.
    std::unique_ptr<Zentrin::Pass> old = std::move(m_pass);
    m_error.clear();
    if (source.isEmpty()) {
        m_status = Null;
    } else if (!source.isLocalFile()) {
        m_status = Error;
        m_error = QStringLiteral("Not a local file: %1").arg(source.toDisplayString());
    } else {
        // The bytes, not the file: a loaded pass keeps no file open.
        Zentrin::RegularFile file(source.toLocalFile());
        if (!file.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("Cannot open %1: %2").arg(file.fileName(), file.errorString());
        } else if (file.size() > Zentrin::PassCollection::maximumFileSize) {
            m_error = QStringLiteral("%1 is larger than %2 bytes")
                          .arg(file.fileName())
                          .arg(Zentrin::PassCollection::maximumFileSize);
        } else {
            // As long as it was when opened: a device without a size gives nothing.
            Zentrin::PassLoader loader;
            loader.setLanguages(m_languages);
            m_pass.reset(loader.fromData(file.read(file.size())));
            if (!m_pass)
                m_error = QStringLiteral("%1: %2").arg(file.fileName(), loader.errorString());
        }
        m_status = m_pass ? Ready : Error;
    }
    if (m_pass)
        QQmlEngine::setObjectOwnership(m_pass.get(), QQmlEngine::CppOwnership);
    Q_EMIT statusChanged();
    old.reset();
}
