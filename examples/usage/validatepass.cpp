// Tells what is wrong with a pass package, and how badly.
#include "samplefile.h"

#include <zentrin/passvalidator.h>

#include <QTextStream>

int main(int argc, char **argv)
{
    const QString fileName = fileArgument(argc, argv, "event.pkpass");
    const QString anchorFile = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QTextStream out(stdout);

    //! [validate]
    Zentrin::PassValidator validator;
    if (!anchorFile.isEmpty())
        validator.addTrustAnchorsFromFile(anchorFile); // without anchors the chain is not judged
    const Zentrin::ValidationReport report = validator.validateFile(fileName);
    // Worst first; the code is stable, the message is for people.
    for (const Zentrin::ValidationFinding &finding : report.findings())
        out << finding.severityName() << ' ' << finding.code() << ' ' << finding.place() << ": " << finding.message()
            << '\n';
    out << (report.hasErrors() ? "Wallet would refuse it\n" : "ready to ship\n");
    //! [validate]
    return 0;
}
