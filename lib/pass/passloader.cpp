/*
 * Loads passes from a file, bytes, a file region or a bundle entry, and keeps the outcome for the
 * caller to ask about afterwards. The four load methods hand the same outcome object and the
 * current languages to PassPrivate; error() and errorString() read that object, so ask them before
 * the next load.
 */
#include "pass_p.h"

#include <zentrin/passloader.h>

namespace Zentrin {

class PassLoaderPrivate
{
public:
    PassPrivate::LoadOutcome outcome;
    // Empty: the default locale's languages at each load.
    QStringList languages;
};

PassLoader::PassLoader()
    : d(std::make_unique<PassLoaderPrivate>())
{ }

PassLoader::PassLoader(PassLoader &&other) noexcept = default;
PassLoader &PassLoader::operator=(PassLoader &&other) noexcept = default;
PassLoader::~PassLoader() = default;

Pass *PassLoader::fromFile(const QString &fileName, QObject *parent)
{
    // A moved-from loader has no private object; making one here lets it be used again, with
    // default languages and a fresh outcome.
    if (!d)
        d = std::make_unique<PassLoaderPrivate>();
    return PassPrivate::loadFile(fileName, parent, &d->outcome, languages());
}

Pass *PassLoader::fromData(const QByteArray &data, QObject *parent)
{
    if (!d)
        d = std::make_unique<PassLoaderPrivate>();
    return PassPrivate::loadData(data, parent, &d->outcome, languages());
}

Pass *PassLoader::fromFileRegion(const QString &fileName, qint64 offset, qint64 size, QObject *parent)
{
    if (!d)
        d = std::make_unique<PassLoaderPrivate>();
    return PassPrivate::loadFileRegion(fileName, offset, size, parent, &d->outcome, languages());
}

Pass *PassLoader::fromBundleEntry(const QString &fileName, const QString &entryName, QObject *parent)
{
    if (!d)
        d = std::make_unique<PassLoaderPrivate>();
    return PassPrivate::loadBundleEntry(fileName, entryName, parent, &d->outcome, languages());
}

void PassLoader::setLanguages(const QStringList &languages)
{
    if (!d)
        d = std::make_unique<PassLoaderPrivate>();
    d->languages = languages;
}

QStringList PassLoader::languages() const
{
    // Setting an empty list therefore returns to the defaults, which are looked up anew at each
    // call and not stored.
    return d && !d->languages.isEmpty() ? d->languages : defaultLanguages();
}

PassLoader::Error PassLoader::error() const
{
    // A moved-from loader reports no error.
    return d ? d->outcome.error : Error::NoError;
}

QString PassLoader::errorString() const
{
    return d ? d->outcome.message : QString();
}

} // namespace Zentrin
