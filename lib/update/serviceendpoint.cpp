#include "serviceendpoint_p.h"

namespace Zentrin {

namespace {

int portOf(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

QUrl serviceEndpoint(const QUrl &webServiceUrl, const QStringList &segments)
{
    if (!webServiceUrl.isValid() || webServiceUrl.isEmpty())
        return {};
    // The characters RFC 3986 allows in a path segment besides the unreserved ones.
    static const QByteArray segmentCharacters = "!$&'()*+,;=:@";
    QByteArray path = webServiceUrl.path(QUrl::FullyEncoded).toUtf8();
    while (path.endsWith('/'))
        path.chop(1);
    path += "/v1";
    for (const QString &segment : segments)
        path += '/' + QUrl::toPercentEncoding(segment, segmentCharacters);
    QUrl url = webServiceUrl;
    url.setPath(QString::fromLatin1(path), QUrl::StrictMode);
    // The pass's token is the one credential sent; none rides in the address.
    url.setUserInfo(QString());
    return url;
}

bool isSchemeAllowed(const QUrl &url, bool plainHttpAllowed)
{
    const QString scheme = url.scheme();
    return scheme == QLatin1String("https") || (plainHttpAllowed && scheme == QLatin1String("http"));
}

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host() == b.host() && portOf(a) == portOf(b);
}

} // namespace Zentrin
