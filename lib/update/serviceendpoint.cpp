#include "serviceendpoint_p.h"

namespace Zentrin {

namespace {

int portOf(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

// How many layers of percent-encoding are peeled off a segment to see whether some
// server that decodes again would read it as a dot segment.
constexpr int maximumDecodingRounds = 8;

bool addressesAnotherResource(const QString &segment)
{
    QByteArray decoded = segment.toUtf8();
    for (int round = 0; round <= maximumDecodingRounds; ++round) {
        if (decoded.isEmpty() || decoded == "." || decoded == "..")
            return true;
        const QByteArray next = QByteArray::fromPercentEncoding(decoded);
        if (next == decoded)
            break;
        decoded = next;
    }
    return false;
}

} // namespace

QUrl serviceEndpoint(const QUrl &webServiceUrl, const QStringList &segments, QString *refusal)
{
    if (!webServiceUrl.isValid() || webServiceUrl.isEmpty())
        return {};
    for (const QString &segment : segments) {
        if (addressesAnotherResource(segment)) {
            *refusal = segment.isEmpty()
                ? QStringLiteral("An empty identifier cannot be sent: the address would name another resource")
                : QStringLiteral("The identifier \"%1\" cannot be sent: a server may read it as a step in the "
                                 "address, which would name another resource")
                      .arg(segment);
            return {};
        }
    }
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
