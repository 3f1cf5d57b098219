/*
 * Turns a pass into a JSON object and, in a second step, such an object into aligned text.
 * passReport() gathers the values through helpers that use null for what is absent; reportText()
 * sees only the JSON, so a key or value type changed in the first half must be changed in the
 * second as well. The table of sections drives both halves. Dates and field values follow the
 * default locale, which has to be set before passReport() runs.
 */
#include "passreport.h"

#include "cataloglanguage.h"
#include "wording.h"

#include <QJsonArray>
#include <QLocale>
#include <QMetaEnum>
#include <QStringList>

#include <cmath>

using namespace Zentrin;
using namespace Qt::StringLiterals;

namespace {

// Pictures are probed at these ratios; what they return tells the densities present.
constexpr unsigned int highestProbedRatio = 3;
// Base names without a density suffix. The text output walks the resulting JSON, so a name added
// here shows up in both formats.
const char *const pictureNames[] = { "icon", "logo", "strip", "background", "footer", "thumbnail" };

// One row ties together the JSON key, the getter that supplies the fields and the heading in the
// text output. `name` is used for writing and for reading back, so the two cannot drift apart.
struct Section
{
    const char *name;
    QList<Field> (Pass::*fields)() const;
    const char *title;
};
// In the order a pass shows them.
const Section sections[] = {
    { "header", &Pass::headerFields, "Header fields" },
    { "primary", &Pass::primaryFields, "Primary fields" },
    { "secondary", &Pass::secondaryFields, "Secondary fields" },
    { "auxiliary", &Pass::auxiliaryFields, "Auxiliary fields" },
    { "back", &Pass::backFields, "Back fields" },
};

// Works only for enums known to the meta-object system. A value without a key gives an empty
// string. The keys are part of the JSON output, and typeTitle() looks them up by name.
template<typename Enum>
QString enumKey(Enum value)
{
    return QString::fromLatin1(QMetaEnum::fromType<Enum>().valueToKey(value));
}

// "iso" stays the same in every language, while "text" is worded for the default locale. An
// invalid date becomes null, which dateText() shows as "none".
QJsonValue dateValue(const QDateTime &date)
{
    if (!date.isValid())
        return QJsonValue::Null;
    return QJsonObject { { u"iso"_s, date.toString(Qt::ISODate) },
                         { u"text"_s, QLocale().toString(date, QLocale::LongFormat) } };
}

// Opaque colours give "#rrggbb", others put the alpha first: red with alpha 128 becomes
// "#80ff0000".
QJsonValue colorValue(const QColor &color)
{
    if (!color.isValid())
        return QJsonValue::Null;
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// Writes the percent-encoded form, so the string holds only ASCII characters.
QJsonValue urlValue(const QUrl &url)
{
    return url.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromUtf8(url.toEncoded()));
}

// JSON has no NaN, and locationsText() tells known coordinates from unknown ones by isDouble(),
// which a NaN kept as a number would pass.
QJsonValue coordinate(double value)
{
    return std::isnan(value) ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

// Tests single bits, so vertical flags do not disturb the result. Whatever is neither centred nor
// right, including no flag at all, counts as left.
QString alignmentName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return u"center"_s;
    return alignment & Qt::AlignRight ? u"right"_s : u"left"_s;
}

QJsonObject fieldsReport(const Pass &pass)
{
    QJsonObject report;
    // Each section gets its key even when it has no fields, so a reader of the JSON finds an empty
    // array rather than a missing member.
    for (const Section &section : sections) {
        QJsonArray fields;
        for (const Field &field : (pass.*section.fields)()) {
            fields.append(QJsonObject { { u"key"_s, field.key() },
                                        { u"label"_s, field.label() },
                                        { u"value"_s, field.valueDisplayString() },
                                        { u"changeMessage"_s, field.changeMessage() },
                                        { u"currencyCode"_s, field.currencyCode() },
                                        { u"textAlignment"_s, alignmentName(field.textAlignment()) } });
        }
        report.insert(QLatin1String(section.name), fields);
    }
    return report;
}

QJsonArray barcodesReport(const Pass &pass)
{
    QJsonArray barcodes;
    for (const Barcode &barcode : pass.barcodes()) {
        barcodes.append(QJsonObject { { u"format"_s, enumKey(barcode.format()) },
                                      { u"message"_s, barcode.message() },
                                      { u"messageEncoding"_s, barcode.messageEncoding() },
                                      { u"alternativeText"_s, barcode.alternativeText() } });
    }
    return barcodes;
}

QJsonArray locationsReport(const Pass &pass)
{
    QJsonArray locations;
    for (const Location &location : pass.locations()) {
        locations.append(QJsonObject { { u"latitude"_s, coordinate(location.latitude()) },
                                       { u"longitude"_s, coordinate(location.longitude()) },
                                       { u"altitude"_s, coordinate(location.altitude()) },
                                       { u"relevantText"_s, location.relevantText() } });
    }
    return locations;
}

// Each picture the pass has, with the densities that loading it can give.
QJsonObject imagesReport(const Pass &pass)
{
    QJsonObject images;
    for (const char *name : pictureNames) {
        const QString baseName = QLatin1String(name);
        if (!pass.hasImage(baseName))
            continue;
        QList<int> densities;
        for (unsigned int ratio = 1; ratio <= highestProbedRatio; ++ratio) {
            const QImage image = pass.image(baseName, ratio);
            // The density comes from the image that was returned, not from the ratio asked for,
            // since the same picture may answer several ratios. Pixel ratios of 1, 2 and 2 for the
            // three probes give [1, 2].
            const int density = qRound(image.devicePixelRatio());
            if (!image.isNull() && !densities.contains(density))
                densities.append(density);
        }
        // Stays empty when the pass has the picture but no probe could load it; imagesText()
        // prints that as "(unreadable)".
        QJsonArray found;
        for (int density : std::as_const(densities))
            found.append(density);
        images.insert(baseName, found);
    }
    return images;
}

// Null for a pass that is not a boarding pass, which is how typeTitle() knows to leave out the
// bracketed part.
QJsonValue transitType(const Pass &pass)
{
    const auto *boardingPass = qobject_cast<const BoardingPass *>(&pass);
    return boardingPass ? QJsonValue(enumKey(boardingPass->transitType())) : QJsonValue(QJsonValue::Null);
}

// Turns the null string that catalogLanguage() returns for "no catalog" into a JSON null, so that
// catalogText() can test it with isString().
QJsonValue nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// Text output.

const QString indent = u"  "_s;
// Values start in this column, whatever the depth of their label.
constexpr qsizetype valueColumn = 21;

// Continuation lines of a multi-line value line up under its first line.
QString line(int depth, const QString &label, const QString &value)
{
    // A label without a value ends its line at once, with no trailing spaces. Otherwise the
    // indented label is padded to 20 characters and one space follows: "Type" at depth 1 takes 6
    // characters and gets 14 of padding. A longer label is not cut; its value then starts further
    // right, though continuation lines keep to the fixed column.
    const QString lead = indent.repeated(depth);
    if (value.isEmpty())
        return lead + label + u'\n';
    QString text = QString(lead + label).leftJustified(valueColumn - 1) + u' ';
    text += QString(value).replace(u'\n', u'\n' + QString(valueColumn, u' '));
    return text + u'\n';
}

QString typeTitle(const QJsonObject &report)
{
    // Holds the unworded texts, and wording() is applied on each call. A type missing here gives
    // an empty title, so the report shows the bare label.
    static const QHash<QString, const char *> titles { { u"BoardingPass"_s, "Boarding pass" },
                                                       { u"Coupon"_s, "Coupon" },
                                                       { u"EventTicket"_s, "Event ticket" },
                                                       { u"Generic"_s, "Generic pass" },
                                                       { u"StoreCard"_s, "Store card" } };
    const char *title = titles.value(report.value("type"_L1).toString());
    if (!title)
        return {};
    const QJsonValue transit = report.value("transitType"_L1);
    if (!transit.isString())
        return wording(title);
    // The enum key is lowercased to form the text that is looked up, so "Air" would ask for "air".
    // The temporary byte array lives until the whole expression ends, which keeps the pointer
    // valid during the call.
    return wording(title) + " ("_L1 + wording(transit.toString().toLower().toLatin1().constData()) + u')';
}

QString dateText(const QJsonValue &date)
{
    return date.isObject() ? date["text"_L1].toString() : wording("none");
}

QString colorsText(const QJsonObject &colors)
{
    QStringList parts;
    for (const char *name : { "background", "foreground", "label" }) {
        // The names are listed here to fix their order, because a QJsonObject sorts its keys.
        const QJsonValue color = colors.value(QLatin1String(name));
        parts.append(wording(name) + u' ' + (color.isString() ? color.toString() : wording("none")));
    }
    return parts.join(", "_L1);
}

QString fieldsText(const QJsonObject &fields)
{
    QString text;
    // Follows the table rather than the JSON object, whose sorted keys would put "auxiliary" and
    // "back" before "header". Empty sections are left out, heading included.
    for (const Section &section : sections) {
        const QJsonArray list = fields.value(QLatin1String(section.name)).toArray();
        if (list.isEmpty())
            continue;
        text += indent + wording(section.title) + u'\n';
        for (const QJsonValue &value : list) {
            const QJsonObject field = value.toObject();
            const QString label = field["label"_L1].toString();
            // A field without a label is shown by its key in brackets, e.g. "[gate]", so that its
            // value can still be identified.
            text += line(2, label.isEmpty() ? u'[' + field["key"_L1].toString() + u']' : label,
                         field["value"_L1].toString());
            const QString change = field["changeMessage"_L1].toString();
            if (!change.isEmpty())
                text += line(3, wording("on change"), change);
        }
    }
    return text;
}

QString barcodesText(const QJsonArray &barcodes)
{
    if (barcodes.isEmpty())
        return line(1, wording("Barcodes"), wording("none"));
    QString text = indent + wording("Barcodes") + u'\n';
    for (const QJsonValue &value : barcodes) {
        const QJsonObject barcode = value.toObject();
        // The format serves as the label. A message with line breaks stays aligned, as line()
        // indents what follows each break.
        text += line(2, barcode["format"_L1].toString(), barcode["message"_L1].toString());
        const QString alternative = barcode["alternativeText"_L1].toString();
        if (!alternative.isEmpty())
            text += line(3, wording("shown as"), alternative);
    }
    return text;
}

QString locationsText(const QJsonArray &locations, int maximumDistance)
{
    if (locations.isEmpty())
        return line(1, wording("Locations"), wording("none"));
    QString text = indent + wording("Locations (relevant within %1 m)").arg(maximumDistance) + u'\n';
    for (const QJsonValue &value : locations) {
        const QJsonObject location = value.toObject();
        QStringList place;
        for (const auto name : { "latitude"_L1, "longitude"_L1 }) {
            const QJsonValue coordinate = location.value(name);
            // QString::number() keeps six significant digits, so 52.520008 is printed as 52.52;
            // the JSON output has the full value. An unknown coordinate holds its place with "?",
            // so latitude and longitude cannot be confused.
            place.append(coordinate.isDouble() ? QString::number(coordinate.toDouble()) : u"?"_s);
        }
        QString where = place.join(", "_L1);
        // Unlike the other two coordinates, an unknown altitude is dropped without a placeholder.
        if (location["altitude"_L1].isDouble())
            where += ", "_L1 + wording("%1 m high").arg(location["altitude"_L1].toDouble());
        text += line(2, where, location["relevantText"_L1].toString());
    }
    return text;
}

QString imagesText(const QJsonObject &images)
{
    QStringList parts;
    // Goes through the keys in sorted order, so "background" comes before "icon" whatever the
    // order of pictureNames.
    for (auto it = images.constBegin(); it != images.constEnd(); ++it) {
        QStringList densities;
        for (const QJsonValue &density : it.value().toArray())
            densities.append(QString::number(density.toInt()) + u'x');
        parts.append(it.key() + u' ' + (densities.isEmpty() ? wording("(unreadable)") : densities.join(u' ')));
    }
    return parts.isEmpty() ? wording("none") : parts.join("; "_L1);
}

// Tells three cases apart: no catalogs in the package, catalogs of which none is known to be in
// use, and a chosen one, as in "de (packaged: de, en)".
QString catalogText(const QJsonObject &report)
{
    QStringList available;
    for (const QJsonValue &language : report["catalogs"_L1].toArray())
        available.append(language.toString());
    if (available.isEmpty())
        return wording("none in the package");
    const QJsonValue chosen = report["language"_L1];
    // Both values go into one arg() call, which replaces the markers in a single pass; a "%2"
    // inside the first value would not be filled in.
    return wording("%1 (packaged: %2)")
        .arg(chosen.isString() ? chosen.toString() : wording("none used"), available.join(", "_L1));
}

} // namespace

