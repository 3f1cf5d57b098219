// Prints what a current pass carries beyond its fields: semantic tags, relevance, NFC,
// field styles, and the catalog an explicit language list chooses.
#include "samplefile.h"

#include <zentrin/pass.h>
#include <zentrin/passloader.h>

#include <QTextStream>

#include <memory>

int main(int argc, char **argv)
{
    const QString fileName = fileArgument(argc, argv, "boarding.pkpass");
    QTextStream out(stdout);

    //! [content]
    Zentrin::PassLoader loader;
    // The catalog and localized pictures for these languages rather than the default
    // locale's: "de-CH", then "de", then "fr"; "en" is the last resort.
    loader.setLanguages({ QStringLiteral("de-CH"), QStringLiteral("fr") });
    const std::unique_ptr<Zentrin::Pass> pass(loader.fromFile(fileName));
    if (!pass)
        return 1;
    out << "Catalog " << pass->catalog().language() << " of " << pass->catalogLanguages().join(u' ') << '\n';

    // Machine-readable tags: typed accessors, and toVariantMap() for every tag.
    const Zentrin::SemanticTags tags = pass->semantics();
    out << "Flight " << tags.flightCode() << " from " << tags.departureAirportCode() << " to "
        << tags.destinationAirportCode() << ", boarding " << tags.originalBoardingDate().toString(Qt::ISODate) << '\n';
    for (const Zentrin::Seat &seat : tags.seats())
        out << tags.passengerName().givenName() << " sits in " << seat.row() << seat.number() << '\n';

    for (const Zentrin::RelevantDate &date : pass->relevantDates()) {
        if (date.isInterval())
            out << "Relevant " << date.startDate().toString(Qt::ISODate) << " to "
                << date.endDate().toString(Qt::ISODate) << '\n';
        else
            out << "Relevant at " << date.date().toString(Qt::ISODate) << '\n';
    }
    if (pass->nfc().isPresent())
        out << "NFC message " << pass->nfc().message() << '\n';

    // Styles decide how a value is shown; unknown style names read as Unspecified.
    for (const Zentrin::Field &field : pass->auxiliaryFields()) {
        const Zentrin::FieldStyle style = field.style();
        if (style.isDate() && style.timeStyle() != Zentrin::FieldStyle::DateStyle::NoStyle)
            out << field.label() << " is a date with a time\n";
    }
    // Symbologies newer than Barcode::Format, such as EAN-13.
    for (const Zentrin::Barcode &barcode : pass->barcodes())
        out << Zentrin::symbologyName(barcode.symbology()) << ' ';
    out << '\n';
    //! [content]
    return 0;
}
