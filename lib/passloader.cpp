/*
 * Loads passes through PassPrivate and keeps the error and message of loading for later queries.
 * Each load call passes the stored outcome along to be filled in, and error() and errorString()
 * read it back.
 */
#include "pass_p.h"

#include <zentrin/passloader.h>

namespace Zentrin {

class PassLoaderPrivate
{
public:
    PassPrivate::LoadOutcome outcome;
};

PassLoader::PassLoader()
    : d(std::make_unique<PassLoaderPrivate>())
{ }

PassLoader::PassLoader(PassLoader &&other) noexcept = default;
PassLoader &PassLoader::operator=(PassLoader &&other) noexcept = default;
PassLoader::~PassLoader() = default;

Pass *PassLoader::fromFile(const QString &fileName, QObject *parent)
{
    // Moving from a loader leaves d null; a new record makes it usable again.
    if (!d)
        d = std::make_unique<PassLoaderPrivate>();
    return PassPrivate::loadFile(fileName, parent, &d->outcome);
}

Pass *PassLoader::fromData(const QByteArray &data, QObject *parent)
{
    if (!d)
        d = std::make_unique<PassLoaderPrivate>();
    return PassPrivate::loadData(data, parent, &d->outcome);
}

PassLoader::Error PassLoader::error() const
{
    // A moved-from loader has no outcome and reports no error.
    return d ? d->outcome.error : Error::NoError;
}

QString PassLoader::errorString() const
{
    return d ? d->outcome.message : QString();
}

} // namespace Zentrin
