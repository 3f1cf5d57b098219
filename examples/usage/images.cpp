// Loads the pictures of a pass for a screen's device pixel ratio.
#include "samplefile.h"

#include <zentrin/pass.h>

#include <QImage>
#include <QTextStream>

#include <memory>

int main(int argc, char **argv)
{
    const QString fileName = fileArgument(argc, argv, "boarding.pkpass");
    const std::unique_ptr<Zentrin::Pass> pass(Zentrin::Pass::fromFile(fileName));
    if (!pass)
        return 1;
    QTextStream out(stdout);

    //! [images]
    // Ask for the ratio of the screen; the pass gives the densest file not above it
    // and marks the image with that file's ratio, so Qt draws it at the right size.
    for (unsigned int ratio : { 1u, 2u, 3u }) {
        const QImage icon = pass->icon(ratio);
        if (icon.isNull())
            continue;
        out << "icon at ratio " << ratio << ": " << icon.width() << 'x' << icon.height() << " pixels from the "
            << icon.devicePixelRatio() << "x file\n";
    }
    if (pass->hasStrip())
        out << "strip: " << pass->strip(2).size().width() << " pixels wide at ratio 2\n";
    //! [images]
    return pass->hasIcon() ? 0 : 1;
}
