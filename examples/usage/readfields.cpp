// Prints the fields and barcodes of a pass, in the user's language.
#include "samplefile.h"

#include <zentrin/pass.h>

#include <QTextStream>

#include <memory>

int main(int argc, char **argv)
{
    const QString fileName = fileArgument(argc, argv, "boarding.pkpass");
    const std::unique_ptr<Zentrin::Pass> pass(Zentrin::Pass::fromFile(fileName));
    if (!pass)
        return 1;
    QTextStream out(stdout);

    //! [fields]
    // Labels and values come translated through the pass's catalog for the default
    // locale's languages; dates and amounts are formatted in that locale.
    for (const Zentrin::Field &field : pass->headerFields())
        out << field.label() << ": " << field.valueDisplayString() << '\n';
    for (const Zentrin::Field &field : pass->primaryFields() + pass->secondaryFields())
        out << field.label() << ": " << field.valueDisplayString() << '\n';

    // One field by its key; an empty Field when the pass has none.
    const Zentrin::Field seat = pass->field(QStringLiteral("seat"));
    if (!seat.key().isEmpty())
        out << "Seat " << seat.valueDisplayString() << '\n';

    for (const Zentrin::Barcode &barcode : pass->barcodes())
        out << "Barcode: " << barcode.message() << " (" << barcode.alternativeText() << ")\n";
    //! [fields]
    // Fields and barcodes read through their pass: use them only while it lives.
    return 0;
}
