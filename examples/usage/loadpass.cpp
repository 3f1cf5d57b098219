// Loads a pass and tells what kind it is.
#include "samplefile.h"

#include <zentrin/pass.h>

#include <QObject>
#include <QTextStream>

#include <memory>

int main(int argc, char **argv)
{
    const QString fileName = fileArgument(argc, argv, "boarding.pkpass");
    QTextStream out(stdout);

    //! [load]
    // fromFile() returns null for anything that is not a pass; the caller owns the result.
    std::unique_ptr<Zentrin::Pass> pass(Zentrin::Pass::fromFile(fileName));
    if (!pass) {
        qWarning("%s is not a pass package", qPrintable(fileName));
        return 1;
    }
    out << pass->organizationName() << ": " << pass->description();
    // Boarding passes are of the subclass BoardingPass.
    if (auto *boardingPass = qobject_cast<Zentrin::BoardingPass *>(pass.get()))
        out << " (a boarding pass, transit type " << QVariant::fromValue(boardingPass->transitType()).toString() << ")";
    out << '\n';
    //! [load]

    //! [parent]
    // With a parent, the parent owns the pass and deletes it with itself.
    QObject window;
    Zentrin::Pass *shown = Zentrin::Pass::fromFile(fileName, &window);
    //! [parent]
    return shown ? 0 : 1;
}
