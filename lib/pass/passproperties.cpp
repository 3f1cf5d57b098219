/*
 * Reads the properties of a pass from its parsed JSON object at each call, without storing
 * results. Text is taken through stringMember(), then turned into dates, colours or URLs where
 * needed; barcodes and locations become lists of objects. passUpdateUrl() combines three of the
 * other getters, and labelColor() falls back on another.
 */
#include "pass_p.h"

#include <QJsonArray>

namespace Zentrin {

namespace {

QDateTime parseDate(const QString &text)
{
    // Text that is not an ISO 8601 date, the empty string included, gives an invalid QDateTime.
    return QDateTime::fromString(text, Qt::ISODate);
}

} // namespace

QString Pass::description() const
{
    return stringMember(d->passObj, "description");
}

QString Pass::organizationName() const
{
    return stringMember(d->passObj, "organizationName");
}

QString Pass::passTypeIdentifier() const
{
    return stringMember(d->passObj, "passTypeIdentifier");
}

QString Pass::serialNumber() const
{
    return stringMember(d->passObj, "serialNumber");
}

QString Pass::groupingIdentifier() const
{
    return stringMember(d->passObj, "groupingIdentifier");
}

QString Pass::authenticationToken() const
{
    return stringMember(d->passObj, "authenticationToken");
}

QString Pass::logoText() const
{
    return d->localizedMessage(stringMember(d->passObj, "logoText"));
}

QDateTime Pass::expirationDate() const
{
    return parseDate(stringMember(d->passObj, "expirationDate"));
}

QDateTime Pass::relevantDate() const
{
    return parseDate(stringMember(d->passObj, "relevantDate"));
}

bool Pass::isVoided() const
{
    const QJsonValue voided = d->passObj.value(QLatin1String("voided"));
    // Accepts the JSON value true and the exact string "true"; a number such as 1 or the string
    // "True" counts as not voided.
    return voided.toBool(false) || (voided.isString() && voided.toString() == QLatin1String("true"));
}

int Pass::maximumDistance() const
{
    // 500 stands in when the member is missing, is not a number or is not whole: 12.5 and the
    // string "300" both give 500.
    return d->passObj.value(QLatin1String("maxDistance")).toInt(500);
}

QColor Pass::backgroundColor() const
{
    return parseColor(stringMember(d->passObj, "backgroundColor"));
}

QColor Pass::foregroundColor() const
{
    return parseColor(stringMember(d->passObj, "foregroundColor"));
}

QColor Pass::labelColor() const
{
    const QColor color = parseColor(stringMember(d->passObj, "labelColor"));
    // A missing or unreadable label colour takes the foreground colour, which may itself be
    // invalid.
    return color.isValid() ? color : foregroundColor();
}

QUrl Pass::webServiceUrl() const
{
    return QUrl(stringMember(d->passObj, "webServiceURL"), QUrl::TolerantMode);
}

QUrl Pass::passUpdateUrl() const
{
    QUrl url = webServiceUrl();
    if (!url.isValid())
        return {};
    // A segment "." or ".." would be read as a step in the path and address another
    // resource; QUrl decodes "%2E" back to ".", so no URL can carry such an identifier.
    const auto isDotSegment = [](const QString &identifier) {
        return identifier == QLatin1String(".") || identifier == QLatin1String("..");
    };
    // Checked before encoding, because percent-encoding leaves dots as they are.
    if (isDotSegment(passTypeIdentifier()) || isDotSegment(serialNumber()))
        return {};
    // One "/" before "v1" whether or not the service path ends in one, and each
    // identifier one path segment: "/", "?", "#" and "%" inside it are encoded.
    QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
    // "/api//" becomes "/api", and a bare "/" becomes empty, so the path still starts with a
    // single "/" once the rest is appended.
    while (path.endsWith('/'))
        path.chop(1);
    // These may stand unencoded in a path segment. "/" is left out on purpose: a serial number
    // "a/b" becomes "a%2Fb" and stays one segment.
    const QByteArray segmentCharacters = "!$&'()*+,;=:@";
    path += "/v1/passes/" + QUrl::toPercentEncoding(passTypeIdentifier(), segmentCharacters) + '/'
        + QUrl::toPercentEncoding(serialNumber(), segmentCharacters);
    // The path is already encoded, so it must not be set in DecodedMode, which would turn "%2F"
    // into "%252F". Only the path is replaced; a query in the service URL stays.
    url.setPath(QString::fromLatin1(path), QUrl::StrictMode);
    return url;
}

QList<Barcode> Pass::barcodes() const
{
    const QJsonArray array = d->passObj.value(QLatin1String("barcodes")).toArray();
    QList<Barcode> result;
    result.reserve(array.size());
    for (const QJsonValue &element : array)
        result.append(Barcode(element.toObject(), this));
    // The single "barcode" is read only when the array gives nothing, so a pass with both yields
    // the array's codes alone, in their order.
    if (result.isEmpty()) {
        const QJsonObject single = d->passObj.value(QLatin1String("barcode")).toObject();
        // A missing member or one that is not an object arrives as an empty object and adds no
        // barcode.
        if (!single.isEmpty())
            result.append(Barcode(single, this));
    }
    return result;
}

QList<Location> Pass::locations() const
{
    const QJsonArray array = d->passObj.value(QLatin1String("locations")).toArray();
    QList<Location> result;
    result.reserve(array.size());
    // Each element gives one location, so list positions match those in the JSON array.
    for (const QJsonValue &element : array)
        result.append(Location(element.toObject()));
    return result;
}

BoardingPass::TransitType BoardingPass::transitType() const
{
    // Generic has no row here; it is passed to enumFromName() separately.
    static constexpr std::pair<const char *, TransitType> names[] = {
        { "PKTransitTypeAir", Air },
        { "PKTransitTypeBoat", Boat },
        { "PKTransitTypeBus", Bus },
        { "PKTransitTypeTrain", Train },
    };
    return enumFromName(stringMember(PassPrivate::get(this)->passTypeObject(), "transitType"), names, Generic);
}

} // namespace Zentrin
