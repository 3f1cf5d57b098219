// Opens a bundle of passes (.pkpasses) and loads each pass in it.
#include "samplefile.h"

#include <zentrin/pass.h>
#include <zentrin/passes.h>

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    const QString fileName = fileArgument(argc, argv, "samples.pkpasses");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QTextStream out(stdout);

    //! [bundle]
    // A bundle is read from memory; it hands out the bytes of its members, and each
    // member that is a pass loads with Pass::fromData().
    const std::unique_ptr<Zentrin::Passes> bundle(Zentrin::Passes::fromData(file.readAll()));
    if (!bundle)
        return 1;
    std::vector<std::unique_ptr<Zentrin::Pass>> passes;
    for (const QString &entry : bundle->entries()) {
        if (Zentrin::Pass *pass = Zentrin::Pass::fromData(bundle->passData(entry)))
            passes.emplace_back(pass);
    }
    //! [bundle]
    out << QFileInfo(fileName).fileName() << " holds " << passes.size() << " passes\n";
    for (const auto &pass : passes)
        out << "  " << pass->organizationName() << '\n';
    return passes.empty() ? 1 : 0;
}
