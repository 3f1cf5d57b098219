// Prints a pass's field values as Wallet shows them, in German and in Lisbon's time zone.
#include "samplefile.h"

#include <zentrin/fieldformatter.h>
#include <zentrin/pass.h>

#include <QTextStream>
#include <QTimeZone>

#include <memory>

int main(int argc, char **argv)
{
    const QString fileName = fileArgument(argc, argv, "boarding.pkpass");
    const std::unique_ptr<Zentrin::Pass> pass(Zentrin::Pass::fromFile(fileName));
    if (!pass)
        return 1;
    QTextStream out(stdout);

    //! [format]
    // Dates in the formatter's time zone (default: the system's), numbers, amounts and
    // dates in its locale's words, as ICU writes them; other values as written.
    Zentrin::FieldFormatter formatter(QLocale(QLocale::German, QLocale::Germany));
    formatter.setTimeZone(QTimeZone("Europe/Lisbon"));
    for (const Zentrin::Field &field : pass->fields())
        out << field.label() << ": " << formatter.text(field) << '\n';

    // For QML's Text (StyledText) or a QLabel: everything escaped but the links, which on
    // the back include the phone numbers and web and e-mail addresses found there.
    for (const Zentrin::Field &field : pass->backFields())
        out << formatter.richText(field, Zentrin::FieldFormatter::Side::Back) << '\n';
    out << formatter.passText(*pass, Zentrin::FieldFormatter::PassText::OrganizationName) << '\n';
    //! [format]
    return 0;
}
