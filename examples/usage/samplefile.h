#ifndef ZENTRIN_USAGE_SAMPLEFILE_H
#define ZENTRIN_USAGE_SAMPLEFILE_H

#include <QString>

// The file named on the command line, else the sample of that name installed with
// the library (empty when the build found none).
inline QString fileArgument(int argc, char **argv, const char *sampleName)
{
    if (argc > 1)
        return QString::fromLocal8Bit(argv[1]);
#ifdef SAMPLE_PASSES_DIR
    return QStringLiteral(SAMPLE_PASSES_DIR "/") + QLatin1String(sampleName);
#else
    Q_UNUSED(sampleName);
    return QString();
#endif
}

#endif
