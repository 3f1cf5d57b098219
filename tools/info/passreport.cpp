/*
 * Writes the report of one loaded pass to a ReportWriter, giving each value as a JSON member and,
 * where the text output shows it, as labelled summary lines beside it. writePassReport() sets the
 * order of the members; the helpers before it turn the pass's values into JSON values and then,
 * often from those same values, into readable text. Fields are written from tables of sections,
 * and the picture headers are read once for both the densities and the file list. Checks of
 * showsSummary() and writesJson() skip work that the chosen output does not use. Every begin call
 * on the writer needs its matching end call.
 */
#include "passreport.h"

#include "contentreport.h"
#include "formattedvalues.h"
#include "librarywarnings.h"
#include "reportvalues.h"
#include "resultvalues.h"
#include "wording.h"

#include <zentrin/picturefile.h>

#include <QJsonArray>
#include <QLocale>
#include <QStringList>

#include <array>
#include <cmath>
#include <iterator>

using namespace Zentrin;
using namespace Qt::StringLiterals;

namespace {

// Pictures are probed at these ratios; what they return tells the densities present.
constexpr unsigned int highestProbedRatio = 3;
// The position of a name here is also its index in PictureFileLists, whose size follows from this
// table, so a name can be added without changing anything else.
const char *const pictureNames[] = { "icon",      "logo",    "strip",       "background",    "footer",
                                     "thumbnail", "artwork", "primaryLogo", "secondaryLogo", "personalizationLogo" };

// One row of a field table. It is a template because Pass and PosterFields offer accessors of the
// same names but are different classes, so pointers to their members have different types.
template<typename Source>
struct Section
{
    // The key of the section's array inside the "fields" or "posterFields" object.
    const char *name;
    // Called on the source as (source.*section.fields)(), which returns the section's fields by
    // value.
    QList<Field> (Source::*fields)() const;
    // Plain text that goes through wording() only when the section is written, not when the table
    // is set up.
    const char *title;
};
// In the order a pass shows them.
const Section<Pass> sections[] = {
    { "header", &Pass::headerFields, "Header fields" },
    { "primary", &Pass::primaryFields, "Primary fields" },
    { "secondary", &Pass::secondaryFields, "Secondary fields" },
    { "auxiliary", &Pass::auxiliaryFields, "Auxiliary fields" },
    { "back", &Pass::backFields, "Back fields" },
    { "additionalInfo", &Pass::additionalInfoFields, "Additional info fields" },
    { "footer", &Pass::footerFields, "Footer fields" },
};
// The same of the "posterGeneric" object.
const Section<PosterFields> posterSections[] = {
    { "header", &PosterFields::headerFields, "Poster header fields" },
    { "primary", &PosterFields::primaryFields, "Poster primary fields" },
    { "secondary", &PosterFields::secondaryFields, "Poster secondary fields" },
    { "auxiliary", &PosterFields::auxiliaryFields, "Poster auxiliary fields" },
    { "back", &PosterFields::backFields, "Poster back fields" },
    { "additionalInfo", &PosterFields::additionalInfoFields, "Poster additional info fields" },
    { "footer", &PosterFields::footerFields, "Poster footer fields" },
};

// NaN stands for a coordinate the pass does not give. JSON has no NaN, so it becomes null, while a
// real 0 stays 0.
QJsonValue coordinate(double value)
{
    return std::isnan(value) ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

// The files of each picture in `pictureNames`, by their headers. Read once per pass:
// both the images and the picture files members are made from them.
using PictureFileLists = std::array<QList<PictureFile>, std::size(pictureNames)>;

PictureFileLists pictureFileLists(const Pass &pass)
{
    PictureFileLists lists;
    // What a header reader says about a damaged file is not the inspector's to print.
    const OtherMessagesMuted quietReader;
    // The mute spans the whole loop, so standard error is redirected and restored at most once for
    // all ten names, not once for each.
    for (size_t i = 0; i < lists.size(); ++i)
        lists[i] = PictureFile::list(pass, QLatin1String(pictureNames[i]));
    return lists;
}

// Each picture the pass has, with the densities that loading it can give: by the
// files' headers, or by decoding them.
QJsonObject imagesReport(const Pass &pass, PictureCheck check, const PictureFileLists &files)
{
    QJsonObject images;
    for (size_t index = 0; index < files.size(); ++index) {
        const QString baseName = QLatin1String(pictureNames[index]);
        // A picture the pass lacks is left out of the object. One that is there but yields no
        // density stays in with an empty array, which imagesText() shows as unreadable.
        if (!pass.hasImage(baseName))
            continue;
        QList<int> densities;
        if (check == PictureCheck::Headers) {
            for (const PictureFile &file : files[index]) {
                // A file counts only if its header gave a size, and several files of one density
                // count once.
                if (file.pixelSize().isValid() && !densities.contains(file.density()))
                    densities.append(file.density());
            }
        } else {
            // The ratio asked for need not be the one returned, so the density is taken from the
            // image itself. If ratios 1, 2 and 3 all return a picture with ratio 2, the result is
            // just [2].
            for (unsigned int ratio = 1; ratio <= highestProbedRatio; ++ratio) {
                // A picture that cannot be decoded is reported as unreadable; what the
                // decoder says about it is not the inspector's to print.
                const OtherMessagesMuted quietDecoder;
                const QImage image = pass.image(baseName, ratio);
                const int density = qRound(image.devicePixelRatio());
                // A null QImage reports a ratio of 1, so without the null test a picture that
                // cannot be decoded would pass for a 1x one.
                if (!image.isNull() && !densities.contains(density))
                    densities.append(density);
            }
        }
        QJsonArray found;
        for (int density : std::as_const(densities))
            found.append(density);
        images.insert(baseName, found);
    }
    return images;
}

// Every picture file with what its header says, without decoding it.
void writePictureFiles(const PictureFileLists &lists, ReportWriter &writer)
{
    // The members of an element are written in alphabetical order, as in writeBarcodes() and
    // writeLocations(); that is also the order in which a QJsonObject keeps its keys.
    writer.beginArray(u"pictureFiles"_s, {}, {});
    for (const QList<PictureFile> &list : lists) {
        for (const PictureFile &file : list) {
            // An invalid size means the header gave none. The file is still listed, with null for
            // its height and width, just as an empty format becomes null.
            const QSize size = file.pixelSize();
            writer.beginElement({});
            writer.member(u"density"_s, file.density(), {});
            if (file.format().isEmpty())
                writer.member(u"format"_s, QJsonValue(), {});
            else
                writer.member(u"format"_s, QString::fromLatin1(file.format()), {});
            writer.member(u"height"_s, size.isValid() ? QJsonValue(size.height()) : QJsonValue(), {});
            writer.member(u"name"_s, file.name(), {});
            writer.member(u"width"_s, size.isValid() ? QJsonValue(size.width()) : QJsonValue(), {});
            writer.endElement();
        }
    }
    writer.endArray();
}

QJsonValue transitType(const Pass &pass)
{
    // The cast gives null for every other kind of pass, and the member is then written as null
    // rather than left out.
    const auto *boardingPass = qobject_cast<const BoardingPass *>(&pass);
    return boardingPass ? QJsonValue(enumKey(boardingPass->transitType())) : QJsonValue(QJsonValue::Null);
}

QJsonValue nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// Text output.

QString typeTitle(const QString &type, const QJsonValue &transit)
{
    // Built at the first call and kept. The keys must equal what enumKey() returns for the pass
    // type, since that is what the caller looks up.
    static const QHash<QString, const char *> titles { { u"BoardingPass"_s, "Boarding pass" },
                                                       { u"Coupon"_s, "Coupon" },
                                                       { u"EventTicket"_s, "Event ticket" },
                                                       { u"Generic"_s, "Generic pass" },
                                                       { u"StoreCard"_s, "Store card" } };
    // value() gives a null pointer for a type that is not in the table, and the title is then
    // empty.
    const char *title = titles.value(type);
    if (!title)
        return {};
    // Only a boarding pass has a string here; for the others the transit value is null and the
    // title stands alone.
    if (!transit.isString())
        return wording(title);
    // The key is put in lower case before the lookup, so "Air" would be looked up as "air" and
    // could give "Boarding pass (air)". The temporary byte array lives until the end of the full
    // expression, so the pointer stays valid during the call.
    return wording(title) + " ("_L1 + wording(transit.toString().toLower().toLatin1().constData()) + u')';
}

QString layoutTitle(PassLayout layout)
{
    // There is no default case, so a compiler can warn when the enum gains a layout that is not
    // handled here; until then such a value is shown as classic.
    switch (layout) {
    case PassLayout::PosterGeneric:
        return wording("Poster Generic");
    case PassLayout::PosterEventTicket:
        return wording("poster event ticket");
    case PassLayout::Classic:
        break;
    }
    return wording("classic");
}

QString colorsText(const QJsonObject &colors)
{
    QStringList parts;
    // The order is fixed here and does not come from the object. A colour that is no string reads
    // as "none", so the line always names the same three parts.
    for (const char *name : { "background", "foreground", "label" }) {
        const QJsonValue color = colors.value(QLatin1String(name));
        parts.append(wording(name) + u' ' + (color.isString() ? color.toString() : wording("none")));
    }
    return parts.join(", "_L1);
}

QString imagesText(const QJsonObject &images)
{
    QStringList parts;
    // The object iterates by key, so the pictures come out alphabetically and not in the order of
    // `pictureNames`. For example, {"icon": [1, 2], "logo": []} gives "icon 1x 2x; logo
    // (unreadable)".
    for (auto it = images.constBegin(); it != images.constEnd(); ++it) {
        QStringList densities;
        for (const QJsonValue &density : it.value().toArray())
            densities.append(QString::number(density.toInt()) + u'x');
        parts.append(it.key() + u' ' + (densities.isEmpty() ? wording("(unreadable)") : densities.join(u' ')));
    }
    return parts.isEmpty() ? wording("none") : parts.join("; "_L1);
}

QString catalogText(const QStringList &available, const QString &chosen)
{
    if (available.isEmpty())
        return wording("none in the package");
    // With "de" and "en" in the package and "de" chosen this gives "de (packaged: de, en)"; with
    // none chosen it starts with "none used". Passing both values to one arg() call keeps a "%" in
    // the first from being taken for a place marker.
    return wording("%1 (packaged: %2)").arg(chosen.isEmpty() ? wording("none used") : chosen, available.join(", "_L1));
}

QString placeText(const Location &location)
{
    QStringList place;
    // number() keeps six significant digits, so 52.516275 is shown as 52.5163, while the JSON
    // members get the full value. A missing half shows as "?", as in "?, 13.4".
    for (const double coordinate : { location.latitude(), location.longitude() })
        place.append(std::isnan(coordinate) ? u"?"_s : QString::number(coordinate));
    QString where = place.join(", "_L1);
    if (!std::isnan(location.altitude()))
        where += ", "_L1 + wording("%1 m high").arg(location.altitude());
    return where;
}

// A member whose summary line shows it as it is.
void textMember(ReportWriter &writer, const QString &key, const char *label, const QString &value)
{
    writer.member(key, value, { { 1, wording(label), value } });
}

// The JSON member holds the specified accessor's text; the summary shows it as the
// holder reads it, through the pass's catalog.
void localizedMember(ReportWriter &writer, const QString &key, const char *label, const QString &value,
                     const QString &localized)
{
    writer.member(key, value, { { 1, wording(label), localized } });
}

// One field at a time, so that only one field's texts are held at once.
template<typename Source, size_t count>
void writeFields(const Source &source, const Section<Source> (&table)[count], const QString &key, ReportWriter &writer)
{
    writer.beginObject(key);
    // Each section in the table gets its array even when it has no fields, so a JSON reader finds
    // the same keys for every pass.
    for (const Section<Source> &section : table) {
        writer.beginArray(QLatin1String(section.name), { 1, wording(section.title), {} }, {});
        for (const Field &field : (source.*section.fields)())
            writeField(field, 2, writer);
        writer.endArray();
    }
    writer.endObject();
}

void writeBarcodes(const Pass &pass, ReportWriter &writer)
{
    writer.beginArray(u"barcodes"_s, { 1, wording("Barcodes"), {} }, { { 1, wording("Barcodes"), wording("none") } });
    for (const Barcode &barcode : pass.barcodes()) {
        const QString alternative = barcode.alternativeText();
        const QString symbology = symbologyName(barcode.symbology());
        SummaryLines lines;
        // The lines are only put together for an output that shows them; the element itself is
        // opened and closed either way.
        if (writer.showsSummary()) {
            lines.append({ 2, symbology, barcode.message() });
            if (!alternative.isEmpty())
                lines.append({ 3, wording("shown as"), alternative });
        }
        writer.beginElement(lines);
        if (writer.writesJson()) {
            writer.member(u"alternativeText"_s, alternative, {});
            writer.member(u"format"_s, enumKey(barcode.format()), {});
            writer.member(u"message"_s, barcode.message(), {});
            writer.member(u"messageEncoding"_s, barcode.messageEncoding(), {});
            writer.member(u"symbology"_s, symbology, {});
        }
        writer.endElement();
    }
    writer.endArray();
}

void writeLocations(const Pass &pass, ReportWriter &writer)
{
    // The distance is part of the heading here, which is why the "maximumDistance" member has no
    // summary line of its own.
    writer.beginArray(u"locations"_s,
                      { 1, wording("Locations (relevant within %1 m)").arg(pass.maximumDistance()), {} },
                      { { 1, wording("Locations"), wording("none") } });
    for (const Location &location : pass.locations()) {
        // Fetched outside the checks because both outputs use it: as the text of the summary line
        // and as a JSON member.
        const QString localized = localizedRelevantText(pass, location);
        writer.beginElement(writer.showsSummary() ? SummaryLines { { 2, placeText(location), localized } }
                                                  : SummaryLines());
        if (writer.writesJson()) {
            writer.member(u"altitude"_s, coordinate(location.altitude()), {});
            writer.member(u"latitude"_s, coordinate(location.latitude()), {});
            writer.member(u"localizedRelevantText"_s, localized, {});
            writer.member(u"longitude"_s, coordinate(location.longitude()), {});
            writer.member(u"relevantText"_s, location.relevantText(), {});
        }
        writer.endElement();
    }
    writer.endArray();
}

} // namespace

// Expects the writer to be inside a pass: main() calls it between beginPass() and endPass(). The
// order of the calls below is the order of the output.
void writePassReport(const Pass &pass, ReportWriter &writer, PictureCheck pictures)
{
    const QString type = enumKey(pass.type());
    // Needed before the type is written, as the summary names the transit type in the same line;
    // JSON gets it as a separate member.
    const QJsonValue transit = transitType(pass);
    writer.member(u"type"_s, type,
                  writer.showsSummary() ? SummaryLines { { 1, wording("Type"), typeTitle(type, transit) } }
                                        : SummaryLines());
    writer.member(u"transitType"_s, transit, {});
    using PassText = FieldFormatter::PassText;
    // Looked up once and used twice: for the summary lines of three of these texts, and whole as
    // "localizedTexts". The keys must match the lookups below, since a missing key would quietly
    // give an empty string.
    const QJsonObject localized { { u"organizationName"_s, localizedPassText(pass, PassText::OrganizationName) },
                                  { u"description"_s, localizedPassText(pass, PassText::Description) },
                                  { u"logoText"_s, localizedPassText(pass, PassText::LogoText) },
                                  { u"eventLogoText"_s, localizedPassText(pass, PassText::EventLogoText) } };
    localizedMember(writer, u"organizationName"_s, "Organization", pass.organizationName(),
                    localized[u"organizationName"_s].toString());
    localizedMember(writer, u"description"_s, "Description", pass.description(),
                    localized[u"description"_s].toString());
    textMember(writer, u"serialNumber"_s, "Serial number", pass.serialNumber());
    textMember(writer, u"passTypeIdentifier"_s, "Pass type ID", pass.passTypeIdentifier());
    const QString grouping = pass.groupingIdentifier();
    // An empty identifier is still written to JSON but gets no summary line, unlike the serial
    // number, whose line is always there.
    writer.member(u"groupingIdentifier"_s, grouping,
                  grouping.isEmpty() ? SummaryLines() : SummaryLines { { 1, wording("Grouping ID"), grouping } });
    // The summary text is made from the JSON value and not from the pass again, so both outputs
    // rest on the same conversion; the expiration date works the same way.
    const QJsonValue relevantDate = dateValue(pass.relevantDate());
    writer.member(u"relevantDate"_s, relevantDate, { { 1, wording("Relevant date"), dateText(relevantDate) } });
    const QJsonValue expirationDate = dateValue(pass.expirationDate());
    writer.member(u"expirationDate"_s, expirationDate, { { 1, wording("Expires"), dateText(expirationDate) } });
    writer.member(u"voided"_s, pass.isVoided(),
                  { { 1, wording("Voided"), pass.isVoided() ? wording("yes") : wording("no") } });
    writer.member(u"maximumDistance"_s, pass.maximumDistance(), {});
    const QJsonObject colors { { u"background"_s, colorValue(pass.backgroundColor()) },
                               { u"foreground"_s, colorValue(pass.foregroundColor()) },
                               { u"label"_s, colorValue(pass.labelColor()) } };
    writer.member(u"colors"_s, colors,
                  writer.showsSummary() ? SummaryLines { { 1, wording("Colours"), colorsText(colors) } }
                                        : SummaryLines());
    localizedMember(writer, u"logoText"_s, "Logo text", pass.logoText(), localized[u"logoText"_s].toString());
    writer.member(u"localizedTexts"_s, localized, {});

    writeFields(pass, sections, u"fields"_s, writer);
    const PassLayout layout = pass.layout();
    writer.member(u"layout"_s, layoutName(layout), { { 1, wording("Layout"), layoutTitle(layout) } });
    // The poster's own sections, also where a classic key stands beside them.
    if (layout == PassLayout::PosterGeneric)
        writeFields(pass.posterFields(), posterSections, u"posterFields"_s, writer);
    else
        writer.member(u"posterFields"_s, QJsonValue::Null, {});
    writeBarcodes(pass, writer);
    writeLocations(pass, writer);

    // When pictures are to be decoded, these lists do not decide the densities; they still set
    // which names are gone through and feed the "pictureFiles" member.
    const PictureFileLists pictureFiles = pictureFileLists(pass);
    const QJsonObject images = imagesReport(pass, pictures, pictureFiles);
    writer.member(u"images"_s, images,
                  writer.showsSummary() ? SummaryLines { { 1, wording("Images"), imagesText(images) } }
                                        : SummaryLines());
    // The list of files has no summary lines, so the text output skips the whole loop.
    if (writer.writesJson())
        writePictureFiles(pictureFiles, writer);
    const QStringList languages = pass.catalogLanguages();
    // The language of the catalog in use, as opposed to the packaged ones listed above; when it is
    // empty, JSON gets null and the summary says that none is used.
    const QString language = pass.catalog().language();
    writer.member(u"catalogs"_s, QJsonArray::fromStringList(languages), {});
    writer.member(u"language"_s, nullIfEmpty(language),
                  { { 1, wording("Catalog"), catalogText(languages, language) } });
    writer.member(u"webServiceUrl"_s, urlValue(pass.webServiceUrl()), {});
    const QJsonValue updateUrl = urlValue(pass.passUpdateUrl());
    writer.member(u"updateUrl"_s, updateUrl,
                  { { 1, wording("Update URL"), updateUrl.isString() ? updateUrl.toString() : wording("none") } });
    // Only the presence of the token goes into the member and its summary line; its value is not
    // passed to the writer here.
    const bool hasToken = !pass.authenticationToken().isEmpty();
    writer.member(u"hasAuthenticationToken"_s, hasToken,
                  { { 1, wording("Auth token"), hasToken ? wording("present (not shown)") : wording("none") } });
    // Adds its members to the same pass, so it has to run before the caller ends that pass.
    writeContentReport(pass, writer);
}
