// Built with nothing but the flags of "pkg-config --cflags --libs zentrin".
#include <zentrin/pass.h>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const std::unique_ptr<Zentrin::Pass> pass(Zentrin::Pass::fromFile(QString::fromLocal8Bit(argv[1])));
    if (!pass)
        return 1;
    std::printf("%s, serial number %s\n", qPrintable(pass->organizationName()), qPrintable(pass->serialNumber()));
    return 0;
}