QJsonObject passReport(const Pass &pass)
{
    // Needed twice below: as the list of catalogs and as the candidates for catalogLanguage().
    // That call loads the package again, at least once when the list is not empty, which makes it
    // a costly part of the report.
    const QStringList languages = packagedLanguages(pass);
    // Of the authentication token only its presence is recorded, so neither output format can
    // print the token itself.
    return QJsonObject {
        { u"type"_s, enumKey(pass.type()) },
        { u"transitType"_s, transitType(pass) },
        { u"organizationName"_s, pass.organizationName() },
        { u"description"_s, pass.description() },
        { u"serialNumber"_s, pass.serialNumber() },
        { u"passTypeIdentifier"_s, pass.passTypeIdentifier() },
        { u"groupingIdentifier"_s, pass.groupingIdentifier() },
        { u"logoText"_s, pass.logoText() },
        { u"relevantDate"_s, dateValue(pass.relevantDate()) },
        { u"expirationDate"_s, dateValue(pass.expirationDate()) },
        { u"voided"_s, pass.isVoided() },
        { u"maximumDistance"_s, pass.maximumDistance() },
        { u"colors"_s,
          QJsonObject { { u"background"_s, colorValue(pass.backgroundColor()) },
                        { u"foreground"_s, colorValue(pass.foregroundColor()) },
                        { u"label"_s, colorValue(pass.labelColor()) } } },
        { u"fields"_s, fieldsReport(pass) },
        { u"barcodes"_s, barcodesReport(pass) },
        { u"locations"_s, locationsReport(pass) },
        { u"images"_s, imagesReport(pass) },
        { u"catalogs"_s, QJsonArray::fromStringList(languages) },
        { u"language"_s, nullIfEmpty(catalogLanguage(pass, languages)) },
        { u"webServiceUrl"_s, urlValue(pass.webServiceUrl()) },
        { u"updateUrl"_s, urlValue(pass.passUpdateUrl()) },
        { u"hasAuthenticationToken"_s, !pass.authenticationToken().isEmpty() },
    };
}

// Expects an object made by passReport(); a key that is absent reads as an empty string, false or
// zero instead of failing. Some members appear only in the JSON, among them the web service URL,
// currency codes and text alignments.
QString reportText(const QString &title, const QJsonObject &report)
{
    QString text = title + u'\n';
    text += line(1, wording("Type"), typeTitle(report));
    text += line(1, wording("Organization"), report["organizationName"_L1].toString());
    text += line(1, wording("Description"), report["description"_L1].toString());
    text += line(1, wording("Serial number"), report["serialNumber"_L1].toString());
    text += line(1, wording("Pass type ID"), report["passTypeIdentifier"_L1].toString());
    // Left out altogether when empty, whereas the lines above keep their label even without a
    // value.
    if (const QString grouping = report["groupingIdentifier"_L1].toString(); !grouping.isEmpty())
        text += line(1, wording("Grouping ID"), grouping);
    text += line(1, wording("Relevant date"), dateText(report["relevantDate"_L1]));
    text += line(1, wording("Expires"), dateText(report["expirationDate"_L1]));
    text += line(1, wording("Voided"), report["voided"_L1].toBool() ? wording("yes") : wording("no"));
    text += line(1, wording("Colours"), colorsText(report["colors"_L1].toObject()));
    text += line(1, wording("Logo text"), report["logoText"_L1].toString());
    text += fieldsText(report["fields"_L1].toObject());
    text += barcodesText(report["barcodes"_L1].toArray());
    // The distance is a member of the report itself, not of each location, so it is handed over
    // separately for the heading.
    text += locationsText(report["locations"_L1].toArray(), report["maximumDistance"_L1].toInt());
    text += line(1, wording("Images"), imagesText(report["images"_L1].toObject()));
    text += line(1, wording("Catalog"), catalogText(report));
    const QJsonValue updateUrl = report["updateUrl"_L1];
    // Tests the type rather than the text, because urlValue() stores null for an empty URL.
    text += line(1, wording("Update URL"), updateUrl.isString() ? updateUrl.toString() : wording("none"));
    text += line(1, wording("Auth token"),
                 report["hasAuthenticationToken"_L1].toBool() ? wording("present (not shown)") : wording("none"));
    return text;
}
